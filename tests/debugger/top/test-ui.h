/* A user interface for tests of the command tables and settings: its
   streams go to temporary files; output of a piece of code is captured
   as a string.  */

#ifndef TESTS_DEBUGGER_TEST_UI_H
#define TESTS_DEBUGGER_TEST_UI_H

#include <functional>
#include <string>

/* Makes the test user interface current, creating it the first time.  */
extern void ensure_test_ui ();

/* What FN printed to the current interface's streams.  */
extern std::string output_of (const std::function<void ()> &fn);

/* The message of the error FN throws, or "<no error>".  */
extern std::string error_of (const std::function<void ()> &fn);

/* The setting changes the test interface's interpreter was told of, as
   "NAME=VALUE" lines; cleared by reading.  */
extern std::string take_param_changes ();

#endif /* TESTS_DEBUGGER_TEST_UI_H */
