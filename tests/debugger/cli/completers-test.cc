/* The small completers and building blocks: signal names and "/FMT"
   arguments.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debugger/cli/completer.h"

namespace {

std::vector<std::string>
matches_of (completion_tracker &tracker, const char *text)
{
  completion_result result = tracker.build_completion_result (text, 0, 0);
  std::vector<std::string> out;
  if (result.number_matches == 1)
    out.emplace_back (result.match_list[0]);
  else
    for (size_t i = 1; i <= result.number_matches; i++)
      out.emplace_back (result.match_list[i]);
  return out;
}

TEST (CompletersTest, SignalNamesIgnoreCase)
{
  completion_tracker tracker;
  signal_completer (nullptr, tracker, "sigi", "sigi");
  std::vector<std::string> names = matches_of (tracker, "");
  EXPECT_NE (std::find (names.begin (), names.end (), "SIGINT"),
	     names.end ());
  EXPECT_NE (std::find (names.begin (), names.end (), "SIGILL"),
	     names.end ());
  for (const std::string &n : names)
    EXPECT_EQ (n.compare (0, 4, "SIGI"), 0) << n;
}

TEST (CompletersTest, SlashFormatArguments)
{
  struct
  {
    const char *args;
    bool in_format;
    int advanced;
    bool one_empty_candidate;
  } cases[] = {
    { "x/foo", false, 0, false },	/* not a format */
    { "/", true, 1, false },
    { "/xb", true, 3, true },
    { "/x  rest", false, 4, false },
  };
  for (const auto &c : cases)
    {
      completion_tracker tracker;
      const char *args = c.args;
      bool in_format = skip_over_slash_fmt (tracker, &args);
      EXPECT_EQ (in_format, c.in_format) << c.args;
      EXPECT_EQ (args - c.args, c.advanced) << c.args;
      EXPECT_EQ (tracker.custom_word_point (), c.advanced) << c.args;
      EXPECT_EQ (tracker.has_completions (), c.one_empty_candidate)
	<< c.args;
    }
}

} /* anonymous namespace */
