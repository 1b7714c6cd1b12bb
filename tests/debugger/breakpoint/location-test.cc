/* Location specifications parsed from command text: the kind made, its
   fields and text forms, where parsing stopped, copies, emptiness, and
   the errors of bad input.  */

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "debugger/breakpoint/linespec.h"
#include "debugger/breakpoint/location.h"
#include "debugger/lang/language.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_session_ui ()
{
  ensure_debugger_env ();
}

namespace {

const char *
str_or_null (const char *s)
{
  return s != nullptr ? s : "(null)";
}

struct locspec_case
{
  const char *input;
  enum language lang;
  location_spec_type kind;
  /* The text form, "(null)" when it is empty.  */
  const char *text_form;
  /* The text left for the command after the location.  */
  const char *rest;
};

class LocationSpecTest : public ::testing::TestWithParam<locspec_case>
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
  }
};

TEST_P (LocationSpecTest, ParsesKindTextAndStopsWhereTheLocationEnds)
{
  const locspec_case &c = GetParam ();
  const char *text = c.input;
  location_spec_up spec
    = string_to_location_spec (&text, language_def (c.lang));
  ASSERT_NE (spec, nullptr);
  EXPECT_EQ (spec->type (), c.kind);
  EXPECT_STREQ (str_or_null (spec->to_string ()), c.text_form);
  EXPECT_STREQ (text, c.rest);

  /* A copy is of the same kind, prints the same, and owns its strings.  */
  location_spec_up copy = spec->clone ();
  EXPECT_EQ (copy->type (), spec->type ());
  EXPECT_STREQ (str_or_null (copy->to_string ()), c.text_form);
  if (spec->to_string () != nullptr)
    {
      EXPECT_NE (copy->to_string (), spec->to_string ());
    }
}

INSTANTIATE_TEST_SUITE_P
  (Table, LocationSpecTest,
   ::testing::Values
   (locspec_case { "main", language_c, LINESPEC_LOCATION_SPEC, "main", "" },
    locspec_case { "f.c:12  ", language_c, LINESPEC_LOCATION_SPEC, "f.c:12",
		   "" },
    locspec_case { "foo if x > 0", language_c, LINESPEC_LOCATION_SPEC,
		   "foo", "if x > 0" },
    locspec_case { "foo thread 3", language_c, LINESPEC_LOCATION_SPEC,
		   "foo", "thread 3" },
    locspec_case { "thread if x", language_c, LINESPEC_LOCATION_SPEC,
		   "thread", "if x" },
    locspec_case { "foo -force-condition", language_c,
		   LINESPEC_LOCATION_SPEC, "foo", "-force-condition" },
    locspec_case { "f.c:3, \"x\"", language_c, LINESPEC_LOCATION_SPEC,
		   "f.c:3", ", \"x\"" },
    locspec_case { "-1", language_c, LINESPEC_LOCATION_SPEC, "-1", "" },
    locspec_case { "-2foo", language_c, LINESPEC_LOCATION_SPEC, "-2foo",
		   "" },
    locspec_case { "-pfoo", language_c, LINESPEC_LOCATION_SPEC, "-pfoo",
		   "" },
    locspec_case { "", language_c, LINESPEC_LOCATION_SPEC, "(null)", "" },
    locspec_case { "   ", language_c, LINESPEC_LOCATION_SPEC, "(null)",
		   "" },
    locspec_case { "-qualified foo", language_c, LINESPEC_LOCATION_SPEC,
		   "-qualified foo", "" },
    locspec_case { "-source f.c -line 3", language_c,
		   EXPLICIT_LOCATION_SPEC, "-source f.c -line 3", "" },
    locspec_case { "-qualified -function foo", language_c,
		   EXPLICIT_LOCATION_SPEC, "-qualified -function foo", "" },
    locspec_case { "-func main -li +2", language_c, EXPLICIT_LOCATION_SPEC,
		   "-function main -line +2", "" },
    locspec_case { "-function a -function b", language_c,
		   EXPLICIT_LOCATION_SPEC, "-function b", "" },
    locspec_case { "-function foo if x > 0", language_c,
		   EXPLICIT_LOCATION_SPEC, "-function foo", "if x > 0" },
    locspec_case { "-function foo, bar", language_c, EXPLICIT_LOCATION_SPEC,
		   "-function foo", ", bar" },
    locspec_case { "-function foo(int, char) -line 2", language_c,
		   EXPLICIT_LOCATION_SPEC, "-function foo(int, char) -line 2",
		   "" },
    locspec_case { "-function operator, -line 1", language_cplus,
		   EXPLICIT_LOCATION_SPEC, "-function operator, -line 1", "" },
    locspec_case { "-function \"a b\" -label out", language_c,
		   EXPLICIT_LOCATION_SPEC, "-function a b -label out", "" },
    locspec_case { "-line -3", language_c, EXPLICIT_LOCATION_SPEC,
		   "-line -3", "" },
    locspec_case { "-l 7 extra", language_c, EXPLICIT_LOCATION_SPEC,
		   "-line 7", "extra" },
    locspec_case { "-la lab", language_c, EXPLICIT_LOCATION_SPEC,
		   "-label lab", "" },
    locspec_case { "-p foo", language_c, PROBE_LOCATION_SPEC, "-p foo",
		   "" },
    locspec_case { "-probe foo if x", language_c, PROBE_LOCATION_SPEC,
		   "-probe foo if x", "" },
    locspec_case { "*0x1000 + 4", language_c, ADDRESS_LOCATION_SPEC,
		   "*0x1000 + 4", "" },
    locspec_case { "*16, rest", language_c, ADDRESS_LOCATION_SPEC, "*16",
		   ", rest" }));

TEST_F (LocationSpecTest, ExplicitFieldsAndLinespecForm)
{
  const char *text = "-source f.c -function main -line 3";
  location_spec_up spec = string_to_location_spec (&text, current_language);
  const explicit_location_spec *e = as_explicit_location_spec (spec.get ());
  EXPECT_STREQ (e->source_filename.get (), "f.c");
  EXPECT_STREQ (e->function_name.get (), "main");
  EXPECT_EQ (e->line_offset.offset, 3);
  EXPECT_EQ (e->line_offset.sign, LINE_OFFSET_NONE);
  EXPECT_EQ (e->to_linespec (), "f.c:main:3");

  text = "-source f.c -line 3";
  spec = string_to_location_spec (&text, current_language);
  EXPECT_EQ (as_explicit_location_spec (spec.get ())->to_linespec (),
	     "f.c:3");

  text = "-qualified -function ns::f -label l -line +1";
  spec = string_to_location_spec (&text, current_language);
  e = as_explicit_location_spec (spec.get ());
  EXPECT_EQ (e->function_match_type, symbol_name_match_type::FULL);
  EXPECT_EQ (e->to_linespec (), "-qualified ns::f:l:+1");
}

TEST_F (LocationSpecTest, QualifiedAloneGivesAFullMatchLinespec)
{
  const char *text = "-qualified foo";
  location_spec_up spec = string_to_location_spec (&text, current_language);
  const linespec_location_spec *ls = as_linespec_location_spec (spec.get ());
  EXPECT_STREQ (ls->text.get (), "foo");
  EXPECT_EQ (ls->match_type, symbol_name_match_type::FULL);
}

TEST_F (LocationSpecTest, Emptiness)
{
  explicit_location_spec e;
  EXPECT_TRUE (e.empty_p ());
  EXPECT_EQ (e.to_string (), nullptr);
  e.function_match_type = symbol_name_match_type::FULL;
  EXPECT_TRUE (e.empty_p ());
  e.line_offset.sign = LINE_OFFSET_NONE;
  EXPECT_FALSE (e.empty_p ());

  const char *none = nullptr;
  location_spec_up ls = new_linespec_location_spec (&none,
						    symbol_name_match_type::WILD);
  EXPECT_FALSE (ls->empty_p ());
  EXPECT_EQ (ls->to_string (), nullptr);
  EXPECT_EQ (as_linespec_location_spec (ls.get ())->text, nullptr);

  EXPECT_FALSE (new_probe_location_spec ("-p x")->empty_p ());
}

TEST_F (LocationSpecTest, AddressWithoutTextPrintsSixteenDigits)
{
  location_spec_up spec = new_address_location_spec (0x4011a0, nullptr, 0);
  EXPECT_STREQ (spec->to_string (), "*0x00000000004011a0");
  EXPECT_EQ (as_address_location_spec (spec.get ())->address, 0x4011a0u);

  const char *text = "*0x20 + 2";
  spec = string_to_location_spec (&text, current_language);
  EXPECT_EQ (as_address_location_spec (spec.get ())->address, 0x22u);
}

TEST_F (LocationSpecTest, DeepCopiesAreIndependent)
{
  explicit_location_spec e ("main");
  e.source_filename.reset (xstrdup ("f.c"));
  location_spec_up copy = e.clone ();
  e.function_name.reset (xstrdup ("other"));
  e.source_filename.reset ();
  EXPECT_STREQ (copy->to_string (), "-source f.c -function main");
}

TEST_F (LocationSpecTest, WrongDowncastIsAnInternalError)
{
  location_spec_up spec = new_probe_location_spec ("-p x");
  EXPECT_DEATH_IF_SUPPORTED
    ({
       run ("maint set internal-error quit yes");
       as_linespec_location_spec (spec.get ());
     }, "locspec->type \\(\\) == LINESPEC_LOCATION_SPEC");
}

struct error_case
{
  const char *input;
  const char *message;
};

class LocationSpecErrorTest : public ::testing::TestWithParam<error_case>
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
  }
};

TEST_P (LocationSpecErrorTest, BadInputIsAnError)
{
  const error_case &c = GetParam ();
  std::string msg = error_of ([&] ()
    {
      const char *text = c.input;
      string_to_location_spec (&text, current_language);
    });
  EXPECT_EQ (msg, c.message);
}

INSTANTIATE_TEST_SUITE_P
  (Table, LocationSpecErrorTest,
   ::testing::Values
   (error_case { "-source f.c", "Source filename requires function, label, "
		 "or line offset." },
    error_case { "-xyz", "invalid explicit location argument, \"-xyz\"" },
    error_case { "-function main -line",
		 "missing argument for \"-line\"" },
    error_case { "-function", "missing argument for \"-function\"" },
    error_case { "-func \"main", "Unmatched quote, \"main." },
    error_case { "-source 'f.c -line 3", "Unmatched quote, 'f.c -line 3." },
    error_case { "-line x3", "malformed line offset: \"x3\"" },
    error_case { "-line +x", "malformed line offset: \"+x\"" },
    error_case { "'foo", "unmatched quote" },
    error_case { "f.c:'bar", "unmatched quote" }));

TEST (ExplicitCompletionTest, CompletionRecordSuppressesErrorsAndRecords)
{
  ensure_debugger_env ();
  explicit_completion_info info;
  const char *text = "-source \"f.c -xyz";
  location_spec_up spec
    = string_to_explicit_location_spec (&text, current_language, &info);
  ASSERT_NE (spec, nullptr);
  const explicit_location_spec *e = as_explicit_location_spec (spec.get ());
  /* The unterminated quote runs to the end of the text.  */
  EXPECT_STREQ (e->source_filename.get (), "f.c -xyz");
  EXPECT_TRUE (info.saw_explicit_option);
  EXPECT_EQ (info.last_option, text - strlen ("-source \"f.c -xyz"));
  EXPECT_NE (info.quoted_arg_start, nullptr);
  EXPECT_EQ (info.quoted_arg_end, nullptr);

  /* An unknown option and "-source" alone are no errors here.  */
  explicit_completion_info info2;
  text = "-source f.c -bogus";
  spec = string_to_explicit_location_spec (&text, current_language, &info2);
  ASSERT_NE (spec, nullptr);
  EXPECT_STREQ (as_explicit_location_spec (spec.get ())
		  ->source_filename.get (), "f.c");
}

TEST (ExplicitCompletionTest, NotExplicit)
{
  ensure_debugger_env ();
  for (const char *input : { "main", "-1", "-p x", "-", "+3" })
    {
      const char *text = input;
      EXPECT_EQ (string_to_explicit_location_spec (&text, current_language,
						   nullptr), nullptr)
	<< input;
      EXPECT_EQ (text, input);
    }
}

} // namespace
