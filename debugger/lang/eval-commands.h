/* The commands that evaluate expressions.  */

#ifndef DEBUGGER_LANG_EVAL_COMMANDS_H
#define DEBUGGER_LANG_EVAL_COMMANDS_H

/* "output EXP".  */
extern void output_command (const char *exp, int from_tty);

/* "set EXP" and "set variable EXP": evaluate an assignment.  */
extern void set_expression_command (const char *exp, int from_tty);

#endif /* DEBUGGER_LANG_EVAL_COMMANDS_H */
