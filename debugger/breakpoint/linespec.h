/* Linespecs: the colon-separated text form of a source location
   ("42", "+3", "f.c:12", "func", "f.c:func", "func:label", "$var").
   The services other code uses to find where a linespec ends, to
   recognise the keywords that may follow a location, to read line
   offsets and to evaluate address locations.  */

#ifndef DEBUGGER_BREAKPOINT_LINESPEC_H
#define DEBUGGER_BREAKPOINT_LINESPEC_H

#include <vector>

#include "debugger/breakpoint/location.h"
#include "debugger/symtab/symtab.h"

struct program_space;

/* Flags of the decode entry points.  */
enum decode_line_flags
{
  /* Place function locations after the function's prologue.  */
  DECODE_LINE_SKIP_PROLOGUE = 1,

  /* Decoding for "list": symbols of any class are accepted and lines
     are not resolved to code addresses.  */
  DECODE_LINE_LIST_MODE = 2,
};

/* The results of LOCSPEC (not a probe), relative to DEFAULT_SYMTAB and
   DEFAULT_LINE (or the current source position when DEFAULT_SYMTAB is
   null), searching SEARCH_PSPACE (null: every program space).  */
extern std::vector<symtab_and_line> decode_line_1
  (const location_spec *locspec, int flags,
   struct program_space *search_pspace, struct symtab *default_symtab,
   int default_line);

/* Parses STRING as a location specification and decodes it relative to
   the current source position; text after the location is an error.  */
extern std::vector<symtab_and_line> decode_line_with_current_source
  (const char *string, int flags);

/* The keywords that may follow a linespec, null-terminated: "if",
   "thread", "task", "inferior", "-force-condition".  */
extern const char *const linespec_keywords[];

/* The keyword entry (of LINESPEC_KEYWORDS) that begins at P, or null.  */
extern const char *linespec_lexer_lex_keyword (const char *p);

/* The length of the quoted Ada operator name with which STRING begins,
   or 0.  */
extern int is_ada_operator (const char *string);

/* Reads an optional "+" or "-" and a decimal number.  */
extern struct line_offset linespec_parse_line_offset (const char *string);

/* Advances *STRINGP to the end of the linespec that begins there:
   before a comma, at a keyword, or at the end of the text.  */
extern void linespec_lex_to_end (const char **stringp);

/* *EXP_PTR points at the "*" of an address location: evaluates the
   expression after it up to a top-level comma, leaves *EXP_PTR after
   it and returns the address.  */
extern CORE_ADDR linespec_expression_to_pc (const char **exp_ptr);

/* The quote characters of linespecs, double quote first.  */
extern const char *get_kiv_linespec_parser_quote_characters ();

#endif /* DEBUGGER_BREAKPOINT_LINESPEC_H */
