/* Starting the debugger's core up as the program does, for the programs
   that drive it without its command loop: unit tests, fuzz targets and
   benchmarks.  */

#ifndef TESTS_SUPPORT_DEBUGGER_STARTUP_H
#define TESTS_SUPPORT_DEBUGGER_STARTUP_H

#include <cstdio>

/* Make a user interface whose output streams go to temporary files and
   whose errors go to ERRORS (the real standard error when null),
   register every command, make the first program space and inferior,
   choose the initial architecture (after BEFORE_ARCHITECTURE, when given,
   has run: it may register an architecture family) and select C.  Done
   once; later calls only make that interface current again.  */
extern void start_debugger_core (void (*before_architecture) () = nullptr,
				 FILE *errors = nullptr);

#endif /* TESTS_SUPPORT_DEBUGGER_STARTUP_H */
