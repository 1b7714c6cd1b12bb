/* The general built-in commands, the global command lists and the
   top-level settings of the command interpreter.  */

#ifndef DEBUGGER_CLI_CLI_CMDS_H
#define DEBUGGER_CLI_CLI_CMDS_H

#include "debugger/cli/command.h"

/* The quit command; the command loop also calls it at end of input.  */
extern void quit_command (const char *args, int from_tty);

/* Changes the debugger's working directory.  */
extern void cd_command (const char *dir, int from_tty);

extern void echo_command (const char *text, int from_tty);

/* Reads and runs the commands of the script FILE (no search along the
   source path); a missing file is an error when FROM_TTY, otherwise a
   warning.  */
extern void source_script (const char *file, int from_tty);

/* Whether C runs the function of the "complete" command (whose argument
   keeps its trailing blanks).  */
extern bool is_complete_command (cmd_list_element *c);

/* Whether verbose informational messages are printed ("set verbose").  */
extern bool info_verbose;

/* The deepest nesting of user-defined commands ("set
   max-user-call-depth").  */
extern unsigned int max_user_call_depth;

/* Echo each command of a script before running it ("set
   trace-commands").  */
extern bool trace_commands;

/* Set while "source -v" runs: the script reader echoes each command of
   the file.  */
extern bool source_verbose;

/* Two switches that silence console notices; commands may set them for
   a while.  */
struct cli_suppress_notification_flags
{
  /* The change of the user-selected inferior, thread or frame.  */
  bool user_selected_context = false;
  /* The printing of normal stops.  */
  bool normal_stop = false;
};

extern cli_suppress_notification_flags cli_suppress_notification;

#endif /* DEBUGGER_CLI_CLI_CMDS_H */
