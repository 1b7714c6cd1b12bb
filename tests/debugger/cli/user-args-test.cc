/* The splitting of a user command's arguments and their textual
   substitution into its lines.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/cli/cli-script.h"
#include "kivsupport/common-exceptions.h"

namespace {

std::vector<std::string>
split (const char *text)
{
  user_args args (text);
  std::vector<std::string> result;
  for (size_t i = 0; i < args.count (); i++)
    result.push_back (args.arg (i));
  return result;
}

TEST (UserArgsTest, SplittingKeepsQuotesAndBackslashes)
{
  struct
  {
    const char *text;
    std::vector<std::string> args;
  } cases[] = {
    { nullptr, {} },
    { "", {} },
    { " \t ", {} },
    { "1 \"a b\" 'c d' e\\ f",
      { "1", "\"a b\"", "'c d'", "e\\ f" } },
    /* A backslash escapes the next character even inside single quotes,
       so "\'" does not close them.  */
    { "'x\\' y' z", { "'x\\' y'", "z" } },
    /* Each kind of quote is plain inside the other.  */
    { "\"it's a\" 'say \"hi there\"'",
      { "\"it's a\"", "'say \"hi there\"'" } },
    { "  lead\ttab  trail  ", { "lead", "tab", "trail" } },
    /* An unclosed quote runs to the end.  */
    { "a 'b c", { "a", "'b c" } },
  };
  for (const auto &c : cases)
    EXPECT_EQ (split (c.text), c.args) << (c.text ? c.text : "(null)");
}

TEST (UserArgsTest, Substitution)
{
  user_args args ("x \"y z\" w");
  struct
  {
    const char *line;
    const char *expected;
  } cases[] = {
    { "no arguments here", "no arguments here" },
    { "echo $argc", "echo 3" },
    /* Only "$argc" is replaced; the rest of a longer word stays.  */
    { "$argcount", "3ount" },
    { "$arg0-$arg1-$arg2", "x-\"y z\"-w" },
    { "$arg01", "\"y z\"" },
    /* Not an argument reference.  */
    { "$args $argX $ar $ $arg", "$args $argX $ar $ $arg" },
    /* Purely textual: quoted text is substituted too, and inserted text
       is not scanned again.  */
    { "'$arg0'", "'x'" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (args.insert_args (c.line), c.expected) << c.line;

  user_args dollar ("$arg0");
  EXPECT_EQ (dollar.insert_args ("$arg0"), "$arg0");
}

TEST (UserArgsTest, Errors)
{
  user_args three ("a b c");
  try
    {
      three.insert_args ("echo $arg5");
      FAIL () << "no error";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "Missing argument 5 in user function.");
    }

  /* A number too large for the counter leaves its digits in place.  */
  EXPECT_EQ (three.insert_args ("$arg99999999999999999999999 end"),
	     "99999999999999999999999 end");
}

} /* anonymous namespace */
