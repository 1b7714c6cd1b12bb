/* Parsing and evaluating C expressions without a program.  */

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "debugger/lang/expression.h"
#include "debugger/lang/language.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include <cstring>
#include "lang-test-env.h"
#include "tests/support/session-test.h"

namespace {

struct eval_case
{
  const char *exp;
  const char *expected;
};

bool
contains (const std::string &text, const char *part)
{
  return text.find (part) != std::string::npos;
}

class LangEval : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_lang_test_env ();
    set_language (language_c);
  }
};

/* Precedence and associativity of the C operators.  */
TEST_F (LangEval, PrecedenceAndAssociativity)
{
  static const eval_case cases[] = {
    { "1 + 2 * 3", "7" },
    { "(1 + 2) * 3", "9" },
    { "10 - 4 - 3", "3" },
    { "100 / 10 / 5", "2" },
    { "7 % 4 * 2", "6" },
    { "1 << 2 + 1", "8" },
    { "16 >> 1 >> 2", "2" },
    { "1 < 2 == 1", "1" },
    { "3 > 2 > 1", "0" },
    { "6 & 3 ^ 1 | 8", "11" },
    { "1 | 2 ^ 3 & 4", "3" },
    { "0 || 1 && 0", "0" },
    { "1 || 0 && 0", "1" },
    { "1 ? 2 : 0 ? 3 : 4", "2" },
    { "0 ? 2 : 0 ? 3 : 4", "4" },
    { "-2 * -3", "6" },
    { "!0 + !5", "1" },
    { "~0", "-1" },
    { "- - 5", "5" },
    { "+3", "3" },
    { "(1, 2, 3)", "3" },
    { "2 <= 2", "1" },
    { "2 >= 3", "0" },
    { "2 != 3", "1" },
    { "-7 / 2", "-3" },
    { "-7 % 2", "-1" },
  };
  for (const eval_case &c : cases)
    EXPECT_EQ (eval_to_string (c.exp), c.expected) << c.exp;
}

/* Literals: integers with suffixes and bases, floats, characters and
   strings with escapes.  */
TEST_F (LangEval, Literals)
{
  static const eval_case cases[] = {
    { "0x10", "16" },
    { "017", "15" },
    { "0b101", "5" },
    { "0d17", "17" },
    { "1'000'000", "1000000" },
    { "4294967295", "4294967295" },
    { "18446744073709551615", "18446744073709551615" },
    { "10.0/4", "2.5" },
    { "1.5e2", "150" },
    { "1.5f", "1.5" },
    { "'A'", "65 'A'" },
    { "'\\n'", "10 '\\n'" },
    { "'\\x41'", "65 'A'" },
    { "'\\101'", "65 'A'" },
    { "\"ab\"", "\"ab\"" },
    { "\"a\" \"b\"", "\"ab\"" },
    { "\"\\101\\1012\"", "\"AA2\"" },
    { "sizeof (\"abc\")", "4" },
    { "(char) 65", "65 'A'" },
  };
  for (const eval_case &c : cases)
    EXPECT_EQ (eval_to_string (c.exp), c.expected) << c.exp;
}

/* The types chosen for literals and promotions.  */
TEST_F (LangEval, Types)
{
  static const eval_case cases[] = {
    { "1", "int" },
    { "4294967295", "long" },
    { "0xffffffff", "unsigned int" },
    { "1u", "unsigned int" },
    { "1l", "long" },
    { "1ll", "long long" },
    { "18446744073709551615", "unsigned long" },
    { "1.5", "double" },
    { "1.5f", "float" },
    { "1.5l", "long double" },
    { "2i", "_Complex int" },
    { "1.5df", "_Decimal32" },
    { "(char) 1 + (char) 2", "int" },
    { "1u + -1", "unsigned int" },
    { "1L + 1u", "long" },
    { "1 / 0", "int" },
    { "1 == 2", "int" },
    { "'a'", "char" },
    { "sizeof (int)", "int" },
    { "(unsigned char) 1", "unsigned char" },
    { "(long long) 1", "long long" },
    { "(unsigned long) 1", "unsigned long" },
    { "(char *) 0", "char *" },
    { "(int **) 0", "int **" },
    { "(int (*)[3]) 0", "int (*)[3]" },
    { "int", "int" },
    { "unsigned", "unsigned int" },
    { "short unsigned", "unsigned short" },
    { "long double", "long double" },
    { "const int", "const int" },
  };
  for (const eval_case &c : cases)
    EXPECT_EQ (whatis_of (c.exp), c.expected) << c.exp;
}

/* sizeof and alignof of types and expressions.  */
TEST_F (LangEval, SizeofAlignof)
{
  static const eval_case cases[] = {
    { "sizeof (int)", "4" },
    { "sizeof (long)", "8" },
    { "sizeof (char)", "1" },
    { "sizeof (int *)", "8" },
    { "sizeof (int[10])", "40" },
    { "sizeof 1.5", "8" },
    { "_Alignof (double)", "8" },
    { "sizeof (int &)", "4" },
  };
  for (const eval_case &c : cases)
    EXPECT_EQ (eval_to_string (c.exp), c.expected) << c.exp;
}

/* Errors of the lexer, the grammar and evaluation.  */
TEST_F (LangEval, Errors)
{
  static const eval_case cases[] = {
    { "1 +", "ERROR: A syntax error in expression, near the end of `1 +'." },
    { "1 + )", "ERROR: A syntax error in expression, near `)'." },
    { "1 / 0", "ERROR: Division by zero" },
    { "08", "ERROR: Invalid number \"08\"." },
    { "0x", "ERROR: Invalid number \"0x\"." },
    { "18446744073709551616", "ERROR: Numeric constant too large." },
    { "''", "ERROR: Empty character constant." },
    { "'ab'", "ERROR: Invalid character constant." },
    { "'a", "ERROR: Unmatched single quote." },
    { "\"abc", "ERROR: Unterminated string in expression." },
    { "1 # 2", "ERROR: Invalid character '#' in expression." },
    { "int", "ERROR: Attempt to use a type name as an expression" },
    { "\"\\x\"", "ERROR: \\x escape without a following hex digit" },
    { "5 @ 1.5", "ERROR: Non-integral right operand for \"@\" operator." },
    { "*1.5", "ERROR: Attempt to take contents of a non-pointer value." },
    { "L\"a\" u\"b\"", "ERROR: Undefined string concatenation." },
    { "{}", "ERROR: An array literal needs at least one element." },
    { "1.5dfi", "ERROR: Invalid number \"1.5dfi\"." },
    { "sizeof (int (*) (int, void))",
      "ERROR: 'void' invalid as parameter type" },
    { "sizeof (int (*) (void, int))",
      "ERROR: parameter types following 'void'" },
  };
  for (const eval_case &c : cases)
    EXPECT_EQ (eval_to_string (c.exp), c.expected) << c.exp;
}

/* Names found nowhere, without symbol files.  */
TEST_F (LangEval, UnknownNames)
{
  EXPECT_EQ (eval_to_string ("nosuchvar"),
	     "ERROR: No symbol table is loaded.  Use the \"file\" command.");
  EXPECT_EQ (eval_to_string ("true"),
	     "ERROR: No symbol table is loaded.  Use the \"file\" command.");
}

/* Value history and convenience variables.  */
TEST_F (LangEval, HistoryAndConvenienceVariables)
{
  EXPECT_EQ (run ("set $v = 5"), "");
  EXPECT_EQ (run ("print $v * 2"), "$1 = 10\n");
  EXPECT_EQ (run ("print $"), "$2 = 10\n");
  EXPECT_EQ (run ("print $$1"), "$3 = 10\n");
  EXPECT_EQ (run ("print $$5"), "ERROR: History does not go back to $$5.");
  EXPECT_EQ (run ("print $v++"), "$4 = 5\n");
  EXPECT_EQ (run ("print $v"), "$5 = 6\n");
  EXPECT_EQ (run ("print $v += 4"), "$6 = 10\n");
  EXPECT_EQ (run ("print --$v"), "$7 = 9\n");
  EXPECT_EQ (run ("print $unset"), "$8 = void\n");
  EXPECT_EQ (run ("set var $w = 1, 2"), "");
  EXPECT_EQ (run ("print $w"), "$9 = 1\n");
  EXPECT_TRUE (contains (run ("set $v"),
			"warning: Expression is not an assignment (and might "
			"have no effect)\n"));
}

/* The print-style commands.  */
TEST_F (LangEval, Commands)
{
  EXPECT_EQ (run ("output 42"), "42");
  EXPECT_EQ (run ("output/x 255"), "0xff");
  EXPECT_NE (run ("print/x 255").find ("= 0xff\n"), std::string::npos);
  EXPECT_EQ (run ("ptype int"), "type = int\n");
  EXPECT_EQ (run ("whatis 1.5"), "type = double\n");
  EXPECT_EQ (run ("ptype/q int"), "ERROR: unrecognized flag 'q'");
  EXPECT_EQ (run ("ptype/"), "ERROR: flag expected");
  EXPECT_EQ (run ("ptype/x"), "ERROR: expected space after format");
  EXPECT_EQ (run ("call (void) 0"), "");
  EXPECT_EQ (run ("printf \"%d %s\\n\", 1, \"a\""), "1 a\n");
}

/* The language setting.  */
TEST_F (LangEval, LanguageSetting)
{
  EXPECT_EQ (run ("set language unknown"), "");
  EXPECT_EQ (eval_to_string ("1"),
	     "ERROR: expression parsing not implemented for language "
	     "\"Unknown\"");
  EXPECT_EQ (run ("show language"),
	     "The current source language is \"unknown\".\n");
  EXPECT_EQ (run ("set language c++"), "");
  EXPECT_EQ (eval_to_string ("true"), "true");
  EXPECT_EQ (whatis_of ("true"), "bool");
  EXPECT_EQ (eval_to_string ("1 == 1"), "true");
  EXPECT_EQ (run ("set language c"), "");
  EXPECT_EQ (run ("set language local"), "");
  EXPECT_EQ (run ("show language"),
	     "The current source language is \"auto; currently c\".\n");
  EXPECT_EQ (language_enum ("nonexistent"), language_unknown);
  EXPECT_EQ (language_enum ("unknown"), language_unknown);
  EXPECT_EQ (language_enum ("c++"), language_cplus);
  set_language (language_c);
}

/* Range checking and case sensitivity settings warn when they differ
   from the language.  */
TEST_F (LangEval, CheckSettings)
{
  static const char range_warning[]
    = "warning: the current range check setting does not match "
      "the language.\n";
  EXPECT_TRUE (contains (run ("set check range on"), range_warning));
  EXPECT_TRUE (contains (run ("set check range warn"), range_warning));
  EXPECT_EQ (run ("set check range off"), "");
  EXPECT_EQ (run ("set check range auto"), "");
  EXPECT_EQ (run ("show check range"),
	     "Range checking is \"auto; currently off\".\n");
  EXPECT_TRUE (contains (run ("set case-sensitive off"),
			"warning: the current case sensitivity setting does "
			"not match the language.\n"));
  EXPECT_EQ (run ("set case-sensitive auto"), "");
  EXPECT_EQ (run ("show case-sensitive"),
	     "Case sensitivity in name search is \"auto; currently on\".\n");
}

/* The side-effect-free mode computes types only.  */
TEST_F (LangEval, AvoidSideEffects)
{
  EXPECT_EQ (run ("set $x = 1"), "");
  EXPECT_EQ (whatis_of ("$x++"), "int");
  EXPECT_EQ (whatis_of ("($x = 5, 2.0)"), "double");
  EXPECT_EQ (eval_to_string ("$x"), "1");
  EXPECT_EQ (eval_to_string ("0 && ($x = 7)"), "0");
  EXPECT_EQ (eval_to_string ("1 || ($x = 7)"), "1");
  EXPECT_EQ (eval_to_string ("1 ? 2 : ($x = 7)"), "2");
  EXPECT_EQ (eval_to_string ("$x"), "1");
  EXPECT_EQ (whatis_of ("*(int *) 0"), "int");
  EXPECT_EQ (whatis_of ("&*(long *) 16"), "long *");
}

/* Members of a structure held in a convenience variable.  */
TEST_F (LangEval, StructMembers)
{
  struct kivarch *arch = test_arch ();
  struct type *s = arch_composite_type (arch, "pt", TYPE_CODE_STRUCT);
  append_composite_type_field (s, "x", builtin_type (arch)->builtin_int);
  append_composite_type_field (s, "y", builtin_type (arch)->builtin_char);
  struct value *v = value::allocate (s);
  memset (v->contents_raw ().data (), 0, s->length ());
  v->contents_raw ()[0] = 7;
  v->contents_raw ()[4] = 'z';
  set_internalvar (lookup_internalvar ("pt"), v);

  EXPECT_EQ (eval_to_string ("$pt.x"), "7");
  EXPECT_EQ (eval_to_string ("$pt.y"), "122 'z'");
  EXPECT_EQ (eval_to_string ("$pt.x * 2 + $pt.y"), "136");
  EXPECT_EQ (whatis_of ("$pt.y"), "char");
  EXPECT_EQ (eval_to_string ("$pt.nosuch"),
	     "ERROR: There is no member named nosuch.");
  EXPECT_EQ (eval_to_string ("$pt"), "{x = 7, y = 122 'z'}");
  EXPECT_EQ (run ("set var $pt.x = 9"), "");
  EXPECT_EQ (eval_to_string ("$pt.x"), "9");
  EXPECT_EQ (eval_to_string ("sizeof ($pt)"), "5");
  /* A structure operand asks for a user-defined operator.  */
  EXPECT_EQ (eval_to_string ("$pt[0]"),
	     "ERROR: User-defined operators are not supported yet.");
  EXPECT_EQ (eval_to_string ("$pt.x[0]"),
	     "ERROR: cannot subscript something of type `int'");
}

/* Conditions of "if" and "while" in command scripts.  */
TEST_F (LangEval, ScriptConditions)
{
  char name[] = "/tmp/kiv-lang-test-XXXXXX";
  int fd = mkstemp (name);
  ASSERT_GE (fd, 0);
  static const char script[]
    = "set $i = 0\n"
      "set $s = 0\n"
      "while $i < 5\n"
      "  set $i = $i + 1\n"
      "  if $i == 3\n"
      "    loop_continue\n"
      "  end\n"
      "  if $i * 2 > 8 && 1\n"
      "    echo big\\n\n"
      "  else\n"
      "    set $s = $s + $i\n"
      "  end\n"
      "end\n";
  ASSERT_EQ (write (fd, script, sizeof (script) - 1),
	     (ssize_t) sizeof (script) - 1);
  close (fd);
  EXPECT_EQ (run ((std::string ("source ") + name).c_str ()), "big\n");
  unlink (name);
  EXPECT_EQ (eval_to_string ("$s"), "7");
  EXPECT_EQ (eval_to_string ("$i"), "5");
}

} // namespace
