/* The linespec lexer: keywords, tokens, where a linespec ends, line
   offsets and Ada operator names.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/cli/completer.h"
#include "debugger/lang/language.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

namespace {

/* The tokens of TEXT as "kind:text" strings, up to the end of input or
   a keyword.  */

std::vector<std::string>
lex_all (const char *text, enum language lang = language_c)
{
  linespec_parser parser (0, language_def (lang), nullptr, nullptr, 0,
			  nullptr);
  parser.lexer.start = parser.lexer.stream = text;

  std::vector<std::string> out;
  while (true)
    {
      linespec_lexer_token tok = linespec_lexer_consume_token (&parser);
      std::string s = linespec_token_kind_names[tok.type];
      if (tok.type == LSTOKEN_KEYWORD)
	s += std::string (":") + tok.keyword;
      else if (tok.type != LSTOKEN_EOI)
	s += ":" + std::string (tok.text, tok.length);
      out.push_back (s);
      if (tok.type == LSTOKEN_EOI || tok.type == LSTOKEN_KEYWORD)
	break;
    }
  return out;
}

struct token_case
{
  const char *input;
  enum language lang;
  std::vector<std::string> tokens;
};

class LinespecTokenTest : public ::testing::TestWithParam<token_case>
{
protected:
  void SetUp () override { ensure_debugger_env (); }
};

TEST_P (LinespecTokenTest, Tokens)
{
  const token_case &c = GetParam ();
  EXPECT_EQ (lex_all (c.input, c.lang), c.tokens) << c.input;
}

const char *const EOI = "end of input";

INSTANTIATE_TEST_SUITE_P
  (Table, LinespecTokenTest,
   ::testing::Values
   (token_case { "thread", language_c, { "string:thread", EOI } },
    token_case { "foo thread 3", language_c,
		 { "string:foo", "keyword:thread" } },
    token_case { "thread if x", language_c,
		 { "string:thread", "keyword:if" } },
    token_case { "foo if", language_c, { "string:foo if", EOI } },
    token_case { "foo -force-condition", language_c,
		 { "string:foo", "keyword:-force-condition" } },
    token_case { "42", language_c, { "number:42", EOI } },
    token_case { "+3", language_c, { "number:+3", EOI } },
    token_case { "-3", language_c, { "number:-3", EOI } },
    token_case { "+", language_c, { "number:+", EOI } },
    token_case { "3rd", language_c, { "string:3rd", EOI } },
    token_case { "-foo", language_c, { "string:-foo", EOI } },
    token_case { "A::b", language_c, { "string:A::b", EOI } },
    token_case { "::b", language_c, { "string:::b", EOI } },
    token_case { "c:/src/x.c:10", language_c,
		 { "string:c:/src/x.c", "colon::", "number:10", EOI } },
    token_case { "f[abi:cxx11]", language_c,
		 { "string:f[abi:cxx11]", EOI } },
    token_case { "foo(int, char)", language_c,
		 { "string:foo(int, char)", EOI } },
    token_case { "foo(int, char) if x", language_c,
		 { "string:foo(int, char)", "keyword:if" } },
    token_case { "foo(int", language_c, { "string:foo(int", EOI } },
    token_case { "A::operator<", language_cplus,
		 { "string:A::operator<", EOI } },
    token_case { "operator<<", language_cplus,
		 { "string:operator<<", EOI } },
    token_case { "A::operator,", language_cplus,
		 { "string:A::operator,", EOI } },
    token_case { "foo, bar", language_cplus,
		 { "string:foo", "comma:,", "string:bar", EOI } },
    token_case { "foo<a,b>:12", language_cplus,
		 { "string:foo<a,b>", "colon::", "number:12", EOI } },
    token_case { "'file.c':func", language_c,
		 { "string:file.c", "colon::", "string:func", EOI } },
    token_case { "f.c:main:lab", language_c,
		 { "string:f.c", "colon::", "string:main", "colon::",
		   "string:lab", EOI } },
    token_case { "\"+\"", language_c, { "string:+", EOI } },
    token_case { "  ", language_c, { EOI } }));

TEST (LinespecLexerTest, UnmatchedQuoteIsAnErrorOutsideCompletion)
{
  ensure_debugger_env ();
  EXPECT_EQ (error_of ([] () { lex_all ("'foo"); }), "unmatched quote");
}

TEST (LinespecLexerTest, UnmatchedQuoteRunsToTheEndWhileCompleting)
{
  ensure_debugger_env ();
  completion_tracker tracker;
  linespec_parser parser (0, current_language, nullptr, nullptr, 0,
			  nullptr);
  parser.tracker = &tracker;
  const char *text = "'foo bar";
  parser.lexer.start = parser.lexer.stream = text;
  linespec_lexer_token tok = linespec_lexer_consume_token (&parser);
  EXPECT_EQ (tok.type, LSTOKEN_STRING);
  EXPECT_EQ (std::string (tok.text, tok.length), "foo bar");
  EXPECT_EQ (parser.completion_quote, '\'');
  EXPECT_EQ (parser.completion_quote_end, nullptr);
  EXPECT_EQ (parser.completion_point, text + 1);
}

TEST (LinespecLexerTest, PeekLeavesThePositionAlone)
{
  ensure_debugger_env ();
  linespec_parser parser (0, current_language, nullptr, nullptr, 0,
			  nullptr);
  parser.lexer.start = parser.lexer.stream = "f.c:3";
  linespec_lexer_consume_token (&parser);
  const char *stream = parser.lexer.stream;
  EXPECT_EQ (linespec_lexer_peek (&parser).type, LSTOKEN_COLON);
  EXPECT_EQ (parser.lexer.stream, stream);
  EXPECT_EQ (linespec_lexer_lex_current (&parser).type, LSTOKEN_STRING);
}

struct keyword_case
{
  const char *input;
  const char *keyword;
};

TEST (LinespecLexerTest, Keywords)
{
  const keyword_case cases[] = {
    { "if x", "if" },
    { "if", nullptr },
    { "ifx", nullptr },
    { "thread 1", "thread" },
    { "thread if x", nullptr },
    { "task  inferior 2", nullptr },
    { "inferior 2", "inferior" },
    { "thread -force-condition", "thread" },
    { "thread -force-condition x", nullptr },
    { "-force-condition", "-force-condition" },
    { "-force-condition x", "-force-condition" },
    { "-force-conditionx", nullptr },
    { "main", nullptr },
  };
  for (const keyword_case &c : cases)
    EXPECT_STREQ (linespec_lexer_lex_keyword (c.input), c.keyword)
      << c.input;
  EXPECT_EQ (linespec_lexer_lex_keyword (nullptr), nullptr);
}

TEST (LinespecLexerTest, LexToEnd)
{
  ensure_debugger_env ();
  struct
  {
    const char *input;
    const char *rest;
  } cases[] = {
    { "f.c:12, \"fmt\"", ", \"fmt\"" },
    { "main if x == 1", "if x == 1" },
    { "main   thread 2", "thread 2" },
    { "foo(int, char) task 1", "task 1" },
    { "thread", "" },
    { "", "" },
    { ",x", ",x" },
    { "'f.c':3 if y", "if y" },
  };
  for (const auto &c : cases)
    {
      const char *text = c.input;
      linespec_lex_to_end (&text);
      EXPECT_STREQ (text, c.rest) << c.input;
    }

  const char *none = nullptr;
  linespec_lex_to_end (&none);
  EXPECT_EQ (none, nullptr);
  linespec_lex_to_end (nullptr);
}

TEST (LinespecLexerTest, LineOffsets)
{
  ensure_debugger_env ();
  struct
  {
    const char *input;
    int offset;
    offset_relative_sign sign;
  } cases[] = {
    { "12", 12, LINE_OFFSET_NONE },
    { "+3", 3, LINE_OFFSET_PLUS },
    { "-7", 7, LINE_OFFSET_MINUS },
    { "+", 0, LINE_OFFSET_PLUS },
    { "-", 0, LINE_OFFSET_MINUS },
    { "5abc", 5, LINE_OFFSET_NONE },
    { "", 0, LINE_OFFSET_NONE },
  };
  for (const auto &c : cases)
    {
      line_offset lo = linespec_parse_line_offset (c.input);
      EXPECT_EQ (lo.offset, c.offset) << c.input;
      EXPECT_EQ (lo.sign, c.sign) << c.input;
    }

  EXPECT_EQ (error_of ([] () { linespec_parse_line_offset ("x1"); }),
	     "malformed line offset: \"x1\"");
  EXPECT_EQ (error_of ([] () { linespec_parse_line_offset ("+-1"); }),
	     "malformed line offset: \"+-1\"");
}

TEST (LinespecLexerTest, AdaOperators)
{
  EXPECT_EQ (is_ada_operator ("\"+\""), 3);
  EXPECT_EQ (is_ada_operator ("\"**\" rest"), 4);
  EXPECT_EQ (is_ada_operator ("\"mod\""), 5);
  EXPECT_EQ (is_ada_operator ("\"/=\""), 4);
  EXPECT_EQ (is_ada_operator ("\"foo\""), 0);
  EXPECT_EQ (is_ada_operator ("+"), 0);
  EXPECT_STREQ (get_kiv_linespec_parser_quote_characters (), "\"'");
}

TEST (LinespecLexerTest, TopLevelChar)
{
  const char *s = "f(a,b)<c,d>,e";
  EXPECT_EQ (find_toplevel_char (s, ','), s + 11);
  const char *op = "operator<,x";
  EXPECT_EQ (find_toplevel_char (op, ','), op + 9);
  EXPECT_EQ (find_toplevel_char ("abc", ','), nullptr);
  EXPECT_EQ (find_toplevel_char ("(,", ','), nullptr);
}

} // namespace
