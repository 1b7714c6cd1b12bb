/* File-name helpers.  */

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "debugger/top/utils.h"
#include "zerulib/fnmatch.h"
#include "tests/support/session-test.h"

namespace {

TEST (Paths, DirnameAndElements)
{
  EXPECT_EQ (ldirname ("/a/b/c"), "/a/b");
  EXPECT_EQ (ldirname ("a//c"), "a");
  EXPECT_EQ (ldirname ("/foo"), "");
  EXPECT_EQ (ldirname ("foo"), "");
  EXPECT_EQ (ldirname ("ab/c"), "ab");

  EXPECT_EQ (count_path_elements ("/foo/bar"), 3);
  EXPECT_EQ (count_path_elements ("foo/bar"), 2);
  EXPECT_EQ (count_path_elements ("/"), 1);
  EXPECT_EQ (count_path_elements (""), 0);

  EXPECT_STREQ (strip_leading_path_elements ("/a/b/c", 2), "b/c");
  EXPECT_STREQ (strip_leading_path_elements ("a", 1), "");
  EXPECT_EQ (strip_leading_path_elements ("a", 2), nullptr);
  const char *path = "x/y";
  EXPECT_EQ (strip_leading_path_elements (path, 0), path);
}

TEST (Paths, SubstitutePathComponent)
{
  struct
  {
    const char *in;
    const char *out;
  } cases[] = {
    { "$debugdir:$datadir/auto-load", "/usr/lib/debug:$datadir/auto-load" },
    { "$debugdirx:/a/$debugdir", "$debugdirx:/a//usr/lib/debug" },
    { "$debugdir$debugdir", "$debugdir$debugdir" },
    { "$debugdir", "/usr/lib/debug" },
  };
  for (const auto &c : cases)
    {
      char *s = xstrdup (c.in);
      substitute_path_component (&s, "$debugdir", "/usr/lib/debug");
      EXPECT_STREQ (s, c.out);
      rpl_free (s);
    }
}

TEST (Paths, FilenameFnmatch)
{
  int flags = FNM_FILE_NAME | FNM_NOESCAPE;
  EXPECT_EQ (kiv_filename_fnmatch ("/usr/*/lib", "/usr/local/lib", flags), 0);
  EXPECT_NE (kiv_filename_fnmatch ("/usr/*/lib", "/usr/a/b/lib", flags), 0);
  EXPECT_EQ (internal_error_message ([] {
	       kiv_filename_fnmatch ("*", "x", FNM_NOESCAPE);
	     }),
	     "kiv_filename_fnmatch: Assertion `(flags & FNM_FILE_NAME) != 0' "
	     "failed.");
}

} /* anonymous namespace */
