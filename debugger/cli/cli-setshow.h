/* The set and show actions of settings and the parsing of setting
   values.  */

#ifndef DEBUGGER_CLI_CLI_SETSHOW_H
#define DEBUGGER_CLI_CLI_SETSHOW_H

#include <cstdint>
#include <string>

#include "debugger/cli/command.h"

/* A boolean word at *ARG: 1 for on, 0 for off, -1 when it is neither.
   On success *ARG moves past the word and the white space after it.  */
extern int parse_cli_boolean_value (const char **arg);

/* The same for a whole text: null or empty is on; anything but white
   space after the word gives -1.  */
extern int parse_cli_boolean_value (const char *arg);

/* A number or literal word of a setting of kind VAR_TYPE.  With
   EXPRESSION, the rest of the text is evaluated as an expression.  */
extern int64_t parse_cli_var_integer (var_types var_type,
				      const literal_def *literals,
				      const char **arg, bool expression);

/* Complete the value of an integer with LITERALS, TEXT being the value
   typed so far and WORD where the word being completed starts: on an
   empty TEXT the placeholder "NUMBER" and every literal, otherwise the
   literals that TEXT begins.  Returns whether anything was added.  */
class completion_tracker;
extern bool complete_integer_literals (completion_tracker &tracker,
				       const literal_def *literals,
				       const char *text, const char *word);

/* One of the words of ENUMS (a unique prefix, or an exact word).  */
extern const char *parse_cli_var_enum (const char **args,
				       const char *const *enums);

extern void do_set_command (const char *arg, int from_tty,
			    cmd_list_element *c);
extern void do_show_command (const char *arg, int from_tty,
			     cmd_list_element *c);

/* Shows every setting of LIST: the handler of show prefixes.  */
extern void cmd_show_list (cmd_list_element *list, int from_tty);

/* The shown form of the value of VAR.  */
extern std::string get_setshow_command_value_string (const setting &var);

/* Evaluates an integer expression for a setting.  Expressions are not
   part of this build yet; until they are, this reports so.  */
extern int64_t parse_and_eval_setting_integer (const char *exp);

#endif /* DEBUGGER_CLI_CLI_SETSHOW_H */
