/* Printing values: the print options and their settings, the top-level
   printers, the generic printer every language falls back to, the
   renderers of integers, characters and strings, and the formatted
   scalar printer of the print, output, x and display commands.  */

#ifndef DEBUGGER_VALUES_VALPRINT_H
#define DEBUGGER_VALUES_VALPRINT_H

#include "debugger/values/value.h"

#include <climits>

struct ui_file;
struct language_defn;

struct value_print_options
{
  int pretty_mode;
  bool pretty_arrays;
  bool pretty_structs;
  bool vtbl;
  bool unions;
  bool address;
  bool nibbles;
  bool actual_objects;
  unsigned int max_elements;
  unsigned int max_characters;
  unsigned int repeat_threshold;
  int default_format;
  int format;
  bool memory_tag_violations;
  bool null_stop;
  bool array_indexes;
  bool deref_refs;
  bool static_members;
  bool pascal_static_members;
  bool raw;
  bool summary;
  bool symbols;
  int max_depth;
};

enum
{
  Val_no_prettyformat,
  Val_prettyformat,
  Val_prettyformat_default,
};

/* The limit on string characters in force.  */
static inline unsigned int
effective_max_characters (const struct value_print_options *options)
{
  return (options->max_characters != 0 ? options->max_characters
	  : options->max_elements);
}

extern struct value_print_options user_print_options;

extern void get_user_print_options (struct value_print_options *opts);
extern void get_no_prettyformat_print_options
  (struct value_print_options *opts);
extern void get_formatted_print_options (struct value_print_options *opts,
					 char format);

extern unsigned input_radix;
extern unsigned output_radix;

/* The texts a language gives the generic printer.  */
struct generic_val_print_decorations
{
  const char *complex_open;
  const char *complex_between;
  const char *complex_close;
  const char *true_text;
  const char *false_text;
  const char *void_text;
  const char *array_open;
  const char *array_close;
};

/* How values print in the current language.  Until the language
   registry exists the C conventions are the default; the language layer
   installs its own table here (and its language_defn methods call back
   into generic_value_print).  */
struct value_print_language
{
  void (*value_print) (struct value *val, struct ui_file *stream,
		       const struct value_print_options *options);
  void (*value_print_inner) (struct value *val, struct ui_file *stream,
			     int recurse,
			     const struct value_print_options *options);
  void (*printchar) (int ch, struct type *chtype, struct ui_file *stream);
  void (*printstr) (struct ui_file *stream, struct type *elttype,
		    const kiv_byte *string, unsigned int length,
		    const char *encoding, int force_ellipses,
		    const struct value_print_options *options);
  void (*print_array_index) (struct type *index_type, LONGEST index,
			     struct ui_file *stream,
			     const struct value_print_options *options);
  bool (*is_string_type_p) (struct type *type);
  const char *struct_too_deep_ellipsis;
  /* Separator of binary digit groups ("print nibbles").  */
  const char *digit_separator;
};

extern const struct value_print_language c_value_print_language;
extern const struct value_print_language *current_value_print_language;

/* Top level.  */
extern void value_print (struct value *val, struct ui_file *stream,
			 const struct value_print_options *options);
extern void common_val_print (struct value *val, struct ui_file *stream,
			      int recurse,
			      const struct value_print_options *options,
			      const struct language_defn *language);
extern void common_val_print_checked
  (struct value *val, struct ui_file *stream, int recurse,
   const struct value_print_options *options,
   const struct language_defn *language);
extern int valprint_check_validity (struct ui_file *stream,
				    struct type *type,
				    LONGEST embedded_offset,
				    const struct value *val);
extern int val_print_scalar_type_p (struct type *type);
extern bool val_print_check_max_depth (struct ui_file *stream, int recurse,
				       const struct value_print_options *opts,
				       const struct language_defn *language);
extern void val_print_optimized_out (const struct value *val,
				     struct ui_file *stream);
extern void val_print_not_saved (struct ui_file *stream);
extern void val_print_unavailable (struct ui_file *stream);
extern void val_print_invalid_address (struct ui_file *stream);
extern void val_print_not_allocated (struct ui_file *stream);
extern void val_print_not_associated (struct ui_file *stream);
extern void debug_val (struct value *val);

/* The generic printer.  */
extern void generic_value_print (struct value *val, struct ui_file *stream,
				 int recurse,
				 const struct value_print_options *options,
				 const struct generic_val_print_decorations *d);
extern void value_print_scalar_formatted
  (struct value *val, const struct value_print_options *options,
   int size, struct ui_file *stream);
extern void generic_val_print_enum_1 (struct type *type, LONGEST val,
				      struct ui_file *stream);
extern void print_function_pointer_address
  (const struct value_print_options *options, struct kivarch *arch,
   CORE_ADDR address, struct ui_file *stream);
extern void maybe_print_array_index (struct type *index_type, LONGEST index,
				     struct ui_file *stream,
				     const struct value_print_options *opts);
extern void value_print_array_elements
  (struct value *val, struct ui_file *stream, int recurse,
   const struct value_print_options *options, unsigned int i);

/* Formatted scalars (print/FMT, x/FMT).  */
extern void print_scalar_formatted (const kiv_byte *valaddr,
				    struct type *type,
				    const struct value_print_options *options,
				    int size, struct ui_file *stream);

/* Integers of any width, characters and strings.  */
extern void print_longest (struct ui_file *stream, int format,
			   int use_c_format, LONGEST val_long);
extern int longest_to_int (LONGEST arg);
extern void print_floating (const kiv_byte *valaddr, struct type *type,
			    struct ui_file *stream);
extern void print_hex_chars (struct ui_file *stream, const kiv_byte *valaddr,
			     unsigned len, enum mirt_endian byte_order,
			     bool zero_pad);
extern void print_octal_chars (struct ui_file *stream,
			       const kiv_byte *valaddr, unsigned len,
			       enum mirt_endian byte_order);
extern void print_decimal_chars (struct ui_file *stream,
				 const kiv_byte *valaddr, unsigned len,
				 bool is_signed, enum mirt_endian byte_order);
extern void print_binary_chars (struct ui_file *stream,
				const kiv_byte *valaddr, unsigned len,
				enum mirt_endian byte_order, bool zero_pad,
				const struct value_print_options *options);
extern void generic_emit_char (int c, struct type *type,
			       struct ui_file *stream, int quoter,
			       const char *encoding);
extern void generic_printstr (struct ui_file *stream, struct type *type,
			      const kiv_byte *string, unsigned int length,
			      const char *encoding, int force_ellipses,
			      int quote_char, int c_style_terminator,
			      const struct value_print_options *options);
extern int val_print_string (struct type *elttype, const char *encoding,
			     CORE_ADDR addr, int len, struct ui_file *stream,
			     const struct value_print_options *options);

/* Symbolic addresses: "0x1234 <symbol+4>".  */
extern int build_address_symbolic (struct kivarch *arch, CORE_ADDR addr,
				   bool do_demangle,
				   bool prefer_sym_over_minsym,
				   std::string *name, int *offset,
				   std::string *filename, int *line,
				   int *unmapped);
extern int print_address_symbolic (struct kivarch *arch, CORE_ADDR addr,
				   struct ui_file *stream, int do_demangle,
				   const char *leadin);
extern void print_address (struct kivarch *arch, CORE_ADDR addr,
			   struct ui_file *stream);
extern bool print_address_demangle (const struct value_print_options *opts,
				    struct kivarch *arch, CORE_ADDR addr,
				    struct ui_file *stream, int do_demangle);

#endif /* DEBUGGER_VALUES_VALPRINT_H */
