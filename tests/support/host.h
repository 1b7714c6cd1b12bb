/* What the test stand-in of the top level remembers, for tests that
   check how a problem was reported.  */

#ifndef TESTS_SUPPORT_HOST_H
#define TESTS_SUPPORT_HOST_H

#include <string>

/* The text of the last internal error or internal warning reported
   ("FILE:LINE: internal-error: MESSAGE"), and its message alone.  */
extern std::string test_host_last_internal_problem ();
extern std::string test_host_last_internal_message ();

/* Forget what was recorded.  */
extern void test_host_reset ();

#endif /* TESTS_SUPPORT_HOST_H */
