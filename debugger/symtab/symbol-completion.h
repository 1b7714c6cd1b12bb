/* Completion of symbol and source file names.  */

#ifndef DEBUGGER_SYMTAB_SYMBOL_COMPLETION_H
#define DEBUGGER_SYMTAB_SYMBOL_COMPLETION_H

#include "debugger/cli/completer.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/type.h"

/* Add NAME of language LANGUAGE to TRACKER when the language's matcher
   for LOOKUP_NAME accepts it; the string offered replaces WORD in
   TEXT.  */
extern bool completion_list_add_name (completion_tracker &tracker,
				      enum language symbol_language,
				      const char *symname,
				      const lookup_name_info &lookup_name,
				      const char *text, const char *word);

extern bool symbol_is_function_or_method (struct symbol *sym);
extern bool symbol_is_function_or_method (struct minimal_symbol *msymbol);

/* The default symbol collector of a language: BREAK_ON holds the extra
   characters that belong to a symbol in expression mode; CODE limits the
   candidates to tags of that kind, or is TYPE_CODE_UNDEF.  */
extern void default_collect_symbol_completion_matches_break_on
  (completion_tracker &tracker, complete_symbol_mode mode,
   symbol_name_match_type name_match_type, const char *text,
   const char *word, const char *break_on, enum type_code code);

/* The symbols completing TEXT, through the current language.  */
extern void collect_symbol_completion_matches
  (completion_tracker &tracker, complete_symbol_mode mode,
   symbol_name_match_type name_match_type, const char *text,
   const char *word);

/* The tags of kind CODE completing TEXT.  */
extern void collect_symbol_completion_matches_type
  (completion_tracker &tracker, const char *text, const char *word,
   enum type_code code);

/* The symbols of the source file SRCFILE completing TEXT.  */
extern void collect_file_symbol_completion_matches
  (completion_tracker &tracker, complete_symbol_mode mode,
   symbol_name_match_type name_match_type, const char *text,
   const char *word, const char *srcfile);

/* The source file names completing TEXT.  */
extern completion_list make_source_files_completion_list (const char *text,
							  const char *word);

#endif /* DEBUGGER_SYMTAB_SYMBOL_COMPLETION_H */
