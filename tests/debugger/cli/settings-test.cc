/* Settings: parsing of every kind of value, set and show.  */

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/command.h"
#include "tests/support/command-list.h"
#include "tests/support/session-test.h"

namespace {

cmd_list_element *tset;
cmd_list_element *tshow;

/* Runs "set NAME ARG" on the test lists; returns the error, or "".  */
std::string
set_value (const char *name, const char *arg)
{
  return error_of ([&] ()
    {
      const char *p = name;
      cmd_list_element *c = lookup_cmd (&p, tset, "", nullptr, 0, 1);
      do_set_command (arg, 0, c);
    });
}

std::string
show_value (const char *name)
{
  return output_of ([&] ()
    {
      const char *p = name;
      cmd_list_element *c = lookup_cmd (&p, tshow, "", nullptr, 0, 1);
      do_show_command (nullptr, 0, c);
    });
}

unsigned int uint_var;
int pint_var;
int zint_var;

TEST (SettingsTest, UnsignedWithUnlimited)
{
  add_setshow_uinteger_cmd ("uint", class_support, &uint_var,
			    "Set the uint.", "Show the uint.", nullptr,
			    nullptr, nullptr, &tset, &tshow);

  struct
  {
    const char *arg;
    const char *error;
    const char *shown;
  } cases[] = {
    { "5", "", "The uint is 5.\n" },
    { "0", "", "The uint is unlimited.\n" },	/* 0 means unlimited */
    { "unlimited", "", "The uint is unlimited.\n" },
    { "u", "", "The uint is unlimited.\n" },	/* literal abbreviated */
    { "0x10", "", "The uint is 16.\n" },
    { "4294967295", "integer 4294967295 out of range", nullptr },
    { "-1", "integer -1 out of range", nullptr },
    { "unlimited 5", "Junk after \"unlimited\": 5", nullptr },
    { "", "Argument required (integer to set it to, or \"unlimited\").",
      nullptr },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (set_value ("uint", c.arg), c.error) << c.arg;
      if (c.shown != nullptr)
	{
	  EXPECT_EQ (show_value ("uint"), c.shown) << c.arg;
	}
    }
  /* Refused values leave the setting alone.  */
  set_value ("uint", "7");
  set_value ("uint", "-1");
  EXPECT_EQ (uint_var, 7u);
}

TEST (SettingsTest, PintegerAndZinteger)
{
  add_setshow_zuinteger_unlimited_cmd ("pint", class_support, &pint_var,
				       "Set the pint.", "Show the pint.",
				       nullptr, nullptr, nullptr, &tset,
				       &tshow);
  add_setshow_zinteger_cmd ("zint", class_support, &zint_var,
			    "Set the zint.", "Show the zint.", nullptr,
			    nullptr, nullptr, &tset, &tshow);

  EXPECT_EQ (set_value ("pint", "-1"), "");
  EXPECT_EQ (pint_var, -1);
  EXPECT_EQ (show_value ("pint"), "The pint is unlimited.\n");
  EXPECT_EQ (set_value ("pint", "12"), "");
  EXPECT_EQ (set_value ("pint", "unl"), "");
  EXPECT_EQ (pint_var, -1);
  EXPECT_EQ (set_value ("pint", "-2"), "integer -2 out of range");
  EXPECT_EQ (set_value ("pint", "2147483648"),
	     "integer 2147483648 out of range");

  EXPECT_EQ (set_value ("zint", "-7"), "");
  EXPECT_EQ (zint_var, -7);
  /* Anything but a number is an expression: here a name that no symbol
     table holds.  */
  EXPECT_EQ (set_value ("zint", "unlimited"),
	     "No symbol table is loaded.  Use the \"file\" command.");
  EXPECT_EQ (set_value ("zint", ""), "Argument required "
				     "(integer to set it to).");
}

/* Without expressions (option values), a number is read on its own:
   anything after it but white space is refused, and the text is left
   just after it for the caller.  */
TEST (SettingsTest, IntegerWithoutExpression)
{
  struct
  {
    const char *text;
    var_types type;
    int64_t value;
    const char *rest;
    const char *error;
  } cases[] = {
    { "12", var_uinteger, 12, "", "" },
    { "12  next", var_uinteger, 12, "  next", "" },
    { "0x1f", var_uinteger, 31, "", "" },
    { "010", var_uinteger, 8, "", "" },
    { "-3", var_integer, -3, "", "" },
    { "unl next", var_pinteger, -1, " next", "" },
    { "12x", var_uinteger, 0, nullptr, "Trailing junk at: x" },
    { "7,8", var_integer, 0, nullptr, "Trailing junk at: ,8" },
    { "zz", var_uinteger, 0, nullptr, "Expected integer at: zz" },
    { "$n", var_uinteger, 0, nullptr,
      "Convenience variable $n does not have integer value." },
    { "-1", var_uinteger, 0, nullptr, "integer -1 out of range" },
  };
  for (const auto &c : cases)
    {
      const literal_def *literals
	= c.type == var_pinteger ? pinteger_unlimited_literals : nullptr;
      const char *p = c.text;
      int64_t value = 0;
      std::string err = error_of ([&] ()
	{
	  value = parse_cli_var_integer (c.type, literals, &p, false);
	});
      if (c.rest == nullptr)
	{
	  EXPECT_EQ (err, c.error) << c.text;
	  continue;
	}
      EXPECT_EQ (err, "") << c.text;
      EXPECT_EQ (value, c.value) << c.text;
      EXPECT_STREQ (p, c.rest) << c.text;
    }
}

/* "set" evaluates its whole argument; plain numbers need no evaluator
   (and no architecture, which these tests lack), and errno left over
   from elsewhere must not make one look overflowed.  */
TEST (SettingsTest, IntegerExpression)
{
  add_setshow_zinteger_cmd ("ezint", class_support, &zint_var,
			    "Set the ezint.", "Show the ezint.", nullptr,
			    nullptr, nullptr, &tset, &tshow);

  errno = ERANGE;
  EXPECT_EQ (set_value ("ezint", "42  "), "");
  EXPECT_EQ (zint_var, 42);
  EXPECT_EQ (set_value ("ezint", " -0x10"), "");
  EXPECT_EQ (zint_var, -16);
  EXPECT_EQ (set_value ("ezint", "12x"), "Invalid number \"12x\".");
  EXPECT_EQ (set_value ("ezint", "99999999999999999999999"),
	     "Numeric constant too large.");
  EXPECT_EQ (zint_var, -16);
}

TEST (SettingsTest, BooleanWords)
{
  struct
  {
    const char *text;
    int value;
  } cases[] = {
    { "on", 1 }, { "", 1 }, { "1", 1 }, { "y", 1 }, { "yes", 1 },
    { "en", 1 }, { "enable", 1 }, { "of", 0 }, { "off", 0 }, { "0", 0 },
    { "n", 0 }, { "no", 0 }, { "dis", 0 }, { "o", -1 }, { "onx", -1 },
    { "yes please", -1 }, { "true", -1 }, { "on  ", 1 },
  };
  for (const auto &c : cases)
    EXPECT_EQ (parse_cli_boolean_value (c.text), c.value) << c.text;
  EXPECT_EQ (parse_cli_boolean_value ((const char *) nullptr), 1);

  /* The pointer form stops after the word and its white space.  */
  const char *p = "off  rest";
  EXPECT_EQ (parse_cli_boolean_value (&p), 0);
  EXPECT_STREQ (p, "rest");
}

bool bool_var;
int set_func_calls;

void
count_set_calls (const char *, int, cmd_list_element *)
{
  set_func_calls++;
}

TEST (SettingsTest, BooleanSetAndShow)
{
  add_setshow_boolean_cmd ("flag", class_support, &bool_var,
			   "Set the flag.", "Show the flag.", nullptr,
			   count_set_calls, nullptr, &tset, &tshow);
  set_func_calls = 0;

  EXPECT_EQ (set_value ("flag", nullptr), "");
  EXPECT_TRUE (bool_var);
  EXPECT_EQ (set_value ("flag", "o"), "\"on\" or \"off\" expected.");
  EXPECT_TRUE (bool_var);
  EXPECT_EQ (set_value ("flag", "of"), "");
  EXPECT_FALSE (bool_var);
  /* The same value again still runs the set function.  */
  EXPECT_EQ (set_value ("flag", "off"), "");
  EXPECT_EQ (set_func_calls, 3);
  EXPECT_EQ (show_value ("flag"), "The flag is off.\n");
}

enum auto_boolean auto_var = AUTO_BOOLEAN_TRUE;

TEST (SettingsTest, AutoBoolean)
{
  add_setshow_auto_boolean_cmd ("auto", class_support, &auto_var,
				"Set the auto thing.", "Show the auto thing.",
				nullptr, nullptr, nullptr, &tset, &tshow);
  struct
  {
    const char *arg;
    enum auto_boolean value;
  } good[] = {
    { "a", AUTO_BOOLEAN_AUTO }, { "on", AUTO_BOOLEAN_TRUE },
    { "-1", AUTO_BOOLEAN_AUTO }, { "off  ", AUTO_BOOLEAN_FALSE },
    { "yes", AUTO_BOOLEAN_TRUE }, { "auto", AUTO_BOOLEAN_AUTO },
  };
  for (const auto &c : good)
    {
      EXPECT_EQ (set_value ("auto", c.arg), "") << c.arg;
      EXPECT_EQ (auto_var, c.value) << c.arg;
    }
  for (const char *bad : { "", "o", "-", "maybe" })
    EXPECT_EQ (set_value ("auto", bad),
	       "\"on\", \"off\" or \"auto\" expected.") << bad;
  EXPECT_EQ (show_value ("auto"), "The auto thing is auto.\n");
}

std::string str_var;

TEST (SettingsTest, StringEscapes)
{
  add_setshow_string_cmd ("str", class_support, &str_var,
			  "Set the text.", "Show the text.", nullptr,
			  nullptr, nullptr, &tset, &tshow);

  EXPECT_EQ (set_value ("str", "a\\tb"), "");
  EXPECT_EQ (str_var, "a\tb");
  /* Shown with the tab escaped again.  */
  EXPECT_EQ (show_value ("str"), "The text is \"a\\tb\".\n");
  EXPECT_EQ (set_value ("str", "say \"hi\""), "");
  EXPECT_EQ (show_value ("str"), "The text is \"say \\\"hi\\\"\".\n");

  EXPECT_EQ (set_value ("str", "end\\"), "");
  EXPECT_EQ (str_var, "end");
  EXPECT_EQ (set_value ("str", "x\\101y  "), "");
  EXPECT_EQ (str_var, "xAy  ");
  EXPECT_EQ (set_value ("str", ""), "");
  EXPECT_EQ (show_value ("str"), "The text is \"\".\n");
}

std::string file_var;

TEST (SettingsTest, FileNames)
{
  add_setshow_filename_cmd ("file", class_support, &file_var,
			    "Set the file.", "Show the file.", nullptr,
			    nullptr, nullptr, &tset, &tshow);
  EXPECT_EQ (set_value ("file", ""),
	     "Argument required (filename to set it to.).");
  EXPECT_EQ (set_value ("file", "/a/b  \t"), "");
  EXPECT_EQ (file_var, "/a/b");
}

const char one[] = "one";
const char onetwo[] = "onetwo";
const char three[] = "three";
const char *const enum_words[] = { one, onetwo, three, nullptr };
const char *enum_var = one;

TEST (SettingsTest, Enumerations)
{
  add_setshow_enum_cmd ("choice", class_support, enum_words, &enum_var,
			"Set the choice.", "Show the choice.", nullptr,
			nullptr, nullptr, &tset, &tshow);

  EXPECT_EQ (set_value ("choice", "th"), "");
  /* Values are pointers into the word array.  */
  EXPECT_EQ (enum_var, three);
  EXPECT_EQ (set_value ("choice", "one"), "");	/* exact beats prefix */
  EXPECT_EQ (enum_var, one);
  EXPECT_EQ (set_value ("choice", "on"), "Ambiguous item \"on\".");
  EXPECT_EQ (set_value ("choice", "four"), "Undefined item: \"four\".");
  EXPECT_EQ (set_value ("choice", "three x"),
	     "Junk after item \"three\": x");
  EXPECT_EQ (set_value ("choice", ""),
	     "Requires an argument. Valid arguments are one, onetwo, three.");
  EXPECT_EQ (show_value ("choice"), "The choice is \"one\".\n");
}

int width_var = 80;

TEST (SettingsTest, DefaultShowSentenceAndLookup)
{
  add_setshow_zinteger_cmd ("twidth", class_support, &width_var,
			    "Set the width of a line.",
			    "Show the width of a line.", nullptr, nullptr,
			    nullptr, &tset, &tshow);
  EXPECT_EQ (show_value ("twidth"), "The width of a line is 80.\n");

  /* A set command must be separated from its value by a space.  */
  EXPECT_EQ (error_of ([] ()
	       {
		 const char *p = "twidth=80";
		 lookup_cmd (&p, tset, "", nullptr, 0, 1);
	       }),
	     "Argument must be preceded by space.");
}

int accessor_value;

int
get_accessor ()
{
  return accessor_value;
}

void
set_accessor (int v)
{
  accessor_value = v * 2;
}

TEST (SettingsTest, AccessorSettingsReportChangesThroughTheGetter)
{
  set_show_commands cmds = add_setshow_zinteger_cmd
    ("acc", class_support, "Set acc.", "Show acc.", nullptr, set_accessor,
     get_accessor, nullptr, &tset, &tshow);
  setting &s = *cmds.set->var;
  EXPECT_TRUE (s.set<int> (3));
  EXPECT_EQ (s.get<int> (), 6);
  /* Storing 3 again yields 6 again: no change.  */
  EXPECT_FALSE (s.set<int> (3));
  EXPECT_EQ (show_value ("acc"), "Acc is 6.\n");
}

TEST (SettingsTest, ShowListPrintsEveryNonAliasSetting)
{
  scoped_command_list set_table, show_table;
  cmd_list_element *&sub_set = set_table.list, *&sub_show = show_table.list;
  static bool a = true, b = false;
  add_setshow_boolean_cmd ("alpha", class_support, &a, "Set alpha.",
			   "Show alpha.", nullptr, nullptr, nullptr,
			   &sub_set, &sub_show);
  set_show_commands beta
    = add_setshow_boolean_cmd ("beta", class_support, &b, "Set beta.",
			       "Show beta.", nullptr, nullptr, nullptr,
			       &sub_set, &sub_show);
  add_alias_cmd ("bb", beta.show, class_support, 0, &sub_show);

  std::string out = output_of ([&] () { cmd_show_list (sub_show, 0); });
  EXPECT_EQ (out, "alpha:  Alpha is on.\nbeta:  Beta is off.\n");
}

} /* anonymous namespace */

namespace {

cmd_list_element *tprintset, *tprintshow;
int notified_int = 1;
bool obscure_bool;
bool elsewhere_bool;
unsigned int notified_uint = 5;

TEST (SettingsTest, ChangesAreNotifiedByPathBelowSet)
{
  ensure_test_ui ();
  static bool registered;
  if (!registered)
    {
      registered = true;
      /* "set" of the real command tree, with a prefix of our own.  */
      add_basic_prefix_cmd ("set", class_support, "Set.", &setlist, 1,
			    &cmdlist);
      add_setshow_prefix_cmd ("tprint", class_support, "Set tprint.",
			      "Show tprint.", &tprintset, &tprintshow,
			      &setlist, &showlist);
      add_setshow_zuinteger_unlimited_cmd ("depth", class_support,
					   &notified_int, "Set depth.",
					   "Show depth.", nullptr, nullptr,
					   nullptr, &tprintset, &tprintshow);
      add_setshow_uinteger_cmd ("count", class_support, &notified_uint,
				"Set count.", "Show count.", nullptr,
				nullptr, nullptr, &tprintset, &tprintshow);
      add_setshow_boolean_cmd ("hidden", class_obscure, &obscure_bool,
			       "Set hidden.", "Show hidden.", nullptr,
			       nullptr, nullptr, &tprintset, &tprintshow);
      add_setshow_boolean_cmd ("elsewhere", class_support, &elsewhere_bool,
			       "Set elsewhere.", "Show elsewhere.", nullptr,
			       nullptr, nullptr, &tset, &tshow);
    }
  take_param_changes ();

  auto run = [] (const char *line)
    {
      const char *p = line;
      cmd_list_element *c = lookup_cmd (&p, cmdlist, "", nullptr, 0, 1);
      do_set_command (p, 0, c);
    };

  run ("set tprint depth 7");
  /* Literals are reported by their number.  */
  run ("set tprint depth unlimited");
  run ("set tprint count unlimited");
  EXPECT_EQ (take_param_changes (),
	     "tprint depth=7\ntprint depth=-1\ntprint count=4294967295\n");

  /* No change, no notification; obscure settings are never reported;
     nor are settings in lists that do not hang below "set".  */
  run ("set tprint depth unlimited");
  run ("set tprint hidden on");
  EXPECT_EQ (set_value ("elsewhere", "on"), "");
  EXPECT_TRUE (elsewhere_bool);
  EXPECT_EQ (take_param_changes (), "");
}

} /* anonymous namespace */
