// The debugger's command tables as at start-up, on a user interface
// whose streams go to temporary files.

#ifndef TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H
#define TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H

#include <cstdio>

#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "kivsupport/run-on-main-thread.h"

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
  static bool initialized;
  if (initialized)
    return;
  initialized = true;
  main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
  is_main_thread ();
  initialize_all_files ();
  set_top_level_interpreter ("console", false);
}

#endif // TESTS_FUZZ_DEBUGGER_SCRIPTS_FUZZ_SETUP_H
