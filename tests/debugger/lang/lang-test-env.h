/* The environment of the expression tests: every initialisation run,
   the x86-64 architecture current and C the current language.  */

#ifndef TESTS_DEBUGGER_LANG_LANG_TEST_ENV_H
#define TESTS_DEBUGGER_LANG_LANG_TEST_ENV_H

#include <string>

struct kivarch;

extern void ensure_lang_test_env ();

/* The architecture of the tests.  */
extern struct kivarch *test_arch ();

/* The value of EXP printed as "print" prints it (without "$N = "), or
   "ERROR: message".  */
extern std::string eval_to_string (const char *exp);

/* The type of EXP as "whatis" prints it (without "type = "), or
   "ERROR: message".  */
extern std::string whatis_of (const char *exp);

#endif
