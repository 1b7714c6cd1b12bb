/* Printing helpers and the shared string utilities.  */

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "debugger/top/main.h"
#include "debugger/output/pager.h"
#include "debugger/top/utils.h"
#include "output-test-env.h"

namespace {

TEST (Printing, StyledOutput)
{
  scoped_env term ("TERM", "xterm");
  string_file f (true);
  ui_file_style blue (ui_file_style::BLUE, ui_file_style::NONE);
  fputs_styled ("a", blue, &f);
  fprintf_styled (&f, blue, "%d", 5);
  kiv_printf (&f, "|%s|", "p");
  kiv_putc ('!', &f);
  EXPECT_EQ (f.string (), "\033[34ma\033[m\033[34m5\033[m|p|!");
}

TEST (Printing, NSpaces)
{
  EXPECT_STREQ (n_spaces (0), "");
  const char *three = n_spaces (3);
  EXPECT_STREQ (three, "   ");
  EXPECT_EQ (strlen (n_spaces (100)), 100u);
  EXPECT_EQ (strlen (n_spaces (7)), 7u);

  string_file f;
  print_spaces (4, &f);
  EXPECT_EQ (f.string (), "    ");
}

TEST (Printing, PutsTabularUnlimited)
{
  ensure_test_ui ();
  capture_stream out (current_ui_kiv_stdout_ptr ());
  unsigned int saved = chars_per_line;
  chars_per_line = UINT_MAX;
  char text[] = "item";
  puts_tabular (text, 10, 0);
  chars_per_line = saved;
  EXPECT_EQ (out.text (), "item\n");
}

TEST (NameComparison, StrcmpIw)
{
  struct
  {
    const char *name;
    const char *lookup;
    bool match;
  } cases[] = {
    { "foo(int)", "foo", true },
    { "foo(int)@plt", "foo", false },
    { "foo(int) const", "foo", true },
    { "foo bar", "foobar", false },
    { "foo (int)", "foo(int)", true },
    { "foo", "foo", true },
    { "foobar", "foo", false },
    { "foo", "foobar", false },
    { "function[abi:cxx11](int)", "function", true },
    { "function[abi:cxx11](int)", "function(int)", true },
    { "f(S[abi:cxx11], int)", "f(S, int)", true },
    { "  spaced  ", "spaced", true },
  };
  for (const auto &c : cases)
    EXPECT_EQ (strcmp_iw (c.name, c.lookup) == 0, c.match)
      << c.name << " / " << c.lookup;
}

TEST (NameComparison, CplusOperatorsAndScopes)
{
  struct
  {
    const char *name;
    const char *lookup;
    strncmp_iw_mode mode;
    bool match;
  } cases[] = {
    { "A::operator<<(int)", "A::operator <<", strncmp_iw_mode::NORMAL, true },
    { "A::operator<", "A::operator<<", strncmp_iw_mode::NORMAL, false },
    { "operator()", "operator", strncmp_iw_mode::NORMAL, true },
    { "operator()", "operator", strncmp_iw_mode::MATCH_PARAMS, false },
    { "operatorX", "operator", strncmp_iw_mode::MATCH_PARAMS, false },
    { "A :: B", "A::B", strncmp_iw_mode::MATCH_PARAMS, true },
    { "A::B", "A:", strncmp_iw_mode::NORMAL, true },
    { "A::B", "A:B", strncmp_iw_mode::NORMAL, false },
    { "ns::f(int)", "ns::f", strncmp_iw_mode::MATCH_PARAMS, true },
  };
  for (const auto &c : cases)
    EXPECT_EQ (strncmp_iw_with_mode (c.name, c.lookup, strlen (c.lookup),
				     c.mode, strncmp_iw_language::cplus) == 0,
	       c.match) << c.name << " / " << c.lookup;
}

TEST (NameComparison, TemplateParametersSkipped)
{
  EXPECT_EQ (strncmp_iw_with_mode ("f<int>(char)", "f(char)", 7,
				   strncmp_iw_mode::MATCH_PARAMS,
				   strncmp_iw_language::cplus, nullptr, true),
	     0);
  EXPECT_NE (strncmp_iw_with_mode ("f<int>(char)", "f(char)", 7,
				   strncmp_iw_mode::MATCH_PARAMS,
				   strncmp_iw_language::cplus, nullptr, false),
	     0);
}

TEST (NameComparison, LookupLengthBoundsTheLookupName)
{
  EXPECT_EQ (strncmp_iw ("foobar", "fooXYZ", 3), 0);
  EXPECT_NE (strncmp_iw ("fob", "fooXYZ", 3), 0);
}

TEST (NameComparison, Ordered)
{
  EXPECT_EQ (strcmp_iw_ordered ("abc", "ABD"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("abc", "ABC"), 1);
  EXPECT_EQ (strcmp_iw_ordered ("abc", "abc"), 0);
  /* "foo" < "foo(int)" < "foobar".  */
  EXPECT_EQ (strcmp_iw_ordered ("foo", "foo(int)"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("foo(int)", "foobar"), -1);
  EXPECT_EQ (strcmp_iw_ordered ("foobar", "foo"), 1);
  EXPECT_EQ (strcmp_iw_ordered ("foo (int)", "foo(int)"), 0);
}

TEST (Parsing, StringToCoreAddr)
{
  EXPECT_EQ (string_to_core_addr ("0x1F"), 31u);
  EXPECT_EQ (string_to_core_addr ("0XaB"), 0xabu);
  EXPECT_EQ (string_to_core_addr ("0x"), 0u);
  EXPECT_EQ (string_to_core_addr (""), 0u);
  EXPECT_EQ (string_to_core_addr ("4096"), 4096u);
  EXPECT_EQ (string_to_core_addr ("0x10000000000000001"), 1u);

  try
    {
      string_to_core_addr ("12a");
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "invalid decimal \"12a\"");
    }
  try
    {
      string_to_core_addr ("0x1g");
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "invalid hex \"0x1g\"");
    }
}

TEST (Parsing, PidToAttach)
{
  EXPECT_EQ (parse_pid_to_attach ("0x10"), 16);
  EXPECT_EQ (parse_pid_to_attach ("0"), 0);
  EXPECT_EQ (parse_pid_to_attach ("010"), 8);
  for (const char *bad : { "12 ", "", "abc" })
    {
      try
	{
	  parse_pid_to_attach (bad);
	  FAIL () << bad;
	}
      catch (const kiv_exception_error &e)
	{
	  EXPECT_EQ (std::string (e.what ()),
		     std::string ("Illegal process-id: ") + bad + ".");
	}
    }
  try
    {
      parse_pid_to_attach (nullptr);
      FAIL ();
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "Argument required (process-id to attach).");
    }
}

TEST (Parsing, ParseEscape)
{
  struct
  {
    const char *text;
    int value;
    size_t advance;
  } cases[] = {
    { "101", 65, 3 },
    { "1012", 65, 3 },
    { "18", 1, 1 },
    { "n", 10, 1 },
    { "v", 11, 1 },
    { "q", 'q', 1 },
    { "\n", -2, 1 },
    { "", 0, 0 },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      EXPECT_EQ (parse_escape (nullptr, &p), c.value) << c.text;
      EXPECT_EQ ((size_t) (p - c.text), c.advance) << c.text;
    }
}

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

TEST (Bits, CopyBitwise)
{
  /* 3 bits from bit 5 to bit 2, little-endian bit order.  */
  uint8_t source = 0xa0;	/* bits 5..7 = 1,0,1 */
  uint8_t dest = 0xff;
  copy_bitwise (&dest, 2, &source, 5, 3, 0);
  EXPECT_EQ (dest, 0xf7);	/* bits 2..4 = 1,0,1; the rest kept */

  /* The same bits counted from the most significant end.  */
  uint8_t bsource = 0x05;	/* bits 5..7 from the top = 1,0,1 */
  uint8_t bdest = 0x00;
  copy_bitwise (&bdest, 2, &bsource, 5, 3, 1);
  EXPECT_EQ (bdest, 0x28);

  /* Unaligned across bytes, then whole bytes.  */
  uint8_t src[4] = { 0x12, 0x34, 0x56, 0x78 };
  uint8_t dst[4] = { 0, 0, 0, 0 };
  copy_bitwise (dst, 4, src, 4, 20, 0);
  EXPECT_EQ (dst[0], 0x10);
  EXPECT_EQ (dst[1], 0x34);
  EXPECT_EQ (dst[2], 0x56);
  EXPECT_EQ (dst[3], 0x00);

  uint8_t same[2] = { 0xaa, 0xbb };
  copy_bitwise (same, 0, src, 0, 0, 0);
  EXPECT_EQ (same[0], 0xaa);
}

} /* anonymous namespace */

namespace {

TEST (Printing, PutsTabularColumns)
{
  ensure_test_ui ();
  unsigned int saved_width = chars_per_line, saved_height = page_height;
  int saved_batch = batch_flag;
  chars_per_line = 30;
  page_height = UINT_MAX;
  batch_flag = 0;
  ensure_screen_initialized ();
  reinitialize_more_filter ();

  /* Count columns through the pager, read the text from a string
     stream behind it.  */
  string_file *screen = new string_file ();
  pager_file pager (screen);
  capture_stream restore (current_ui_kiv_stdout_ptr ());
  kiv_stdout = &pager;

  char a[] = "aa", b[] = "bbb", c[] = "c", d[] = "dd";
  puts_tabular (a, 8, 0);
  puts_tabular (b, 8, 0);
  puts_tabular (c, 8, 1);
  /* A fourth column would not fit in 30 characters.  */
  puts_tabular (d, 8, 0);
  pager.flush ();
  std::string shown = screen->string ();
  kiv_stdout = &restore.file ();

  chars_per_line = saved_width;
  page_height = saved_height;
  batch_flag = saved_batch;

  EXPECT_EQ (shown, "aa      bbb            c\ndd");
}

} /* anonymous namespace */

#include <sys/wait.h>
#include <unistd.h>

#include "zerulib/fnmatch.h"

namespace {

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

TEST (Processes, WaitToDieWithTimeout)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  pid_t pid = fork ();
  if (pid == 0)
    {
      /* Exit when the parent closes the pipe.  */
      char c;
      close (fds[1]);
      (void) read (fds[0], &c, 1);
      _exit (7);
    }
  close (fds[0]);

  int status = 0;
  EXPECT_EQ (wait_to_die_with_timeout (pid, &status, 0), -1);
  close (fds[1]);
  EXPECT_EQ (wait_to_die_with_timeout (pid, &status, 10), pid);
  EXPECT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 7);
}

TEST (Processes, MyreadGathersPartialReads)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  ASSERT_EQ (write (fds[1], "abc", 3), 3);
  ASSERT_EQ (write (fds[1], "de", 2), 2);
  close (fds[1]);
  char buf[8] = {};
  EXPECT_EQ (myread (fds[0], buf, 4), 4);
  EXPECT_STREQ (buf, "abcd");
  /* End of file after one more byte.  */
  EXPECT_EQ (myread (fds[0], buf, 4), 1);
  close (fds[0]);
  EXPECT_EQ (myread (-1, buf, 1), -1);
}

} /* anonymous namespace */
