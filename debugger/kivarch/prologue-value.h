/* Prologue-value analysis: registers and stack slots tracked symbolically
   (unknown, a constant, or a register's value on entry plus a constant)
   while a back end interprets a function's prologue.  */

#ifndef DEBUGGER_KIVARCH_PROLOGUE_VALUE_H
#define DEBUGGER_KIVARCH_PROLOGUE_VALUE_H

#include "kivsupport/print-utils.h"

struct kivarch;

enum pv_kind : int
{
  /* Nothing is known.  */
  PV_UNKNOWN = 0,

  /* A known constant, in NUM.  */
  PV_CONSTANT = 1,

  /* The value register REG had on entry, plus NUM.  */
  PV_REGISTER = 2
};

struct prologue_value
{
  enum pv_kind kind;
  int reg;
  /* Arithmetic on it wraps modulo 2^64.  */
  CORE_ADDR num;
};

typedef struct prologue_value pv_t;

extern pv_t pv_unknown ();
extern pv_t pv_constant (CORE_ADDR k);
extern pv_t pv_register (int reg, CORE_ADDR k);

extern pv_t pv_add (pv_t a, pv_t b);
extern pv_t pv_add_constant (pv_t v, CORE_ADDR k);
extern pv_t pv_subtract (pv_t a, pv_t b);
extern pv_t pv_logical_and (pv_t a, pv_t b);

extern int pv_is_identical (pv_t a, pv_t b);
extern int pv_is_constant (pv_t a);
extern int pv_is_register (pv_t a, int r);
extern int pv_is_register_k (pv_t a, int r, CORE_ADDR k);

enum pv_answer
{
  PV_MAYBE = 0,
  PV_YES = 1,
  PV_NO = 2
};

/* Whether an access of SIZE bytes at ADDR is an element of the array of
   ARRAY_LEN elements of ELT_SIZE bytes at ARRAY_ADDR; on PV_YES, *I is
   its index.  */
extern enum pv_answer pv_is_array_ref (pv_t addr, CORE_ADDR size,
					pv_t array_addr, CORE_ADDR array_len,
					CORE_ADDR elt_size, int *i);

/* Values stored at offsets from one base register.  */
class pv_area
{
public:
  /* An empty area based on register BASE_REG, with addresses of
     ADDR_BIT bits.  */
  pv_area (int base_reg, int addr_bit);
  ~pv_area ();

  pv_area (const pv_area &) = delete;
  pv_area &operator= (const pv_area &) = delete;

  /* Store the SIZE-byte VALUE at ADDR; an address unrelated to the base
     register forgets everything.  */
  void store (pv_t addr, CORE_ADDR size, pv_t value);

  /* The SIZE-byte value stored at ADDR, or unknown.  */
  pv_t fetch (pv_t addr, CORE_ADDR size);

  /* Whether a store at ADDR would forget everything.  */
  bool store_would_trash (pv_t addr);

  /* Whether register REG's entry value was saved whole in the area; its
   offset goes to *OFFSET_P when given.  */
  bool find_reg (struct kivarch *kivarch, int reg, CORE_ADDR *offset_p);

  /* Call FUNC (CLOSURE, ADDR, SIZE, VALUE) for every stored value.  */
  void scan (void (*func) (void *closure, pv_t addr, CORE_ADDR size,
			   pv_t value),
	     void *closure);

private:
  struct area_entry;

  void clear_entries ();
  struct area_entry *find_entry (CORE_ADDR offset);
  int overlaps (struct area_entry *entry, CORE_ADDR offset, CORE_ADDR size);

  int m_base_reg;
  CORE_ADDR m_addr_mask;
  struct area_entry *m_entry;
};

#endif /* DEBUGGER_KIVARCH_PROLOGUE_VALUE_H */
