// Tests of option parsing: permutation, long options with one or two
// dashes, abbreviations, errors and the orderings.

#include "libtorv/getopt.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{

/* One parse: owns the argument strings and records what each call
   returned, with its argument, and what went to the error stream.  */
struct parse
{
  std::vector<std::string> storage;
  std::vector<char *> argv;
  std::vector<std::string> results;
  std::string errors;

  explicit parse (std::vector<std::string> args) : storage (std::move (args))
  {
    for (auto &s : storage)
      argv.push_back (&s[0]);
    argv.push_back (nullptr);
  }

  int argc () const { return (int) storage.size (); }

  std::vector<std::string> vector () const
  {
    return std::vector<std::string> (argv.begin (), argv.end () - 1);
  }
};

/* How a result reads in the expectations: the character, then "=arg"
   when there is an argument; "?" with "/optopt"; "#n" for numbers.  */
std::string
describe (int c)
{
  std::string text;
  if (c == -1)
    return "-1";
  if (c >= 32 && c < 127)
    text = std::string (1, (char) c);
  else
    text = "#" + std::to_string (c);
  if (c == '?' || c == ':')
    text += "/" + (torv::optopt >= 32 && torv::optopt < 127
		   ? std::string (1, (char) torv::optopt)
		   : "#" + std::to_string (torv::optopt));
  else if (torv::optarg != nullptr)
    text += "=" + std::string (torv::optarg);
  return text;
}

enum class api { short_only, long_opts, long_only };

void
run (parse &p, const char *optstring, api kind,
     const torv::option *longopts = nullptr, int *longindex = nullptr)
{
  torv::optind = 0;
  testing::internal::CaptureStderr ();
  for (int guard = 0; guard < 100; guard++)
    {
      int c;
      switch (kind)
	{
	case api::short_only:
	  c = torv::getopt (p.argc (), p.argv.data (), optstring);
	  break;
	case api::long_opts:
	  c = torv::getopt_long (p.argc (), p.argv.data (), optstring,
				 longopts, longindex);
	  break;
	default:
	  c = torv::getopt_long_only (p.argc (), p.argv.data (), optstring,
				      longopts, longindex);
	  break;
	}
      p.results.push_back (describe (c));
      if (c == -1)
	break;
    }
  p.errors = testing::internal::GetCapturedStderr ();
}

typedef std::vector<std::string> strings;

class Getopt : public ::testing::Test
{
protected:
  void SetUp () override
  {
    unsetenv ("POSIXLY_CORRECT");
    torv::opterr = 1;
  }
  void TearDown () override { unsetenv ("POSIXLY_CORRECT"); }
};

TEST_F (Getopt, PermutesNonOptionsBehindOptions)
{
  parse p ({ "prog", "x", "-a", "-bfoo", "y" });
  run (p, "ab:", api::short_only);
  EXPECT_EQ (p.results, (strings { "a", "b=foo", "-1" }));
  EXPECT_EQ (torv::optind, 3);
  EXPECT_EQ (p.vector (), (strings { "prog", "-a", "-bfoo", "x", "y" }));
  EXPECT_EQ (p.errors, "");
}

TEST_F (Getopt, PermutationKeepsBothGroupsInOrder)
{
  parse p ({ "prog", "a", "-x", "b", "c", "-y", "val", "d", "-z" });
  run (p, "xy:z", api::short_only);
  EXPECT_EQ (p.results, (strings { "x", "y=val", "z", "-1" }));
  EXPECT_EQ (p.vector (), (strings { "prog", "-x", "-y", "val", "-z", "a",
				     "b", "c", "d" }));
  EXPECT_EQ (torv::optind, 5);
}

TEST_F (Getopt, PosixlyCorrectStopsAtFirstNonOption)
{
  setenv ("POSIXLY_CORRECT", "1", 1);
  parse p ({ "prog", "x", "-a", "-bfoo", "y" });
  run (p, "ab:", api::short_only);
  EXPECT_EQ (p.results, (strings { "-1" }));
  EXPECT_EQ (torv::optind, 1);
  EXPECT_EQ (p.vector (), (strings { "prog", "x", "-a", "-bfoo", "y" }));

  parse q ({ "prog", "-q" });
  run (q, "a", api::short_only);
  EXPECT_EQ (q.errors, "prog: illegal option -- q\n");
}

TEST_F (Getopt, OrderingFromOptionString)
{
  parse require ({ "prog", "-a", "x", "-b" });
  run (require, "+ab", api::short_only);
  EXPECT_EQ (require.results, (strings { "a", "-1" }));
  EXPECT_EQ (torv::optind, 2);

  parse in_order ({ "prog", "x", "-a", "y" });
  run (in_order, "-ab", api::short_only);
  EXPECT_EQ (in_order.results, (strings { "#1=x", "a", "#1=y", "-1" }));
  EXPECT_EQ (torv::optind, 4);
}

TEST_F (Getopt, DoubleDashEndsOptions)
{
  parse p ({ "prog", "-a", "--", "-b", "x" });
  run (p, "ab", api::short_only);
  EXPECT_EQ (p.results, (strings { "a", "-1" }));
  EXPECT_EQ (torv::optind, 3);
  EXPECT_EQ (p.vector (), (strings { "prog", "-a", "--", "-b", "x" }));

  /* Non-options seen before it move behind it.  */
  parse q ({ "prog", "x", "-a", "--", "-b" });
  run (q, "ab", api::short_only);
  EXPECT_EQ (q.results, (strings { "a", "-1" }));
  EXPECT_EQ (q.vector (), (strings { "prog", "-a", "--", "x", "-b" }));
  EXPECT_EQ (torv::optind, 3);
}

TEST_F (Getopt, ShortOptionErrorsAndArguments)
{
  struct
  {
    const char *optstring;
    strings args, results;
    const char *errors;
  } cases[] = {
    { "ab:", { "prog", "-b" }, { "?/b", "-1" },
      "prog: option requires an argument -- b\n" },
    { ":ab:", { "prog", "-b" }, { ":/b", "-1" }, "" },
    { "ab", { "prog", "-z" }, { "?/z", "-1" },
      "prog: invalid option -- z\n" },
    { "a:b", { "prog", "-:" }, { "?/:", "-1" },
      "prog: invalid option -- :\n" },
    { "ab:", { "prog", "-ab", "arg" }, { "a", "b=arg", "-1" }, "" },
    { "ab:", { "prog", "-abarg" }, { "a", "b=arg", "-1" }, "" },
    { "c::", { "prog", "-cval", "-c", "val" }, { "c=val", "c", "-1" }, "" },
    { "ab", { "prog", "-", "-a" }, { "a", "-1" }, "" },
  };
  for (auto &c : cases)
    {
      parse p (c.args);
      run (p, c.optstring, api::short_only);
      EXPECT_EQ (p.results, c.results) << c.optstring;
      EXPECT_EQ (p.errors, c.errors) << c.optstring;
    }

  torv::opterr = 0;
  parse quiet ({ "prog", "-z" });
  run (quiet, "a", api::short_only);
  EXPECT_EQ (quiet.results, (strings { "?/z", "-1" }));
  EXPECT_EQ (quiet.errors, "");
}

int flag_target;

const torv::option long_table[] = {
  { "verbose", torv::arg_none, nullptr, 'v' },
  { "version", torv::arg_none, nullptr, 'V' },
  { "file", torv::arg_required, nullptr, 'f' },
  { "level", torv::arg_optional, nullptr, 'l' },
  { "flagged", torv::arg_none, &flag_target, 42 },
  { nullptr, 0, nullptr, 0 },
};

TEST_F (Getopt, LongOptions)
{
  struct
  {
    strings args, results;
    const char *errors;
  } cases[] = {
    { { "prog", "--verbose", "--verb" }, { "v", "v", "-1" }, "" },
    { { "prog", "--ver" }, { "?/#0", "-1" },
      "prog: option `--ver' is ambiguous\n" },
    { { "prog", "--file=x", "--file", "y", "--fi", "z" },
      { "f=x", "f=y", "f=z", "-1" }, "" },
    { { "prog", "--file" }, { "?/f", "-1" },
      "prog: option `--file' requires an argument\n" },
    { { "prog", "--verbose=1" }, { "?/v", "-1" },
      "prog: option `--verbose' doesn't allow an argument\n" },
    { { "prog", "--level", "--level=3" }, { "l", "l=3", "-1" }, "" },
    { { "prog", "--nosuch" }, { "?/#0", "-1" },
      "prog: unrecognized option `--nosuch'\n" },
    { { "prog", "-verbose" }, { "v", "?/e", "r", "?/b", "?/o", "s", "?/e",
				"-1" },
      "prog: invalid option -- e\nprog: invalid option -- b\n"
      "prog: invalid option -- o\nprog: invalid option -- e\n" },
  };
  for (auto &c : cases)
    {
      parse p (c.args);
      run (p, "vrs", api::long_opts, long_table);
      EXPECT_EQ (p.results, c.results) << c.args[1];
      EXPECT_EQ (p.errors, c.errors) << c.args[1];
    }

  parse p ({ "prog", "--flagged", "--file", "x" });
  int index = -1;
  flag_target = 0;
  torv::optind = 0;
  EXPECT_EQ (torv::getopt_long (p.argc (), p.argv.data (), "", long_table,
				&index), 0);
  EXPECT_EQ (flag_target, 42);
  EXPECT_EQ (index, 4);
  EXPECT_EQ (torv::getopt_long (p.argc (), p.argv.data (), "", long_table,
				&index), 'f');
  EXPECT_EQ (index, 2);
}

/* The debugger's kind of table: every long option with one or two
   dashes, some names prefixes of others.  */
const torv::option debugger_table[] = {
  { "batch", torv::arg_none, nullptr, 'B' },
  { "batch-silent", torv::arg_none, nullptr, 'S' },
  { "nx", torv::arg_none, nullptr, 'n' },
  { "n", torv::arg_none, nullptr, 'n' },
  { "quiet", torv::arg_none, nullptr, 'q' },
  { "q", torv::arg_none, nullptr, 'q' },
  { "eval-command", torv::arg_required, nullptr, 'X' },
  { "ex", torv::arg_required, nullptr, 'X' },
  { "exec", torv::arg_required, nullptr, 'e' },
  { "tty", torv::arg_required, nullptr, 't' },
  { nullptr, 0, nullptr, 0 },
};

TEST_F (Getopt, LongOnlyRules)
{
  struct
  {
    const char *optstring;
    strings args, results;
    const char *errors;
  } cases[] = {
    { "", { "prog", "-batch", "--batch", "-batch-s" },
      { "B", "B", "S", "-1" }, "" },
    { "", { "prog", "-bat" }, { "?/#0", "-1" },
      "prog: option `-bat' is ambiguous\n" },
    /* Exact matches win over longer names they prefix.  */
    { "", { "prog", "-ex", "cmd", "-n", "-nx", "-q" },
      { "X=cmd", "n", "n", "q", "-1" }, "" },
    { "", { "prog", "-e", "prog2" }, { "?/#0", "-1" },
      "prog: option `-e' is ambiguous\n" },
    { "", { "prog", "-tty=/dev/x", "-batch=1" }, { "t=/dev/x", "?/B", "-1" },
      "prog: option `-batch' doesn't allow an argument\n" },
    { "", { "prog", "-zzz" }, { "?/#0", "-1" },
      "prog: unrecognized option `-zzz'\n" },
    /* "-x" of one short letter is the short option, even if a long
       name starts with it.  */
    { "b", { "prog", "-b" }, { "b", "-1" }, "" },
    /* No long match: a short letter starts a group of short options.  */
    { "vw", { "prog", "-vw" }, { "v", "w", "-1" }, "" },
    { "", { "prog", "file", "-q", "core" }, { "q", "-1" }, "" },
  };
  for (auto &c : cases)
    {
      parse p (c.args);
      run (p, c.optstring, api::long_only, debugger_table);
      EXPECT_EQ (p.results, c.results) << c.args[1];
      EXPECT_EQ (p.errors, c.errors) << c.args[1];
    }

  parse positional ({ "prog", "file", "-q", "core" });
  run (positional, "", api::long_only, debugger_table);
  EXPECT_EQ (positional.vector (), (strings { "prog", "-q", "file", "core" }));
  EXPECT_EQ (torv::optind, 2);
}

TEST_F (Getopt, WSemicolonMakesLongOptions)
{
  struct
  {
    strings args, results;
    const char *errors;
  } cases[] = {
    { { "prog", "-W", "verbose", "-Wfile=x" }, { "v", "f=x", "-1" }, "" },
    { { "prog", "-W", "ver" }, { "?/#0", "-1" },
      "prog: option `-W ver' is ambiguous\n" },
    { { "prog", "-Wverbose=2" }, { "?/v", "-1" },
      "prog: option `-W verbose' doesn't allow an argument\n" },
    { { "prog", "-W", "nothing" }, { "W=nothing", "-1" }, "" },
    { { "prog", "-W" }, { "?/W", "-1" },
      "prog: option requires an argument -- W\n" },
  };
  for (auto &c : cases)
    {
      parse p (c.args);
      run (p, "W;", api::long_opts, long_table);
      EXPECT_EQ (p.results, c.results) << c.args[1];
      EXPECT_EQ (p.errors, c.errors) << c.args[1];
    }
}

TEST_F (Getopt, RestartWithOptindZero)
{
  parse p ({ "prog", "-a" });
  run (p, "a", api::short_only);
  EXPECT_EQ (p.results, (strings { "a", "-1" }));
  EXPECT_EQ (torv::__getopt_initialized, 1);
  /* run() sets optind to 0 again: the same vector parses again.  */
  run (p, "a", api::short_only);
  EXPECT_EQ (p.results, (strings { "a", "-1", "a", "-1" }));
}

} // namespace
