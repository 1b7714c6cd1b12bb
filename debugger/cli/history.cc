/* The command history: settings, the history file, removal of
   duplicates, the listing, and "operate-and-get-next".  */

#include "debugger/cli/history.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"

bool write_history_p;
std::string history_filename;

/* -2 until init_history sizes the history; -1 means unlimited.  */
static int history_size_setshow_var = -2;

/* How far back to look for a duplicate of a new entry; -1 unlimited.  */
static int history_remove_duplicates = 0;

/* Entries added in this session: what is appended to the file.  */
static int command_count;

/* Where "show commands +" goes on.  */
static int show_commands_num;

/* The history position "operate-and-get-next" returns to; -1 unused.  */
static int operate_saved_history = -1;

/* Makes readline's list hold at most the history size.  */
static void
set_readline_history_size (int history_size)
{
  kiv_assert (history_size >= -1);
  if (history_size == -1)
    unstifle_history ();
  else
    stifle_history (history_size);
}

static void
set_history_size_command (const char *args, int from_tty,
			  cmd_list_element *c)
{
  set_readline_history_size (history_size_setshow_var);
}

static void
set_history_filename (const char *args, int from_tty, cmd_list_element *c)
{
  /* The history is written at exit, possibly from another directory.  */
  if (!history_filename.empty () && history_filename[0] != '/')
    history_filename = kiv_abspath (history_filename.c_str ());
}

static void
show_write_history_p (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  if (!write_history_p || !history_filename.empty ())
    kiv_printf (file, "Saving of the history record on exit is %s.\n",
		value);
  else
    kiv_printf (file, "Saving of the history is disabled due to "
		"the value of 'history filename'.\n");
}

static void
show_history_size (ui_file *file, int from_tty, cmd_list_element *c,
		   const char *value)
{
  kiv_printf (file, "The size of the command history is %s.\n", value);
}

static void
show_history_remove_duplicates (ui_file *file, int from_tty,
				cmd_list_element *c, const char *value)
{
  kiv_printf (file, "The number of history entries to look back at for "
	      "duplicates is %s.\n", value);
}

static void
show_history_filename (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  if (!history_filename.empty ())
    kiv_printf (file, "The filename in which to record the command history "
		"is \"%ps\".\n",
		styled_string (file_name_style.style (), value));
  else
    kiv_printf (file, "There is no filename currently set for recording the "
		"command history in.\n");
}

void
init_history_settings ()
{
  const char *env = getenv ("KIVHISTFILE");
  if (env != nullptr)
    history_filename = env;
  else
    history_filename = kiv_abspath (".kiv_history");

  add_setshow_boolean_cmd ("save", no_class, &write_history_p,
			   "Set saving of the history record on exit.",
			   "Show saving of the history record on exit.",
			   "Use \"on\" to enable the saving, and \"off\" to "
			   "disable it.\nWithout an argument, saving is "
			   "enabled.", nullptr, show_write_history_p,
			   &sethistlist, &showhistlist);

  add_setshow_zuinteger_unlimited_cmd ("size", no_class,
				       &history_size_setshow_var,
				       "Set the size of the command history.",
				       "Show the size of the command history.",
				       "This is the number of previous commands "
				       "to keep a record of.\nIf set to "
				       "\"unlimited\", the number of commands "
				       "kept in the history\nlist is unlimited.  "
				       "This defaults to the value of the "
				       "environment\nvariable \"KIVHISTSIZE\", "
				       "or to 256 if this variable is not set.",
				       set_history_size_command,
				       show_history_size,
				       &sethistlist, &showhistlist);

  add_setshow_zuinteger_unlimited_cmd ("remove-duplicates", no_class,
				       &history_remove_duplicates,
				       "Set how far back in history to look "
				       "for and remove duplicate entries.",
				       "Show how far back in history to look "
				       "for and remove duplicate entries.",
				       "If set to a nonzero value N, KIV will "
				       "look back at the last N history "
				       "entries\nand remove the first history "
				       "entry that is a duplicate of the most "
				       "recent\nentry, each time a new history "
				       "entry is added.\nIf set to "
				       "\"unlimited\", this lookbehind is "
				       "unbounded.\nOnly history entries added "
				       "during this session are considered for "
				       "removal.\nIf set to 0, removal of "
				       "duplicate history entries is disabled."
				       "\nBy default this option is set to 0.",
				       nullptr, show_history_remove_duplicates,
				       &sethistlist, &showhistlist);

  add_setshow_optional_filename_cmd ("filename", no_class,
				     &history_filename,
				     "Set the filename in which to record "
				     "the command history.",
				     "Show the filename in which to record "
				     "the command history.",
				     "(the list of previous commands of which "
				     "a record is kept).",
				     set_history_filename,
				     show_history_filename,
				     &sethistlist, &showhistlist);
}

/* The history size from KIVHISTSIZE: -1 (unlimited), a size, or -2 when
   the variable is unset or malformed.  */
static int
history_size_from_environment ()
{
  const char *tmpenv = getenv ("KIVHISTSIZE");
  if (tmpenv == nullptr)
    return -2;

  const char *p = skip_spaces (tmpenv);
  char *endptr;
  errno = 0;
  long var = strtol (p, &endptr, 10);
  if (*skip_spaces (endptr) != '\0')
    return -2;
  if (*p == '\0' || var < 0 || var > INT_MAX
      || (var == INT_MAX && errno == ERANGE))
    return -1;
  return (int) var;
}

void
init_history ()
{
  int from_env = history_size_from_environment ();
  if (from_env != -2)
    history_size_setshow_var = from_env;
  if (history_size_setshow_var == -2)
    history_size_setshow_var = 256;

  set_readline_history_size (history_size_setshow_var);

  if (!history_filename.empty ())
    read_history (history_filename.c_str ());
}

void
kiv_add_history (const char *command)
{
  command_count++;

  if (history_remove_duplicates != 0)
    {
      int lookbehind;
      if (history_remove_duplicates == -1)
	lookbehind = command_count;
      else
	lookbehind = std::min (history_remove_duplicates, command_count);

      using_history ();
      int threshold = history_length - lookbehind;
      for (int i = history_length - 1; i >= 0 && i >= threshold; i--)
	{
	  HIST_ENTRY *entry = history_get (history_base + i);
	  if (entry != nullptr && strcmp (entry->line, command) == 0)
	    {
	      HIST_ENTRY *removed = remove_history (i);
	      free_history_entry (removed);
	      command_count--;
	      break;
	    }
	}
      using_history ();
    }

  add_history (command);
}

void
kiv_safe_append_history ()
{
  std::string local_history_filename
    = string_printf ("%s-kiv%ld~", history_filename.c_str (),
		     (long) getpid ());

  int ret = rename (history_filename.c_str (),
		    local_history_filename.c_str ());
  int saved_errno = errno;
  if (ret < 0 && saved_errno != ENOENT)
    {
      warning ("Could not rename %ps to %ps: %s",
	       styled_string (file_name_style.style (),
			      history_filename.c_str ()),
	       styled_string (file_name_style.style (),
			      local_history_filename.c_str ()),
	       safe_strerror (saved_errno));
      return;
    }

  if (ret < 0)
    {
      /* No history file yet: write the whole list.  */
      write_history (local_history_filename.c_str ());
    }
  else
    {
      append_history (command_count, local_history_filename.c_str ());
      if (history_is_stifled ())
	history_truncate_file (local_history_filename.c_str (),
			       history_max_entries);
    }

  ret = rename (local_history_filename.c_str (), history_filename.c_str ());
  saved_errno = errno;
  if (ret < 0 && saved_errno != EEXIST)
    warning ("Could not rename %s to %s: %s",
	     local_history_filename.c_str (), history_filename.c_str (),
	     safe_strerror (saved_errno));
}

void
show_commands (const char *args, int from_tty)
{
  /* The number of entries printed at a time.  */
  const int hist_len = 10;

  if (args != nullptr)
    {
      if (args[0] == '+' && args[1] == '\0')
	;
      else
	show_commands_num
	  = (int) parse_and_eval_setting_integer (args) - history_base
	    - hist_len / 2;
    }
  else
    show_commands_num = history_length - hist_len;

  if (show_commands_num < 0)
    show_commands_num = 0;

  if (history_length - show_commands_num < hist_len)
    {
      show_commands_num = history_length - hist_len;
      if (show_commands_num < 0)
	show_commands_num = 0;
    }

  for (int offset = show_commands_num;
       offset < show_commands_num + hist_len && offset < history_length;
       offset++)
    {
      HIST_ENTRY *entry = history_get (history_base + offset);
      if (entry != nullptr)
	kiv_printf ("%5d  %s\n", history_base + offset, entry->line);
    }

  show_commands_num += hist_len;

  if (args != nullptr && from_tty)
    set_repeat_arguments ("+");
}

/* The second half of "operate-and-get-next": after the line ran and the
   next prompt is up, offer the line after it.  */
static void
kiv_rl_operate_and_get_next_completion ()
{
  int delta = where_history () - operate_saved_history;
  rl_get_previous_history (delta, 0);
  operate_saved_history = -1;
  rl_redisplay ();
  after_char_processing_hook = nullptr;
  rl_pre_input_hook = nullptr;
}

static int
kiv_rl_operate_and_get_next (int count, int key)
{
  after_char_processing_hook = kiv_rl_operate_and_get_next_completion;

  int where = where_history ();
  if ((history_is_stifled () && history_length >= history_max_entries)
      || where >= history_length - 1)
    operate_saved_history = where;
  else
    operate_saved_history = where + 1;

  return rl_newline (1, key);
}

void
add_operate_and_get_next ()
{
  rl_add_defun ("operate-and-get-next", kiv_rl_operate_and_get_next, 15);
}
