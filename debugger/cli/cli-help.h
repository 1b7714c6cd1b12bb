/* Help: the documentation of one command, listings of command lists and
   classes, and the search of all documentation by regular expression.
   help_list and print_doc_line are declared with the command tables.  */

#ifndef DEBUGGER_CLI_CLI_HELP_H
#define DEBUGGER_CLI_CLI_HELP_H

#include <string>

#include "debugger/cli/cli-decode.h"

class compiled_regex;
class ui_file;

/* Help for the command line COMMAND: null lists the classes, "all"
   lists everything.  */
extern void help_cmd (const char *command, ui_file *stream);

/* Prints every command of LIST and below whose name, alias names or
   documentation match REGEX.  */
extern void apropos_cmd (ui_file *stream, cmd_list_element *commandlist,
			 bool verbose, compiled_regex &regex);

/* Whether the alias ALIAS has its own documentation.  */
extern bool user_documented_alias (const cmd_list_element &alias);

/* "  alias NAME = TARGET ARGS" for the alias C.  */
extern void fput_alias_definition_styled (const cmd_list_element &c,
					  ui_file *stream);

/* The prefix path and name of C, in the title style.  */
extern void fput_command_name_styled (const cmd_list_element &c,
				      ui_file *stream);

#endif /* DEBUGGER_CLI_CLI_HELP_H */
