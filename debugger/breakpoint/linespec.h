/* Linespecs: the colon-separated text form of a source location
   ("42", "+3", "f.c:12", "func", "f.c:func", "func:label", "$var").
   The services other code uses to find where a linespec ends, to
   recognise the keywords that may follow a location, to read line
   offsets and to evaluate address locations.  */

#ifndef DEBUGGER_BREAKPOINT_LINESPEC_H
#define DEBUGGER_BREAKPOINT_LINESPEC_H

#include "debugger/breakpoint/location.h"

/* Flags of the decode entry points.  */
enum decode_line_flags
{
  /* Place function locations after the function's prologue.  */
  DECODE_LINE_SKIP_PROLOGUE = 1,

  /* Decoding for "list": symbols of any class are accepted and lines
     are not resolved to code addresses.  */
  DECODE_LINE_LIST_MODE = 2,
};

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
