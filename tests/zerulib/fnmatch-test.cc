/* The two wildcard matchers: the plain byte matcher and rpl_fnmatch.  */

#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "zerulib/fnmatch.h"

namespace {

struct match_case
{
  const char *pattern;
  const char *string;
  int flags;
  int expected;
};

std::string
describe (const match_case &c)
{
  return std::string ("pattern '") + c.pattern + "' string '" + c.string
	 + "' flags " + std::to_string (c.flags);
}

const int P = FNM_PATHNAME, E = FNM_NOESCAPE, D = FNM_PERIOD,
  L = FNM_LEADING_DIR, C = FNM_CASEFOLD, X = FNM_EXTPATTERNS, N = FNM_NOMATCH;

/* Cases on which both matchers agree.  */
const match_case common_cases[] = {
  { "*.c", "x.c", 0, 0 },
  { "*.c", "x.h", 0, N },
  { "*.c", ".x.c", D, N },
  { "*.c", ".x.c", 0, 0 },
  { ".*", ".profile", D, 0 },
  { "?profile", ".profile", D, N },
  { "a?c", "abc", 0, 0 },
  { "a?c", "a/c", P, N },
  { "a?c", "a/c", 0, 0 },
  { "a?c", "ac", 0, N },
  { "*/b", "a/b", P, 0 },
  { "d/*", "d/.x", P | D, N },
  { "d/.*", "d/.x", P | D, 0 },
  { "[!a-c]x", "dx", 0, 0 },
  { "[!a-c]x", "bx", 0, N },
  { "[a-c]x", "bx", 0, 0 },
  { "[]]x", "]x", 0, 0 },
  { "[]a]", "a", 0, 0 },
  { "[a-]", "-", 0, 0 },
  { "[a-]", "b", 0, N },
  { "[!a]", "b", 0, 0 },
  { "[!a]", "a", 0, N },
  { "[ab", "a", 0, N },
  { "\\*", "*", 0, 0 },
  { "\\*", "x", 0, N },
  { "\\*", "\\*", E, 0 },
  { "a\\", "a\\", E, 0 },
  { "[\\]]", "]", 0, 0 },
  { "ABC", "abc", C, 0 },
  { "ABC", "abc", 0, N },
  { "[a-c]", "B", C, 0 },
  { "*X*", "axb", C, 0 },
  { "dir", "dir/file", L, 0 },
  { "dir", "dir/file", 0, N },
  { "dir", "dirfile", L, N },
  { "*", "", 0, 0 },
  { "", "", 0, 0 },
  { "", "a", 0, N },
  { "a*b*c", "axxbyyc", 0, 0 },
  { "a*b*c", "axxbyy", 0, N },
  /* Many stars must not take time exponential in their number.  */
  { "*a*a*a*a*a*a*a*a*a*a*a*a*b",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, N },
  { "*a*a*a*a*a*a*a*a*a*a*a*a*b",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", 0, 0 },
  { "a*?c", "a/bc", P, N },
};

/* The plain matcher: a final star is not stopped by "/".  */
const match_case plain_cases[] = {
  { "a*", "ab/c", P, 0 },
  { "*", "a/b", P, 0 },
  { "a*/c", "ab/c", P, 0 },
  { "[a/]", "a", P, N },
  /* A star before more pattern stays within its component.  */
  { "a*c", "ab/c", P, N },
  { "a*c", "ab/c", 0, 0 },
};

/* rpl_fnmatch in a single-byte locale.  */
const match_case rpl_cases[] = {
  { "*", "a/b", P, N },
  { "a*", "ab/c", P, N },
  { "a*", "ab/c", P | L, 0 },
  { "f*", "foo/bar", L, 0 },
  { "foo", "foo/bar", L, 0 },
  { "foo", "foobar", L, N },
  { "*", ".profile", D, N },
  { "[.]profile", ".profile", D, N },
  { "[^a]", "b", 0, 0 },
  { "[^a]", "a", 0, N },
  { "[[:digit:]]", "7", 0, 0 },
  { "[[:digit:]]", "x", 0, N },
  { "[[:alpha:][:digit:]]x", "7x", 0, 0 },
  { "[![:space:]]", " ", 0, N },
  { "[[:nosuchclass:]]", "a", 0, N },
  { "[[::]]", "a", 0, N },
  { "[[:abcdefghijklmn:]]", "a", 0, N },
  { "[[:x]", "x", 0, 0 },
  { "[a", "[a", 0, 0 },
  { "[a", "a", 0, N },
  { "[a-z]", "Q", C, 0 },
  { "[A-Z]", "Q", C, N },
  { "[A-Z]", "q", C, N },
  { "[a-c]d", "b", 0, N },
  { "a[x[=y=]z]b", "axb", 0, 0 },
  { "a[x[.yy.]z]b", "axb", 0, 0 },
  { "a[x[=yy=]z]b", "axb", 0, N },
  { "@(ab|cd)x", "cdx", X, 0 },
  { "@(ab|cd)x", "abx", X, 0 },
  { "@(ab|cd)x", "acx", X, N },
  { "*(ab)", "", X, 0 },
  { "*(ab)", "abab", X, 0 },
  { "*(ab)", "aba", X, N },
  { "+(ab)", "", X, N },
  { "+(ab)", "ababab", X, 0 },
  { "+(ab)c", "ababc", X, 0 },
  { "?(a)b", "b", X, 0 },
  { "?(a)b", "ab", X, 0 },
  { "?(a)b", "aab", X, N },
  { "!(foo)", "bar", X, 0 },
  { "!(foo)", "foo", X, N },
  { "!(foo)", "foobar", X, 0 },
  { "@(ab", "@(ab", X, 0 },
  { "@(a|b(c)", "b(c", X, 0 },
  { "x@(a|[b)", "x@(a|[b)", X, 0 },
  { "@(a|@(b|c))", "c", X, 0 },
  { "x@([)])", "x)", X, 0 },
  { "*@(.c|.h)", "main.h", X, 0 },
  { "*@(.c|.h)", "main.o", X, N },
  { "@(ab|cd)x", "cdx", 0, N },
  /* Operators that retry every split must not take exponential time.  */
  { "+(a|*|*(a))*+(a|b)c", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab",
    X, N },
  { "a/.b", "a/.b", P | D, 0 },
  { "a/?b", "a/.b", P | D, N },
  { "a*/*b", "ab/xb", P, 0 },
  { "a*/*b", "ab/.b", P | D, N },
  { "**b", "a.b", 0, 0 },
};

void
check_table (int (*matcher) (const char *, const char *, int),
	     const match_case *cases, size_t n)
{
  for (size_t i = 0; i < n; i++)
    EXPECT_EQ (matcher (cases[i].pattern, cases[i].string, cases[i].flags),
	       cases[i].expected)
      << describe (cases[i]);
}

} // namespace

TEST (FnmatchTest, PlainMatcher)
{
  check_table (fnmatch, common_cases, std::size (common_cases));
  check_table (fnmatch, plain_cases, std::size (plain_cases));
}

TEST (FnmatchTest, ReplacementInSingleByteLocale)
{
  ASSERT_NE (setlocale (LC_ALL, "C"), nullptr);
  check_table (rpl_fnmatch, common_cases, std::size (common_cases));
  check_table (rpl_fnmatch, rpl_cases, std::size (rpl_cases));
}

/* Long texts take the heap path of the wide conversion.  */
TEST (FnmatchTest, ReplacementInUtf8Locale)
{
  if (setlocale (LC_ALL, "C.UTF-8") == nullptr)
    GTEST_SKIP () << "no UTF-8 locale";

  check_table (rpl_fnmatch, common_cases, std::size (common_cases));
  check_table (rpl_fnmatch, rpl_cases, std::size (rpl_cases));

  /* One "?" takes one multibyte character.  */
  EXPECT_EQ (rpl_fnmatch ("a?c", "a\xc3\xa9" "c", 0), 0);
  EXPECT_EQ (rpl_fnmatch ("a??c", "a\xc3\xa9" "c", 0), FNM_NOMATCH);
  EXPECT_EQ (rpl_fnmatch ("[\xc3\xa9]", "\xc3\xa9", 0), 0);
  EXPECT_EQ (rpl_fnmatch ("\xc3\x89", "\xc3\xa9", FNM_ANYCASE), 0);
  EXPECT_EQ (rpl_fnmatch ("*", "a\xff", 0), -1);
  EXPECT_EQ (rpl_fnmatch ("a\xff*", "a", 0), -1);

  std::string long_text (3000, 'x');
  EXPECT_EQ (rpl_fnmatch ("x*x", long_text.c_str (), 0), 0);
  EXPECT_EQ (rpl_fnmatch (("*" + long_text).c_str (), long_text.c_str (), 0),
	     0);
  EXPECT_EQ (rpl_fnmatch ("x*y", long_text.c_str (), 0), FNM_NOMATCH);
  setlocale (LC_ALL, "C");
}

/* The first bracket expression fixes the reading of "^" for good, so
   this runs in a process of its own.  */
static void
posixly_correct_caret ()
{
  setenv ("POSIXLY_CORRECT", "1", 1);
  bool ok = rpl_fnmatch ("[^a]", "^", 0) == 0
	    && rpl_fnmatch ("[^a]", "a", 0) == 0
	    && rpl_fnmatch ("[^a]", "b", 0) == FNM_NOMATCH
	    && rpl_fnmatch ("[!a]", "b", 0) == 0;
  /* Looked up once: unsetting changes nothing now.  */
  unsetenv ("POSIXLY_CORRECT");
  ok = ok && rpl_fnmatch ("[^a]", "b", 0) == FNM_NOMATCH;
  exit (ok ? 0 : 1);
}

TEST (FnmatchDeathTest, PosixlyCorrectMakesCaretAMember)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (posixly_correct_caret (), testing::ExitedWithCode (0), "");
}
