/* The environment of the value tests: the test user interface with every
   initialisation run and the test architecture (x86-64 layout,
   little-endian) current; and shorthands for making values.  */

#ifndef TESTS_DEBUGGER_VALUES_VALUES_TEST_ENV_H
#define TESTS_DEBUGGER_VALUES_VALUES_TEST_ENV_H

#include "debugger/values/type.h"
#include "debugger/values/value.h"

#include <string>

extern void ensure_values_test_env ();

/* The test architecture and its built-in types.  */
extern struct kivarch *test_arch ();
extern const struct builtin_type *bt ();

/* VALUE printed by value_print with the user's options, and with the
   format letter FORMAT.  */
extern std::string print_to_string (struct value *val, char format = 0);

/* The type printed as ptype would with SHOW.  */
extern std::string type_string (struct type *type, int show = 1,
				const char *varstring = "");

#endif
