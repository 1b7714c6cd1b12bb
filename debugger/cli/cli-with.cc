/* The with command: run one command with a setting changed for its
   duration.  */

#include "debugger/cli/cli-with.h"

#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/completer.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"
#include "libtorv/safe-ctype.h"

void
with_command_1 (const char *set_cmd_prefix, cmd_list_element *setlist,
		const char *args, int from_tty)
{
  if (args == nullptr)
    error ("Missing arguments.");

  const char *delim = strstr (args, "--");
  const char *nested_cmd = nullptr;

  if (delim == args)
    error ("Missing setting before '--' delimiter");

  if (delim == nullptr || *skip_spaces (&delim[2]) == '\0')
    nested_cmd = repeat_previous ();

  cmd_list_element *set_cmd = lookup_cmd (&args, setlist, set_cmd_prefix,
					  nullptr,
					  /*allow_unknown=*/ 0,
					  /*ignore_help_classes=*/ 1);
  kiv_assert (set_cmd != nullptr);

  if (!set_cmd->var.has_value ())
    error ("Cannot use this setting with the \"with\" command");

  std::string temp_value
    = (delim == nullptr ? args : std::string (args, delim - args));

  if (nested_cmd == nullptr)
    nested_cmd = skip_spaces (delim + 2);

  std::string org_value = get_setshow_command_value_string (*set_cmd->var);

  do_set_command (temp_value.c_str (), from_tty, set_cmd);

  try
    {
      auto save_async = make_scoped_restore (&current_ui->async, false);
      execute_command (nested_cmd, from_tty);
    }
  catch (const kiv_exception &ex)
    {
      /* Put the setting back and rethrow; a failure to restore is only
	 worth a warning, the first error is the one to report.  */
      try
	{
	  do_set_command (org_value.c_str (), from_tty, set_cmd);
	}
      catch (const kiv_exception &ex2)
	{
	  warning ("Couldn't restore setting: %s", ex2.what ());
	}
      throw;
    }

  do_set_command (org_value.c_str (), from_tty, set_cmd);
}

void
with_command_completer_1 (const char *set_cmd_prefix,
			  completion_tracker &tracker, const char *text)
{
  tracker.set_use_custom_word_point (true);

  const char *delim = strstr (text, "--");

  /* Past a "--" word: the nested command.  */
  if (delim != nullptr && delim != text && ISSPACE (delim[-1])
      && (ISSPACE (delim[2]) || delim[2] == '\0'))
    {
      const char *nested_cmd = skip_spaces (delim + 2);
      tracker.advance_custom_word_point_by (nested_cmd - text);
      complete_nested_command_line (tracker, nested_cmd);
      return;
    }

  /* The setting and its value complete as the arguments of "set".  */
  std::string cmd = std::string (set_cmd_prefix) + text;
  tracker.advance_custom_word_point_by (-(int) strlen (set_cmd_prefix));
  complete_nested_command_line (tracker, cmd.c_str ());
}

static void
with_command_completer (cmd_list_element *ignore,
			completion_tracker &tracker, const char *text,
			const char *word)
{
  with_command_completer_1 ("set ", tracker, text);
}

static void
with_command (const char *args, int from_tty)
{
  with_command_1 ("set ", setlist, args, from_tty);
}

void _initialize_cli_with ();
void
_initialize_cli_with ()
{
  cmd_list_element *c
    = add_com ("with", class_vars, with_command,
	       "Temporarily set SETTING to VALUE, run COMMAND, and restore "
	       "SETTING.\n"
	       "Usage: with SETTING [VALUE] [-- COMMAND]\n"
	       "Usage: w SETTING [VALUE] [-- COMMAND]\n"
	       "With no COMMAND, repeats the last executed command.\n"
	       "\n"
	       "SETTING is any setting you can change with the \"set\" "
	       "subcommands.\n"
	       "E.g.:\n"
	       "  with language pascal -- print obj\n"
	       "  with print elements unlimited -- print obj\n"
	       "\n"
	       "You can change multiple settings using nested with, and use\n"
	       "abbreviations for commands and/or values.  E.g.:\n"
	       "  w la p -- w p el u -- p obj");
  set_cmd_completer_handle_brkchars (c, with_command_completer);
  add_com_alias ("w", c, class_vars, 1);
}
