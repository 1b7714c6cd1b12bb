/* The linespec parser: what it records of a linespec when completing,
   the errors of malformed linespecs and of names that match nothing,
   and file:line linespecs resolved through a unit built in the test.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/cli/completer.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/symtab/source-lines.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

namespace {

const char *
str_or_null (const kiv::unique_xmalloc_ptr<char> &s)
{
  return s != nullptr ? s.get () : "(null)";
}

/* Parses TEXT outside completion mode.  */

std::vector<symtab_and_line>
decode (const char *text, int flags = 0)
{
  linespec_parser parser (flags, current_language, nullptr, nullptr, 0,
			  nullptr);
  return parse_linespec (&parser, text, symbol_name_match_type::WILD);
}

struct completion_case
{
  const char *input;
  const char *function;
  int line;
  offset_relative_sign sign;
  linespec_complete_what kind;
  /* Offset of the completion point into the input.  */
  int point;
};

class LinespecCompletionParseTest
  : public ::testing::TestWithParam<completion_case>
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
    run ("set $lsline = 7");
  }
};

TEST_P (LinespecCompletionParseTest, RecordsWhatTheWordCompletesTo)
{
  const completion_case &c = GetParam ();
  completion_tracker tracker;
  linespec_parser parser (0, current_language, nullptr, nullptr, 0,
			  nullptr);
  parser.tracker = &tracker;
  try
    {
      std::vector<symtab_and_line> sals
	= parse_linespec (&parser, c.input, symbol_name_match_type::WILD);
      EXPECT_TRUE (sals.empty ());
    }
  catch (const kiv_exception_error &)
    {
      /* A failed parse leaves the completion fields as they were.  */
    }

  EXPECT_STREQ (str_or_null (parser.result.location.function_name),
		c.function) << c.input;
  EXPECT_EQ (parser.result.location.line_offset.offset, c.line) << c.input;
  EXPECT_EQ (parser.result.location.line_offset.sign, c.sign) << c.input;
  EXPECT_EQ ((int) parser.completion_kind, (int) c.kind) << c.input;
  EXPECT_EQ (parser.completion_point - c.input, c.point) << c.input;
}

using lw = linespec_complete_what;

INSTANTIATE_TEST_SUITE_P
  (Table, LinespecCompletionParseTest,
   ::testing::Values
   (completion_case { "foo", "foo", 0, LINE_OFFSET_UNKNOWN, lw::FUNCTION,
		      0 },
    completion_case { "foo:", "foo", 0, LINE_OFFSET_UNKNOWN, lw::LABEL, 4 },
    completion_case { "foo:la", "foo", 0, LINE_OFFSET_UNKNOWN, lw::LABEL,
		      4 },
    completion_case { "foo:lab ", "foo", 0, LINE_OFFSET_UNKNOWN,
		      lw::KEYWORD, 8 },
    completion_case { "foo:12 ", "foo", 12, LINE_OFFSET_NONE, lw::KEYWORD,
		      7 },
    completion_case { "42", "(null)", 42, LINE_OFFSET_NONE, lw::NOTHING,
		      2 },
    completion_case { "+3 ", "(null)", 3, LINE_OFFSET_PLUS, lw::KEYWORD,
		      3 },
    completion_case { "foo if x", "foo", 0, LINE_OFFSET_UNKNOWN,
		      lw::EXPRESSION, 7 },
    completion_case { "-", "(null)", 0, LINE_OFFSET_UNKNOWN, lw::FUNCTION,
		      0 },
    completion_case { "$lsline", "(null)", 7, LINE_OFFSET_NONE,
		      lw::FUNCTION, 0 },
    completion_case { "$nosuch", "$nosuch", 0, LINE_OFFSET_UNKNOWN,
		      lw::FUNCTION, 0 },
    completion_case { "'foo", "foo", 0, LINE_OFFSET_UNKNOWN, lw::FUNCTION,
		      1 },
    completion_case { "'foo' ", "foo", 0, LINE_OFFSET_UNKNOWN, lw::KEYWORD,
		      6 }));

struct error_case
{
  const char *input;
  const char *message;
};

class LinespecErrorTest : public ::testing::TestWithParam<error_case>
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
    run ("set $lsfloat = 1.5");
  }
};

TEST_P (LinespecErrorTest, Message)
{
  const error_case &c = GetParam ();
  EXPECT_EQ (error_of ([&] () { decode (c.input); }), c.message) << c.input;
}

INSTANTIATE_TEST_SUITE_P
  (Table, LinespecErrorTest,
   ::testing::Values
   (error_case { "", "malformed linespec error: unexpected end of input" },
    error_case { ",", "malformed linespec error: unexpected comma" },
    error_case { ":3", "malformed linespec error: unexpected colon" },
    error_case { "if x", "malformed linespec error: unexpected keyword, "
		 "\"if\"" },
    error_case { "12 13", "malformed linespec error: unexpected number, "
		 "\"13\"" },
    error_case { "12:3", "malformed linespec error: unexpected colon" },
    error_case { "'foo", "unmatched quote" },
    error_case { "foo", "Function \"foo\" not defined." },
    error_case { "foo bar(int, char)",
		 "Function \"foo bar(int, char)\" not defined." },
    error_case { "$nosuch", "Undefined convenience variable or function "
		 "\"$nosuch\" not defined." },
    error_case { "$lsfloat", "Convenience variables used in line specs "
		 "must have integer values." },
    error_case { "foo:bar", "No symbol table is loaded.  Use the \"file\" "
		 "command." }));

TEST (LinespecParserTest, HistoryValuesMustBeIntegers)
{
  ensure_debugger_env ();
  run ("print 2.5");
  EXPECT_EQ (error_of ([] () { decode ("$"); }),
	     "History values used in line specs must have integer values.");
}

TEST (LinespecParserTest, NotFoundErrorsCarryTheNotFoundCode)
{
  ensure_debugger_env ();
  try
    {
      decode ("nosuchfunction");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.error, ERROR_NOT_FOUND);
    }
  try
    {
      decode ("a b : c");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_NE (ex.error, ERROR_NONE);
    }
  try
    {
      decode (",");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (ex.error, ERROR_GENERIC);
    }
}

/* A unit "lsfile.c" with code on lines 10, 11 and 13.  */

class LinespecFileLineTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
    objf = make_fileless_objfile ();
    buildsym_compunit b (objf, "lsfile.c", "/src", "lsfile.c", language_c,
			 0);
    b.record_line (b.get_current_subfile (), 10, unrelocated_addr (0x100),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 11, unrelocated_addr (0x108),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 13, unrelocated_addr (0x110),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 0, unrelocated_addr (0x120), 0);
    b.end_compunit_symtab (0x120);
  }

  void TearDown () override
  {
    clear_current_source_symtab_and_line ();
    objf->unlink ();
  }

  objfile *objf = nullptr;
};

TEST_F (LinespecFileLineTest, LineWithCode)
{
  std::vector<symtab_and_line> sals = decode ("lsfile.c:11");
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].line, 11);
  EXPECT_EQ (sals[0].pc, 0x108u);
  EXPECT_TRUE (sals[0].explicit_line);
  EXPECT_EQ (sals[0].pspace, current_program_space);
}

TEST_F (LinespecFileLineTest, LineWithoutCodeMovesToTheNextLineWithCode)
{
  std::vector<symtab_and_line> sals = decode ("lsfile.c:12");
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].line, 13);
  EXPECT_EQ (sals[0].pc, 0x110u);
}

TEST_F (LinespecFileLineTest, QuotedForms)
{
  std::vector<symtab_and_line> sals = decode ("'lsfile.c:11'");
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].pc, 0x108u);

  sals = decode ("'lsfile.c':10 if x");
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].pc, 0x100u);
}

TEST_F (LinespecFileLineTest, ListModeKeepsTheLine)
{
  std::vector<symtab_and_line> sals = decode ("lsfile.c:12",
					      DECODE_LINE_LIST_MODE);
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].line, 12);
  EXPECT_EQ (sals[0].pc, 0u);
}

TEST_F (LinespecFileLineTest, Errors)
{
  EXPECT_EQ (error_of ([] () { decode ("lsfile.c:99"); }),
	     "No line 99 in file \"lsfile.c\".");
  EXPECT_EQ (error_of ([] () { decode ("lsfile.c:nosuch"); }),
	     "Function \"nosuch\" not defined in \"lsfile.c\".");
  EXPECT_EQ (error_of ([] () { decode ("nofile.c:3"); }),
	     "No source file named nofile.c.");
  EXPECT_EQ (error_of ([] () { decode ("lsfile.c:"); }),
	     "malformed linespec error: unexpected end of input");
  EXPECT_EQ (error_of ([] () { decode ("lsfile.c:11 extra"); }),
	     "malformed linespec error: unexpected string, \"extra\"");
}

TEST_F (LinespecFileLineTest, ExplicitAndAddressSpecifications)
{
  const char *text = "-source lsfile.c -line 11";
  location_spec_up spec = string_to_location_spec (&text, current_language);
  std::vector<symtab_and_line> sals
    = decode_line_1 (spec.get (), 0, nullptr, nullptr, 0);
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].pc, 0x108u);

  text = "-source nofile.c -line 3";
  spec = string_to_location_spec (&text, current_language);
  EXPECT_EQ (error_of ([&] ()
			 { decode_line_1 (spec.get (), 0, nullptr, nullptr,
					  0); }),
	     "No source file named nofile.c.");

  text = "-source lsfile.c -function nosuch";
  spec = string_to_location_spec (&text, current_language);
  EXPECT_EQ (error_of ([&] ()
			 { decode_line_1 (spec.get (), 0, nullptr, nullptr,
					  0); }),
	     "Function \"nosuch\" not defined in \"lsfile.c\".");

  sals = decode_line_with_current_source ("*0x100 + 8", 0);
  ASSERT_EQ (sals.size (), 1u);
  EXPECT_EQ (sals[0].pc, 0x108u);
  EXPECT_TRUE (sals[0].explicit_pc);
  EXPECT_EQ (sals[0].line, 11);
}

TEST_F (LinespecFileLineTest, TextAfterTheLocationIsJunk)
{
  EXPECT_EQ (error_of ([] ()
			 { decode_line_with_current_source ("lsfile.c:11 if x",
							    0); }),
	     "Junk at end of line specification: if x");
  EXPECT_EQ (error_of ([] ()
			 { decode_line_with_current_source (nullptr, 0); }),
	     "Empty line specification.");
}

TEST (LinespecParserTest, RelativeLineWithoutAnyProgramIsAnError)
{
  ensure_debugger_env ();
  /* No source file to be relative to: an error, not a crash.  */
  EXPECT_NE (error_of ([] () { decode ("+3"); }), "");
  EXPECT_NE (error_of ([] () { decode ("42"); }), "");
}

} // namespace
