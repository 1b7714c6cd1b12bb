/* The C-family languages: C, C++, assembly and the minimal language,
   and the C forms of character and string printing.  */

#ifndef DEBUGGER_LANG_C_LANG_H
#define DEBUGGER_LANG_C_LANG_H

#include "debugger/lang/language.h"
#include "debugger/lang/operations.h"

class ui_file;

/* The character set of strings of KIND.  */
extern const char *c_string_charset (c_string_type kind,
				     struct kivarch *arch);

/* The kind of the character type ELTTYPE, with C_STRING_IS_CHAR; its
   character set in *ENCODING when that is given.  */
extern c_string_type classify_c_char_type (struct type *elttype,
					   struct kivarch *arch,
					   const char **encoding);

/* The C forms of character and string printing.  */
extern void c_emitchar (int c, struct type *type, struct ui_file *stream,
			int quoter);
extern void c_printchar (int c, struct type *type, struct ui_file *stream);
extern void c_printstr (struct ui_file *stream, struct type *type,
			const kiv_byte *string, unsigned int length,
			const char *user_encoding, int force_ellipses,
			const struct value_print_options *options);

/* Whether TYPE holds a C string.  */
extern bool c_is_string_type_p (struct type *type);

/* The primitive types of C for ARCH.  */
extern void c_language_arch_info (struct kivarch *arch,
				  struct language_arch_info *lai);

/* The canonical form of a C type name NAME, or null when it is
   canonical already.  */
extern kiv::unique_xmalloc_ptr<char> c_canonicalize_name (const char *name);

#endif /* DEBUGGER_LANG_C_LANG_H */
