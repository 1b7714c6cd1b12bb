/* The environment of the command-interpreter tests: a user interface
   whose streams go to temporary files, and every command of the
   debugger registered, as at start-up.  */

#ifndef TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H
#define TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H

#include <string>

#include "tests/support/session-test.h"

/* Makes the test interface current and registers all commands, the
   first time.  */
extern void ensure_cli_test_env ();

/* A scratch directory of this test process, created on first use.  */
extern const std::string &scratch_dir ();

#endif /* TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H */
