/* The environment of the architecture framework's unit tests: a test user
   interface, every initialisation function run, the first program space
   and inferior, the test architecture family registered and the first
   architecture selected.  */

#ifndef TESTS_DEBUGGER_KIVARCH_KIVARCH_TEST_ENV_H
#define TESTS_DEBUGGER_KIVARCH_KIVARCH_TEST_ENV_H

#include <string>
#include <vector>

extern void ensure_kivarch_test_env ();

/* A scratch directory removed at exit.  */
extern const std::string &scratch_dir ();

/* Write BYTES to a new file in the scratch directory and return its
   path.  */
extern std::string write_scratch_file (const char *name,
				       const std::vector<unsigned char> &bytes);

#endif /* TESTS_DEBUGGER_KIVARCH_KIVARCH_TEST_ENV_H */
