/* The defaults of the language operations that print, parse and read
   values: the C forms, which most languages keep.  */

#include "debugger/lang/language.h"

#include "debugger/lang/c-lang.h"
#include "debugger/lang/parser-defs.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/symbol-completion.h"
#include "debugger/top/utils.h"
#include "debugger/values/typeprint.h"
#include "debugger/values/valops.h"
#include "debugger/values/valprint.h"
#include "kivsupport/errors.h"

void
language_defn::print_array_index (struct type *index_type, LONGEST index,
				  struct ui_file *stream,
				  const value_print_options *options) const
{
  struct value *index_value = value_from_longest (index_type, index);

  kiv_printf (stream, "[");
  value_print (index_value, stream, options);
  kiv_printf (stream, "] = ");
}

struct value *
language_defn::read_var_value (struct symbol *var,
			       const struct block *var_block,
			       const frame_info_ptr &frame) const
{
  /* Variables are read through the frame layer.  */
  error ("No frame selected.");
}

std::string
language_defn::compute_program (compile_instance *inst, const char *input,
				struct kivarch *arch,
				const struct block *block, CORE_ADDR pc) const
{
  internal_error ("%s: compute_program called for a language that cannot "
		  "be compiled", natural_name ());
}

void
language_defn::collect_symbol_completion_matches
  (completion_tracker &tracker, complete_symbol_mode mode,
   symbol_name_match_type name_match_type, const char *text,
   const char *word, enum type_code code) const
{
  default_collect_symbol_completion_matches_break_on (tracker, mode,
						      name_match_type,
						      text, word, "", code);
}

kiv::unique_xmalloc_ptr<char>
language_defn::watch_location_expression (struct type *type,
					  CORE_ADDR addr) const
{
  /* Generates an expression that assumes a C like syntax is valid.  */
  type = check_typedef (check_typedef (type)->target_type ());
  std::string name = type_to_string (type);
  return kiv::unique_xmalloc_ptr<char>
    (xstrprintf ("* (%s *) %s", name.c_str (), core_addr_to_string (addr)));
}

void
language_defn::value_print (struct value *val, struct ui_file *stream,
			    const struct value_print_options *options) const
{
  c_value_print_language.value_print (val, stream, options);
}

void
language_defn::value_print_inner
  (struct value *val, struct ui_file *stream, int recurse,
   const struct value_print_options *options) const
{
  c_value_print_language.value_print_inner (val, stream, recurse, options);
}

int
language_defn::parser (struct parser_state *ps) const
{
  return c_parse (ps);
}

void
language_defn::emitchar (int ch, struct type *chtype,
			 struct ui_file *stream, int quoter) const
{
  c_emitchar (ch, chtype, stream, quoter);
}

void
language_defn::printchar (int ch, struct type *chtype,
			  struct ui_file *stream) const
{
  c_printchar (ch, chtype, stream);
}

void
language_defn::printstr (struct ui_file *stream, struct type *elttype,
			 const kiv_byte *string, unsigned int length,
			 const char *encoding, int force_ellipses,
			 const struct value_print_options *options) const
{
  c_printstr (stream, elttype, string, length, encoding, force_ellipses,
	      options);
}

void
language_defn::print_typedef (struct type *type, struct symbol *new_symbol,
			      struct ui_file *stream) const
{
  c_type_print_language.print_typedef (type, new_symbol, stream);
}

bool
language_defn::is_string_type_p (struct type *type) const
{
  return c_is_string_type_p (type);
}

struct value *
language_defn::value_string (struct kivarch *arch, const char *ptr,
			     ssize_t len) const
{
  struct type *type = language_string_char_type (this, arch);
  kiv_assert (type->length () == 1);
  return value_cstring ((const kiv_byte *) ptr, len, type);
}

const struct lang_varobj_ops *
language_defn::varobj_ops () const
{
  /* Variable objects come with the machine interface.  */
  return nullptr;
}
