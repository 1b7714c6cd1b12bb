/* The printf and eval commands with literal arguments, history
   references and convenience variables.  */

#include <gtest/gtest.h>

#include "debugger/values/printcmd.h"
#include "debugger/values/valprint.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class PrintfTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_values_test_env (); }
};

struct printf_case
{
  const char *command;
  const char *output;
};

TEST_F (PrintfTest, Conversions)
{
  printf_case cases[] = {
    { "printf \"%d %s\\n\", 1, \"a\"", "1 a\n" },
    { "printf \"no conversions\\n\"", "no conversions\n" },
    { "printf \"100%%\\n\"", "100%\n" },
    { "printf \"%5d|%-3x|\\n\", 42, 255", "   42|ff |\n" },
    { "printf \"%p %p\\n\", 0, 4096", "(nil) 0x1000\n" },
    { "printf \"%19p|\\n\", 4096", "             0x1000|\n" },
    { "printf \"%s\\n\", 0", "(null)\n" },
    { "printf \"%c%c\\n\", 'h', 105", "hi\n" },
    { "printf \"%5.2f\\n\", 3.14159", " 3.14\n" },
    { "printf \"%lu\\n\", 4294967296", "4294967296\n" },
    { "printf \"%f\\n\", 1", "0.000000\n" },
    { "printf \"%V\\n\", 12", "12\n" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.command), c.output) << c.command;
}

TEST_F (PrintfTest, Errors)
{
  printf_case cases[] = {
    { "printf", "ERROR: Argument required (format-control string and values "
      "to print)." },
    { "printf 1", "ERROR: Bad format string, missing '\"'." },
    { "printf \"abc", "ERROR: Bad format string, non-terminated '\"'." },
    { "printf \"%d %d\\n\", 1", "ERROR: Wrong number of arguments for "
      "specified format-string" },
    { "printf \"%d\\n\" 1", "ERROR: Invalid argument syntax" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.command), c.output) << c.command;
}

TEST_F (PrintfTest, ConvenienceVariablesAndEval)
{
  set_internalvar_integer (lookup_internalvar ("pv"), 7);
  EXPECT_EQ (run ("printf \"%d\\n\", $pv"), "7\n");
  EXPECT_EQ (run ("eval \"printf \\\"%%d\\\\n\\\", %d\", 3"), "3\n");
}

TEST_F (PrintfTest, PrintValueRecordsHistory)
{
  value_print_options opts;
  get_user_print_options (&opts);
  struct value *v = value_from_longest (bt ()->builtin_int, 5);
  std::string out = output_of ([&] () { print_value (v, opts); });
  EXPECT_EQ (out, string_printf ("$%d = 5\n", (int) value_history_count ()));
  EXPECT_EQ (run (string_printf ("printf \"%%d\\n\", $%d",
				 (int) value_history_count ()).c_str ()),
	     "5\n");
}

TEST_F (PrintfTest, FormatLetters)
{
  const char *p = "x ";
  format_data f = parse_format_letters (&p, 0, 0);
  EXPECT_EQ (f.format, 'x');
  EXPECT_EQ (*p, '\0');
  p = "2x";
  f = parse_format_letters (&p, 0, 0);
  EXPECT_EQ (error_of ([&] () { check_format_for_command (f, "print"); }),
	     "Item count other than 1 is meaningless in \"print\" command.");
  p = "xb";
  f = parse_format_letters (&p, 0, 0);
  EXPECT_EQ (error_of ([&] () { check_format_for_command (f, "print"); }),
	     "Size letters are meaningless in \"print\" command.");
  p = "i";
  f = parse_format_letters (&p, 0, 0);
  EXPECT_EQ (error_of ([&] () { check_format_for_command (f, "print"); }),
	     "Format letter \"i\" is meaningless in \"print\" command.");
  p = "-3xw";
  f = parse_format_letters (&p, 0, 0);
  EXPECT_EQ (f.count, -3);
  EXPECT_EQ (f.size, 'w');
}

} /* namespace */
