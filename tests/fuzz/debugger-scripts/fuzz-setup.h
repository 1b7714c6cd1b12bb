// The debugger as at start-up, on a user interface whose streams go to
// temporary files.

#ifndef TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H
#define TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H

#include <cstdio>

#include "tests/support/debugger-startup.h"

// Registration keeps what it allocates for the life of the process, and
// some of it is reachable only through pointers the leak checker cannot
// follow; leaks are looked for in what the inputs do, not there.
extern "C" __attribute__ ((used)) const char *
__lsan_default_suppressions ()
{
  return "leak:initialize_all_files\n";
}

inline void
fuzz_setup_commands ()
{
  /* Errors are what most inputs produce: they go to a file.  */
  static FILE *errors = tmpfile ();
  start_debugger_core (nullptr, errors);
}

#endif // TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H
