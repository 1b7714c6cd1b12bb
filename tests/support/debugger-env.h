/* The start-up of the debugger's unit tests: a user interface whose
   streams go to temporary files, every command registered, a program
   space with its inferior, and the console interpreter, as the
   debugger itself has them.  */

#ifndef TESTS_SUPPORT_DEBUGGER_ENV_H
#define TESTS_SUPPORT_DEBUGGER_ENV_H

#include <string>

struct debugger_env_options
{
  /* Register the x86-64-like test family before the initial
     architecture is chosen, so that an architecture exists.  */
  bool test_arch = false;

  /* When not 0, the number of worker threads, set before start-up.  */
  unsigned worker_threads = 0;
};

/* Make the test interface current, starting the debugger up the first
   time with OPTIONS (later calls ignore them).  */
extern void ensure_debugger_env (const debugger_env_options &options = {});

/* An objfile without a file, with one text section at offset 0, for
   tests that build symbol tables by hand.  Unlink it when done.  */
extern struct objfile *make_fileless_objfile ();

/* A scratch directory of this test process, created on first use and
   removed at exit.  */
extern const std::string &debugger_scratch_dir ();

#endif /* TESTS_SUPPORT_DEBUGGER_ENV_H */
