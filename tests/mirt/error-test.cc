// The per-thread error state, its messages, the formatter and the
// diagnostic cache used during format recognition.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

int
string_print (void *stream, const char *fmt, ...)
{
  char tmp[2048];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (tmp, sizeof tmp, fmt, ap);
  va_end (ap);
  static_cast<std::string *> (stream)->append (tmp);
  return n;
}

std::string
format (const char *fmt, ...)
{
  std::string out;
  va_list ap;
  va_start (ap, fmt);
  _mirt_doprnt (string_print, &out, fmt, ap);
  va_end (ap);
  return out;
}

TEST (MirtError, MessagesOfEveryCode)
{
  struct
  {
    mirt_error_type code;
    const char *text;
  } cases[] = {
    { mirt_error_no_error, "no error" },
    { mirt_error_invalid_target, "invalid mirt target" },
    { mirt_error_wrong_object_format, "archive object file in wrong format" },
    { mirt_error_no_armap, "archive has no index; run ranlib to add one" },
    { mirt_error_file_not_recognized, "file format not recognized" },
    { mirt_error_file_ambiguously_recognized, "file format is ambiguous" },
    { mirt_error_file_truncated, "file truncated" },
    { mirt_error_sorry, "sorry, cannot handle this file" },
    { mirt_error_invalid_error_code, "#<invalid error code>" },
    { (mirt_error_type) 40, "#<invalid error code>" },
  };
  for (const auto &c : cases)
    EXPECT_STREQ (mirt_errmsg (c.code), c.text) << c.code;

  errno = ENOENT;
  EXPECT_STREQ (mirt_errmsg (mirt_error_system_call), strerror (ENOENT));
}

TEST (MirtError, InputErrorNamesTheFile)
{
  mirt *abfd = toy::open_memory ("x");
  ASSERT_NE (abfd, nullptr);
  mirt_set_input_error (abfd, mirt_error_file_truncated);
  EXPECT_EQ (mirt_get_error (), mirt_error_on_input);
  EXPECT_STREQ (mirt_errmsg (mirt_get_error ()),
		"error reading memory: file truncated");
  mirt_close (abfd);
}

TEST (MirtError, InitResetsAndReturnsMagic)
{
  mirt_set_error (mirt_error_bad_value);
  EXPECT_EQ (mirt_init (), 280u);
  EXPECT_EQ (mirt_get_error (), mirt_error_no_error);
  EXPECT_EQ (mirt_init (), 280u);
}

TEST (MirtError, StateIsPerThread)
{
  mirt_set_error (mirt_error_bad_value);
  mirt_error_type seen = mirt_error_sorry;
  std::thread t ([&] {
    seen = mirt_get_error ();
    mirt_set_error (mirt_error_no_memory);
  });
  t.join ();
  EXPECT_EQ (seen, mirt_error_no_error);
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
}

TEST (MirtError, PerrorPrefix)
{
  mirt_set_error (mirt_error_bad_value);
  testing::internal::CaptureStderr ();
  mirt_perror ("");
  mirt_perror (nullptr);
  mirt_perror ("tool");
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
	     "bad value\nbad value\ntool: bad value\n");
}

TEST (MirtError, DefaultHandlerPrefixesProgramName)
{
  testing::internal::CaptureStderr ();
  _mirt_error_handler ("value %d", 7);
  mirt_set_error_program_name ("kiv");
  _mirt_error_handler ("value %s", "x");
  mirt_set_error_program_name (nullptr);
  EXPECT_EQ (testing::internal::GetCapturedStderr (),
	     "MIRT: value 7\nkiv: value x\n");
}

TEST (MirtError, FormatterConversions)
{
  EXPECT_EQ (format ("%d|%5s|%-3d|%lx|%llu|%%", -4, "ab", 7, 255L, 9ULL),
	     "-4|   ab|7  |ff|9|%");
  EXPECT_EQ (format ("%.2f %Lg", 1.5, (long double) 2.5), "1.50 2.5");
  EXPECT_EQ (format ("%*d|%.*s", 4, 3, 2, "xyz"), "   3|xy");
  // Explicit positions may take arguments out of order.
  EXPECT_EQ (format ("%2$s-%1$s", "a", "b"), "b-a");
}

TEST (MirtError, FormatterHandlesAndSections)
{
  mirt *abfd = toy::open_memory ("x");
  ASSERT_NE (abfd, nullptr);
  asection *sec = mirt_make_section (abfd, ".data");
  ASSERT_NE (sec, nullptr);
  EXPECT_EQ (format ("%pB: section %pA", abfd, sec),
	     "memory: section .data");
  mirt_close (abfd);
}

TEST (MirtError, TooManyArgumentsAborts)
{
  EXPECT_EXIT (format ("%d%d%d%d%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10),
	       testing::ExitedWithCode (1), "internal error, aborting");
  EXPECT_EXIT (format ("%q", 1), testing::ExitedWithCode (1),
	       "Please report this bug");
  EXPECT_EXIT (mirt_set_error (mirt_error_on_input),
	       testing::ExitedWithCode (1), "internal error");
}

TEST (MirtError, LongMessagesAreCutWhileCaching)
{
  toy::scoped_diagnostics diags;
  mirt *abfd = toy::open_memory ("x");
  ASSERT_NE (abfd, nullptr);
  mirt_per_xvec_message cache = { abfd, MIRT_NO_VECTOR, nullptr, 0, nullptr };
  mirt_per_xvec_message *old = _mirt_set_error_handler_caching (&cache);
  std::string big (3000, 'z');
  _mirt_error_handler ("%s", big.c_str ());
  _mirt_restore_error_handler_caching (old);
  _mirt_print_and_clear_messages (&cache, abfd->target);
  ASSERT_EQ (diags.messages ().size (), 1u);
  EXPECT_EQ (diags.messages ()[0].size (), 1023u);
  mirt_close (abfd);
}

TEST (MirtError, NestedCachingIsSilent)
{
  toy::scoped_diagnostics diags;
  mirt_per_xvec_message outer = { nullptr, MIRT_NO_VECTOR, nullptr, 0,
				  nullptr };
  mirt_per_xvec_message inner = outer;
  mirt_per_xvec_message *a = _mirt_set_error_handler_caching (&outer);
  mirt_per_xvec_message *b = _mirt_set_error_handler_caching (&inner);
  _mirt_error_handler ("dropped");
  _mirt_restore_error_handler_caching (b);
  _mirt_restore_error_handler_caching (a);
  EXPECT_EQ (outer.messages, nullptr);
  EXPECT_EQ (inner.messages, nullptr);
  EXPECT_TRUE (diags.messages ().empty ());
}

// Lock callbacks are process-wide and can be installed only once, so
// this runs in a child.
TEST (MirtError, ThreadInitOnce)
{
  EXPECT_EXIT (
    {
      static int locks;
      auto lock = [] (void *) { locks++; return true; };
      auto unlock = [] (void *) { locks--; return true; };
      bool bad = mirt_thread_init (lock, nullptr, nullptr);
      bool first = mirt_thread_init (lock, unlock, nullptr);
      bool second = mirt_thread_init (lock, unlock, nullptr);
      bool code = mirt_get_error () == mirt_error_invalid_operation;
      mirt *abfd = toy::open_memory ("x");
      mirt_close (abfd);
      _exit (!bad && first && !second && code && locks == 0 ? 3 : 4);
    },
    testing::ExitedWithCode (3), "");
}

TEST (MirtError, FailingLockFailsOpening)
{
  toy::temp_file f ("data");
  EXPECT_EXIT (
    {
      auto lock = [] (void *) { return false; };
      auto unlock = [] (void *) { return true; };
      mirt_thread_init (lock, unlock, nullptr);
      _exit (mirt_openr (f.path (), nullptr) == nullptr ? 3 : 4);
    },
    testing::ExitedWithCode (3), "");
}

TEST (MirtError, AssertionReportsAndContinues)
{
  toy::scoped_diagnostics diags;
  _mirt_report_assertion_failure ("file.cc", 12);
  ASSERT_EQ (diags.messages ().size (), 1u);
  EXPECT_EQ (diags.messages ()[0],
	     std::string ("MIRT ") + _mirt_version_string
	     + " assertion fail file.cc:12");
}

} // namespace
