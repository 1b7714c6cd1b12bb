/* Completion of dash options and of the commands that wrap other
   commands (with, pipe, alias).  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"

namespace {

TEST (CompletionTest, OptionsAndNestedCommands)
{
  struct
  {
    const char *line;
    const char *expected;
  } cases[] = {
    /* Option names, a lone dash, and the end of options.  */
    { "complete alias -", "alias -a\n" },
    { "complete alias --", "alias --\n" },
    { "complete pipe -", "pipe -d\n" },
    /* Past the options the operand completes as a command line.  */
    { "complete alias -a -- spx = ech", "alias -a -- spx = echo\n" },
    { "complete alias spx = set verb", "alias spx = set verbose\n" },
    { "complete with verb", "with verbose\n" },
    { "complete with verbose on -- pw", "with verbose on -- pwd\n" },
    { "complete w verbose o", "w verbose off\nw verbose on\n" },
    { "complete pipe -d XX ech", "pipe -d XX echo\n" },
    { "complete | pw", "| pwd\n" },
    /* The shell command after the delimiter is not completed.  */
    { "complete pipe echo | ec", "" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.line), c.expected) << c.line;
}

} /* anonymous namespace */
