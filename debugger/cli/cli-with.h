/* Running one command with a setting changed for its duration.  */

#ifndef DEBUGGER_CLI_CLI_WITH_H
#define DEBUGGER_CLI_CLI_WITH_H

#include "debugger/cli/command.h"

/* The worker of "with" (PREFIX "set ", SETCMDLIST setlist) and of
   "maintenance with": ARGS is "SETTING [VALUE] [-- COMMAND]".  */
extern void with_command_1 (const char *set_cmd_prefix,
			    cmd_list_element *setlist, const char *args,
			    int from_tty);

/* The completer of "with" (PREFIX "set ") and of "maintenance with".  */
extern void with_command_completer_1 (const char *set_cmd_prefix,
				      completion_tracker &tracker,
				      const char *text);

#endif /* DEBUGGER_CLI_CLI_WITH_H */
