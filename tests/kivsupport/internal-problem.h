/* Helpers for tests that expect an internal error.  */

#ifndef TESTS_KIVSUPPORT_INTERNAL_PROBLEM_H
#define TESTS_KIVSUPPORT_INTERNAL_PROBLEM_H

#include <string>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/function-view.h"
#include "tests/support/host.h"

/* Run BODY, which must end in an internal error; return the message it
   reported (empty when BODY did not fail that way).  */
inline std::string
internal_error_of (kiv::function_view<void ()> body)
{
  test_host_reset ();
  try
    {
      body ();
    }
  catch (const kiv_exception_quit &ex)
    {
      EXPECT_STREQ (ex.what (), "Command aborted.");
      return test_host_last_internal_message ();
    }
  ADD_FAILURE () << "no internal error";
  return "";
}

#endif /* TESTS_KIVSUPPORT_INTERNAL_PROBLEM_H */
