/* C++ names: components of qualified names, the search-name hash and
   the symbol-name matchers of C++.  */

#ifndef DEBUGGER_LANG_CP_SUPPORT_H
#define DEBUGGER_LANG_CP_SUPPORT_H

#include "debugger/symtab/symtab.h"

/* The length of the first component of NAME: the text before the
   first top-level "::".  */
extern unsigned int cp_find_first_component (const char *name);

/* The length of everything before the last top-level "::" of NAME, or
   0 when there is none.  */
extern unsigned int cp_entire_prefix_len (const char *name);

/* The first occurrence of C in S outside quotes, parentheses and angle
   brackets, or null.  */
extern const char *find_toplevel_char (const char *s, char c);

/* The hash of a C++ search name, ignoring scopes, parameters and
   template arguments.  */
extern unsigned int cp_search_name_hash (const char *search_name);

/* The symbol-name matcher of C++ for LOOKUP_NAME.  */
extern symbol_name_matcher_ftype *cp_get_symbol_name_matcher
  (const lookup_name_info &lookup_name);

#endif /* DEBUGGER_LANG_CP_SUPPORT_H */
