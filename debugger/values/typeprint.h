/* Type printing common to every language: the options that steer type
   printers and their settings, the entry points that print a type in the
   current language, scalars printed as constants of a type, and the
   type stack that expression parsers apply to a base type.  */

#ifndef DEBUGGER_VALUES_TYPEPRINT_H
#define DEBUGGER_VALUES_TYPEPRINT_H

#include "debugger/values/type.h"

#include <string>
#include <vector>

struct ui_file;
struct symbol;
struct typedef_hash_table;
struct ext_lang_type_printers;
struct expr_builder;

struct type_print_options
{
  unsigned int raw_form : 1;
  unsigned int show_methods : 1;
  unsigned int show_typedefs : 1;
  unsigned int show_offsets : 1;
  unsigned int offsets_in_hex : 1;
  int nested_type_limit;
  typedef_hash_table *local_typedef_table;
  typedef_hash_table *global_typedef_table;
  ext_lang_type_printers *type_printers;
};

extern const struct type_print_options type_print_raw_options;
extern struct type_print_options default_type_print_options;

/* How types print in the current language.  The C conventions are the
   default until the language registry installs its own printers.  */
struct type_print_language
{
  void (*print_type) (struct type *type, const char *varstring,
		      struct ui_file *stream, int show, int level,
		      const struct type_print_options *flags);
  void (*print_typedef) (struct type *type, struct symbol *new_symbol,
			 struct ui_file *stream);
  void (*printchar) (int c, struct type *type, struct ui_file *stream);
  bool can_print_type_offsets;
};

extern const struct type_print_language c_type_print_language;
extern const struct type_print_language *current_type_print_language;

extern void type_print (struct type *type, const char *varstring,
			struct ui_file *stream, int show);
extern void typedef_print (struct type *type, struct symbol *news,
			   struct ui_file *stream);
extern std::string type_to_string (struct type *type);
extern void type_print_unknown_return_type (struct ui_file *stream);
[[noreturn]] extern void error_unknown_type (const char *sym_print_name);
extern void print_type_scalar (struct type *type, LONGEST val,
			       struct ui_file *stream);
extern void print_type_fixed_point (struct type *type,
				    struct ui_file *stream);

/* The C type printer (also the default language's).  */
extern void c_print_type (struct type *type, const char *varstring,
			  struct ui_file *stream, int show, int level,
			  const struct type_print_options *flags);

/* The offset column of "ptype/o".  */
struct print_offset_data
{
  explicit print_offset_data (const struct type_print_options *flags);

  static const int indentation;

  bool offsets_in_hex = false;
  unsigned int outer_bit_offset = 0;
  unsigned int end_bit = 0;

  void update (struct type *type, unsigned int field_idx,
	       struct ui_file *stream);
  void finish (struct type *type, int level, struct ui_file *stream);

private:
  void maybe_print_hole (struct ui_file *stream, unsigned int bitpos,
			 const char *for_what);
};

/* The type stack.  */
enum type_pieces
{
  tp_terminator = -1,
  tp_pointer,
  tp_reference,
  tp_rvalue_reference,
  tp_array_of,
  tp_func,
  tp_func_with_params,
  tp_const,
  tp_volatile,
  tp_address_space,
  tp_atomic,
  tp_restrict,
  tp_nested_stack,
};

/* The same pieces under the names the C parser's grammar uses.  */
#define tp_end tp_terminator
#define tp_array tp_array_of
#define tp_function tp_func
#define tp_function_with_params tp_func_with_params

struct type_stack;

union type_stack_elt
{
  enum type_pieces piece;
  int int_val;
  struct type_stack *stack_val;
  std::vector<struct type *> *typelist_val;
};

struct type_stack
{
  type_stack () = default;
  type_stack (const type_stack &) = delete;
  type_stack &operator= (const type_stack &) = delete;

  void push (enum type_pieces tp)
  {
    type_stack_elt elt;
    elt.piece = tp;
    m_elements.push_back (elt);
  }

  void push (int n)
  {
    type_stack_elt elt;
    elt.int_val = n;
    m_elements.push_back (elt);
  }

  void push (std::vector<struct type *> *list)
  {
    type_stack_elt elt;
    elt.typelist_val = list;
    m_elements.push_back (elt);
    push (tp_func_with_params);
  }

  void push (struct type_stack *stack)
  {
    type_stack_elt elt;
    elt.stack_val = stack;
    m_elements.push_back (elt);
    push (tp_nested_stack);
  }

  void insert (enum type_pieces tp);
  /* Insert an address-space piece for SPACE of ARCH.  */
  void insert (struct kivarch *arch, const char *space);

  enum type_pieces pop ()
  {
    if (m_elements.empty ())
      return tp_terminator;
    type_stack_elt elt = m_elements.back ();
    m_elements.pop_back ();
    return elt.piece;
  }

  int pop_int ()
  {
    if (m_elements.empty ())
      return 0;
    type_stack_elt elt = m_elements.back ();
    m_elements.pop_back ();
    return elt.int_val;
  }

  std::vector<struct type *> *pop_typelist ()
  {
    kiv_assert (!m_elements.empty ());
    type_stack_elt elt = m_elements.back ();
    m_elements.pop_back ();
    return elt.typelist_val;
  }

  struct type_stack *pop_type_stack ()
  {
    kiv_assert (!m_elements.empty ());
    type_stack_elt elt = m_elements.back ();
    m_elements.pop_back ();
    return elt.stack_val;
  }

  type_instance_flags follow_type_instance_flags ();
  struct type *follow_types (struct type *follow_type);

  bool empty () const { return m_elements.empty (); }

private:
  void insert_into (int slot, union type_stack_elt element)
  {
    kiv_assert (slot <= (int) m_elements.size ());
    m_elements.insert (m_elements.begin () + slot, element);
  }

  std::vector<union type_stack_elt> m_elements;
};

#endif /* DEBUGGER_VALUES_TYPEPRINT_H */
