/* Dash options: parsing in the three modes, storing, help and the
   set/show commands made from option tables.  */

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-setshow.h"

namespace {

using namespace kiv::option;

const char *const color_words[] = { "red", "green", "blue", nullptr };

struct test_opts
{
  bool flag = false;
  bool boolean = false;
  unsigned int count = 0;
  int limit = 0;
  std::string text;
  const char *color = color_words[0];
};

bool *flag_of (test_opts *o) { return &o->flag; }
bool *boolean_of (test_opts *o) { return &o->boolean; }
unsigned int *count_of (test_opts *o) { return &o->count; }
int *limit_of (test_opts *o) { return &o->limit; }
std::string *text_of (test_opts *o) { return &o->text; }
const char **color_of (test_opts *o) { return &o->color; }

const option_def test_defs[] = {
  flag_option_def<test_opts> { "flag", flag_of, "Set the flag." },
  boolean_option_def<test_opts> { "boolean", boolean_of, nullptr,
				  "Set the boolean.", "Show the boolean." },
  uinteger_option_def<test_opts> { "count", count_of,
				   uinteger_unlimited_literals, nullptr,
				   "Set the count.", "Show the count." },
  pinteger_option_def<test_opts> { "limit", limit_of,
				   pinteger_unlimited_literals, nullptr,
				   "Set the limit.", "Show the limit.",
				   "A limit of\ntwo lines." },
  string_option_def<test_opts> { "text", text_of, nullptr, "Set the text.",
				 "Show the text." },
  enum_option_def<test_opts> { "color", color_words, color_of, nullptr,
			       "Set the color.", "Show the color." },
};

/* Parses ARGS in MODE; returns "<error>" on error, else the operand
   text left.  */
std::string
parse (const char *args, process_options_mode mode, test_opts &opts,
       std::string *err = nullptr, bool *processed = nullptr)
{
  option_def_group grp = { test_defs, &opts };
  const char *p = args;
  bool any = false;
  std::string e = error_of ([&] () { any = process_options (&p, mode,
							    grp); });
  if (err != nullptr)
    *err = e;
  if (processed != nullptr)
    *processed = any;
  if (!e.empty ())
    return "<error>";
  return p != nullptr ? p : "<null>";
}

TEST (CliOptionTest, ValuesAndAbbreviations)
{
  test_opts o;
  bool any;
  EXPECT_EQ (parse ("-fl -bool off -cou 5 -lim unl -te 'a b' -col gr rest",
		    unknown_option_is_error, o, nullptr, &any), "rest");
  EXPECT_TRUE (any);
  EXPECT_TRUE (o.flag);
  EXPECT_FALSE (o.boolean);
  EXPECT_EQ (o.count, 5u);
  EXPECT_EQ (o.limit, -1);
  EXPECT_EQ (o.text, "a b");
  EXPECT_STREQ (o.color, "green");
  /* The enumeration stores the word of the table itself.  */
  EXPECT_EQ (o.color, color_words[1]);

  test_opts none;
  EXPECT_EQ (parse ("operand -flag", unknown_option_is_error, none, nullptr,
		    &any), "operand -flag");
  EXPECT_FALSE (any);
  EXPECT_FALSE (none.flag);
}

TEST (CliOptionTest, DelimiterAndModes)
{
  struct
  {
    const char *args;
    process_options_mode mode;
    const char *rest;
    const char *error;
  } cases[] = {
    /* Without "--" this mode parses nothing at all.  */
    { "-flag x", options_need_delimiter, "-flag x", "" },
    { "-flag -- x", options_need_delimiter, "x", "" },
    { "-flag -- -flag", options_need_delimiter, "-flag", "" },
    /* An unknown option is an operand only when no "--" follows.  */
    { "-5 + 3", unknown_option_is_operand, "-5 + 3", "" },
    { "-5 -- 3", unknown_option_is_operand, nullptr,
      "Unrecognized option at: -5 -- 3" },
    { "-zz x", unknown_option_is_error, nullptr,
      "Unrecognized option at: -zz x" },
    /* With a delimiter, text before it that is no option is an error.  */
    { "-flag oops -- x", options_need_delimiter, nullptr,
      "Unrecognized option at: oops -- x" },
    { "--", unknown_option_is_error, "", "" },
    { "-c 5", unknown_option_is_error, nullptr,
      "Ambiguous option at: -c 5" },
  };
  for (const auto &c : cases)
    {
      test_opts o;
      std::string err;
      std::string rest = parse (c.args, c.mode, o, &err);
      EXPECT_EQ (err, c.error) << c.args;
      if (c.rest != nullptr)
	{
	  EXPECT_EQ (rest, c.rest) << c.args;
	}
    }
}

TEST (CliOptionTest, BooleanOptionForms)
{
  struct
  {
    const char *args;
    process_options_mode mode;
    bool value;
    const char *rest;
    const char *error;
  } cases[] = {
    { "-boolean", unknown_option_is_error, true, "", "" },
    { "-boolean -flag", unknown_option_is_error, true, "", "" },
    { "-boolean off x", unknown_option_is_error, false, "x", "" },
    { "-boolean 0", unknown_option_is_error, false, "", "" },
    /* Not a boolean word: the option is on and the word is an
       operand...  */
    { "-boolean foo", unknown_option_is_error, true, "foo", "" },
    /* ...unless a delimiter says the options go on.  */
    { "-boolean foo --", unknown_option_is_error, false, nullptr,
      "Value given for `-boolean' is not a boolean: foo" },
  };
  for (const auto &c : cases)
    {
      test_opts o;
      std::string err;
      std::string rest = parse (c.args, c.mode, o, &err);
      EXPECT_EQ (err, c.error) << c.args;
      if (c.rest != nullptr)
	{
	  EXPECT_EQ (rest, c.rest) << c.args;
	  EXPECT_EQ (o.boolean, c.value) << c.args;
	}
    }
}

TEST (CliOptionTest, ValueErrors)
{
  struct
  {
    const char *args;
    const char *error;
  } cases[] = {
    { "-text -- x", "-text requires an argument" },
    { "-text", "-text requires an argument" },
    { "-color -- x",
      "Requires an argument. Valid arguments are red, green, blue." },
    { "-color purple", "Undefined item: \"purple\"." },
    { "-count 12x", "Trailing junk at: x" },
    { "-count -1", "integer -1 out of range" },
  };
  for (const auto &c : cases)
    {
      test_opts o;
      std::string err;
      parse (c.args, unknown_option_is_error, o, &err);
      EXPECT_EQ (err, c.error) << c.args;
    }

  /* Values stored before an error stay stored.  */
  test_opts o;
  parse ("-flag -count 3 -zz", unknown_option_is_error, o);
  EXPECT_TRUE (o.flag);
  EXPECT_EQ (o.count, 3u);
}

struct other_opts
{
  bool f = false;
};

bool *f_of (other_opts *o) { return &o->f; }

const option_def other_defs[] = {
  flag_option_def<other_opts> { "f", f_of, "Set f." },
};

TEST (CliOptionTest, AmbiguityAcrossGroups)
{
  /* "-f" names "f" exactly in the second group, but "flag" in the first
     group also starts with it: an exact name wins only within its own
     group.  */
  test_opts t;
  other_opts o;
  option_def_group groups[] = { { test_defs, &t }, { other_defs, &o } };
  const char *p = "-f x";
  EXPECT_EQ (error_of ([&] ()
    {
      process_options (&p, unknown_option_is_error, groups);
    }), "Ambiguous option at: -f x");

  /* The other way round, the exact "f" comes first and "flag" in the
     later group still makes it ambiguous.  */
  option_def_group reversed[] = { { other_defs, &o }, { test_defs, &t } };
  p = "-f x";
  EXPECT_EQ (error_of ([&] ()
    {
      process_options (&p, unknown_option_is_error, reversed);
    }), "Ambiguous option at: -f x");

  /* Within one group an exact name wins over later longer ones.  */
  p = "-fl x";
  EXPECT_EQ (error_of ([&] ()
    {
      process_options (&p, unknown_option_is_error, groups);
    }), "");
  EXPECT_TRUE (t.flag);
}

TEST (CliOptionTest, BuildHelp)
{
  option_def_group grp = { test_defs, nullptr };
  std::string help = build_help ("Usage: cmd [OPTION]...\n%OPTIONS%\nEnd.",
				 grp);
  EXPECT_EQ (help,
	     "Usage: cmd [OPTION]...\n"
	     "  -flag\n"
	     "    Set the flag.\n\n"
	     "  -boolean [on|off]\n"
	     "    Set the boolean.\n\n"
	     "  -count NUMBER|unlimited\n"
	     "    Set the count.\n\n"
	     "  -limit NUMBER|unlimited\n"
	     "    Set the limit.\n"
	     "    A limit of\n"
	     "    two lines.\n\n"
	     "  -text STRING\n"
	     "    Set the text.\n\n"
	     "  -color red|green|blue\n"
	     "    Set the color.\n"
	     "End.");
}

TEST (CliOptionTest, SetShowCommandsShareTheVariables)
{
  static test_opts defaults;
  static cmd_list_element *set_list, *show_list;
  /* Every option but the flag, which has no show text.  */
  add_setshow_cmds_for_options (class_support, &defaults,
				kiv::array_view<const option_def>
				  (test_defs + 1, std::end (test_defs)),
				&set_list, &show_list);

  auto set = [&] (const char *name, const char *value)
    {
      return error_of ([&] ()
	{
	  const char *p = name;
	  cmd_list_element *c = lookup_cmd (&p, set_list, "", nullptr, 0, 1);
	  do_set_command (value, 0, c);
	});
    };
  EXPECT_EQ (set ("count", "unlimited"), "");
  EXPECT_EQ (defaults.count, UINT32_MAX);
  EXPECT_EQ (set ("color", "blue"), "");
  EXPECT_STREQ (defaults.color, "blue");
  EXPECT_EQ (set ("text", "hello"), "");
  EXPECT_EQ (defaults.text, "hello");

  std::string shown = output_of ([&] ()
    {
      const char *p = "limit";
      cmd_list_element *c = lookup_cmd (&p, show_list, "", nullptr, 0, 1);
      do_show_command (nullptr, 0, c);
    });
  EXPECT_EQ (shown, "The limit is 0.\n");
}

} /* anonymous namespace */
