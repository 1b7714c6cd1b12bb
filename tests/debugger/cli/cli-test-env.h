/* The environment of the command-interpreter tests: a user interface
   whose streams go to temporary files, and every command of the
   debugger registered, as at start-up.  */

#ifndef TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H
#define TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H

#include <functional>
#include <string>

/* Makes the test interface current and registers all commands, the
   first time.  */
extern void ensure_cli_test_env ();

/* What FN printed to the current interface's streams.  */
extern std::string output_of (const std::function<void ()> &fn);

/* The message of the error FN throws, or "" when it throws none.  */
extern std::string error_of (const std::function<void ()> &fn);

/* Runs the command LINE as typed (not from a terminal) and returns what
   it printed, followed by "ERROR: message" when it failed.  */
extern std::string run (const char *line);

/* A scratch directory of this test process, created on first use.  */
extern const std::string &scratch_dir ();

#endif /* TESTS_DEBUGGER_CLI_CLI_TEST_ENV_H */
