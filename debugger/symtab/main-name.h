/* The name and language of the program's main function.  */

#ifndef DEBUGGER_SYMTAB_MAIN_NAME_H
#define DEBUGGER_SYMTAB_MAIN_NAME_H

#include "debugger/lang/language-enum.h"

/* The name of the main function of the current program space, found on
   first use.  */
extern const char *main_name ();

/* Its language, or language_unknown.  */
extern enum language main_language ();

/* Whether PRODUCER is an ARM RealView or ADS compiler.  */
extern bool producer_is_realview (const char *producer);

#endif /* DEBUGGER_SYMTAB_MAIN_NAME_H */
