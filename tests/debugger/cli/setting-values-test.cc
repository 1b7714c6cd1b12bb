/* Settings read as values.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setting-values.h"
#include "debugger/cli/command.h"

namespace {

/* "int N", "unsigned N", "void" or "string TEXT".  */
std::string
describe (const setting_value &v)
{
  switch (v.kind)
    {
    case setting_value::int_value:
      return "int " + std::to_string (v.number);
    case setting_value::unsigned_value:
      return "unsigned " + std::to_string (v.number);
    case setting_value::void_value:
      return "void";
    case setting_value::string_value:
      return "string " + v.text;
    }
  return "?";
}

unsigned int u_var;
int i_var;
int p_var;
bool b_var;
enum auto_boolean ab_var = AUTO_BOOLEAN_AUTO;
std::string s_var;
const char *const words[] = { "alpha", "beta", nullptr };
const char *e_var = words[1];
/* A literal without an accepted number reads as void.  */
const literal_def odd_literals[] = {
  { "never", 7, false, 0 },
  { nullptr, 0, false, 0 },
};
int odd_var;

cmd_list_element *tset, *tshow;

void
register_settings ()
{
  static bool done;
  if (done)
    return;
  done = true;
  ensure_cli_test_env ();
  /* A prefix for the lists, as "show" is for showlist.  */
  add_basic_prefix_cmd ("tvals", class_support, "Test values.", &tshow, 0,
			&cmdlist);
  add_setshow_uinteger_cmd ("u", class_support, &u_var, "Set u.", "Show u.",
			    nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_integer_cmd ("i", class_support, &i_var,
			   integer_unlimited_literals, "Set i.", "Show i.",
			   nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_pinteger_cmd ("p", class_support, &p_var,
			    pinteger_unlimited_literals, "Set p.", "Show p.",
			    nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_boolean_cmd ("b", class_support, &b_var, "Set b.", "Show b.",
			   nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_auto_boolean_cmd ("ab", class_support, &ab_var, "Set ab.",
				"Show ab.", nullptr, nullptr, nullptr, &tset,
				&tshow);
  add_setshow_string_cmd ("s", class_support, &s_var, "Set s.", "Show s.",
			  nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_enum_cmd ("e", class_support, words, &e_var, "Set e.",
			"Show e.", nullptr, nullptr, nullptr, &tset, &tshow);
  add_setshow_integer_cmd ("odd", class_support, &odd_var, odd_literals,
			   "Set odd.", "Show odd.", nullptr, nullptr, nullptr,
			   &tset, &tshow);
}

std::string
as_value (const char *name, bool str)
{
  register_settings ();
  cmd_list_element *c = setting_cmd ("$_kiv_setting", tshow, name);
  return describe (str ? str_value_from_setting (*c->var)
		       : value_from_setting (*c->var));
}

TEST (SettingValuesTest, NumbersAndText)
{
  struct
  {
    const char *name;
    const char *value;
    const char *str_value;
  } cases[] = {
    { "u", "unsigned 0", "string unlimited" },
    { "i", "int 0", "string unlimited" },
    { "p", "int -1", "string unlimited" },
    { "b", "int 1", "string on" },
    { "ab", "int -1", "string auto" },
    { "s", "string a\\b", "string a\\b" },
    { "e", "string beta", "string beta" },
    { "odd", "void", "string never" },
  };
  u_var = UINT32_MAX;
  i_var = INT32_MAX;
  p_var = -1;
  b_var = true;
  s_var = "a\\b";
  odd_var = 7;
  for (const auto &c : cases)
    {
      EXPECT_EQ (as_value (c.name, false), c.value) << c.name;
      EXPECT_EQ (as_value (c.name, true), c.str_value) << c.name;
    }

  u_var = 200;
  EXPECT_EQ (as_value ("u", false), "unsigned 200");
  EXPECT_EQ (as_value ("u", true), "string 200");
}

TEST (SettingValuesTest, NotASetting)
{
  register_settings ();
  for (const char *name : { "nosuch", "", "u extra" })
    EXPECT_EQ (error_of ([&] () { setting_cmd ("$_kiv_setting", tshow,
					       name); }),
	       "First argument of $_kiv_setting must be a valid setting of "
	       "the 'tvals' command.") << name;

  /* A prefix is no setting; prefixes are followed to reach one.  */
  EXPECT_EQ (error_of ([] () { setting_cmd ("$_kiv_setting", showlist,
					    "style"); }),
	     "First argument of $_kiv_setting must be a valid setting of the "
	     "'show' command.");
  EXPECT_EQ (error_of ([] () { setting_cmd ("$_kiv_setting", showlist,
					    "style enabled"); }), "");
  EXPECT_EQ (error_of ([] () { setting_cmd ("$_kiv_maint_setting",
					    maintenance_show_cmdlist,
					    "nonexistent"); }),
	     "First argument of $_kiv_maint_setting must be a valid setting "
	     "of the 'maintenance show' command.");
}

} /* anonymous namespace */
