/* "set logging": copying or redirecting the debugger's output to a
   file.  The splitting of the streams is the current interpreter's job;
   this module keeps the settings and starts and stops logging.  */

#include <memory>
#include <string>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-style.h"
#include "debugger/top/interps.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

static std::string logging_filename = "kiv.txt";
static bool logging_overwrite;
static bool logging_redirect;
static bool debug_redirect;
static bool logging_enabled;

/* The file being logged to; empty while not logging.  A change of the
   file setting takes effect at the next start.  */
static std::string saved_filename;


static void
show_logging_filename (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  kiv_printf (file, "The current logfile is \"%ps\".\n",
	      styled_string (file_name_style.style (), value));
}

/* The set function of the three mode settings.  */
static void
set_logging_mode (const char *args, int from_tty, cmd_list_element *c)
{
  if (!saved_filename.empty ())
    warning ("Currently logging to %s.  Turn the logging off and on to "
	     "make the new setting effective.", saved_filename.c_str ());
}

static void
show_logging_overwrite (ui_file *file, int from_tty, cmd_list_element *c,
			const char *value)
{
  if (logging_overwrite)
    kiv_printf (file, "on: Logging overwrites the log file.\n");
  else
    kiv_printf (file, "off: Logging appends to the log file.\n");
}

static void
show_logging_redirect (ui_file *file, int from_tty, cmd_list_element *c,
		       const char *value)
{
  if (logging_redirect)
    kiv_printf (file, "on: Output will go only to the log file.\n");
  else
    kiv_printf (file, "off: Output will go to both the screen and the log "
		"file.\n");
}

static void
show_logging_debug_redirect (ui_file *file, int from_tty,
			     cmd_list_element *c, const char *value)
{
  if (debug_redirect)
    kiv_printf (file, "on: Debug output will go only to the log file.\n");
  else
    kiv_printf (file, "off: Debug output will go to both the screen and "
		"the log file.\n");
}

static void
show_logging_enabled (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  if (logging_enabled)
    kiv_printf (file, "on: Logging is enabled.\n");
  else
    kiv_printf (file, "off: Logging is disabled.\n");
}

static void
handle_redirections (int from_tty)
{
  if (!saved_filename.empty ())
    {
      kiv_printf ("Already logging to %s.\n", saved_filename.c_str ());
      return;
    }

  std::unique_ptr<no_terminal_escape_file> log
    (new no_terminal_escape_file ());
  if (!log->open (logging_filename.c_str (),
		  logging_overwrite ? "w" : "a"))
    perror_with_name ("set logging");

  if (from_tty)
    {
      if (!logging_redirect)
	kiv_printf ("Copying output to %s.\n", logging_filename.c_str ());
      else
	kiv_printf ("Redirecting output to %s.\n",
		    logging_filename.c_str ());

      if (!debug_redirect)
	kiv_printf ("Copying debug output to %s.\n",
		    logging_filename.c_str ());
      else
	kiv_printf ("Redirecting debug output to %s.\n",
		    logging_filename.c_str ());
    }

  saved_filename = logging_filename;

  /* The interpreter takes the stream over.  */
  current_interp_set_logging (log.release (), logging_redirect,
			      debug_redirect);

  /* Structured output follows the standard output as the interpreter
     has just arranged it, so that it reaches the log as well.  */
  if (!current_uiout->is_mi_like_p ())
    current_uiout->redirect (kiv_stdout);
}

static void
pop_output_files ()
{
  current_interp_set_logging (nullptr, false, false);

  if (!current_uiout->is_mi_like_p ())
    current_uiout->redirect (nullptr);
}

static void
set_logging_off (int from_tty)
{
  if (saved_filename.empty ())
    return;

  pop_output_files ();
  if (from_tty)
    kiv_printf ("Done logging to %s.\n", saved_filename.c_str ());
  saved_filename.clear ();
}

static void
set_logging_enabled (const char *args, int from_tty, cmd_list_element *c)
{
  if (logging_enabled)
    handle_redirections (from_tty);
  else
    set_logging_off (from_tty);
}

void _initialize_cli_logging ();
void
_initialize_cli_logging ()
{
  add_setshow_prefix_cmd ("logging", class_support,
			  "Set logging options.", "Show logging options.",
			  &setlogginglist, &showlogginglist,
			  &setlist, &showlist);

  add_setshow_boolean_cmd ("overwrite", class_support, &logging_overwrite,
			   "Set whether logging overwrites or appends to the "
			   "log file.",
			   "Show whether logging overwrites or appends to the "
			   "log file.",
			   "If set, logging overwrites the log file.",
			   set_logging_mode, show_logging_overwrite,
			   &setlogginglist, &showlogginglist);

  add_setshow_boolean_cmd ("redirect", class_support, &logging_redirect,
			   "Set the logging output mode.",
			   "Show the logging output mode.",
			   "If redirect is off, output will go to both the "
			   "screen and the log file.\n"
			   "If redirect is on, output will go only to the log "
			   "file.",
			   set_logging_mode, show_logging_redirect,
			   &setlogginglist, &showlogginglist);

  add_setshow_boolean_cmd ("debugredirect", class_support, &debug_redirect,
			   "Set the logging debug output mode.",
			   "Show the logging debug output mode.",
			   "If debug redirect is off, debug will go to both "
			   "the screen and the log file.\n"
			   "If debug redirect is on, debug will go only to the "
			   "log file.",
			   set_logging_mode, show_logging_debug_redirect,
			   &setlogginglist, &showlogginglist);

  add_setshow_filename_cmd ("file", class_support, &logging_filename,
			    "Set the current logfile.",
			    "Show the current logfile.",
			    "The logfile is used when directing KIV's output.",
			    nullptr, show_logging_filename,
			    &setlogginglist, &showlogginglist);

  set_show_commands setshow_enabled
    = add_setshow_boolean_cmd ("enabled", class_support, &logging_enabled,
			       "Enable logging.",
			       "Show whether logging is enabled.",
			       "When on, enable logging.",
			       set_logging_enabled, show_logging_enabled,
			       &setlogginglist,
			       &showlogginglist);

  /* The old forms, which now warn and name their replacements.  */
  cmd_list_element *c = add_alias_cmd ("on", setshow_enabled.set,
				       class_support, 0,
				       &setlogginglist);
  c->default_args = "on";
  deprecate_cmd (c, "set logging enabled on");

  c = add_alias_cmd ("off", setshow_enabled.set, class_support, 0,
		     &setlogginglist);
  c->default_args = "off";
  deprecate_cmd (c, "set logging enabled off");
}
