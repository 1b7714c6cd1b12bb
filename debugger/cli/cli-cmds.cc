/* The general built-in commands, the main prefixes and the global
   command lists.  */

#include "debugger/cli/cli-cmds.h"
#include "debugger/lang/eval-commands.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <readline/tilde.h>
#include <unistd.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-help.h"
#include "debugger/cli/cli-script.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/history.h"
#include "debugger/top/main.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/scoped-restore.h"

cmd_list_element *cmdlist;
cmd_list_element *infolist;
cmd_list_element *enablelist;
cmd_list_element *disablelist;
cmd_list_element *deletelist;
cmd_list_element *detachlist;
cmd_list_element *killlist;
cmd_list_element *setlist;
cmd_list_element *unsetlist;
cmd_list_element *showlist;
cmd_list_element *setprintlist;
cmd_list_element *showprintlist;
cmd_list_element *sethistlist;
cmd_list_element *showhistlist;
cmd_list_element *setprintrawlist;
cmd_list_element *showprintrawlist;
cmd_list_element *setprinttypelist;
cmd_list_element *showprinttypelist;
cmd_list_element *setdebuglist;
cmd_list_element *showdebuglist;
cmd_list_element *setchecklist;
cmd_list_element *showchecklist;
cmd_list_element *setsourcelist;
cmd_list_element *showsourcelist;
cmd_list_element *setlogginglist;
cmd_list_element *showlogginglist;
cmd_list_element *setstylelist;
cmd_list_element *showstylelist;
cmd_list_element *maintenancelist;
cmd_list_element *maintenanceinfolist;
cmd_list_element *maintenanceprintlist;
cmd_list_element *maintenancechecklist;
cmd_list_element *maintenanceflushlist;
cmd_list_element *maintenance_set_cmdlist;
cmd_list_element *maintenance_show_cmdlist;
cmd_list_element *save_cmdlist;
cmd_list_element *setlocallist;
cmd_list_element *showlocallist;

bool info_verbose;
unsigned int max_user_call_depth = 1024;
bool trace_commands;
cli_suppress_notification_flags cli_suppress_notification;

/* The value of "set suppress-cli-notifications"; its set function copies
   it into both flags above.  */
static bool user_wants_cli_suppress_notification;

void
error_no_arg (const char *why)
{
  error ("Argument required (%s).", why);
}


/* "set" followed by something that is not a setting assigns to a
   variable of the program or the debugger: an expression.  */
static void
set_command (const char *exp, int from_tty)
{
  if (exp == nullptr)
    {
      help_list (setlist, "set ", list_all, kiv_stdout);
      return;
    }
  set_expression_command (exp, from_tty);
}

void
quit_command (const char *args, int from_tty)
{
  int exit_code = 0;
  int *exit_arg = nullptr;

  if (args != nullptr)
    {
      exit_code = (int) parse_and_eval_setting_integer (args);
      exit_arg = &exit_code;
    }

  if (!quit_confirm ())
    error ("Not confirmed.");

  quit_force (exit_arg, from_tty);
}

static void
pwd_command (const char *args, int from_tty)
{
  if (args != nullptr)
    error ("The \"pwd\" command does not take an argument: %s", args);

  char *cwd = getcwd (nullptr, 0);
  if (cwd == nullptr)
    error ("Error finding name of working directory: %s",
	   safe_strerror (errno));
  std::string actual = cwd;
  free (cwd);

  if (actual == current_directory)
    kiv_printf ("Working directory %ps.\n",
		styled_string (file_name_style.style (),
			       current_directory.c_str ()));
  else
    kiv_printf ("Working directory %ps\n (canonically %ps).\n",
		styled_string (file_name_style.style (),
			       current_directory.c_str ()),
		styled_string (file_name_style.style (), actual.c_str ()));
}

/* Removes "." components and, after a real component, ".." components
   of the absolute name DIR.  Leading "/.." components stay.  */
static std::string
simplify_directory (std::string dir)
{
  bool found_real_path = false;
  size_t p = 0;
  while (p < dir.size ())
    {
      if (dir.compare (p, 2, "/.") == 0
	  && (p + 2 == dir.size () || dir[p + 2] == '/'))
	dir.erase (p, 2);
      else if (dir.compare (p, 3, "/..") == 0
	       && (p + 3 == dir.size () || dir[p + 3] == '/'))
	{
	  if (found_real_path)
	    {
	      size_t q = p == 0 ? std::string::npos : dir.rfind ('/', p - 1);
	      if (q != std::string::npos)
		{
		  dir.erase (q, p + 3 - q);
		  p = q;
		}
	      else
		p++;
	    }
	  else
	    p += 3;
	}
      else
	{
	  found_real_path = true;
	  p++;
	}
    }
  return dir;
}

void
cd_command (const char *dir, int from_tty)
{
  dont_repeat ();

  char *expanded = tilde_expand (dir != nullptr ? dir : "~");
  std::string name = expanded;
  free (expanded);

  if (chdir (name.c_str ()) < 0)
    perror_with_name (name.c_str ());

  if (name.size () > 1 && name.back () == '/')
    name.pop_back ();

  if (name[0] == '/')
    current_directory = name;
  else if (!current_directory.empty () && current_directory.back () == '/')
    current_directory += name;
  else
    current_directory += "/" + name;

  current_directory = simplify_directory (current_directory);

  if (from_tty)
    pwd_command (nullptr, 1);
}

void
echo_command (const char *text, int from_tty)
{
  if (text != nullptr)
    {
      const char *p = text;
      int c;
      while ((c = *p++) != '\0')
	{
	  if (c == '\\')
	    {
	      /* A backslash at the end protects trailing blanks; it ends
		 the command.  */
	      if (*p == '\0')
		return;
	      c = parse_escape (nullptr, &p);
	      if (c >= 0)
		kiv_printf ("%c", c);
	    }
	  else
	    kiv_printf ("%c", c);
	}
    }

  kiv_stdout->reset_style ();
  kiv_flush (kiv_stdout);
}

static void
show_version (const char *args, int from_tty)
{
  print_kiv_version (kiv_stdout, true);
  kiv_printf ("\n");
}

static void
show_configuration (const char *args, int from_tty)
{
  print_kiv_configuration (kiv_stdout);
}

static void
show_info_verbose (ui_file *file, int from_tty, cmd_list_element *c,
		   const char *value)
{
  if (info_verbose)
    kiv_printf (file, "Verbose printing of informational messages is %s.\n",
		value);
  else
    kiv_printf (file, "Verbosity is %s.\n", value);
}

static void
show_history_expansion_p (ui_file *file, int from_tty, cmd_list_element *c,
			  const char *value)
{
  kiv_printf (file, "History expansion on command input is %s.\n", value);
}

static void
info_command (const char *args, int from_tty)
{
  help_list (infolist, "info ", all_commands, kiv_stdout);
}

static void
show_command (const char *args, int from_tty)
{
  cmd_show_list (showlist, from_tty);
}

void
set_verbose (const char *args, int from_tty, cmd_list_element *c)
{
  const char *cmdname = "verbose";
  cmd_list_element *showcmd = lookup_cmd_1 (&cmdname, showlist, nullptr,
					    nullptr, 1);
  kiv_assert (showcmd != nullptr && showcmd != CMD_LIST_AMBIGUOUS);

  if (c->doc != nullptr && c->doc_owned)
    free (const_cast<char *> (c->doc));
  if (showcmd->doc != nullptr && showcmd->doc_owned)
    free (const_cast<char *> (showcmd->doc));
  if (info_verbose)
    {
      c->doc = "Set verbose printing of informational messages.";
      showcmd->doc = "Show verbose printing of informational messages.";
    }
  else
    {
      c->doc = "Set verbosity.";
      showcmd->doc = "Show verbosity.";
    }
  c->doc_owned = 0;
  showcmd->doc_owned = 0;
}

bool
is_complete_command (cmd_list_element *c)
{
  /* The command itself is registered with the completion engine.  */
  static cmd_list_element *complete_cmd;
  if (complete_cmd == nullptr)
    complete_cmd = lookup_cmd_exact ("complete", cmdlist);
  return (complete_cmd != nullptr && complete_cmd->simple_handler != nullptr
	  && cmd_simple_func_eq (c, complete_cmd->simple_handler));
}

static void
help_command (const char *command, int from_tty)
{
  help_cmd (command, kiv_stdout);
}

static void
apropos_command (const char *arg, int from_tty)
{
  bool verbose = arg != nullptr && check_for_argument (&arg, "-v", 2);

  if (arg == nullptr || *arg == '\0')
    error ("REGEXP string is empty");

  compiled_regex pattern (arg, REG_ICASE, "Error in regular expression");
  apropos_cmd (kiv_stdout, cmdlist, verbose, pattern);
}

static void
show_user (const char *args, int from_tty)
{
  if (args != nullptr)
    {
      const char *comname = args;
      cmd_list_element *c = lookup_cmd (&comname, cmdlist, "", nullptr, 0,
					1);
      if (!cli_user_command_p (c))
	error ("Not a user command.");
      show_user_1 (c, "", args, kiv_stdout);
    }
  else
    {
      for (cmd_list_element *c = cmdlist; c != nullptr; c = c->next)
	if (cli_user_command_p (c) || c->is_prefix ())
	  show_user_1 (c, "", c->name, kiv_stdout);
    }
}

/* Whether C is a user-defined command, or a prefix (not an alias) with
   one somewhere below it.  */
static bool
has_user_subcmd (cmd_list_element *c)
{
  if (cli_user_command_p (c))
    return true;
  if (!c->is_prefix () || c->is_alias ())
    return false;
  for (cmd_list_element *sub = *c->subcommand_list; sub != nullptr;
       sub = sub->next)
    if (has_user_subcmd (sub))
      return true;
  return false;
}

/* Completes "show user": the words before WORD select prefixes by exact
   name; WORD completes the relevant commands of the list reached.  */
static void
show_user_completer (cmd_list_element *, completion_tracker &tracker,
		     const char *text, const char *word)
{
  cmd_list_element *cmd_group = cmdlist;

  /* TEXT runs from the start of the argument to the end of WORD.  */
  std::string before (text, word - text);
  const char *p = before.c_str ();
  while (*(p = skip_spaces (p)) != '\0')
    {
      const char *end = skip_to_space (p);
      std::string name (p, end - p);
      p = end;
      for (cmd_list_element *c = cmd_group; c != nullptr; c = c->next)
	if (name == c->name)
	  {
	    if (!c->is_prefix ())
	      return;
	    cmd_group = *c->subcommand_list;
	    break;
	  }
    }

  size_t wordlen = strlen (word);
  for (cmd_list_element *c = cmd_group; c != nullptr; c = c->next)
    if (has_user_subcmd (c) && strncmp (c->name, word, wordlen) == 0)
      tracker.add_completion (kiv::make_unique_xstrdup (c->name));
}

static void
show_max_user_call_depth (ui_file *file, int from_tty, cmd_list_element *c,
			  const char *value)
{
  kiv_printf (file, "The max call depth for user-defined commands is %s.\n",
	      value);
}

static void
set_suppress_cli_notifications (const char *args, int from_tty,
				cmd_list_element *c)
{
  cli_suppress_notification.user_selected_context
    = user_wants_cli_suppress_notification;
  cli_suppress_notification.normal_stop
    = user_wants_cli_suppress_notification;
}

static void
show_suppress_cli_notifications (ui_file *file, int from_tty,
				 cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Suppression of printing CLI notifications is %s.\n",
	      value);
}

void _initialize_cli_cmds ();
void
_initialize_cli_cmds ()
{
  /* The help classes, as topics.  */
  add_cmd ("internals", class_maintenance, "Maintenance commands.\n"
	   "Some kiv commands are provided just for use by kiv maintainers.\n"
	   "These commands are subject to frequent change, and may not be as\n"
	   "well documented as user commands.", &cmdlist);
  add_cmd ("obscure", class_obscure, "Obscure features.", &cmdlist);
  add_cmd ("aliases", class_alias,
	   "User-defined aliases of other commands.", &cmdlist);
  add_cmd ("user-defined", class_user, "User-defined commands.\n"
	   "The commands in this class are those defined by the user.\n"
	   "Use the \"define\" command to define a command.", &cmdlist);
  add_cmd ("support", class_support, "Support facilities.", &cmdlist);
  add_cmd ("status", class_info, "Status inquiries.", &cmdlist);
  add_cmd ("files", class_files, "Specifying and examining files.",
	   &cmdlist);
  add_cmd ("breakpoints", class_breakpoint,
	   "Making program stop at certain points.", &cmdlist);
  add_cmd ("data", class_vars, "Examining data.", &cmdlist);
  add_cmd ("stack", class_stack, "Examining the stack.\n"
	   "The stack is made up of stack frames.  Kiv assigns numbers to "
	   "stack frames\ncounting from zero for the innermost (currently "
	   "executing) frame.\n\n"
	   "At any time kiv identifies one frame as the \"selected\" frame.\n"
	   "Variable lookups are done with respect to the selected frame.\n"
	   "When the program being debugged stops, kiv selects the innermost "
	   "frame.\nThe commands below can be used to select other frames by "
	   "number or address.", &cmdlist);
  add_cmd ("text-user-interface", class_tui,
	   "TUI is the KIV text based interface.\n"
	   "In TUI mode, KIV can display several text windows showing\n"
	   "the source file, the processor registers, the program disassembly, "
	   "...", &cmdlist);
  add_cmd ("running", class_run, "Running the program.", &cmdlist);

  add_com ("pwd", class_files, pwd_command,
	   "Print working directory.\n"
	   "This is used for your program as well.");

  cmd_list_element *cd_cmd
    = add_cmd ("cd", class_files, cd_command,
	   "Set working directory to DIR for debugger.\n"
	   "The debugger's current working directory specifies where scripts "
	   "and other\nfiles that can be loaded by KIV are located.\n"
	   "In order to change the inferior's current working directory, the "
	   "recommended\nway is to use the \"set cwd\" command.", &cmdlist);
  set_cmd_completer (cd_cmd, filename_completer);

  add_com ("echo", class_support, echo_command,
	   "Print a constant string.  Give string as argument.\n"
	   "C escape sequences may be used in the argument.\n"
	   "No newline is added at the end of the argument;\n"
	   "use \"\\n\" if you want a newline to be printed.\n"
	   "Since leading and trailing whitespace are ignored in command "
	   "arguments,\nif you want to print some you must use \"\\\" before "
	   "leading whitespace\nto be printed or after trailing whitespace.");

  cmd_list_element *quit_cmd
    = add_com ("quit", class_support, quit_command,
	       "Exit kiv.\n"
	       "Usage: quit [EXPR] or exit [EXPR]\n"
	       "The optional expression EXPR, if present, is evaluated and "
	       "the result\nused as KIV's exit code.  The default is zero.");
  add_com_alias ("q", quit_cmd, class_support, 1);
  add_com_alias ("exit", quit_cmd, class_support, 1);

  cmd_list_element *help_cmd_elt
    = add_com ("help", class_support, help_command,
	       "Print list of commands.");
  add_com_alias ("h", help_cmd_elt, class_support, 1);
  set_cmd_completer (help_cmd_elt, command_completer);

  add_prefix_cmd ("set", class_vars, set_command,
		  "Evaluate expression EXP and assign result to variable "
		  "VAR.\nUsage: set VAR = EXP\n"
		  "This uses assignment syntax appropriate for the current "
		  "language\n(VAR = EXP or VAR := EXP for example).",
		  &setlist, 1, &cmdlist);

  add_setshow_boolean_cmd ("verbose", class_support, &info_verbose,
			   "Set verbosity.", "Show verbosity.", nullptr,
			   set_verbose, show_info_verbose,
			   &setlist, &showlist);

  add_setshow_prefix_cmd ("history", class_support,
			  "Generic command for setting command history "
			  "parameters.",
			  "Generic command for showing command history "
			  "parameters.",
			  &sethistlist, &showhistlist, &setlist, &showlist);

  add_setshow_boolean_cmd ("expansion", no_class, &history_expansion_p,
			   "Set history expansion on command input.",
			   "Show history expansion on command input.",
			   "Without an argument, history expansion is "
			   "enabled.", nullptr, show_history_expansion_p,
			   &sethistlist, &showhistlist);

  cmd_list_element *info_cmd
    = add_prefix_cmd ("info", class_info, info_command,
		      "Generic command for showing things about the program "
		      "being debugged.", &infolist, 0, &cmdlist);
  add_com_alias ("i", info_cmd, class_info, 1);
  add_com_alias ("inf", info_cmd, class_info, 1);

  cmd_list_element *show_cmd
    = add_prefix_cmd ("show", class_info, show_command,
		      "Generic command for showing things about the "
		      "debugger.", &showlist, 0, &cmdlist);
  add_alias_cmd ("set", show_cmd, class_info, 0, &infolist);

  add_cmd ("commands", no_set_class, show_commands,
	   "Show the history of commands you typed.\n"
	   "You can supply a command number to start with, or a `+' to start "
	   "after\nthe previous command number shown.", &showlist);
  add_cmd ("version", no_set_class, show_version,
	   "Show what version of KIV this is.", &showlist);
  add_cmd ("configuration", no_set_class, show_configuration,
	   "Show how KIV was configured at build time.", &showlist);

  add_setshow_prefix_cmd ("debug", no_class,
			  "Generic command for setting kiv debugging flags.",
			  "Generic command for showing kiv debugging flags.",
			  &setdebuglist, &showdebuglist, &setlist, &showlist);

  cmd_list_element *user_cmd
    = add_cmd ("user", no_class, show_user,
	       "Show definitions of non-python/scheme user defined commands.\n"
	       "Argument is the name of the user defined command.\n"
	       "With no argument, show definitions of all user defined "
	       "commands.", &showlist);
  set_cmd_completer (user_cmd, show_user_completer);

  add_com ("apropos", class_support, apropos_command,
	   "Search for commands matching a REGEXP.\n"
	   "Usage: apropos [-v] REGEXP\n"
	   "Flag -v indicates to produce a verbose output, showing full "
	   "documentation\nof the matching commands.");

  add_setshow_uinteger_cmd ("max-user-call-depth", no_class,
			    &max_user_call_depth,
			    "Set the max call depth for non-python/scheme "
			    "user-defined commands.",
			    "Show the max call depth for non-python/scheme "
			    "user-defined commands.", nullptr, nullptr,
			    show_max_user_call_depth, &setlist, &showlist);

  add_setshow_boolean_cmd ("trace-commands", no_class, &trace_commands,
			   "Set tracing of KIV CLI commands.",
			   "Show state of KIV CLI command tracing.",
			   "When 'on', each command is displayed as it is "
			   "executed.", nullptr, nullptr, &setlist, &showlist);

  add_setshow_boolean_cmd ("suppress-cli-notifications", no_class,
			   &user_wants_cli_suppress_notification,
			   "Set whether printing notifications on CLI is "
			   "suppressed.",
			   "Show whether printing notifications on CLI is "
			   "suppressed.",
			   "When on, printing notifications (such as "
			   "inferior/thread switch)\non CLI is suppressed.",
			   set_suppress_cli_notifications,
			   show_suppress_cli_notifications,
			   &setlist, &showlist);

  /* The maintenance prefixes that settings of this group hang on.  */
  cmd_list_element *maint
    = add_basic_prefix_cmd ("maintenance", class_maintenance,
			    "Commands for use by KIV maintainers.\n"
			    "Includes commands to dump specific internal KIV "
			    "structures in\na human readable form, to cause "
			    "KIV to deliberately dump core, etc.",
			    &maintenancelist, 0, &cmdlist);
  add_com_alias ("mt", maint, class_maintenance, 1);
  cmd_list_element *maint_info
    = add_basic_prefix_cmd ("info", class_maintenance,
			    "Commands for showing internal info about the "
			    "program being debugged.",
			    &maintenanceinfolist, 0, &maintenancelist);
  add_alias_cmd ("i", maint_info, class_maintenance, 1, &maintenancelist);
  add_basic_prefix_cmd ("print", class_maintenance,
			"Maintenance command for printing KIV internal state.",
			&maintenanceprintlist, 0, &maintenancelist);
  add_basic_prefix_cmd ("flush", class_maintenance,
			"Maintenance command for flushing KIV internal "
			"caches.",
			&maintenanceflushlist, 0, &maintenancelist);
  add_basic_prefix_cmd ("check", class_maintenance,
			"Commands for checking internal kiv state.",
			&maintenancechecklist, 0, &maintenancelist);
  add_basic_prefix_cmd ("set", class_maintenance,
			"Set KIV internal variables used by the KIV "
			"maintainer.\nConfigure variables internal to KIV "
			"that aid in KIV's maintenance",
			&maintenance_set_cmdlist, 0, &maintenancelist);
  add_show_prefix_cmd ("show", class_maintenance,
		       "Show KIV internal variables used by the KIV "
		       "maintainer.\nConfigure variables internal to KIV "
		       "that aid in KIV's maintenance",
		       &maintenance_show_cmdlist, 0, &maintenancelist);
}
