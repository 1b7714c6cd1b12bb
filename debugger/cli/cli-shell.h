/* Running programs of the host from the debugger: the shell, make and
   pipe commands, and the exit status they leave behind.  */

#ifndef DEBUGGER_CLI_CLI_SHELL_H
#define DEBUGGER_CLI_CLI_SHELL_H

/* Runs ARG through the user's shell (an interactive shell when ARG is
   null) and returns the raw wait status.  */
extern int run_shell_command (const char *arg);

/* Records how the shell command of wait status STATUS ended, in
   $_shell_exitcode or $_shell_exitsignal.  */
extern void record_shell_exit_status (int status);

/* What the last recorded shell command left: at most one of the two is
   set.  The convenience variables $_shell_exitcode and
   $_shell_exitsignal are made from it once values exist.  */
struct shell_exit_record
{
  bool have_exitcode = false;
  int exitcode = 0;
  bool have_exitsignal = false;
  int exitsignal = 0;
};

extern const shell_exit_record &last_shell_exit ();

#endif /* DEBUGGER_CLI_CLI_SHELL_H */
