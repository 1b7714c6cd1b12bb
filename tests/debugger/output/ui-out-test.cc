/* Structured output as the console renders it, the protocol checks, and
   buffered output.  */

#include <gtest/gtest.h>

#include "debugger/cli/cli-out.h"
#include "debugger/cli/command.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "tests/support/session-test.h"

namespace {

/* A console builder writing into a string.  */
struct cli_fixture
{
  string_file out;
  cli_ui_out uiout { &out };
};

TEST (CliUiOut, FieldAlignment)
{
  struct
  {
    ui_align align;
    const char *value;
    const char *expected;
  } cases[] = {
    { ui_right, "42", "   42 " },
    { ui_left, "42", "42    " },
    { ui_center, "42", "  42  " },
    { ui_center, "4", "  4   " },
    { ui_noalign, "42", "42" },
    { ui_right, "toolong", "toolong " },
  };
  for (const auto &c : cases)
    {
      cli_fixture f;
      {
	ui_out_emit_table table (&f.uiout, 1, 1, "t");
	f.uiout.table_header (5, c.align, "col", "");
	f.uiout.table_body ();
	f.out.clear ();
	ui_out_emit_tuple row (&f.uiout, nullptr);
	f.uiout.field_string ("col", c.value);
      }
      EXPECT_EQ (f.out.string (), c.expected) << c.value;
    }
}

TEST (CliUiOut, TableRendering)
{
  cli_fixture f;
  {
    ui_out_emit_table table (&f.uiout, 2, 2, "bp");
    f.uiout.table_header (3, ui_left, "num", "Num");
    f.uiout.table_header (6, ui_right, "what", "What");
    f.uiout.table_body ();
    for (int i = 1; i <= 2; ++i)
      {
	ui_out_emit_tuple row (&f.uiout, "row");
	f.uiout.field_signed ("num", i);
	f.uiout.field_string ("what", i == 1 ? "main" : "f");
	/* Beyond the last column: unaligned.  */
	f.uiout.field_string ("extra", "x");
	f.uiout.text ("\n");
      }
  }
  EXPECT_EQ (f.out.string (),
	     "Num   What \n"
	     "1     main x\n"
	     "2        f x\n");
}

TEST (CliUiOut, QueryTableField)
{
  cli_fixture f;
  int width, align;
  const char *name;
  EXPECT_FALSE (f.uiout.query_table_field (1, &width, &align, &name));
  ui_out_emit_table table (&f.uiout, 2, 1, "t");
  f.uiout.table_header (3, ui_left, "a", "A");
  f.uiout.table_header (7, ui_right, "b", "B");
  ASSERT_TRUE (f.uiout.query_table_field (2, &width, &align, &name));
  EXPECT_EQ (width, 7);
  EXPECT_EQ (align, ui_right);
  EXPECT_STREQ (name, "b");
  EXPECT_FALSE (f.uiout.query_table_field (3, &width, &align, &name));
  EXPECT_FALSE (f.uiout.query_table_field (0, &width, &align, &name));
  f.uiout.table_body ();
}

TEST (CliUiOut, EmptyTablePrintsNothing)
{
  cli_fixture f;
  {
    ui_out_emit_table table (&f.uiout, 1, 0, "t");
    f.uiout.table_header (4, ui_left, "a", "Head");
    f.uiout.table_body ();
    ui_out_emit_tuple row (&f.uiout, nullptr);
    f.uiout.field_string ("a", "x");
    f.uiout.text ("text");
    f.uiout.message ("msg");
  }
  EXPECT_EQ (f.out.string (), "");
  f.uiout.text ("after");
  EXPECT_EQ (f.out.string (), "after");
}

TEST (CliUiOut, FieldsOutsideTables)
{
  cli_fixture f;
  {
    ui_out_emit_list list (&f.uiout, "l");
    f.uiout.field_signed ("a", -5);
    f.uiout.field_unsigned ("b", 18446744073709551615ull);
    f.uiout.field_skip ("c");
    f.uiout.field_fmt ("d", "<%s:%d>", "x", 3);
    f.uiout.spaces (2);
  }
  EXPECT_EQ (f.out.string (), "-518446744073709551615<x:3>  ");
  EXPECT_EQ (f.uiout.level (), 1);
}

TEST (CliUiOut, FieldStream)
{
  cli_fixture f;
  string_file s;
  s.puts ("held");
  f.uiout.field_stream ("a", s);
  EXPECT_TRUE (s.empty ());
  f.uiout.field_stream ("b", s);
  EXPECT_EQ (f.out.string (), "held");
}

TEST (CliUiOut, MessageStyles)
{
  scoped_env term ("TERM", "xterm");
  string_file out (true);
  cli_ui_out uiout (&out);
  ui_file_style red (ui_file_style::RED, ui_file_style::NONE);
  ui_file_style green (ui_file_style::GREEN, ui_file_style::NONE);
  uiout.message ("%p[one%p] two %ps %pF", &red, nullptr,
		 styled_string (green, "three"), signed_field ("n", 4));
  EXPECT_EQ (out.string (),
	     "\033[31mone\033[m two \033[32mthree\033[m 4");
}

void
vmessage_with_style (ui_out &uiout, const ui_file_style &style,
		     const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  uiout.vmessage (style, fmt, args);
  va_end (args);
}

TEST (CliUiOut, CloseStyleReturnsToDefault)
{
  scoped_env term ("TERM", "xterm");
  string_file out (true);
  cli_ui_out uiout (&out);
  ui_file_style red (ui_file_style::RED, ui_file_style::NONE);
  ui_file_style blue (ui_file_style::BLUE, ui_file_style::NONE);
  vmessage_with_style (uiout, blue, "a%p[b%p]c %*d|%-3s|", &red, nullptr,
		       4, 7, "z");
  EXPECT_EQ (out.string (),
	     "\033[34ma\033[m\033[31mb\033[mc    7|z  |");
}

TEST (CliUiOut, Redirect)
{
  cli_fixture f;
  string_file other;
  f.uiout.redirect (&other);
  f.uiout.text ("to other");
  EXPECT_EQ (f.uiout.current_stream (), &other);
  f.uiout.redirect (nullptr);
  f.uiout.text ("back");
  EXPECT_EQ (other.string (), "to other");
  EXPECT_EQ (f.out.string (), "back");
}

TEST (CliUiOut, ProgressOnNonTerminal)
{
  ensure_test_ui ();
  cli_fixture f;
  {
    ui_out::progress_meter meter (&f.uiout);
    for (int i = 0; i < 5; ++i)
      meter.notify ("Downloading", "MB", i / 4.0, 10);
  }
  EXPECT_EQ (f.out.string (), "Downloading...\n");
}

/* Every misuse of the protocol is an internal error with its own
   message.  */
TEST (UiOutProtocol, Misuse)
{
  struct
  {
    void (*misuse) (ui_out &);
    const char *message;
  } cases[] = {
    { [] (ui_out &u) { u.table_begin (1, 1, "a"); u.table_begin (1, 1, "b"); },
      "tables cannot be nested; table_begin found before previous table_end." },
    { [] (ui_out &u) { u.table_header (1, ui_left, "a", "A"); },
      "table_header outside a table is not valid; it must be after a "
      "table_begin and before a table_body." },
    { [] (ui_out &u) {
	u.table_begin (1, 1, "a");
	u.table_header (1, ui_left, "a", "A");
	u.table_body ();
	u.table_header (1, ui_left, "b", "B"); },
      "table header must be specified after table_begin and before "
      "table_body." },
    { [] (ui_out &u) { u.table_body (); },
      "table_body outside a table is not valid; it must be after a "
      "table_begin and before a table_end." },
    { [] (ui_out &u) {
	u.table_begin (1, 1, "a");
	u.table_header (1, ui_left, "a", "A");
	u.table_body ();
	u.table_body (); },
      "extra table_body call not allowed; there must be only one "
      "table_body after a table_begin and before a table_end." },
    { [] (ui_out &u) {
	u.table_begin (3, 1, "a");
	u.table_header (1, ui_left, "a", "A");
	u.table_header (1, ui_left, "b", "B");
	u.table_body (); },
      "number of headers differ from number of table columns." },
    { [] (ui_out &u) { u.table_end (); },
      "misplaced table_end or missing table_begin." },
    { [] (ui_out &u) {
	u.table_begin (1, 1, "a");
	u.field_signed ("x", 1); },
      "table_body missing; table fields must be specified after "
      "table_body and inside a list." },
    { [] (ui_out &u) {
	u.begin (ui_out_type_tuple, "t");
	u.end (ui_out_type_list); },
      "pop_level: Assertion `current_level ()->type () == type' failed." },
    { [] (ui_out &u) { u.message ("%pF", signed_field ("a", 1)); },
      "vmessage: Assertion `!test_flags (disallow_ui_out_field)' failed." },
    { [] (ui_out &u) { u.message ("%ls", L"w"); },
      "vmessage: wide_string_arg not supported in vmessage" },
    { [] (ui_out &u) { u.message ("%Lf", (long double) 1); },
      "vmessage: long_double_arg not supported in vmessage" },
  };

  for (const auto &c : cases)
    {
      string_file out;
      cli_ui_out uiout (&out, disallow_ui_out_field);
      EXPECT_EQ (internal_error_message ([&] { c.misuse (uiout); }),
		 c.message);
    }
}

TEST (BufferedOutput, ReplaysInOrderAcrossStreams)
{
  ensure_test_ui ();
  string_file all;
  capture_stream out (current_ui_kiv_stdout_ptr ());
  capture_stream err (current_ui_kiv_stderr_ptr ());
  /* Both slots share one stream, so the order of the replay shows.  */
  kiv_stdout = &all;
  kiv_stderr = &all;
  cli_ui_out uiout (&all);

  do_with_buffered_output ([&] (ui_out *u)
    {
      kiv_stdout->puts ("out1 ");
      kiv_stderr->puts ("err1\n");
      u->text ("uiout ");
      kiv_stdout->puts ("out2\n");
      EXPECT_EQ (all.string (), "");
    }, &uiout);
  EXPECT_EQ (all.string (), "out1 err1\nuiout out2\n");
  EXPECT_EQ (kiv_stdout, &all);
  EXPECT_EQ (kiv_stderr, &all);
  EXPECT_EQ (uiout.current_stream (), &all);

  /* An error in the function: what it wrote still comes out, then the
     error goes on.  */
  all.clear ();
  EXPECT_THROW (do_with_buffered_output ([] (ui_out *)
		  {
		    kiv_stdout->puts ("before error\n");
		    error ("boom");
		  }, &uiout),
		kiv_exception_error);
  EXPECT_EQ (all.string (), "before error\n");
  EXPECT_EQ (kiv_stdout, &all);
}

TEST (BufferedOutput, GetUnbuffered)
{
  string_file base;
  buffer_group *none = nullptr;
  buffering_file inner (none, &base);
  buffering_file outer (none, &inner);
  EXPECT_EQ (get_unbuffered (&outer), &base);
  EXPECT_EQ (get_unbuffered (&base), &base);
  EXPECT_EQ (get_unbuffered (nullptr), nullptr);
}

} /* anonymous namespace */

namespace {

/* A string stream that claims to be a terminal.  */
class tty_string_file : public string_file
{
public:
  bool isatty () override { return true; }
};

TEST (CliUiOut, ProgressBarOnTerminal)
{
  ensure_test_ui ();
  unsigned int saved_width = chars_per_line;
  enum auto_boolean saved_mode = interactive_mode;
  interactive_mode = AUTO_BOOLEAN_TRUE;
  chars_per_line = 80;

  tty_string_file out;
  cli_ui_out uiout (&out);
  {
    ui_out::progress_meter meter (&uiout);
    meter.notify ("Fetching", "MB", 0.5, 10);
    EXPECT_EQ (out.string (),
	       "Fetching\n\r[" + std::string (30, '#') + std::string (30, ' ')
	       + "]  50% (10.00 MB)");
    out.clear ();
  }
  /* The end clears the line.  */
  EXPECT_EQ (out.string (), "\r" + std::string (80, ' ') + "\r");

  /* Unknown size: a moving marker, at most twice a second.  */
  out.clear ();
  {
    ui_out::progress_meter meter (&uiout);
    meter.notify ("Scanning", "", -1, 0);
    meter.notify ("Scanning", "", -1, 0);
    EXPECT_EQ (out.string (),
	       "Scanning\n\r[###" + std::string (73, ' ') + "]");
  }

  /* Too narrow for a bar: the message alone.  */
  chars_per_line = 40;
  out.clear ();
  {
    ui_out::progress_meter meter (&uiout);
    meter.notify ("Fetching", "MB", 0.5, 10);
    meter.notify ("Fetching", "MB", 0.7, 10);
  }
  EXPECT_EQ (out.string (), "Fetching...\n");

  chars_per_line = saved_width;
  interactive_mode = saved_mode;
}

} /* anonymous namespace */

namespace {

/* Records each call of puts.  */
class puts_recorder : public ui_file
{
public:
  void write (const char *buf, int64_t len) override
  {
    calls.emplace_back (buf, len);
  }
  void puts (const char *str) override { calls.emplace_back (str); }
  void wrap_here (int indent) override
  {
    calls.push_back ("<wrap " + std::to_string (indent) + ">");
  }
  void flush () override { calls.push_back ("<flush>"); }

  std::vector<std::string> calls;
};

TEST (BufferedOutput, UnitsJoinUntilNewline)
{
  ensure_test_ui ();
  string_file sink;
  cli_ui_out uiout (&sink);
  puts_recorder a, b;
  {
    buffer_group group (&uiout);
    group.write ("ab", 2, &a);
    group.write ("c\nd", 3, &a);
    group.write ("e", 1, &a);
    group.write ("x", 1, &b);
    group.write ("f\n", 2, &a);
    group.wrap_here (4, &a);
    group.write ("g", 1, &a);
    group.flush_here (&a);
    group.write ("", 0, &a);
    group.flush ();
  }
  EXPECT_EQ (a.calls, (std::vector<std::string> {
	       "abc\n", "de", "f\n", "<wrap 4>", "g", "<flush>" }));
  EXPECT_EQ (b.calls, (std::vector<std::string> { "x" }));
}

} /* anonymous namespace */
