/* The completion tracker, the completion of whole lines, the file-name
   completer and the display of match lists.  */

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <readline/readline.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/completer.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/scoped-restore.h"
#include "tests/debugger/cli/cli-test-env.h"

namespace {

kiv::unique_xmalloc_ptr<char>
dup (const char *s)
{
  return kiv::make_unique_xstrdup (s);
}

/* The matches of a result: element 0 first, then the others.  */
std::vector<std::string>
elements (const completion_result &result)
{
  std::vector<std::string> out;
  if (result.match_list == nullptr)
    return out;
  for (char **p = result.match_list; *p != nullptr; p++)
    out.emplace_back (*p);
  return out;
}

TEST (CompletionTrackerTest, LowestCommonDenominator)
{
  const char text[] = "ba";
  completion_tracker tracker;
  tracker.add_completion (dup ("barrel"));
  tracker.add_completion (dup ("bark"));
  tracker.add_completion (dup ("barrel"));	/* a duplicate is accepted */
  completion_result result = tracker.build_completion_result (text, 0, 2);
  EXPECT_EQ (result.number_matches, 2u);
  EXPECT_FALSE (result.completion_suppress_append);
  EXPECT_EQ (elements (result),
	     (std::vector<std::string> { "bar", "barrel", "bark" }));

  /* One candidate, with an open quote to close.  */
  completion_tracker single;
  single.add_completion (dup ("main"));
  single.set_quote_char ('\'');
  result = single.build_completion_result ("ma", 0, 2);
  EXPECT_EQ (elements (result), (std::vector<std::string> { "main'" }));
  EXPECT_EQ (result.number_matches, 1u);

  /* Names that differ only by a trailing blank are distinct.  */
  completion_tracker blanks;
  blanks.add_completion (dup ("run"));
  blanks.add_completion (dup ("run "));
  result = blanks.build_completion_result ("r", 0, 1);
  EXPECT_EQ (result.number_matches, 2u);

  /* A unique candidate that ends in a blank needs no blank appended.  */
  completion_tracker ends_blank;
  ends_blank.add_completion (dup ("set "));
  result = ends_blank.build_completion_result ("s", 0, 1);
  EXPECT_TRUE (result.completion_suppress_append);

  completion_tracker empty;
  result = empty.build_completion_result ("", 0, 0);
  EXPECT_EQ (result.match_list, nullptr);
  EXPECT_EQ (result.number_matches, 0u);
}

TEST (CompletionTrackerTest, TypedCaseAndBlanksInTheReplacement)
{
  const char text[] = "FOO  b";
  completion_tracker tracker;
  tracker.add_completion (dup ("foo bar"));
  completion_result result = tracker.build_completion_result (text, 0, 6);
  EXPECT_EQ (elements (result), (std::vector<std::string> { "foo  bar" }));
}

TEST (CompletionTrackerTest, MaxCompletions)
{
  ensure_cli_test_env ();
  auto save = make_scoped_restore (&max_completions, 3);
  completion_tracker tracker;
  int added = 0;
  try
    {
      for (const char *name : { "a1", "a2", "a2", "a3", "a4", "a5" })
	{
	  tracker.add_completion (dup (name));
	  added++;
	}
      FAIL () << "no limit";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_EQ (e.error, ERROR_MAX_COMPLETIONS);
      EXPECT_STREQ (e.what (), "Max completions reached.");
    }
  /* The duplicate did not count.  */
  EXPECT_EQ (added, 4);

  max_completions = 0;
  completion_tracker off;
  EXPECT_THROW (off.add_completion (dup ("x")), kiv_exception_error);
}

TEST (CompletionTrackerTest, RemoveDiscardAndCompletionWord)
{
  completion_tracker tracker;
  tracker.add_completion (dup ("alpha"));
  tracker.add_completion (dup ("alps"));
  tracker.remove_completion ("alps");
  tracker.remove_completion ("absent");
  EXPECT_TRUE (tracker.completes_to_completion_word ("alpha "));
  EXPECT_FALSE (tracker.completes_to_completion_word ("alpha"));
  EXPECT_FALSE (tracker.completes_to_completion_word ("alp "));
  tracker.discard_completions ();
  EXPECT_FALSE (tracker.has_completions ());
}

TEST (CompletionTrackerTest, MatchStrings)
{
  const char line[] = "break foo::ba";
  const char *text = line + 6;	/* "foo::ba" */
  struct
  {
    const char *word;
    const char *expected;
  } cases[] = {
    { line + 6, "foo::bar" },	/* same start */
    { line + 11, "bar" },	/* the word starts later */
    { line + 4, "k foo::bar" },	/* the word starts earlier */
  };
  for (const auto &c : cases)
    {
      EXPECT_STREQ (make_completion_match_str ("foo::bar", text,
					       c.word).get (),
		    c.expected);
      EXPECT_STREQ (make_completion_match_str (dup ("foo::bar"), text,
					       c.word).get (),
		    c.expected);
    }
}

TEST (CompletionTrackerTest, IgnoredRangesOfTheLcd)
{
  const char name[] = "func[abi:cxx11](int)";
  completion_match_for_lcd lcd;
  lcd.set_match (name);
  EXPECT_STREQ (lcd.finish (), name);
  lcd.mark_ignored_range (name + 4, name + 15);
  EXPECT_STREQ (lcd.finish (), "func(int)");

  /* The LCD of candidates uses the cut names.  */
  completion_tracker tracker;
  tracker.add_completion (dup (name), &lcd);
  tracker.add_completion (dup ("func(long)"));
  completion_result result = tracker.build_completion_result ("fu", 0, 2);
  EXPECT_EQ (elements (result)[0], "func(");
}

/* Completes LINE as the complete command does; the matches with the line
   up to the word prepended, sorted.  */
std::vector<std::string>
complete_as_command (const char *line)
{
  ensure_cli_test_env ();
  const char *word;
  int quote_char;
  completion_result result = complete (line, &word, &quote_char);
  std::vector<std::string> out;
  std::string prefix (line, word - line);
  if (result.number_matches == 1)
    out.push_back (prefix + result.match_list[0]);
  else
    {
      result.sort_match_list ();
      for (size_t i = 1; i <= result.number_matches; i++)
	out.push_back (prefix + result.match_list[i]);
    }
  return out;
}

TEST (CompleteLineTest, CommandsSettingsAndValues)
{
  using list = std::vector<std::string>;
  struct
  {
    const char *line;
    list expected;
  } cases[] = {
    { "ech", { "echo" } },
    { "define-p", { "define-prefix" } },
    { "set trace-commands ",
      { "set trace-commands off", "set trace-commands on" } },
    { "set trace-commands of", { "set trace-commands off" } },
    { "  info v", { "  info variables", "  info vesp" } },
    /* An ambiguous word followed by more text, or an unknown one.  */
    { "s x", {} },
    { "no-such-command x", {} },
    /* Command words and the arguments of prefixes that refuse unknown
       subcommands.  */
    { "info nonsense x", {} },
  };
  for (const auto &c : cases)
    EXPECT_EQ (complete_as_command (c.line), c.expected) << c.line;

  /* The empty line offers commands, at most max-completions of them.  */
  auto save = make_scoped_restore (&max_completions, 5);
  EXPECT_EQ (complete_as_command ("").size (), 5u);
}

TEST (CompleteLineTest, WordsThatDoNotLineUpWithTheCommand)
{
  /* Characters that neither break words nor belong to command names make
     the word start before the command's argument: nothing to offer, and
     no reading outside the line.  */
  EXPECT_EQ (complete_as_command ("show user\a"),
	     std::vector<std::string> {});
  EXPECT_EQ (complete_as_command ("help\v\vx"),
	     std::vector<std::string> {});
}

void
xfile_command (const char *, int)
{
}

TEST (CompleteLineTest, FileNames)
{
  ensure_cli_test_env ();
  static bool registered;
  if (!registered)
    {
      registered = true;
      cmd_list_element *c = add_com ("xfile", class_files, xfile_command,
				     "Takes a file.");
      set_cmd_completer (c, filename_completer);
    }

  std::string dir = scratch_dir () + "/files";
  mkdir (dir.c_str (), 0700);
  mkdir ((dir + "/subdir").c_str (), 0700);
  for (const char *f : { "/source.c", "/source.c~", "/sparse.h" })
    std::ofstream (dir + f) << "x";

  std::string line = "xfile " + dir + "/s";
  EXPECT_EQ (complete_as_command (line.c_str ()),
	     (std::vector<std::string> {
	       "xfile " + dir + "/source.c",
	       "xfile " + dir + "/sparse.h",
	       "xfile " + dir + "/subdir/" }));

  /* The word starts after the last file-name break.  */
  line = "xfile a.out >" + dir + "/sp";
  EXPECT_EQ (complete_as_command (line.c_str ()),
	     (std::vector<std::string> {
	       "xfile a.out >" + dir + "/sparse.h" }));
}

/* A displayer that records its output and answers with queued keys.  */
struct recorded_display : match_list_displayer
{
  std::string out;
  std::string keys;
  size_t next_key = 0;
  match_list_displayer &displayer = *this;

  recorded_display (int height, int width, const std::string &answers)
    : match_list_displayer (), keys (answers)
  {
    displayer.height = height;
    displayer.width = width;
    displayer.crlf = [] (const match_list_displayer *d)
      { self (d)->out += "\n"; };
    displayer.putch = [] (const match_list_displayer *d, int ch)
      { self (d)->out += (char) ch; };
    displayer.puts = [] (const match_list_displayer *d, const char *s)
      { self (d)->out += s; };
    displayer.flush = [] (const match_list_displayer *) {};
    displayer.erase_entire_line = [] (const match_list_displayer *d)
      { self (d)->out += "<erase>"; };
    displayer.beep = [] (const match_list_displayer *d)
      { self (d)->out += "<beep>"; };
    displayer.read_key = [] (const match_list_displayer *d)
      {
	recorded_display *r = self (d);
	return r->next_key < r->keys.size () ? (int) r->keys[r->next_key++]
					     : -1;
      };
  }

  static recorded_display *self (const match_list_displayer *d)
  {
    return static_cast<recorded_display *>
      (const_cast<match_list_displayer *> (d));
  }
};

/* A match list as the engine builds it: element 0, then NAMES.  */
std::vector<char *>
match_array (const std::vector<std::string> &names)
{
  std::vector<char *> v;
  v.push_back (const_cast<char *> (""));
  for (const std::string &n : names)
    v.push_back (const_cast<char *> (n.c_str ()));
  v.push_back (nullptr);
  return v;
}

TEST (DisplayMatchListTest, ColumnsGoDownFirst)
{
  ensure_cli_test_env ();
  std::vector<std::string> names = { "aa", "bb", "cc", "dd", "ee" };
  std::vector<char *> matches = match_array (names);
  recorded_display rec (INT_MAX, 13, "");
  kiv_display_match_list (matches.data (), 5, 2, &rec.displayer);
  /* Width 13 holds three columns of 4; five matches make two rows.  Only
     the last column goes without padding.  */
  EXPECT_EQ (rec.out, "\naa  cc  ee\nbb  dd  \n");
}

TEST (DisplayMatchListTest, QuestionAndTruncationNotice)
{
  ensure_cli_test_env ();
  std::vector<std::string> names;
  for (int i = 0; i < 5; i++)
    names.push_back ("m" + std::to_string (i));
  std::vector<char *> matches = match_array (names);

  auto save_max = make_scoped_restore (&max_completions, 5);
  recorded_display full (INT_MAX, 200, "");
  kiv_display_match_list (matches.data (), 5, 2, &full.displayer);
  EXPECT_EQ (full.out, "\nm0  m1  m2  m3  m4  \n"
		       "*** List may be truncated, max-completions reached. "
		       "***\n");

  /* Long lists ask first; "n" shows nothing, other keys ring.  */
  auto save_query = make_scoped_restore (&rl_completion_query_items, 3);
  recorded_display refused (INT_MAX, 200, "xn");
  kiv_display_match_list (matches.data (), 5, 2, &refused.displayer);
  EXPECT_EQ (refused.out, "\nDisplay all 5 possibilities? (y or n)"
			  "<beep>\n");
}

TEST (DisplayMatchListTest, PagerQuitSuppressesTheNotice)
{
  ensure_cli_test_env ();
  std::vector<std::string> names;
  for (int i = 0; i < 5; i++)
    names.push_back ("m" + std::to_string (i));
  std::vector<char *> matches = match_array (names);
  auto save_max = make_scoped_restore (&max_completions, 5);
  auto save_query = make_scoped_restore (&rl_completion_query_items, 0);

  /* One column, a screen of three lines: a page of two rows, then the
     user quits.  */
  recorded_display rec (3, 4, "q");
  kiv_display_match_list (matches.data (), 5, 2, &rec.displayer);
  EXPECT_EQ (rec.out, "\nm0\nm1\n--More--<erase>");
}

} /* anonymous namespace */
