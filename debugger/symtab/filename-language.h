/* The table that maps file-name extensions to source languages.  */

#ifndef DEBUGGER_SYMTAB_FILENAME_LANGUAGE_H
#define DEBUGGER_SYMTAB_FILENAME_LANGUAGE_H

#include "debugger/lang/language-enum.h"

/* Map the extension EXT (with its leading ".") to LANG.  */
extern void add_filename_language (const char *ext, enum language lang);

/* The language of the source file FILENAME by its extension, or
   language_unknown.  */
extern enum language deduce_language_from_filename (const char *filename);

#endif /* DEBUGGER_SYMTAB_FILENAME_LANGUAGE_H */
