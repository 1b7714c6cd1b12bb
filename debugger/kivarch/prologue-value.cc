/* Prologue-value analysis: the value algebra and the area of values
   stored relative to one base register.  */

#include "debugger/kivarch/prologue-value.h"

#include <utility>

#include "debugger/kivarch/regcache.h"
#include "kivsupport/errors.h"

pv_t
pv_unknown ()
{
  return pv_t { PV_UNKNOWN, 0, 0 };
}

pv_t
pv_constant (CORE_ADDR k)
{
  return pv_t { PV_CONSTANT, -1, k };
}

pv_t
pv_register (int reg, CORE_ADDR k)
{
  return pv_t { PV_REGISTER, reg, k };
}

/* When exactly one of A and B is a constant, make it B.  */
static void
constant_second (pv_t *a, pv_t *b)
{
  if (a->kind == PV_CONSTANT && b->kind != PV_CONSTANT)
    std::swap (*a, *b);
}

pv_t
pv_add (pv_t a, pv_t b)
{
  constant_second (&a, &b);

  if (a.kind == PV_CONSTANT && b.kind == PV_CONSTANT)
    return pv_constant (a.num + b.num);
  if (a.kind == PV_REGISTER && b.kind == PV_CONSTANT)
    return pv_register (a.reg, a.num + b.num);
  return pv_unknown ();
}

pv_t
pv_add_constant (pv_t v, CORE_ADDR k)
{
  return pv_add (v, pv_constant (k));
}

pv_t
pv_subtract (pv_t a, pv_t b)
{
  /* A register-relative value can be negated only when the same register
     cancels out.  */
  if (a.kind == PV_CONSTANT && b.kind == PV_CONSTANT)
    return pv_constant (a.num - b.num);
  if (a.kind == PV_REGISTER && b.kind == PV_CONSTANT)
    return pv_register (a.reg, a.num - b.num);
  if (a.kind == PV_REGISTER && b.kind == PV_REGISTER && a.reg == b.reg)
    return pv_constant (a.num - b.num);
  return pv_unknown ();
}

pv_t
pv_logical_and (pv_t a, pv_t b)
{
  constant_second (&a, &b);

  if (a.kind == PV_CONSTANT && b.kind == PV_CONSTANT)
    return pv_constant (a.num & b.num);
  if (b.kind == PV_CONSTANT && b.num == 0)
    return pv_constant (0);
  if (b.kind == PV_CONSTANT && b.num == ~(CORE_ADDR) 0)
    return a;
  if (a.kind == PV_REGISTER && b.kind == PV_REGISTER
      && a.reg == b.reg && a.num == b.num)
    return a;
  return pv_unknown ();
}

int
pv_is_identical (pv_t a, pv_t b)
{
  if (a.kind != b.kind)
    return 0;

  switch (a.kind)
    {
    case PV_UNKNOWN:
      return 1;
    case PV_CONSTANT:
      return a.num == b.num;
    case PV_REGISTER:
      return a.reg == b.reg && a.num == b.num;
    default:
      internal_error ("%s: unexpected prologue value kind",
		      "pv_is_identical");
    }
}

int
pv_is_constant (pv_t a)
{
  return a.kind == PV_CONSTANT;
}

int
pv_is_register (pv_t a, int r)
{
  return a.kind == PV_REGISTER && a.reg == r;
}

int
pv_is_register_k (pv_t a, int r, CORE_ADDR k)
{
  return a.kind == PV_REGISTER && a.reg == r && a.num == k;
}

enum pv_answer
pv_is_array_ref (pv_t addr, CORE_ADDR size, pv_t array_addr,
		 CORE_ADDR array_len, CORE_ADDR elt_size, int *i)
{
  pv_t offset = pv_subtract (addr, array_addr);

  if (offset.kind != PV_CONSTANT)
    return PV_MAYBE;

  /* Modulo 2^64 the accesses that share no byte with the array form one
     range: from just past its end round to SIZE bytes before its
     start.  */
  if (offset.num <= -size && offset.num >= array_len * elt_size)
    return PV_NO;
  if (offset.num % elt_size != 0 || size != elt_size)
    return PV_MAYBE;

  *i = offset.num / elt_size;
  return PV_YES;
}

/* One stored value; entries never overlap and never hold unknown
   values.  */
struct pv_area::area_entry
{
  /* The circular list, in increasing offset order.  */
  struct area_entry *prev, *next;

  /* The number of the base-register-relative address as stored.  */
  CORE_ADDR offset;

  CORE_ADDR size;

  pv_t value;
};

pv_area::pv_area (int base_reg, int addr_bit)
  : m_base_reg (base_reg),
    /* Built in two steps so that a width of 64 does not shift by the
       whole width.  */
    m_addr_mask (((((CORE_ADDR) 1 << (addr_bit - 1)) - 1) << 1) | 1),
    m_entry (nullptr)
{
}

void
pv_area::clear_entries ()
{
  if (m_entry == nullptr)
    return;

  struct area_entry *e = m_entry;
  do
    {
      struct area_entry *next = e->next;
      delete e;
      e = next;
    }
  while (e != m_entry);

  m_entry = nullptr;
}

pv_area::~pv_area ()
{
  clear_entries ();
}

bool
pv_area::store_would_trash (pv_t addr)
{
  /* The area's addresses are relative to the base register's unknown
     entry value, so neither a constant nor another register's value can
     be placed among them.  */
  return (addr.kind == PV_UNKNOWN
	  || addr.kind == PV_CONSTANT
	  || (addr.kind == PV_REGISTER && addr.reg != m_base_reg));
}

struct pv_area::area_entry *
pv_area::find_entry (CORE_ADDR offset)
{
  struct area_entry *e = m_entry;

  if (e == nullptr)
    return nullptr;

  /* Distances are taken after subtracting OFFSET from both sides, so
     that both lie on the same side of the wrap-around.  Each loop stops
     because the distance strictly decreases.  */
  while (((e->next->offset - offset) & m_addr_mask)
	 < ((e->offset - offset) & m_addr_mask))
    e = e->next;

  while (((e->prev->offset - offset) & m_addr_mask)
	 < ((e->offset - offset) & m_addr_mask))
    e = e->prev;

  /* Searches near the previous one start close.  */
  m_entry = e;

  return e;
}

int
pv_area::overlaps (struct area_entry *entry, CORE_ADDR offset,
		   CORE_ADDR size)
{
  return (((entry->offset - offset) & m_addr_mask) < size
	  || ((offset - entry->offset) & m_addr_mask) < entry->size);
}

void
pv_area::store (pv_t addr, CORE_ADDR size, pv_t value)
{
  if (store_would_trash (addr))
    clear_entries ();
  else
    {
      CORE_ADDR offset = addr.num;
      struct area_entry *e = find_entry (offset);

      /* Drop every entry the new value covers, even partly.  */
      while (e != nullptr && overlaps (e, offset, size))
	{
	  struct area_entry *next = (e->next == e) ? nullptr : e->next;

	  e->prev->next = e->next;
	  e->next->prev = e->prev;

	  delete e;
	  e = next;
	}

      m_entry = e;
    }

  /* Unknown is what an address without an entry holds anyway.  */
  if (value.kind == PV_UNKNOWN)
    return;

  struct area_entry *e = new area_entry;
  e->offset = addr.num;
  e->size = size;
  e->value = value;

  /* M_ENTRY is the closest entry after the new one, or null.  */
  if (m_entry != nullptr)
    {
      e->prev = m_entry->prev;
      e->next = m_entry;
      e->prev->next = e;
      e->next->prev = e;
    }
  else
    {
      e->prev = e->next = e;
      m_entry = e;
    }
}

pv_t
pv_area::fetch (pv_t addr, CORE_ADDR size)
{
  if (m_entry == nullptr || store_would_trash (addr))
    return pv_unknown ();

  CORE_ADDR offset = addr.num;
  struct area_entry *e = find_entry (offset);

  /* Only an exact match answers; a partial overlap is unknown.  */
  if (e->offset == offset && e->size == size)
    return e->value;
  return pv_unknown ();
}

bool
pv_area::find_reg (struct kivarch *kivarch, int reg, CORE_ADDR *offset_p)
{
  struct area_entry *e = m_entry;

  if (e == nullptr)
    return false;

  do
    {
      if (e->value.kind == PV_REGISTER
	  && e->value.reg == reg
	  && e->value.num == 0
	  && e->size == (CORE_ADDR) register_size (kivarch, reg))
	{
	  if (offset_p != nullptr)
	    *offset_p = e->offset;
	  return true;
	}

      e = e->next;
    }
  while (e != m_entry);

  return false;
}

void
pv_area::scan (void (*func) (void *closure, pv_t addr, CORE_ADDR size,
			     pv_t value),
	       void *closure)
{
  struct area_entry *e = m_entry;

  if (e == nullptr)
    return;

  do
    {
      func (closure, pv_register (m_base_reg, e->offset), e->size,
	    e->value);
      e = e->next;
    }
  while (e != m_entry);
}
