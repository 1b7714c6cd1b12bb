// Tests of argument vectors, response files, concatenation and bsearch_r.

#include "libtorv/argv.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "libtorv/bsearch-r.h"
#include "libtorv/concat.h"

namespace
{

std::vector<std::string>
words_of (char **argv)
{
  std::vector<std::string> words;
  for (char **p = argv; p != nullptr && *p != nullptr; p++)
    words.push_back (*p);
  return words;
}

std::vector<std::string>
split (const char *text)
{
  char **argv = buildargv (text);
  std::vector<std::string> words = words_of (argv);
  freeargv (argv);
  return words;
}

typedef std::vector<std::string> words;

TEST (Buildargv, QuotingAndEscapes)
{
  struct { const char *text; words expected; } cases[] = {
    { "a 'b c' \"d\\\"\"", { "a", "b c", "d\"" } },
    { "\\ x", { " x" } },
    { "", { "" } },
    { " \t\n ", { "" } },
    { "  a  b\t\nc  ", { "a", "b", "c" } },
    { "'unclosed quote", { "unclosed quote" } },
    { "\"unclosed double", { "unclosed double" } },
    { "ab'cd'ef", { "abcdef" } },
    { "'it''s'", { "its" } },
    { "\"single ' inside\"", { "single ' inside" } },
    { "'double \" inside'", { "double \" inside" } },
    { "'back\\'slash'", { "back'slash" } },	/* escapes work inside quotes */
    { "trailing\\", { "trailing" } },
    { "''", { "" } },
    { "a '' b", { "a", "", "b" } },
    { "\\\\", { "\\" } },
    { "x\\\ny", { "x\ny" } },
  };
  for (auto &c : cases)
    EXPECT_EQ (split (c.text), c.expected) << c.text;
  EXPECT_EQ (buildargv (nullptr), nullptr);
}

TEST (Buildargv, ManyWords)
{
  std::string text;
  words expected;
  for (int i = 0; i < 1000; i++)
    {
      expected.push_back ("w" + std::to_string (i));
      text += expected.back () + " ";
    }
  char **argv = buildargv (text.c_str ());
  EXPECT_EQ (countargv (argv), 1000);
  EXPECT_EQ (words_of (argv), expected);
  freeargv (argv);
}

std::string
write_to_string (char *const *argv, int *status)
{
  char *buffer = nullptr;
  size_t size = 0;
  FILE *f = open_memstream (&buffer, &size);
  *status = writeargv (argv, f);
  std::fclose (f);
  std::string text (buffer, size);
  std::free (buffer);
  return text;
}

TEST (Writeargv, QuotesSoThatBuildargvReadsItBack)
{
  char a[] = "a b", empty[] = "";
  char *argv[] = { a, empty, nullptr };
  int status = -1;
  EXPECT_EQ (write_to_string (argv, &status), "a\\ b\n\"\"\n");
  EXPECT_EQ (status, 0);

  std::vector<std::string> tricky = {
    "plain", "two words", "", "tab\there", "new\nline", "'single'",
    "\"double\"", "back\\slash", "\\", "mixed 'q\" \\ end", " lead",
  };
  std::vector<char *> vec;
  for (auto &s : tricky)
    vec.push_back (&s[0]);
  vec.push_back (nullptr);
  std::string text = write_to_string (vec.data (), &status);
  EXPECT_EQ (status, 0);
  EXPECT_EQ (split (text.c_str ()), tricky);

  EXPECT_EQ (writeargv (argv, nullptr), 1);
}

TEST (Writeargv, FailedWriteIsReported)
{
  FILE *full = std::fopen ("/dev/full", "w");
  if (full == nullptr)
    GTEST_SKIP () << "no /dev/full";
  setvbuf (full, nullptr, _IONBF, 0);
  char a[] = "abc";
  char *argv[] = { a, nullptr };
  EXPECT_EQ (writeargv (argv, full), 1);
  std::fclose (full);
}

TEST (Argv, DupCountFree)
{
  char a[] = "x", b[] = "y", c[] = "z";
  char *argv[] = { a, b, c, nullptr };
  EXPECT_EQ (countargv (argv), 3);
  EXPECT_EQ (countargv (nullptr), 0);
  char **copy = dupargv (argv);
  EXPECT_EQ (words_of (copy), (words { "x", "y", "z" }));
  EXPECT_NE (copy[0], argv[0]);
  freeargv (copy);
  EXPECT_EQ (dupargv (nullptr), nullptr);
  freeargv (nullptr);
}

class Expandargv : public ::testing::Test
{
protected:
  std::string dir;

  void SetUp () override
  {
    char templ[] = "/tmp/torv-argv-XXXXXX";
    ASSERT_NE (mkdtemp (templ), nullptr);
    dir = templ;
  }

  void TearDown () override
  {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ (std::system (cmd.c_str ()), 0);
  }

  std::string file (const std::string &name, const std::string &contents)
  {
    std::string path = dir + "/" + name;
    std::ofstream (path) << contents;
    return path;
  }

  /* Expands a vector built from ARGS; checks the caller's array is left
     alone.  */
  words expand (const words &args)
  {
    std::vector<std::string> storage (args);
    std::vector<char *> vec;
    for (auto &s : storage)
      vec.push_back (&s[0]);
    vec.push_back (nullptr);
    std::vector<char *> before (vec);

    int argc = (int) args.size ();
    char **argv = vec.data ();
    expandargv (&argc, &argv);
    words result = words_of (argv);
    EXPECT_EQ ((size_t) argc, result.size ());
    EXPECT_EQ (vec, before);
    if (argv != vec.data ())
      freeargv (argv);
    return result;
  }
};

TEST_F (Expandargv, NestedResponseFiles)
{
  std::string g = file ("g", "two\n");
  std::string f = file ("f", "one @" + g);
  EXPECT_EQ (expand ({ "prog", "@" + f, "x" }),
	     (words { "prog", "one", "two", "x" }));
}

TEST_F (Expandargv, UnreadableAndEmptyFiles)
{
  std::string missing = dir + "/missing";
  std::string empty = file ("empty", "");
  std::string blank = file ("blank", " \n\t\n");
  std::string quoted = file ("quoted", "'a b' \"c\"\n");
  struct { words args, expected; } cases[] = {
    { { "prog", "@" + missing }, { "prog", "@" + missing } },
    { { "prog", "@" + empty, "x" }, { "prog", "x" } },
    { { "prog", "a", "@" + blank }, { "prog", "a" } },
    { { "prog", "@" + quoted, "@" + quoted }, { "prog", "a b", "c", "a b",
						"c" } },
    /* The program name is never expanded.  */
    { { "@" + quoted }, { "@" + quoted } },
    { { "@" + quoted, "@" + quoted }, { "@" + quoted, "a b", "c" } },
  };
  for (auto &c : cases)
    EXPECT_EQ (expand (c.args), c.expected);
}

TEST_F (Expandargv, FatalResponseFiles)
{
  std::string self = dir + "/self";
  file ("self", "x @" + self);
  EXPECT_EXIT (expand ({ "prog", "@" + self }),
	       ::testing::ExitedWithCode (1),
	       "prog: error: too many @-files encountered");
  EXPECT_EXIT (expand ({ "prog", "@" + dir }), ::testing::ExitedWithCode (1),
	       "prog: error: @-file refers to a directory");
}

TEST (Concat, AllForms)
{
  char *s = concat ("ab", "", "cde", nullptr);
  EXPECT_STREQ (s, "abcde");
  s = reconcat (s, s, "/", s, nullptr);
  EXPECT_STREQ (s, "abcde/abcde");
  std::free (s);
  s = reconcat (nullptr, "x", nullptr);
  EXPECT_STREQ (s, "x");
  std::free (s);
  s = concat (nullptr);
  EXPECT_STREQ (s, "");
  std::free (s);

  EXPECT_EQ (concat_length ("abc", "de", nullptr), 5u);
  EXPECT_EQ (concat_length (nullptr), 0u);
  char buffer[16];
  std::memset (buffer, 'z', sizeof buffer);
  EXPECT_EQ (concat_copy (buffer, "12", "345", nullptr), buffer);
  EXPECT_STREQ (buffer, "12345");

  char other[16];
  libtorv_concat_ptr = other;
  EXPECT_EQ (concat_copy2 ("p", "q", nullptr), other);
  EXPECT_STREQ (other, "pq");
  libtorv_concat_ptr = nullptr;
}

int
compare_with_offset (const void *key, const void *element, void *context)
{
  int k = *(const int *) key + *(int *) context;
  int e = *(const int *) element;
  return k < e ? -1 : k > e ? 1 : 0;
}

TEST (BsearchR, FindsEveryElementAndNoOther)
{
  int offset = 0;
  for (size_t n = 0; n < 20; n++)
    {
      std::vector<int> values;
      for (size_t i = 0; i < n; i++)
	values.push_back ((int) (i * 3));
      for (int key = -2; key < (int) (n * 3 + 2); key++)
	{
	  void *found = bsearch_r (&key, values.data (), n, sizeof (int),
				   compare_with_offset, &offset);
	  if (key >= 0 && key % 3 == 0 && key < (int) (n * 3))
	    {
	      ASSERT_NE (found, nullptr) << n << " " << key;
	      EXPECT_EQ (*(int *) found, key);
	    }
	  else
	    EXPECT_EQ (found, nullptr) << n << " " << key;
	}
    }
  /* The context reaches the comparison.  */
  std::vector<int> values = { 10, 20, 30 };
  int key = 17;
  offset = 3;
  EXPECT_EQ (bsearch_r (&key, values.data (), 3, sizeof (int),
			compare_with_offset, &offset), &values[1]);
}

} // namespace
