// The regular-expression engine: POSIX basic and extended matching,
// compile errors, program shapes, searches over one- and two-part
// subjects, registers, the first-byte map, the POSIX and BSD-style
// front ends, and pathological patterns.

#include "libtorv/xregex.h"
#include "libtorv/xregex-program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Inside namespace xre, our names win over the C library's <regex.h>,
// which the test framework includes.
namespace xre
{
namespace
{

// "0:s-e 1:s-e ..." for every register up to re_nsub, "nomatch", or
// "error N".
std::string
posix (const std::string &pattern, int cflags, const std::string &subject,
       int eflags = 0)
{
  regex_t re;
  int err = xregcomp (&re, pattern.c_str (), cflags);
  if (err)
    return "error " + std::to_string (err);
  std::vector<regmatch_t> m (re.re_nsub + 1);
  int r = xregexec (&re, subject.c_str (), m.size (), m.data (), eflags);
  std::string out;
  if (r != 0)
    out = "nomatch";
  else
    for (size_t i = 0; i < m.size (); i++)
      {
	if (i)
	  out += ' ';
	out += std::to_string (i) + ":" + std::to_string (m[i].rm_so) + "-"
	       + std::to_string (m[i].rm_eo);
      }
  xregfree (&re);
  return out;
}

// A pattern record compiled with SYNTAX, with storage owned here.
struct compiled
{
  xre_pattern rec {};
  char map[256];
  int err;

  compiled (const std::string &pattern, reg_syntax_t syntax,
	    bool with_map = true)
  {
    rec.fastmap = with_map ? map : nullptr;
    err = xre_compile_program (pattern.data (), pattern.size (), syntax,
			       &rec);
  }
  ~compiled () { free (rec.program); }

  std::vector<unsigned char> program () const
  {
    return std::vector<unsigned char> (rec.program,
				       rec.program + rec.length);
  }
};

struct match_case
{
  const char *pattern;
  int cflags;
  const char *subject;
  const char *expected;
};

constexpr int E = REG_EXTENDED;

TEST (RegexPosix, MatchesTable)
{
  const match_case cases[] = {
    // Literals, dot, anchors.
    { "abc", 0, "xxabcxx", "0:2-5" },
    { "a.c", 0, "abc", "0:0-3" },
    { "^ab", 0, "ab", "0:0-2" },
    { "^b", 0, "ab", "nomatch" },
    { "a$", 0, "ba", "0:1-2" },
    { "a$b", 0, "a$b", "0:0-3" },		// '$' inside is literal
    { "a^b", 0, "a^b", "0:0-3" },
    { "a^b", E, "a^b", "nomatch" },		// anchors anywhere
    // Repetition: longest match, only the last character repeats.
    { "a*", E, "aaa", "0:0-3" },
    { "ab*", E, "abbb", "0:0-4" },
    { "(ab)*", E, "ababx", "0:0-4 1:2-4" },
    { "a+", E, "baaa", "0:1-4" },
    { "a?b", E, "ab", "0:0-2" },
    { "a**", E, "aa", "0:0-2" },
    { "a*+?", E, "aa", "0:0-2" },
    { "a\\+", 0, "aaa", "0:0-3" },
    { "a+", 0, "a+", "0:0-2" },		// plain '+' is literal in basic
    { "*a", 0, "*a", "0:0-2" },		// leading '*' is literal in basic
    { ".*x", E, "abxcx", "0:0-5" },
    // Alternation, longest overall.
    { "a|ab", E, "ab", "0:0-2" },
    { "(wee|week)(knights|night)", E, "weeknights", "0:0-10 1:0-3 2:3-10" },
    { "a\\|b", 0, "b", "0:0-1" },
    { "x(a|ab)(c|bcd)(d*)", E, "xabcd", "0:0-5 1:1-2 2:2-5 3:5-5" },
    // Groups and back-references.
    { "\\(a\\)\\1", 0, "xaab", "0:1-3 1:1-2" },
    { "(a*)\\1", E, "aaaa", "0:0-4 1:0-2" },
    { "\\(a\\1\\)", 0, "a1", "0:0-2 1:0-2" },	// open group: literal digit
    { "(a*)*", E, "b", "0:0-0 1:0-0" },
    { "(a|b)*c", E, "ababc", "0:0-5 1:3-4" },
    { "()", E, "x", "0:0-0 1:0-0" },
    { "([ab]*)(b)", E, "aab", "0:0-3 1:0-2 2:2-3" },
    { "(a)|b", E, "b", "0:0-1 1:-1--1" },
    // Intervals.
    { "a{2,3}", E, "aaaa", "0:0-3" },
    { "a{2}", E, "a", "nomatch" },
    { "a{2,}", E, "aaaaa", "0:0-5" },
    { "a{0}b", E, "ab", "0:1-2" },
    { "(ab){2}", E, "abababx", "0:0-4 1:2-4" },
    { "a\\{2\\}", 0, "aaa", "0:0-2" },
    { "a{2}", 0, "a{2}", "0:0-4" },		// braces plain in basic
    // Bracket expressions.
    { "[abc]+", E, "xcabx", "0:1-4" },
    { "[^a]+", E, "aabcd", "0:2-5" },
    { "[]a]+", E, "]a]", "0:0-3" },
    { "[^]a]+", E, "]abc", "0:2-4" },
    { "[a-]+", E, "-a-", "0:0-3" },
    { "[a-c]+", E, "xbcax", "0:1-4" },
    { "[[:digit:]]+", E, "ab123c", "0:2-5" },
    { "[[:alpha:][:digit:]]+", E, "-a1b2-", "0:1-5" },
    { "[[:alpha]+", E, "ahp:[", "0:0-5" },
    { "[[.a.]-c]+", E, "abcd", "0:0-3" },
    { "[[=a=]b]+", E, "abab", "0:0-4" },
    { "[\\n]+", E, "\\n", "0:0-2" },	// no escapes inside brackets
    // Word operators.
    { "\\bfoo\\b", E, "a foo b", "0:2-5" },
    { "\\bfoo\\b", E, "afoo", "nomatch" },
    { "\\<foo\\>", E, "xfoo foo", "0:5-8" },
    { "\\w+", E, "--ab_1--", "0:2-6" },
    { "\\W+", E, "ab--cd", "0:2-4" },
    { "o\\B", E, "foo", "0:1-2" },
    { "\\`a", E, "aa", "0:0-1" },
    { "a\\'", E, "aa", "0:1-2" },
    // Case folding.
    { "ABC", REG_ICASE, "xabcx", "0:1-4" },
    { "[A-C]+", REG_ICASE | E, "xAbCx", "0:1-4" },
    { "[[:upper:]]+", REG_ICASE | E, "aBc", "0:0-3" },
    { "(a)\\1", REG_ICASE | E, "aA", "0:0-2 1:0-1" },
    // Newline handling.
    { "a.b", E, "a\nb", "0:0-3" },
    { "a.b", E | REG_NEWLINE, "a\nb", "nomatch" },
    { "a[^x]b", E | REG_NEWLINE, "a\nb", "nomatch" },
    { "^b", E | REG_NEWLINE, "a\nb", "0:2-3" },
    { "a$", E | REG_NEWLINE, "a\nb", "0:0-1" },
    { "^b", E, "a\nb", "nomatch" },
    // Empty pattern and subject.
    { "", E, "abc", "0:0-0" },
    { "a*", E, "", "0:0-0" },
    { "^$", E, "", "0:0-0" },
  };
  for (const match_case &c : cases)
    EXPECT_EQ (posix (c.pattern, c.cflags, c.subject), c.expected)
      << "pattern '" << c.pattern << "' cflags " << c.cflags;
}

TEST (RegexPosix, ExecFlags)
{
  EXPECT_EQ (posix ("^a", E, "a", REG_NOTBOL), "nomatch");
  EXPECT_EQ (posix ("a$", E, "a", REG_NOTEOL), "nomatch");
  EXPECT_EQ (posix ("^b", E | REG_NEWLINE, "a\nb", REG_NOTBOL), "0:2-3");

  // REG_NOSUB: a match is still found, registers are not written.
  regex_t re;
  ASSERT_EQ (xregcomp (&re, "(b)", E | REG_NOSUB), 0);
  regmatch_t m[2] = { { 7, 7 }, { 7, 7 } };
  EXPECT_EQ (xregexec (&re, "abc", 2, m, 0), 0);
  EXPECT_EQ (m[0].rm_so, 7);
  EXPECT_EQ (xregexec (&re, "xyz", 2, m, 0), REG_NOMATCH);
  xregfree (&re);
}

struct error_case
{
  const char *pattern;
  reg_syntax_t syntax;
  int expected;
};

TEST (RegexCompile, Errors)
{
  const reg_syntax_t B = XRE_POSIX_BASIC_SYNTAX, X = XRE_POSIX_EXTENDED_SYNTAX;
  const error_case cases[] = {
    { "*a", X, REG_BADRPT },
    { "a|*b", X, REG_BADRPT },
    { "a{32768}", X, REG_BADBR },
    { "a{2", X, REG_EBRACE },
    { "a{3,2}", X, REG_BADBR },
    { "a{x}", X, REG_BADBR },
    { "a\\{2", B, REG_EBRACE },
    { "[z-a]", X, REG_ERANGE },
    { "[z-a]", 0, 0 },				// empty set without the bit
    { "[a-", X, REG_ERANGE },
    { "[[:alpha:]-z]", X, REG_ERANGE },
    { "[[:foo:]]", X, REG_ECTYPE },
    { "[[:alphabet:]]", X, REG_ECTYPE },
    { "[[:alpha:]", X, REG_EBRACK },
    { "[[:", X, REG_EBRACK },
    { "[[.ab.]]", X, REG_ECOLLATE },
    { "[abc", X, REG_EBRACK },
    { "[", X, REG_EBRACK },
    { "a\\", X, REG_EESCAPE },
    { "\\(a\\)\\2", B, REG_ESUBREG },
    { "\\(a", B, REG_EPAREN },
    { "(a", X, REG_EPAREN },
    { "a\\)", B, REG_ELONERPAREN },
    { "a)", X, 0 },				// lone ')' is literal
    { "(a))", X | XRE_LONE_RPAREN_LITERAL, 0 },
  };
  for (const error_case &c : cases)
    {
      compiled re (c.pattern, c.syntax);
      EXPECT_EQ (re.err, c.expected) << "pattern '" << c.pattern << "'";
      if (re.err)
	{
	  EXPECT_EQ (re.rec.length, 0u);
	}
    }

  // The POSIX front end reports an unmatched ')' as REG_EPAREN.
  EXPECT_EQ (posix ("a\\)", 0, "a"), "error 8");
  EXPECT_EQ (posix ("*a", E, "a"), "error 13");
}

TEST (RegexCompile, InvalidIntervalsAsLiterals)
{
  compiled re ("a{x", XRE_POSIX_EXTENDED_SYNTAX | XRE_BAD_BOUND_LITERAL);
  ASSERT_EQ (re.err, 0);
  EXPECT_EQ (xre_match (&re.rec, "a{x", 3, 0, nullptr), 3);
}

TEST (RegexCompile, ProgramShapes)
{
  const reg_syntax_t X = XRE_POSIX_EXTENDED_SYNTAX;
  {
    compiled re ("", X);
    EXPECT_EQ (re.rec.length, 0u);
    EXPECT_EQ (xre_match (&re.rec, "abc", 3, 0, nullptr), 0);
  }
  {
    compiled re ("", X | XRE_FIRST_MATCH_ONLY);
    EXPECT_EQ (re.program (), std::vector<unsigned char> ({ op_accept }));
  }
  {
    compiled re ("a{2,3}", X);
    // set_count targets are the count bytes of the counting operations.
    std::vector<unsigned char> expected = {
      op_set_count, 18, 0, 2, 0,	 // n - 1 into the count_down_branch
      op_set_count, 5, 0, 2, 0,		 // m into the count_down_try
      op_count_down_try, 10, 0, 2, 0,	 // to past the count_down_branch
      op_literal_run, 1, 'a',
      op_count_down_branch, 0xf5, 0xff, 2, 0,  // back to the count_down_try
    };
    EXPECT_EQ (re.program (), expected);
  }
  {
    compiled re ("a{0}", X);
    EXPECT_EQ (re.program (), std::vector<unsigned char> (
				{ op_branch, 3, 0, op_literal_run, 1, 'a' }));
  }
  {
    compiled re ("ab*", X);
    std::vector<unsigned char> expected = {
      op_literal_run, 1, 'a',
      op_try_else, 6, 0,
      op_literal_run, 1, 'b',
      op_loop_back, 0xf7, 0xff,
    };
    EXPECT_EQ (re.program (), expected);
  }
  {
    compiled re ("a+", X);
    std::vector<unsigned char> expected = {
      op_skip_try, 3, 0, op_try_else, 6, 0,
      op_literal_run, 1, 'a', op_loop_back, 0xf7, 0xff,
    };
    EXPECT_EQ (re.program (), expected);
  }
  {
    // '.*' before a newline keeps its position on failure.
    compiled re (".*\nx", 0);
    std::vector<unsigned char> expected = {
      op_try_else_keep_pos, 4, 0, op_any_byte, op_branch, 0xfc, 0xff,
      op_literal_run, 2, '\n', 'x',
    };
    EXPECT_EQ (re.program (), expected);
  }
  {
    // Literal runs stop at 255 bytes.
    std::string long_literal (300, 'q');
    compiled re (long_literal, X);
    ASSERT_EQ (re.err, 0);
    EXPECT_EQ (re.rec.program[0], op_literal_run);
    EXPECT_EQ (re.rec.program[1], 255);
    EXPECT_EQ (re.rec.program[257], op_literal_run);
    EXPECT_EQ (re.rec.program[258], 45);
  }
}

TEST (RegexCompile, BracketContents)
{
  const reg_syntax_t X = XRE_POSIX_EXTENDED_SYNTAX;
  auto members = [&] (const std::string &pattern, reg_syntax_t syntax) {
    compiled re (pattern, syntax);
    std::string m;
    if (re.err || re.rec.program[0] != op_byte_set)
      return std::string ("?");
    for (unsigned c = 0; c < 256; c++)
      if (set_has (re.rec.program, c))
	m += char (c);
    return m;
  };
  EXPECT_EQ (members ("[]a]", X), "]a");
  EXPECT_EQ (members ("[a-]", X), "-a");
  EXPECT_EQ (members ("[[:alpha]", X), ":[ahlp");
  EXPECT_EQ (members ("[z-a]", 0), "");
  EXPECT_EQ (members ("[a\\]]", XRE_BACKSLASH_IN_BRACKETS), "]a");
  std::string high;
  for (int c = 0xe0; c <= 0xef; c++)
    high += char (c);
  EXPECT_EQ (members ("[" + std::string (1, '\xe0') + "-"
		      + std::string (1, '\xef') + "]", X),
	     high);
  // The bitmap is trimmed to its last non-zero byte.
  compiled re ("[a]", X);
  EXPECT_EQ (re.rec.program[1], 'a' / 8 + 1);
  EXPECT_EQ (re.rec.length, 2u + 'a' / 8 + 1);
}

TEST (RegexCompile, GroupsAndLimits)
{
  const reg_syntax_t X = XRE_POSIX_EXTENDED_SYNTAX;
  // 256 groups: counted, but the last emits no operations.
  std::string many;
  for (int i = 0; i < 256; i++)
    many += "(a)";
  compiled re (many, X);
  ASSERT_EQ (re.err, 0);
  EXPECT_EQ (re.rec.re_nsub, 256u);
  std::string subject (256, 'a');
  std::vector<regoff_t> starts (258), ends (258);
  re_registers regs;
  xre_set_registers (&re.rec, &regs, 258, starts.data (), ends.data ());
  EXPECT_EQ (xre_match (&re.rec, subject.data (), 256, 0, &regs), 256);
  EXPECT_EQ (regs.starts[255], 254);
  EXPECT_EQ (regs.starts[256], -1);

  // A program past 65536 bytes is too big.
  std::string huge;
  for (int i = 0; i < 4000; i++)
    huge += "[a-z]";
  compiled big (huge, X);
  EXPECT_EQ (big.err, REG_ETOOBIG);
  EXPECT_STREQ (xre_error_messages[REG_ETOOBIG],
		"Regular expression too big");
}

TEST (RegexSearch, RangesAndDirections)
{
  compiled re ("b", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&re.rec, "abc", 3, 0, 3, nullptr), 1);
  EXPECT_EQ (xre_search (&re.rec, "abc", 3, 0, 0, nullptr), -1);
  EXPECT_EQ (xre_search (&re.rec, "abc", 3, 4, 1, nullptr), -1);
  EXPECT_EQ (xre_search (&re.rec, "abc", 3, -1, 1, nullptr), -1);

  compiled a ("a", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&a.rec, "aba", 3, 2, -2, nullptr), 2);
  EXPECT_EQ (xre_search (&a.rec, "aba", 3, 1, -1, nullptr), 0);
  // Ranges past either end are clipped.
  EXPECT_EQ (xre_search (&a.rec, "xxa", 3, 0, 100, nullptr), 2);
  EXPECT_EQ (xre_search (&a.rec, "axx", 3, 2, -100, nullptr), 0);

  // A pattern anchored at the text start is tried only at 0.
  compiled anchored ("\\`a", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&anchored.rec, "ba", 2, 0, 2, nullptr), -1);
  EXPECT_EQ (xre_search (&anchored.rec, "ab", 2, 1, 1, nullptr), -1);
}

TEST (RegexSearch, TwoPartSubjects)
{
  compiled re ("bc", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_match_2 (&re.rec, "ab", 2, "cd", 2, 1, nullptr, 4), 2);
  EXPECT_EQ (xre_search_2 (&re.rec, "ab", 2, "cd", 2, 0, 4, nullptr, 4), 1);
  // stop bounds the match.
  EXPECT_EQ (xre_match_2 (&re.rec, "ab", 2, "cd", 2, 1, nullptr, 2), -1);
  // A back-reference to text split across the two strings.
  compiled br ("(..)\\1", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_match_2 (&br.rec, "xab", 3, "ab", 2, 1, nullptr, 5), 4);
}

TEST (RegexSearch, RegistersAndPolicies)
{
  compiled re ("(a)(b)?", XRE_POSIX_EXTENDED_SYNTAX);
  re.rec.register_policy = XRE_REGS_UNSET;
  re_registers regs = { 0, nullptr, nullptr };
  EXPECT_EQ (xre_search (&re.rec, "xa", 2, 0, 2, &regs), 1);
  EXPECT_EQ (re.rec.register_policy, unsigned (XRE_REGS_OWNED));
  ASSERT_EQ (regs.count, 30u);
  EXPECT_EQ (regs.starts[0], 1);
  EXPECT_EQ (regs.ends[0], 2);
  EXPECT_EQ (regs.starts[1], 1);
  EXPECT_EQ (regs.starts[2], -1);
  EXPECT_EQ (regs.ends[29], -1);
  free (regs.starts);
  free (regs.ends);

  // With count 0 the next match allocates again.
  xre_set_registers (&re.rec, &regs, 0, nullptr, nullptr);
  EXPECT_EQ (re.rec.register_policy, unsigned (XRE_REGS_UNSET));
  EXPECT_EQ (xre_match (&re.rec, "ab", 2, 0, &regs), 2);
  EXPECT_EQ (regs.count, 30u);
  EXPECT_EQ (regs.ends[2], 2);

  // Owned arrays that are too small grow to re_nsub + 2.
  regs.count = 1;
  EXPECT_EQ (xre_match (&re.rec, "ab", 2, 0, &regs), 2);
  EXPECT_EQ (regs.count, 4u);
  free (regs.starts);
  free (regs.ends);
}

TEST (RegexSearch, FirstByteMapAcrossTheTwoStrings)
{
  // The map skips positions in string1 up to its end, then string2.
  compiled re ("cd", XRE_POSIX_EXTENDED_SYNTAX);
  ASSERT_EQ (xre_compile_fastmap (&re.rec), 0);
  EXPECT_EQ (xre_search_2 (&re.rec, "xxxc", 4, "dxx", 3, 0, 7, nullptr, 7),
	     3);
  EXPECT_EQ (xre_search_2 (&re.rec, "xxx", 3, "xcd", 3, 0, 6, nullptr, 6),
	     4);
  EXPECT_EQ (xre_search_2 (&re.rec, "xxx", 3, "xcd", 3, 5, -5, nullptr, 6),
	     4);
  EXPECT_EQ (xre_search_2 (&re.rec, "xxx", 3, "xxc", 3, 0, 6, nullptr, 6),
	     -1);
}

TEST (RegexSearch, CompilePatternUsesGlobalSyntax)
{
  reg_syntax_t old = xre_set_syntax (XRE_POSIX_EXTENDED_SYNTAX);
  xre_pattern rec {};
  EXPECT_STREQ (xre_compile_pattern ("(a", 2, &rec),
		"Unmatched ( or \\(");
  EXPECT_EQ (xre_compile_pattern ("a|b", 3, &rec), nullptr);
  EXPECT_TRUE (rec.anchors_at_newlines);
  EXPECT_EQ (rec.register_policy, unsigned (XRE_REGS_UNSET));
  EXPECT_EQ (rec.syntax, XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&rec, "xb", 2, 0, 2, nullptr), 1);
  // A NUL byte in a pattern is an ordinary character.
  const char nul_pattern[] = { 'a', '\0', 'b' };
  EXPECT_EQ (xre_compile_pattern (nul_pattern, 3, &rec), nullptr);
  const char subject[] = { 'x', 'a', '\0', 'b' };
  EXPECT_EQ (xre_search (&rec, subject, 4, 0, 4, nullptr), 1);
  free (rec.program);
  xre_set_syntax (old);
}

TEST (RegexSearch, FirstMatchOnly)
{
  compiled longest ("a|ab", XRE_POSIX_EXTENDED_SYNTAX);
  compiled first ("a|ab", XRE_POSIX_EXTENDED_SYNTAX | XRE_FIRST_MATCH_ONLY);
  EXPECT_EQ (xre_match (&longest.rec, "ab", 2, 0, nullptr), 2);
  EXPECT_EQ (xre_match (&first.rec, "ab", 2, 0, nullptr), 1);
}

TEST (RegexFastmap, FirstBytes)
{
  auto map_of = [] (const std::string &pattern, reg_syntax_t syntax,
		    bool *empty) {
    compiled re (pattern, syntax);
    EXPECT_EQ (re.err, 0) << pattern;
    EXPECT_EQ (xre_compile_fastmap (&re.rec), 0);
    *empty = re.rec.may_match_empty;
    std::string s;
    for (int c = 0; c < 256; c++)
      if (re.map[c])
	s += char (c);
    return s;
  };
  const reg_syntax_t X = XRE_POSIX_EXTENDED_SYNTAX;
  bool empty;
  EXPECT_EQ (map_of ("abc", X, &empty), "a");
  EXPECT_FALSE (empty);
  EXPECT_EQ (map_of ("a|b", X, &empty), "ab");
  EXPECT_EQ (map_of ("a*b", X, &empty), "ab");
  EXPECT_FALSE (empty);
  map_of ("a*", X, &empty);
  EXPECT_TRUE (empty);
  map_of ("(a*)\\1", X, &empty);
  EXPECT_TRUE (empty);
  map_of ("(a)\\1", X, &empty);
  EXPECT_FALSE (empty);
  map_of ("", X, &empty);
  EXPECT_TRUE (empty);
  EXPECT_EQ (map_of ("a{2,3}c", X, &empty), "a");
  EXPECT_EQ (map_of ("a{0,3}c", X, &empty), "ac");

  std::string all_but_a = map_of ("[^a]", X, &empty);
  EXPECT_EQ (all_but_a.size (), 255u);
  EXPECT_EQ (all_but_a.find ('a'), std::string::npos);
  std::string negated_nl = map_of ("[^a]", X | XRE_NEGATED_EXCLUDES_NEWLINE,
				   &empty);
  EXPECT_EQ (negated_nl.size (), 254u);
  EXPECT_EQ (negated_nl.find ('\n'), std::string::npos);
  EXPECT_EQ (map_of (".", 0, &empty).find ('\n'), std::string::npos);
  EXPECT_EQ (map_of (".", XRE_DOT_MATCHES_NEWLINE, &empty).size (), 256u);
}

TEST (RegexPosix, ErrorTexts)
{
  char buf[64];
  EXPECT_EQ (xregerror (1, nullptr, buf, 5), 9u);
  EXPECT_STREQ (buf, "No m");
  EXPECT_EQ (xregerror (8, nullptr, buf, sizeof buf), 18u);
  EXPECT_STREQ (buf, "Unmatched ( or \\(");
  EXPECT_EQ (xregerror (10, nullptr, nullptr, 0), 24u);
  EXPECT_EQ (xregerror (0, nullptr, buf, sizeof buf), 8u);
  EXPECT_STREQ (buf, "Success");
}

TEST (RegexBsd, CompAndExecWithDebuggerSyntax)
{
  reg_syntax_t old = xre_set_syntax (0xb06);
  EXPECT_EQ (xre_set_syntax (0xb06), 0xb06u);

  // Before any pattern the null pattern has nothing to reuse (no other
  // test uses the process-wide record).
  EXPECT_STREQ (xre_comp (nullptr), "No previous regular expression");

  EXPECT_EQ (xre_comp ("^ma\\(in\\|x\\)$"), nullptr);
  EXPECT_EQ (xre_comp (nullptr), nullptr);
  EXPECT_EQ (xre_exec ("main"), 1);
  EXPECT_EQ (xre_exec ("max"), 1);
  EXPECT_EQ (xre_exec ("mainx"), 0);
  // With 0xb06: '\+' repeats, '+' is literal, intervals need '\{'.
  EXPECT_EQ (xre_comp ("fo\\+$"), nullptr);
  EXPECT_EQ (xre_exec ("xfooo"), 1);
  EXPECT_EQ (xre_comp ("a+b"), nullptr);
  EXPECT_EQ (xre_exec ("a+b"), 1);
  EXPECT_EQ (xre_exec ("aab"), 0);
  EXPECT_EQ (xre_comp ("^x\\{2\\}$"), nullptr);
  EXPECT_EQ (xre_exec ("xx"), 1);
  // A newline separates alternatives; anchors work at newlines.
  EXPECT_EQ (xre_comp ("^foo\nbar$"), nullptr);
  EXPECT_EQ (xre_exec ("x\nfoo\ny"), 1);
  EXPECT_EQ (xre_exec ("xfoo"), 0);
  EXPECT_EQ (xre_exec ("rebar"), 1);
  EXPECT_EQ (xre_exec ("baz"), 0);
  // Errors are reported as texts, and the old pattern is gone.
  EXPECT_STREQ (xre_comp ("a\\{1"), "Unmatched \\{");
  EXPECT_STREQ (xre_comp ("[[:nope:]]"), "Invalid character class name");

  xre_set_syntax (old);
}

TEST (RegexPathological, NestedRepetitionIsPolynomial)
{
  // Plain backtracking needs time exponential in the subject for these;
  // each must end at once, and with the right answer.
  std::string as (10000, 'a');
  regex_t re;
  ASSERT_EQ (xregcomp (&re, "(a|b)*c", E), 0);
  regmatch_t m[2];
  EXPECT_EQ (xregexec (&re, as.c_str (), 2, m, 0), REG_NOMATCH);
  xregfree (&re);
  compiled direct ("(a|b)*c", XRE_POSIX_EXTENDED_SYNTAX, false);
  EXPECT_EQ (xre_match (&direct.rec, as.data (), int (as.size ()), 0,
			nullptr),
	     -1);
  std::string asc = as + "c";
  EXPECT_EQ (xre_match (&direct.rec, asc.data (), int (asc.size ()), 0,
			nullptr),
	     int (asc.size ()));

  // A simple loop over a long subject.
  compiled loop ("a*b", XRE_POSIX_EXTENDED_SYNTAX, false);
  std::string ab (100000, 'a');
  ab += 'b';
  EXPECT_EQ (xre_match (&loop.rec, ab.data (), int (ab.size ()), 0, nullptr),
	     int (ab.size ()));

  // Searches share what one start position learnt with the others.
  std::string mixed;
  for (int i = 0; i < 10000; i++)
    mixed += "abcdefghij"[i % 10];
  compiled star ("(.*)*z", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&star.rec, mixed.data (), int (mixed.size ()), 0,
			 int (mixed.size ()), nullptr),
	     -1);
  EXPECT_EQ (xre_search (&star.rec, mixed.data (), int (mixed.size ()),
			 int (mixed.size ()), -int (mixed.size ()), nullptr),
	     -1);
  EXPECT_EQ (posix ("(.*)*z", E, mixed + "z"),
	     "0:0-10001 1:10000-10000");
  std::string forty (40, 'a');
  compiled nested ("(a*)*b", XRE_POSIX_EXTENDED_SYNTAX);
  EXPECT_EQ (xre_search (&nested.rec, forty.data (), 40, 0, 40, nullptr), -1);
  EXPECT_EQ (posix ("(a+)+b", E, forty), "nomatch");
  EXPECT_EQ (posix ("((a+)+)+b", E, std::string (30, 'a')), "nomatch");

  // A match exists, after a long stretch that exhausted the old step
  // budget: it must be found, not reported as no match.
  EXPECT_EQ (posix ("(a|aa)*c", E, std::string (30, 'a') + "xc"),
	     "0:31-32 1:-1--1");
  EXPECT_EQ (posix ("\\(.*\\)*zzzq", 0, std::string (200, 'x') + "zzzq"),
	     "0:0-204 1:200-200");
}

TEST (RegexPathological, LoopsKeepEveryAlternative)
{
  // A loop at the end of the pattern whose body has optional parts
  // inside: each iteration's choices stay open, so the longest match is
  // found.
  EXPECT_EQ (posix ("(x.?)*", E, "xxb"), "0:0-3 1:1-3");
  EXPECT_EQ (posix ("(x.?)*", E, "xbxbxxb"), "0:0-7 1:5-7");
  EXPECT_EQ (posix ("b*a[^a]|([ab].?)+", E, "bbcxa"), "0:0-3 1:1-3");
  // Interval counts are restored when the matcher backs up, so repeated
  // groups are counted along the path that matched.
  EXPECT_EQ (posix ("([ab]+c?){2}", E, "xbxcbaccxc"), "0:4-7 1:5-7");
  EXPECT_EQ (posix ("((.*x?)[^a]){2}c?", E, "bccac"), "0:0-5 1:3-5 2:3-4");
  EXPECT_EQ (posix ("x?(([^a]?x{1,2}.+){2})", E, "bbccxbcccab"), "nomatch");
  // An interval that ends a loop body, or a loop that ends an interval:
  // leaving the inner one resumes at the outer one's back edge, which
  // must go round again, not be skipped as a dead end.
  EXPECT_EQ (posix ("x{1,3}+y", E, "xy"), "0:0-2");
  EXPECT_EQ (posix ("x{1,3}*y", E, "xy"), "0:0-2");
  EXPECT_EQ (posix ("b?{2}c", E, "c"), "0:0-1");
  EXPECT_EQ (posix ("x?{1,2}y", E, "y"), "0:0-1");
  // A loop whose body matches nothing at all still has its way out.
  EXPECT_EQ (posix ("b{0}*", E, "c"), "0:0-0");
  EXPECT_EQ (posix ("a|b{0}*", E, ""), "0:0-0");
  // Large intervals whose body can match empty: iterations that consume
  // nothing stop once the minimum is met, instead of being counted out.
  std::string as (15, 'a');
  EXPECT_EQ (posix ("(a|\\B){1,32767}(a|\\B){1,32767}c", E, as + "b"),
	     "nomatch");
  EXPECT_EQ (posix ("(a|\\B){1,32767}(a|\\B){1,32767}c", E, as + "c"),
	     "0:0-16 1:15-15 2:15-15");
  EXPECT_EQ (posix ("(a?){3,5}b", E, "aab"), "0:0-3 1:2-2");
  // What a failed path did to a group never shows in the registers.
  EXPECT_EQ (posix ("(c?(.?)+(b*.?)+)*.+.+", E, "abaaacxbxca"),
	     "0:0-11 1:0-9 2:9-9 3:9-9");
}

TEST (RegexPathological, BackReferenceLimitsAreErrors)
{
  // Back-references still backtrack within limits; running out of them
  // is an error, never "no match".
  int old = xre_max_failures;
  xre_max_failures = 10;
  std::string subject = std::string (300, 'a') + "b";
  compiled br ("\\(a*\\)*\\1x", XRE_POSIX_BASIC_SYNTAX);
  ASSERT_EQ (br.err, 0);
  EXPECT_EQ (xre_search (&br.rec, subject.data (), int (subject.size ()), 0,
			 int (subject.size ()), nullptr),
	     -2);
  regex_t re;
  ASSERT_EQ (xregcomp (&re, "\\(a*\\)*\\1x", 0), 0);
  regmatch_t m[2];
  EXPECT_EQ (xregexec (&re, subject.c_str (), 2, m, 0), REG_ESPACE);
  xregfree (&re);
  xre_max_failures = old;
  // Within the limits the answers are right.
  EXPECT_EQ (posix ("\\(a*\\)*\\1x", 0, "aaaax"), "0:0-5 1:4-4");
  EXPECT_EQ (posix ("\\(a*\\)\\1x", 0, "aaaax"), "0:0-5 1:0-2");
}

TEST (RegexPathological, EmptyLoopsTerminate)
{
  // Nested repetition of something that can be empty terminates.
  EXPECT_EQ (posix ("(a*)*", E, "b"), "0:0-0 1:0-0");
  EXPECT_EQ (posix ("(a*)+$", E, "aaab"), "0:4-4 1:4-4");
  EXPECT_EQ (posix ("((a*)*)*x", E, "aax"), "0:0-3 1:0-2 2:2-2");
  EXPECT_EQ (posix ("(()|a)*", E, "aa").substr (0, 5), "0:0-2");

  // A repeated back-reference to an empty group leaves its loop.
  EXPECT_EQ (posix ("\\(\\)\\1*", 0, ""), "0:0-0 1:0-0");
  EXPECT_EQ (posix ("()\\1+x", E, "ax"), "0:1-2 1:1-1");

  // Large intervals are bounded by the count limit.
  EXPECT_EQ (posix ("a{32767}", E, "a"), "nomatch");
  EXPECT_EQ (posix ("(a{1,100}){1,100}b", E, std::string (50, 'a') + "b"),
	     "0:0-51 1:0-50");
}

} // namespace
} // namespace xre

// The support library's wrapper turns compile errors into errors.
#include "kivsupport/compiled-regex.h"
#include "kivsupport/common-exceptions.h"

namespace
{

TEST (CompiledRegex, CompilesExecutesAndSearches)
{
  compiled_regex re ("fo+(ba)?r", REG_EXTENDED, "Invalid regexp");
  xre::regmatch_t m[2];
  EXPECT_EQ (re.exec ("xfoobar", 2, m, 0), 0);
  EXPECT_EQ (m[0].rm_so, 1);
  EXPECT_EQ (m[1].rm_so, 4);
  EXPECT_EQ (re.exec ("fbar", 2, m, 0), REG_NOMATCH);
  EXPECT_EQ (re.search ("..for..foobar", 13, 0, 13, nullptr), 2);
  EXPECT_EQ (re.search ("..for..foobar", 13, 12, -12, nullptr), 7);
}

TEST (CompiledRegex, MatchingThatCannotFinishIsAnError)
{
  // A back-reference pattern beyond the backtracking limits: the wrapper
  // reports an error rather than "no match".
  int old = xre_max_failures;
  xre_max_failures = 10;
  compiled_regex re ("\\(a*\\)*\\1x", 0, "Invalid regexp");
  std::string subject = std::string (300, 'a') + "b";
  xre::regmatch_t m[2];
  try
    {
      re.exec (subject.c_str (), 2, m, 0);
      ADD_FAILURE () << "no error from exec";
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (),
		    "Error in regular expression: Memory exhausted");
    }
  EXPECT_THROW (re.search (subject.data (), int (subject.size ()), 0,
			   int (subject.size ()), nullptr),
		kiv_exception_error);
  xre_max_failures = old;
}

TEST (CompiledRegex, CompileErrorsBecomeErrors)
{
  try
    {
      compiled_regex re ("a\\{1", 0, "Invalid regexp");
      FAIL () << "no error";
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "Invalid regexp: Unmatched \\{");
    }
  try
    {
      compiled_regex re ("(a", REG_EXTENDED, "Bad pattern");
      FAIL () << "no error";
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "Bad pattern: Unmatched ( or \\(");
    }
}

} // namespace
