#include "kivsupport/errors.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "internal-problem.h"

namespace
{

TEST (ErrorsTest, ErrorThrowsGenericErrorWithFormattedText)
{
  try
    {
      error ("No symbol \"%s\" in current context.", "foo");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.error, ERROR_GENERIC);
      EXPECT_STREQ (ex.what (), "No symbol \"foo\" in current context.");
    }
}

TEST (ErrorsTest, WarningPrintsAndReturns)
{
  testing::internal::CaptureStderr ();
  warning ("could not read %d bytes", 12);
  std::string out = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (out, "warning: could not read 12 bytes\n");
}

TEST (ErrorsTest, InternalErrorCarriesLocationAndEndsInQuit)
{
  test_host_reset ();
  int line = 0;
  try
    {
      line = __LINE__; internal_error ("value %d out of range", 7);
    }
  catch (const kiv_exception_quit &ex)
    {
      EXPECT_STREQ (ex.what (), "Command aborted.");
    }
  EXPECT_EQ (test_host_last_internal_message (), "value 7 out of range");
  std::string problem = test_host_last_internal_problem ();
  EXPECT_NE (problem.find ("errors-test.cc:" + std::to_string (line)
			   + ": internal-error: value 7 out of range"),
	     std::string::npos) << problem;
}

TEST (ErrorsTest, InternalWarningReturns)
{
  test_host_reset ();
  internal_warning ("odd %s", "state");
  EXPECT_EQ (test_host_last_internal_message (), "odd state");
}

static void
checked_function (int x)
{
  kiv_assert (x > 0);
}

TEST (ErrorsTest, AssertionNamesFunctionAndCondition)
{
  checked_function (1);
  EXPECT_EQ (internal_error_of ([] () { checked_function (0); }),
	     "checked_function: Assertion `x > 0' failed.");
}

TEST (ErrorsTest, SafeStrerror)
{
  EXPECT_STREQ (safe_strerror (ENOENT), strerror (ENOENT));
  EXPECT_STREQ (safe_strerror (123456), "(undocumented errno 123456)");
  EXPECT_STREQ (safe_strerror (-5), "(undocumented errno -5)");

  /* Each thread has its own buffer.  */
  const char *mine = safe_strerror (99999);
  std::thread other ([] () { safe_strerror (77777); });
  other.join ();
  EXPECT_STREQ (mine, "(undocumented errno 99999)");
}

TEST (ErrorsTest, PerrorStringAndPerrorWithName)
{
  EXPECT_EQ (perror_string ("open", EACCES),
	     std::string ("open: ") + strerror (EACCES));

  errno = ENOENT;
  EXPECT_EQ (perror_string ("stat"), std::string ("stat: ")
	     + strerror (ENOENT));

  try
    {
      perror_with_name ("/no/such", ENOTDIR);
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.error, ERROR_GENERIC);
      EXPECT_EQ (std::string (ex.what ()),
		 std::string ("/no/such: ") + strerror (ENOTDIR) + ".");
    }
}

TEST (ErrorsTest, RplFreeKeepsErrno)
{
  void *p = xmalloc (64);
  errno = EBADF;
  rpl_free (p);
  EXPECT_EQ (errno, EBADF);
  rpl_free (nullptr);
  EXPECT_EQ (errno, EBADF);
}

}
