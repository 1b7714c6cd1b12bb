/* The dump of expression trees and the demangle command.  */

#include <gtest/gtest.h>

#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/output/ui-file.h"
#include "lang-test-env.h"
#include "tests/support/session-test.h"

namespace {

std::string
dump_of (const char *exp)
{
  std::string result;
  std::string err = error_of ([&] ()
    {
      expression_up e = parse_expression (exp);
      string_file out;
      dump_expression (e.get (), &out);
      result = out.string ();
    });
  return err.empty () ? result : "ERROR: " + err;
}

class LangDump : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_lang_test_env ();
    set_language (language_c);
  }
};

TEST_F (LangDump, Outlines)
{
  EXPECT_EQ (dump_of ("$"),
	     "Operation: OP_LAST\n"
	     " Constant: 0x0000000000000000\n");
  EXPECT_EQ (dump_of ("$$"),
	     "Operation: OP_LAST\n"
	     " Constant: 0xffffffffffffffff\n");
  EXPECT_EQ (dump_of ("$$5"),
	     "Operation: OP_LAST\n"
	     " Constant: 0xfffffffffffffffb\n");
  EXPECT_EQ (dump_of ("\"ab\" \"c\""),
	     "Operation: OP_STRING\n"
	     " C string flags: ordinary string\n"
	     " Vector:\n"
	     "  String: ab\n"
	     "  String: c\n");
  EXPECT_EQ (dump_of ("L'x'"),
	     "Operation: OP_STRING\n"
	     " C string flags: wide char\n"
	     " Vector:\n"
	     "  String: x\n");
  EXPECT_EQ (dump_of ("1 + 2 * 3"),
	     "Operation: BINOP_ADD\n"
	     " Operation: OP_LONG\n"
	     "  Type: int\n"
	     "  Constant: 1\n"
	     " Operation: BINOP_MUL\n"
	     "  Operation: OP_LONG\n"
	     "   Type: int\n"
	     "   Constant: 2\n"
	     "  Operation: OP_LONG\n"
	     "   Type: int\n"
	     "   Constant: 3\n");
  EXPECT_EQ (dump_of ("(char) 1.5"),
	     "Operation: UNOP_CAST_TYPE\n"
	     " Operation: OP_TYPE\n"
	     "  Type: char\n"
	     " Float: 1.5\n");
  EXPECT_EQ (dump_of ("$x += 1"),
	     "Operation: BINOP_ASSIGN_MODIFY\n"
	     " Operation: BINOP_ADD\n"
	     " Operation: OP_INTERNALVAR\n"
	     "  Internalvar: $x\n"
	     " Operation: OP_LONG\n"
	     "  Type: int\n"
	     "  Constant: 1\n");
}

/* Parsing stops where the caller asked.  */
TEST_F (LangDump, CommaTerminates)
{
  const char *text = "1 + f (2, 3), 4";
  std::string err = error_of ([&] ()
    {
      expression_up e = parse_exp_1 (&text, 0, nullptr,
				     PARSER_FLAG_COMMA_TERMINATES);
    });
  /* f is unknown, so the parse fails before the comma.  */
  EXPECT_NE (err, "");

  text = "(1, 2), 3";
  expression_up e = parse_exp_1 (&text, 0, nullptr,
				 PARSER_FLAG_COMMA_TERMINATES);
  EXPECT_STREQ (text, ", 3");
  EXPECT_EQ (error_of ([] () { parse_expression ("1 2"); }),
	     "A syntax error in expression, near `2'.");
  EXPECT_EQ (error_of ([] () { parse_expression (""); }),
	     "Argument required (expression to compute).");
}

/* Deep nesting ends in an error message, not a stack overflow.  */
TEST_F (LangDump, DeepNesting)
{
  std::string parens = std::string (10000, '(') + "1"
		       + std::string (10000, ')');
  std::string err
    = error_of ([&] () { parse_expression (parens.c_str ()); });
  EXPECT_EQ (err.rfind ("A memory exhausted in expression, near `(", 0), 0u)
    << err.substr (0, 60);
  std::string unary = std::string (20000, '-') + "1";
  EXPECT_NE (error_of ([&] () { parse_expression (unary.c_str ()); }), "");
  std::string fine = std::string (100, '(') + "1"
		     + std::string (100, ')');
  EXPECT_EQ (eval_to_string (fine.c_str ()), "1");
}

TEST_F (LangDump, DemangleCommand)
{
  EXPECT_EQ (run ("demangle -l c++ -- _ZN1A1fEv"), "A::f()\n");
  EXPECT_EQ (run ("demangle -l c _Z1fv"), "ERROR: Can't demangle \"_Z1fv\"");
  EXPECT_EQ (run ("demangle -l unknown _Z1fv"),
	     "ERROR: Unknown language \"unknown\"");
  EXPECT_EQ (run ("demangle"),
	     "ERROR: Usage: demangle [-l LANGUAGE] [--] NAME");
  EXPECT_EQ (run ("demangle -q foo"),
	     "ERROR: Unrecognized option '-q' to demangle command.  "
	     "Try \"help demangle\".");
  EXPECT_EQ (run ("demangle -- -x"), "ERROR: Can't demangle \"-x\"");
  EXPECT_EQ (run ("show demangle-style"),
	     "The current C++ demangling style is \"auto\".\n");
  EXPECT_EQ (run ("show print demangle"),
	     "Demangling of encoded C++/ObjC names when displaying symbols "
	     "is on.\n");
}

} // namespace
