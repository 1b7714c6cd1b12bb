// Command lines typed by a user: lookup in the command tables (prefixes,
// aliases, abbreviations, ambiguity) and the set/show parsing of every
// kind of setting.  Each input line is one command; malformed lines must
// end in an error, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/cli/cli-out.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/command.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "tests/fuzz/fuzz-lines.h"

namespace {

cmd_list_element *fuzz_list;
cmd_list_element *fuzz_set_list;
cmd_list_element *fuzz_show_list;
cmd_list_element *fuzz_sub_list;

bool b_var;
enum auto_boolean ab_var = AUTO_BOOLEAN_AUTO;
unsigned int u_var;
int i_var;
int p_var;
int z_var;
std::string s_var, sn_var, f_var, of_var;
const char red[] = "red", redder[] = "redder", blue[] = "blue";
const char *const colours[] = { red, redder, blue, nullptr };
const char *e_var = red;

void
nothing (const char *, int)
{
}

void
setup ()
{
  main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
  current_uiout = new cli_ui_out (kiv_stdout);

  add_basic_prefix_cmd ("set", class_support, "Set.", &fuzz_set_list, 0,
			&fuzz_list);
  add_show_prefix_cmd ("show", class_support, "Show.", &fuzz_show_list, 0,
		       &fuzz_list);
  cmd_list_element *c = add_cmd ("command", class_support, nothing, "C.",
				 &fuzz_list);
  add_alias_cmd ("co", c, class_support, 1, &fuzz_list);
  deprecate_cmd (add_alias_cmd ("old", c, class_support, 0, &fuzz_list),
		 nullptr);
  add_cmd ("commit", class_support, nothing, "C.", &fuzz_list);
  add_setshow_prefix_cmd ("sub", class_support, "Set sub.", "Show sub.",
			  &fuzz_sub_list, &fuzz_sub_list, &fuzz_set_list,
			  &fuzz_show_list);

  add_setshow_boolean_cmd ("b", class_support, &b_var, "Set b.", "Show b.",
			   nullptr, nullptr, nullptr, &fuzz_set_list,
			   &fuzz_show_list);
  add_setshow_auto_boolean_cmd ("ab", class_support, &ab_var, "Set ab.",
				"Show ab.", nullptr, nullptr, nullptr,
				&fuzz_set_list, &fuzz_show_list);
  add_setshow_uinteger_cmd ("u", class_support, &u_var, "Set u.", "Show u.",
			    nullptr, nullptr, nullptr, &fuzz_set_list,
			    &fuzz_show_list);
  add_setshow_integer_cmd ("i", class_support, &i_var, "Set i.", "Show i.",
			   nullptr, nullptr, nullptr, &fuzz_set_list,
			   &fuzz_show_list);
  add_setshow_zuinteger_unlimited_cmd ("p", class_support, &p_var,
				       "Set p.", "Show p.", nullptr, nullptr,
				       nullptr, &fuzz_set_list,
				       &fuzz_show_list);
  add_setshow_zinteger_cmd ("z", class_support, &z_var, "Set z.", "Show z.",
			    nullptr, nullptr, nullptr, &fuzz_set_list,
			    &fuzz_show_list);
  add_setshow_string_cmd ("s", class_support, &s_var, "Set s.", "Show s.",
			  nullptr, nullptr, nullptr, &fuzz_set_list,
			  &fuzz_show_list);
  add_setshow_string_noescape_cmd ("sn", class_support, &sn_var, "Set sn.",
				   "Show sn.", nullptr, nullptr, nullptr,
				   &fuzz_set_list, &fuzz_show_list);
  add_setshow_filename_cmd ("f", class_support, &f_var, "Set f.", "Show f.",
			    nullptr, nullptr, nullptr, &fuzz_sub_list,
			    &fuzz_sub_list);
  add_setshow_optional_filename_cmd ("of", class_support, &of_var,
				     "Set of.", "Show of.", nullptr, nullptr,
				     nullptr, &fuzz_set_list,
				     &fuzz_show_list);
  add_setshow_enum_cmd ("e", class_support, colours, &e_var, "Set e.",
			"Show e.", nullptr, nullptr, nullptr, &fuzz_set_list,
			&fuzz_show_list);
}

void
run_line (const std::string &line)
{
  const char *p = line.c_str ();
  cmd_list_element *c = lookup_cmd (&p, fuzz_list, "", nullptr, 0, 1);
  if (c->type == set_cmd)
    do_set_command (p, 0, c);
  else if (c->type == show_cmd)
    do_show_command (p, 0, c);
  else
    cmd_func (c, *p == '\0' ? nullptr : p, 0);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialized;
  if (!initialized)
    {
      setup ();
      initialized = true;
    }

  for_each_input_line (data, size, [] (const std::string &line)
    {
      try
	{
	  std::string ignored;
	  execute_fn_to_string (ignored, [&] () { run_line (line); }, false);
	}
      catch (const kiv_exception &)
	{
	}
    });
  return 0;
}
