/* The argument parsing utilities.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-utils.h"

namespace {

TEST (CliUtilsTest, GetNumberTrailer)
{
  struct
  {
    const char *text;
    int trailer;
    int value;
    const char *rest;
    const char *printed;
  } cases[] = {
    { "12 rest", 0, 12, "rest", "" },
    { "-7", 0, -7, "", "" },
    { "12,x", ',', 12, ",x", "" },
    /* Trailing junk and non-numbers skip the whole token and give 0.  */
    { "12abc next", 0, 0, "next", "" },
    { "abc next", 0, 0, "next", "" },
    /* No value history or convenience variable holds an integer in an
       empty session.  */
    { "$foo rest", 0, 0, "rest",
      "Convenience variable must have integer value.\n" },
    { "$ rest", 0, 0, "rest", "History value must have integer type.\n" },
    { "$$2", 0, 0, "", "History value must have integer type.\n" },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      int value = 0;
      std::string printed
	= output_of ([&] () { value = get_number_trailer (&p, c.trailer); });
      EXPECT_EQ (value, c.value) << c.text;
      EXPECT_STREQ (p, c.rest) << c.text;
      EXPECT_EQ (printed, c.printed) << c.text;
    }
}

TEST (CliUtilsTest, GetUlongest)
{
  struct
  {
    const char *text;
    int trailer;
    uint64_t value;
    const char *rest;
    const char *error;
  } cases[] = {
    { "0x10", 0, 16, "", "" },
    { "010 z", 0, 8, "z", "" },
    { "12,", ',', 12, ",", "" },
    { "18446744073709551615", 0, UINT64_MAX, "", "" },
    { "12x", 0, 0, nullptr, "Trailing junk at: x" },
    { "zz", 0, 0, nullptr, "Expected integer at: zz" },
    { "$v", 0, 0, nullptr,
      "Convenience variable $v does not have integer value." },
    { "$1", 0, 0, nullptr, "History value must have integer type." },
  };
  for (const auto &c : cases)
    {
      const char *p = c.text;
      uint64_t value = 0;
      EXPECT_EQ (error_of ([&] () { value = get_ulongest (&p, c.trailer); }),
		 c.error) << c.text;
      if (c.rest != nullptr)
	{
	  EXPECT_EQ (value, c.value) << c.text;
	  EXPECT_STREQ (p, c.rest) << c.text;
	}
    }
}

/* Every number the parser yields for TEXT, space separated, then "|"
   and the text left; or the error.  */
std::string
walk (const char *text)
{
  std::string out;
  std::string err = error_of ([&] ()
    {
      number_or_range_parser parser (text);
      while (!parser.finished ())
	out += std::to_string (parser.get_number ()) + " ";
      out += "|";
      out += parser.cur_tok ();
    });
  return err.empty () ? out : "error: " + err;
}

TEST (CliUtilsTest, NumberOrRangeParser)
{
  struct
  {
    const char *text;
    const char *expected;
  } cases[] = {
    { "3-5", "3 4 5 |" },
    { "1 3-5 7", "1 3 4 5 7 |" },
    { "4-4", "4 |" },
    { "4 - 6", "4 5 6 |" },
    { "5-3", "error: inverted range" },
    { "-2", "error: negative value" },
    /* A dash after a blank and before a letter starts an option.  */
    { "2 -x", "2 |-x" },
    { "2 -", "2 |-" },
    { "", "|" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (walk (c.text), c.expected) << c.text;
}

TEST (CliUtilsTest, RangeParserStateAndSkip)
{
  number_or_range_parser parser ("2-9 11");
  EXPECT_EQ (parser.get_number (), 2);
  EXPECT_TRUE (parser.in_range ());
  EXPECT_EQ (parser.end_value (), 9);
  parser.skip_range ();
  EXPECT_FALSE (parser.in_range ());
  EXPECT_EQ (parser.get_number (), 11);
  EXPECT_TRUE (parser.finished ());

  const char *after = "tail";
  number_or_range_parser set_up ("ignored");
  set_up.setup_range (3, 4, after);
  EXPECT_EQ (set_up.get_number (), 3);
  EXPECT_EQ (set_up.get_number (), 4);
  EXPECT_EQ (set_up.cur_tok (), after);
}

TEST (CliUtilsTest, NumberIsInList)
{
  EXPECT_TRUE (number_is_in_list (nullptr, 42));
  EXPECT_TRUE (number_is_in_list ("", 42));
  EXPECT_TRUE (number_is_in_list ("1 3-5", 4));
  EXPECT_FALSE (number_is_in_list ("1 3-5", 6));
  EXPECT_TRUE (number_is_in_list ("1 3-5 9", 9));
  /* A long range is decided without walking it.  */
  EXPECT_TRUE (number_is_in_list ("1-2000000000", 1999999999));
  EXPECT_FALSE (number_is_in_list ("1-2000000000 5-6", 2000000001));
  EXPECT_EQ (error_of ([] () { number_is_in_list ("x", 1); }),
	     "Arguments must be numbers or '$' variables.");
  /* A number read as 0 is not a list element.  */
  EXPECT_EQ (error_of ([] () { number_is_in_list ("1 0", 5); }),
	     "Arguments must be numbers or '$' variables.");
}

TEST (CliUtilsTest, WordsAndFlags)
{
  const char *p = "  first second";
  EXPECT_EQ (extract_arg (&p), "first");
  EXPECT_STREQ (p, " second");
  const char *blank = "   ";
  EXPECT_EQ (extract_arg (&blank), "");
  const char *none = nullptr;
  EXPECT_EQ (extract_arg (&none), "");

  const char *v = "-verbose x";
  EXPECT_FALSE (check_for_argument (&v, "-v", 2));
  EXPECT_STREQ (v, "-verbose x");
  const char *v2 = "-v   x";
  EXPECT_TRUE (check_for_argument (&v2, "-v", 2));
  EXPECT_STREQ (v2, "x");
  const char *v3 = "-v";
  EXPECT_TRUE (check_for_argument (&v3, "-v"));
  EXPECT_STREQ (v3, "");

  const char *text = "ab  \t";
  EXPECT_EQ (remove_trailing_whitespace (text, text + 5), text + 2);
  EXPECT_EQ (remove_trailing_whitespace (text + 3, text + 5), text + 3);
}

TEST (CliUtilsTest, FlagErrorsAndHelp)
{
  qcs_flags flags;
  flags.keep_going = true;
  EXPECT_EQ (error_of ([&] () { validate_flags_qcs ("frame apply", &flags); }),
	     "");
  flags.silent = true;
  EXPECT_EQ (error_of ([&] () { validate_flags_qcs ("frame apply", &flags); }),
	     "frame apply: -c and -s are mutually exclusive");

  EXPECT_EQ (error_of ([] ()
    {
      report_unrecognized_option_error ("info types", "  -zz rest");
    }),
	     "Unrecognized option '-zz' to info types command.  "
	     "Try \"help info types\".");

  std::string with_n = info_print_args_help ("Usage: x\n", "types", true);
  EXPECT_EQ (with_n.rfind ("Usage: x\nIf NAMEREGEXP is provided, only prints "
			   "the types whose name\n", 0), 0u);
  EXPECT_NE (with_n.find ("why no types can be printed."), std::string::npos);
  EXPECT_NE (with_n.find ("can be excluded using the -n flag."),
	     std::string::npos);
  std::string without_n = info_print_args_help ("", "types", false);
  EXPECT_EQ (without_n.find ("-n flag"), std::string::npos);
  EXPECT_EQ (without_n.substr (without_n.size () - 13), "and messages.");
}

} /* anonymous namespace */
