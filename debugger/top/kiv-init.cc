/* Bringing the top level to life: kiv_init and the top-level
   settings.  */

#include <cstdlib>
#include <readline/readline.h>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/lang/language.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-out.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/history.h"
#include "debugger/top/init-files.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

bool confirm = true;
int annotation_level;
bool exec_done_display_p;
enum auto_boolean interactive_mode = AUTO_BOOLEAN_AUTO;
int remote_timeout = 2;
bool sync_quit_force_run;

static std::string top_prompt = "(kiv) ";
static bool startup_quietly;
static bool editing_setting;
static std::string staged_kiv_datadir;

bool
check_quiet_mode ()
{
  return startup_quietly;
}

const std::string &
get_prompt ()
{
  return top_prompt;
}

void
set_prompt (const char *s)
{
  top_prompt = s;
}

static void
show_prompt (ui_file *file, int from_tty, cmd_list_element *c,
	     const char *value)
{
  kiv_printf (file, "Kiv's prompt is \"%s\".\n", value);
}

static void
dont_repeat_command (const char *ignored, int from_tty)
{
  /* The saved line is what an empty line would run again.  */
  clear_saved_command_line ();
}

static void
set_editing (const char *args, int from_tty, cmd_list_element *c)
{
  change_line_handler (editing_setting);
  /* The UI may have refused; show what really happened.  */
  editing_setting = current_ui->command_editing;
}

static void
show_editing (ui_file *file, int from_tty, cmd_list_element *c,
	      const char *value)
{
  kiv_printf (file, "Editing of command lines as they are typed is %s.\n",
	      current_ui->command_editing ? "on" : "off");
}

static void
show_confirm (ui_file *file, int from_tty, cmd_list_element *c,
	      const char *value)
{
  kiv_printf (file, "Whether to confirm potentially dangerous operations "
	      "is %s.\n", value);
}

static void
show_annotation_level (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  kiv_printf (file, "Annotation_level is %s.\n", value);
}

static void
show_exec_done_display_p (ui_file *file, int from_tty, cmd_list_element *c,
			  const char *value)
{
  kiv_printf (file, "Notification of completion for asynchronous "
	      "execution commands is %s.\n", value);
}

static void
set_kiv_datadir (const char *args, int from_tty, cmd_list_element *c)
{
  set_kiv_data_directory (staged_kiv_datadir.c_str ());
  staged_kiv_datadir = kiv_datadir;
  kiv::observers::kiv_datadir_changed.notify ();
}

static void
show_kiv_datadir (ui_file *file, int from_tty, cmd_list_element *c,
		  const char *value)
{
  kiv_printf (file, "KIV's data directory is \"%ps\".\n",
	      styled_string (file_name_style.style (), kiv_datadir.c_str ()));
}

static void
show_interactive_mode (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  if (interactive_mode == AUTO_BOOLEAN_AUTO)
    kiv_printf (file, "Debugger's interactive mode is %s (currently %s).\n",
		value, current_ui->input_interactive_p () ? "on" : "off");
  else
    kiv_printf (file, "Debugger's interactive mode is %s.\n", value);
}

static void
show_startup_quietly (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  kiv_printf (file, "Whether to start up quietly is %s.\n", value);
}

/* Registers the settings of the top level.  */
static void
init_main ()
{
  add_setshow_string_cmd ("prompt", class_support, &top_prompt,
			  "Set kiv's prompt.", "Show kiv's prompt.", nullptr,
			  nullptr, show_prompt, &setlist, &showlist);

  add_com ("dont-repeat", class_support, dont_repeat_command,
	   "Don't repeat this command.\n"
	   "Primarily used inside of user-defined commands that should not be "
	   "repeated when\nhitting return.");

  editing_setting = current_ui->command_editing;
  add_setshow_boolean_cmd ("editing", class_support, &editing_setting,
			   "Set editing of command lines as they are typed.",
			   "Show editing of command lines as they are typed.",
			   "Use \"on\" to enable the editing, and \"off\" to "
			   "disable it.\nWithout an argument, command line "
			   "editing is enabled.  To edit, use\nVORPEL-like or "
			   "VI-like commands like control-P or ESC.",
			   set_editing, show_editing, &setlist, &showlist);

  init_history_settings ();

  add_setshow_boolean_cmd ("confirm", class_support, &confirm,
			   "Set whether to confirm potentially dangerous "
			   "operations.",
			   "Show whether to confirm potentially dangerous "
			   "operations.", nullptr, nullptr, show_confirm,
			   &setlist, &showlist);

  add_setshow_zinteger_cmd ("annotate", class_obscure, &annotation_level,
			    "Set annotation_level.", "Show annotation_level.",
			    "0 == normal;     1 == fullname (for use when "
			    "running under vorpel)\n2 == output annotated "
			    "suitably for use by programs that control KIV.",
			    nullptr, show_annotation_level, &setlist,
			    &showlist);

  add_setshow_boolean_cmd ("exec-done-display", class_support,
			   &exec_done_display_p,
			   "Set notification of completion for asynchronous "
			   "execution commands.",
			   "Show notification of completion for asynchronous "
			   "execution commands.",
			   "Use \"on\" to enable the notification, and "
			   "\"off\" to disable it.", nullptr,
			   show_exec_done_display_p, &setlist, &showlist);

  add_setshow_filename_cmd ("data-directory", class_maintenance,
			    &staged_kiv_datadir, "Set KIV's data directory.",
			    "Show KIV's data directory.",
			    "When set, KIV uses the specified path to search "
			    "for data files.", set_kiv_datadir,
			    show_kiv_datadir, &setlist, &showlist);
  staged_kiv_datadir = kiv_datadir;

  add_setshow_auto_boolean_cmd ("interactive-mode", class_support,
				&interactive_mode,
				"Set whether KIV's standard input is a "
				"terminal.",
				"Show whether KIV's standard input is a "
				"terminal.",
				"If on, KIV assumes that standard input is a "
				"terminal.  In practice, it\nmeans that KIV "
				"should wait for the user to answer queries "
				"associated to\ncommands entered at the "
				"command prompt.  If off, KIV assumes that "
				"standard\ninput is not a terminal, and uses "
				"the default answer to all queries.\nIf auto "
				"(the default), determine which mode to use "
				"based on the standard\ninput settings.",
				nullptr, show_interactive_mode, &setlist,
				&showlist);

  add_setshow_boolean_cmd ("startup-quietly", class_support,
			   &startup_quietly,
			   "Set whether KIV should start up quietly.",
			   "Show whether KIV should start up quietly.",
			   "This setting will not affect the current session. "
			   " Instead this command\nshould be added to the "
			   ".kivearlyinit file in the users home directory "
			   "to\naffect future KIV sessions.",
			   nullptr, show_startup_quietly, &setlist,
			   &showlist);
}

void
kiv_init ()
{
  save_command_line ("");
  save_command_line ("");

  init_page_info ();

  initialize_all_files ();

  /* The command tables (and the settings' texts they own) go with the
     process.  */
  atexit ([] () { free_command_list (&cmdlist); });

  /* The first program space and inferior, then the default
     architecture.  */
  initialize_progspace ();
  initialize_inferiors ();
  initialize_current_architecture ();

  set_prompt ("(kiv) ");
  kiv_readline_editing_allowed = true;
  history_expansion_p = false;
  write_history_p = false;

  rl_readline_name = "kiv";
  rl_terminal_name = getenv ("TERM");
  rl_deprep_term_function = kiv_rl_deprep_term_function;
  add_operate_and_get_next ();

  init_main ();

  kiv_init_signals ();

  /* The language of expressions until a program says otherwise.  */
  set_language (language_c);
  expected_language = current_language;
}
