/* Values of the debugged program: a type, a location and lazily fetched
   contents in target byte order, with bit ranges that are unavailable or
   optimized out.  Every new value joins the list of unreleased values,
   which holds its first reference; commands free the values they made
   by returning to a value mark.  Code that keeps a value longer takes a
   counted reference with release_value.  */

#ifndef DEBUGGER_VALUES_VALUE_H
#define DEBUGGER_VALUES_VALUE_H

#include "debugger/values/type.h"
#include "kivsupport/array-view.h"
#include "kivsupport/function-view.h"
#include "kivsupport/ref-ptr.h"
#include "kivsupport/unique-xmalloc-ptr.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct value;
struct internalvar;
struct kiv_mpz;
struct xmethod_worker;
struct completion_tracker;
struct language_defn;

/* Where a value lives.  */
enum lval_type
{
  not_lval,
  lval_memory,
  lval_register,
  lval_internalvar,
  lval_xcallable,
  lval_internalvar_component,
  lval_computed,
};

/* The operations of a computed location.  */
struct lval_funcs
{
  void (*read) (struct value *v);
  void (*write) (struct value *toval, struct value *fromval);
  bool (*is_optimized_out) (struct value *v);
  struct value *(*indirect) (struct value *value);
  struct value *(*coerce_ref) (const struct value *value);
  bool (*check_synthetic_pointer) (const struct value *value, LONGEST offset,
				   int length);
  void *(*copy_closure) (const struct value *v);
  void (*free_closure) (struct value *v);
};

struct value_ref_policy
{
  static void incref (struct value *v);
  static void decref (struct value *v);
};

typedef kiv::ref_ptr<struct value, value_ref_policy> value_ref_ptr;

struct value
{
private:
  explicit value (struct type *type_);

public:
  /* One unavailable or optimized-out run of bits.  */
  struct range
  {
    LONGEST offset;
    ULONGEST length;

    bool operator< (const range &other) const
    { return offset < other.offset; }
    bool operator== (const range &other) const
    { return offset == other.offset && length == other.length; }
  };

  ~value ();
  value (const value &) = delete;
  value &operator= (const value &) = delete;

  /* Creation.  */
  static struct value *allocate_lazy (struct type *type);
  static struct value *allocate (struct type *type);
  static struct value *allocate (struct type *type, bool check_size);
  static struct value *allocate_computed (struct type *type,
					  const struct lval_funcs *funcs,
					  void *closure);
  static struct value *allocate_optimized_out (struct type *type);
  static struct value *zero (struct type *type, enum lval_type lv);
  static struct value *from_xmethod (std::unique_ptr<xmethod_worker> &&worker);

  struct value *copy () const;
  struct value *non_lval ();
  void force_lval (CORE_ADDR addr);

  /* Reference counting.  */
  void incref () { ++m_reference_count; }
  void decref ();
  int refcount () const { return m_reference_count; }

  /* Getters and setters.  */
  struct type *type () const { return m_type; }
  void deprecated_set_type (struct type *type) { m_type = type; }
  struct type *enclosing_type () const { return m_enclosing_type; }
  void set_enclosing_type (struct type *new_type);
  enum lval_type lval () const { return m_lval; }
  void set_lval (enum lval_type lv) { m_lval = lv; }
  bool modifiable () const { return m_modifiable; }
  void set_modifiable (bool v) { m_modifiable = v; }
  bool lazy () const { return m_lazy; }
  void set_lazy (bool v) { m_lazy = v; }
  bool initialized () const { return m_initialized; }
  void set_initialized (bool v) { m_initialized = v; }
  bool stack () const { return m_stack; }
  void set_stack (bool v) { m_stack = v; }
  bool is_zero () const { return m_is_zero; }
  bool in_history () const { return m_in_history; }
  LONGEST offset () const { return m_offset; }
  void set_offset (LONGEST o) { m_offset = o; }
  LONGEST bitsize () const { return m_bitsize; }
  void set_bitsize (LONGEST b) { m_bitsize = b; }
  LONGEST bitpos () const { return m_bitpos; }
  void set_bitpos (LONGEST b) { m_bitpos = b; }
  struct value *parent () const { return m_parent.get (); }
  void set_parent (struct value *parent);
  LONGEST embedded_offset () const { return m_embedded_offset; }
  void set_embedded_offset (LONGEST o) { m_embedded_offset = o; }
  LONGEST pointed_to_offset () const { return m_pointed_to_offset; }
  void set_pointed_to_offset (LONGEST o) { m_pointed_to_offset = o; }
  ULONGEST limited_length () const { return m_limited_length; }

  CORE_ADDR address () const;
  CORE_ADDR raw_address () const;
  void set_address (CORE_ADDR addr);
  struct kivarch *arch () const;
  int regnum () const;
  internalvar *internalvar_location () const
  {
    kiv_assert (m_lval == lval_internalvar
		|| m_lval == lval_internalvar_component);
    return m_location.ivar;
  }
  void set_internalvar_location (internalvar *var)
  { m_location.ivar = var; }
  const struct lval_funcs *computed_funcs () const;
  void *computed_closure () const;
  xmethod_worker *xmethod () const;

  /* Contents.  */
  kiv::array_view<kiv_byte> contents_raw ();
  kiv::array_view<kiv_byte> contents_all_raw ();
  kiv::array_view<const kiv_byte> contents ();
  kiv::array_view<const kiv_byte> contents_all ();
  kiv::array_view<kiv_byte> contents_writeable ();
  kiv::array_view<const kiv_byte> contents_for_printing ();
  kiv::array_view<const kiv_byte> contents_for_printing () const;

  bool optimized_out ();
  bool entirely_available ();
  bool entirely_unavailable ()
  { return entirely_covered_by_range_vector (m_unavailable); }
  bool entirely_optimized_out ()
  { return entirely_covered_by_range_vector (m_optimized_out); }
  bool bits_available (LONGEST offset, ULONGEST length) const;
  bool bytes_available (LONGEST offset, ULONGEST length) const;
  bool bits_any_optimized_out (int bit_offset, int bit_length) const;
  void mark_bits_unavailable (LONGEST offset, ULONGEST length);
  void mark_bytes_unavailable (LONGEST offset, ULONGEST length);
  void mark_bits_optimized_out (LONGEST offset, LONGEST length);
  void mark_bytes_optimized_out (int offset, int length);
  bool bits_synthetic_pointer (LONGEST offset, LONGEST length) const;
  void require_not_optimized_out () const;
  void require_available () const;
  const std::vector<range> &unavailable_ranges () const
  { return m_unavailable; }
  const std::vector<range> &optimized_out_ranges () const
  { return m_optimized_out; }

  void contents_copy (struct value *dst, LONGEST dst_offset,
		      LONGEST src_offset, LONGEST length);
  void contents_copy_raw (struct value *dst, LONGEST dst_offset,
			  LONGEST src_offset, LONGEST length);
  void contents_copy_raw_bitwise (struct value *dst, LONGEST dst_bit_offset,
				  LONGEST src_bit_offset,
				  LONGEST bit_length);
  void ranges_copy_adjusted (struct value *dst, int dst_bit_offset,
			     int src_bit_offset, int bit_length) const;
  bool contents_eq (LONGEST offset1, const struct value *val2,
		    LONGEST offset2, LONGEST length) const;
  bool contents_eq (const struct value *val2) const;
  bool contents_bits_eq (int offset1, const struct value *val2, int offset2,
			 int length) const;

  /* Fetching (lazy values).  */
  void fetch_lazy ();

  /* Components.  */
  void set_component_location (const struct value *whole);
  struct value *primitive_field (LONGEST offset, int fieldno,
				 struct type *arg_type);
  struct value *from_component_bitsize (struct type *type,
					LONGEST bit_offset,
					LONGEST bit_length);
  void unpack_bitfield (struct value *dest_val, LONGEST bitpos,
			LONGEST bitsize, const kiv_byte *valaddr,
			LONGEST embedded_offset) const;

  /* History.  */
  int record_latest ();
  void preserve (struct objfile *objfile, htab *copied_types);

  bool set_limited_array_length ();

  /* The whole location union is public so that the component and
     assignment code can copy it.  */
  union location
  {
    CORE_ADDR address;
    struct
    {
      int regnum;
      /* The identity of the next frame is kept by the frame layer; until
	 it exists a register value carries only its number.  */
    } reg;
    struct internalvar *ivar;
    xmethod_worker *xm_worker;
    struct
    {
      const struct lval_funcs *funcs;
      void *closure;
    } computed;
  };

private:
  friend struct value *value_from_component (struct value *, struct type *,
					     LONGEST);
  void allocate_contents (bool check_size);
  void fetch_lazy_memory ();
  void fetch_lazy_register ();
  void fetch_lazy_bitfield ();
  bool entirely_covered_by_range_vector (const std::vector<range> &ranges);
  void require_not_optimized_out_or_available () const;

  enum lval_type m_lval = not_lval;
  bool m_modifiable : 1;
  bool m_lazy : 1;
  bool m_initialized : 1;
  bool m_stack : 1;
  bool m_is_zero : 1;
  bool m_in_history : 1;
  union location m_location {};
  LONGEST m_offset = 0;
  LONGEST m_bitsize = 0;
  LONGEST m_bitpos = 0;
  int m_reference_count = 1;
  value_ref_ptr m_parent;
  struct type *m_type;
  struct type *m_enclosing_type;
  LONGEST m_embedded_offset = 0;
  LONGEST m_pointed_to_offset = 0;
  kiv::unique_xmalloc_ptr<kiv_byte> m_contents;
  std::vector<range> m_unavailable;
  std::vector<range> m_optimized_out;
  ULONGEST m_limited_length = 0;
};

inline void
value_ref_policy::incref (struct value *v)
{
  v->incref ();
}

inline void
value_ref_policy::decref (struct value *v)
{
  v->decref ();
}

/* Lifetime.  */
extern struct value *value_mark ();
extern void value_free_to_mark (const struct value *mark);
extern value_ref_ptr release_value (struct value *val);
extern std::vector<value_ref_ptr> value_release_to_mark
  (const struct value *mark);

class scoped_value_mark
{
public:
  scoped_value_mark () : m_value (value_mark ()) {}
  ~scoped_value_mark () { free_to_mark (); }
  scoped_value_mark (const scoped_value_mark &) = delete;
  scoped_value_mark &operator= (const scoped_value_mark &) = delete;

  void free_to_mark ()
  {
    if (!m_freed)
      {
	value_free_to_mark (m_value);
	m_freed = true;
      }
  }

private:
  const struct value *m_value;
  bool m_freed = false;
};

/* Size limits.  */
extern int max_value_size;
extern bool exceeds_max_value_size (ULONGEST length);
extern std::optional<int> array_length_limiting_element_count;

class scoped_array_length_limiting
{
public:
  explicit scoped_array_length_limiting (int elements);
  ~scoped_array_length_limiting ();

private:
  std::optional<int> m_old_value;
};

extern struct value *allocate_repeat_value (struct type *type, int count);
extern struct value *make_cv_value (int cnst, int voltl, struct value *v);
[[noreturn]] extern void error_value_optimized_out ();
extern struct type *value_actual_type (struct value *value,
				       int resolve_simple_types,
				       int *real_type_found);

/* Read LENGTH addressable units at MEMADDR of the current inferior into
   BUFFER for VAL, marking the stretches the target reports unavailable
   (from BIT_OFFSET in VAL); other failures are memory errors.  STACK
   reads through the stack cache.  */
extern void read_value_memory (struct value *val, LONGEST bit_offset,
			       bool stack, CORE_ADDR memaddr,
			       kiv_byte *buffer, size_t length);

/* Components and conversions.  */
extern struct value *value_from_component (struct value *whole,
					   struct type *type, LONGEST offset);
extern struct value *value_field (struct value *arg1, int fieldno);
extern struct value *value_static_field (struct type *type, int fieldno);
extern struct value *value_field_bitfield (struct type *type, int fieldno,
					   const kiv_byte *valaddr,
					   LONGEST embedded_offset,
					   const struct value *val);
extern bool unpack_value_field_as_long (struct type *type,
					const kiv_byte *valaddr,
					LONGEST embedded_offset, int fieldno,
					const struct value *val,
					LONGEST *result);
extern LONGEST unpack_field_as_long (struct type *type,
				     const kiv_byte *valaddr, int fieldno);
extern LONGEST unpack_bits_as_long (struct type *field_type,
				    const kiv_byte *valaddr, LONGEST bitpos,
				    LONGEST bitsize);
extern void modify_field (struct type *type, kiv_byte *addr,
			  LONGEST fieldval, LONGEST bitpos, LONGEST bitsize);

extern LONGEST unpack_long (struct type *type, const kiv_byte *valaddr);
extern CORE_ADDR unpack_pointer (struct type *type, const kiv_byte *valaddr);
extern void pack_long (kiv_byte *buf, struct type *type, LONGEST num);
extern void pack_unsigned_long (kiv_byte *buf, struct type *type,
				ULONGEST num);
extern LONGEST value_as_long (struct value *val);
extern kiv_mpz value_as_mpz (struct value *val);
extern CORE_ADDR value_as_address (struct value *val);
extern bool is_floating_value (struct value *val);
extern struct value *value_from_longest (struct type *type, LONGEST num);
extern struct value *value_from_ulongest (struct type *type, ULONGEST num);
extern struct value *value_from_mpz (struct type *type, const kiv_mpz &v);
extern struct value *value_from_pointer (struct type *type, CORE_ADDR addr);
extern struct value *value_from_host_double (struct type *type, double d);
extern struct value *value_from_contents (struct type *type,
					  const kiv_byte *contents);
extern struct value *value_from_contents_and_address_unresolved
  (struct type *type, const kiv_byte *valaddr, CORE_ADDR address);
extern struct value *value_from_contents_and_address
  (struct type *type, const kiv_byte *valaddr, CORE_ADDR address);
extern struct value *coerce_ref_if_computed (const struct value *arg);
extern struct value *coerce_ref (struct value *value);
extern struct value *coerce_array (struct value *value);
extern struct value *readjust_indirect_value_type
  (struct value *value, struct type *enc_type,
   const struct type *original_type, struct value *original_value,
   CORE_ADDR original_value_address);

/* The default pointer and address conversions of architectures.  */
extern CORE_ADDR unsigned_pointer_to_address (struct kivarch *arch,
					      struct type *type,
					      const kiv_byte *buf);
extern CORE_ADDR signed_pointer_to_address (struct kivarch *arch,
					    struct type *type,
					    const kiv_byte *buf);
extern void unsigned_address_to_pointer (struct kivarch *arch,
					 struct type *type, kiv_byte *buf,
					 CORE_ADDR addr);
extern void address_to_signed_pointer (struct kivarch *arch,
				       struct type *type, kiv_byte *buf,
				       CORE_ADDR addr);

/* Value history.  */
extern struct value *access_value_history (int num);
extern ULONGEST value_history_count ();
extern struct value *value_from_history_ref (const char *h,
					     const char **endp);

/* Convenience variables.  */
enum internalvar_kind
{
  INTERNALVAR_VOID,
  INTERNALVAR_VALUE,
  INTERNALVAR_MAKE_VALUE,
  INTERNALVAR_FUNCTION,
  INTERNALVAR_INTEGER,
  INTERNALVAR_STRING,
};

struct agent_expr;
struct axs_value;

struct internalvar_funcs
{
  struct value *(*make_value) (struct kivarch *arch, struct internalvar *var,
			       void *data);
  void (*compile_to_ax) (struct internalvar *var, struct agent_expr *expr,
			 struct axs_value *value, void *data);
};

typedef struct value *internal_function_fn (struct kivarch *arch,
					    const struct language_defn *language,
					    void *cookie, int argc,
					    struct value **argv);

struct internal_function
{
  kiv::unique_xmalloc_ptr<char> name;
  internal_function_fn *handler;
  void *cookie;
};

extern struct internalvar *lookup_only_internalvar (const char *name);
extern struct internalvar *create_internalvar (const char *name);
extern struct internalvar *lookup_internalvar (const char *name);
extern struct internalvar *create_internalvar_type_lazy
  (const char *name, const struct internalvar_funcs *funcs, void *data);
extern void complete_internalvar (completion_tracker &tracker,
				  const char *name);
extern bool compile_internalvar_to_ax (struct internalvar *var,
				       struct agent_expr *expr,
				       struct axs_value *value);
extern struct value *value_of_internalvar (struct kivarch *arch,
					   struct internalvar *var);
extern bool get_internalvar_integer (struct internalvar *var, LONGEST *l);
extern void set_internalvar (struct internalvar *var, struct value *val);
extern void set_internalvar_component (struct internalvar *var,
				       LONGEST offset, LONGEST bitpos,
				       LONGEST bitsize,
				       struct value *newvalue);
extern void clear_internalvar (struct internalvar *var);
extern void set_internalvar_integer (struct internalvar *var, LONGEST l);
extern void set_internalvar_string (struct internalvar *var,
				    const char *string);
extern const char *internalvar_name (const struct internalvar *var);
extern enum internalvar_kind internalvar_kind (const struct internalvar *var);
extern void add_internal_function (const char *name, const char *doc,
				   internal_function_fn *handler,
				   void *cookie);
extern const char *value_internal_function_name (struct value *val);
extern struct value *call_internal_function (struct kivarch *arch,
					     const struct language_defn *lang,
					     struct value *function,
					     int argc, struct value **argv);
extern void preserve_values (struct objfile *objfile);

/* Every convenience variable in name order.  */
extern void iterate_over_internalvars
  (kiv::function_view<void (struct internalvar *)> fn);

/* The string value that convenience string variables read as.  Set by
   the language layer; without it a C char array is made.  */
typedef struct value *(*value_string_ftype) (struct kivarch *arch,
					     const char *ptr, ssize_t len);
extern value_string_ftype value_string_hook;

/* The architecture values and types fall back to when nothing more
   specific is known (the current inferior's).  Set by the run-control
   and architecture layers; tests set it directly.  */
extern struct kivarch *(*current_value_arch_hook) ();
extern struct kivarch *current_value_arch ();

#endif /* DEBUGGER_VALUES_VALUE_H */
