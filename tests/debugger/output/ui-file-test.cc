/* Output streams: styling, escaping, stripping, copying, time stamps.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "debugger/cli/cli-style.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

const ui_file_style red (ui_file_style::RED, ui_file_style::NONE);
const ui_file_style bold_red (ui_file_style::RED, ui_file_style::NONE,
			      ui_file_style::BOLD);

/* The contents of a stdio stream written so far.  */
std::string
file_contents (FILE *f)
{
  fflush (f);
  long end = ftell (f);
  std::string result (end, '\0');
  rewind (f);
  size_t got = fread (&result[0], 1, end, f);
  result.resize (got);
  return result;
}

TEST (UiFile, StyleEscapesOnTerminalStringFile)
{
  scoped_env term ("TERM", "xterm");
  string_file f (true);
  f.emit_style_escape (red);
  f.emit_style_escape (red);
  f.puts ("x");
  f.reset_style ();
  f.reset_style ();
  EXPECT_EQ (f.string (), "\033[31mx\033[m\033[m");
}

TEST (UiFile, NoEscapesWithoutStyling)
{
  struct
  {
    const char *term;
    bool term_out;
    bool styling;
  } cases[] = {
    { "dumb", true, true },
    { nullptr, true, true },
    { "xterm", false, true },
    { "xterm", true, false },
  };
  for (const auto &c : cases)
    {
      scoped_env term ("TERM", c.term);
      bool saved = cli_styling;
      cli_styling = c.styling;
      string_file f (c.term_out);
      f.emit_style_escape (red);
      f.puts ("x");
      f.reset_style ();
      cli_styling = saved;
      EXPECT_EQ (f.string (), "x");
    }
}

TEST (UiFile, Printchar)
{
  struct
  {
    int c;
    int quoter;
    bool sevenbit;
    const char *expected;
  } cases[] = {
    { 0x1b, 0, false, "\\e" },
    { '\n', 0, false, "\\n" },
    { '\a', 0, false, "\\a" },
    { 0x01, 0, false, "\\001" },
    { 0x7f, 0, false, "\\177" },
    { 0x9f, 0, false, "\\237" },
    { 0xa9, 0, false, "\xa9" },
    { 0xa9, 0, true, "\\251" },
    { '"', '"', false, "\\\"" },
    { '"', 0, false, "\"" },
    { '\\', '\'', false, "\\\\" },
    { 'a' + 0x100, 0, false, "a" },
  };
  for (const auto &c : cases)
    {
      bool saved = sevenbit_strings;
      sevenbit_strings = c.sevenbit;
      string_file f;
      f.printchar (c.c, c.quoter);
      sevenbit_strings = saved;
      EXPECT_EQ (f.string (), c.expected) << c.c;
    }

  string_file f;
  f.putstrn ("a\0b", 3, 0);
  EXPECT_EQ (f.string (), "a\\000b");
}

TEST (UiFile, NoTerminalEscapeFileStripsStyles)
{
  FILE *tmp = tmpfile ();
  {
    no_terminal_escape_file f (tmp);
    std::string text = bold_red.to_ansi () + "word" + "\033[m" + " after";
    f.puts (text.c_str ());
    f.puts ("\033[2Jclear\033");
    const char buf[] = "one\0two";
    f.write (buf, sizeof buf - 1);
    f.emit_style_escape (red);
  }
  EXPECT_EQ (file_contents (tmp), "word after\033[2Jclear\033one");
  fclose (tmp);
}

TEST (UiFile, TimestampedFileStampsLineStarts)
{
  string_file inner;
  timestamped_file f (&inner);
  bool saved = debug_timestamp;

  debug_timestamp = false;
  f.puts ("plain\n");

  debug_timestamp = true;
  f.puts ("first\nsec");
  f.puts ("ond\n");
  f.puts ("third");
  debug_timestamp = saved;

  /* "plain\n" then stamp "first\nsec" "ond\n" stamp "third".  */
  const std::string &s = inner.string ();
  ASSERT_EQ (s.compare (0, 6, "plain\n"), 0);
  std::string rest = s.substr (6);
  auto is_stamp = [] (const std::string &t)
    {
      /* "%ld.%06ld " */
      size_t dot = t.find ('.');
      return (dot != std::string::npos && dot > 0 && t.size () == dot + 8
	      && t.back () == ' ');
    };
  size_t first = rest.find ("first\nsecond\n");
  ASSERT_NE (first, std::string::npos);
  EXPECT_TRUE (is_stamp (rest.substr (0, first)));
  std::string tail = rest.substr (first + strlen ("first\nsecond\n"));
  ASSERT_GT (tail.size (), strlen ("third"));
  EXPECT_TRUE (is_stamp (tail.substr (0, tail.size () - 5)));
  EXPECT_EQ (tail.substr (tail.size () - 5), "third");
}

TEST (UiFile, TeeWithNullFileActsLikeFirst)
{
  scoped_env term ("TERM", "xterm");
  string_file a (true), alone (true);
  null_file n;
  tee_file t (&a, &n);
  for (ui_file *f : { (ui_file *) &t, (ui_file *) &alone })
    {
      f->emit_style_escape (red);
      f->puts ("x");
      f->reset_style ();
      f->printf ("%d-%s", 42, "y");
    }
  EXPECT_EQ (a.string (), alone.string ());
  EXPECT_TRUE (t.term_out ());
  EXPECT_TRUE (t.can_emit_style_escape ());
}

TEST (UiFile, PrintfStyledExtensions)
{
  scoped_env term ("TERM", "xterm");
  string_file f (true);
  f.printf ("a %ps b %p[c%p] %d%%", styled_string (red, "R"), &bold_red,
	    nullptr, 7);
  EXPECT_EQ (f.string (),
	     "a \033[31mR\033[m b \033[31;1mc\033[m 7%");
}

TEST (UiFile, StringFileRelease)
{
  string_file f;
  f.puts ("abc");
  f.putc ('d');
  EXPECT_EQ (f.release (), "abcd");
  EXPECT_TRUE (f.empty ());
  f.puts ("e");
  EXPECT_EQ (f.string (), "e");
}

/* The whole contents of the file NAME.  */
std::string
read_file (const std::string &name)
{
  FILE *f = fopen (name.c_str (), "r");
  if (f == nullptr)
    return "<missing>";
  fseek (f, 0, SEEK_END);
  std::string result = file_contents (f);
  fclose (f);
  return result;
}

TEST (UiFile, StdioFileOpenFailureKeepsNoStream)
{
  stdio_file f;
  EXPECT_FALSE (f.open ("/nonexistent-dir/x", "w"));
  EXPECT_EQ (f.fd (), -1);
  f.puts ("dropped");

  std::string name = testing::TempDir () + "/ui-file-open-"
		     + std::to_string (getpid ());
  ASSERT_TRUE (f.open (name.c_str (), "w"));
  EXPECT_GE (f.fd (), 0);
  f.puts ("kept");
  /* Opening again closes the owned stream, which flushes it.  */
  EXPECT_FALSE (f.open ("/nonexistent-dir/y", "w"));
  EXPECT_EQ (read_file (name), "kept");
  remove (name.c_str ());
}

TEST (UiFile, StderrFileFlushesStdoutFirst)
{
  ensure_test_ui ();
  std::string name = testing::TempDir () + "/ui-file-order-"
		     + std::to_string (getpid ());
  remove (name.c_str ());
  FILE *out = fopen (name.c_str (), "a");
  FILE *err = fopen (name.c_str (), "a");
  ASSERT_TRUE (out != nullptr && err != nullptr);
  setvbuf (out, nullptr, _IOFBF, 4096);
  setvbuf (err, nullptr, _IONBF, 0);
  {
    stdio_file buffered (out);
    capture_stream restore (current_ui_kiv_stdout_ptr ());
    kiv_stdout = &buffered;
    stderr_file e (err);
    buffered.puts ("out ");
    e.puts ("err");
    kiv_stdout = &restore.file ();
  }
  fclose (out);
  fclose (err);
  EXPECT_EQ (read_file (name), "out err");
  remove (name.c_str ());
}

} /* anonymous namespace */
