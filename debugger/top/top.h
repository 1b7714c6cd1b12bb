/* Command execution, the repetition of commands, output capture, command
   input, the top-level settings and quitting.  */

#ifndef DEBUGGER_TOP_TOP_H
#define DEBUGGER_TOP_TOP_H

#include <cstdio>
#include <functional>
#include <string>

#include "debugger/cli/command.h"
#include "debugger/top/main.h"

class ui_file;
struct ui;

/* Runs one command line.  Errors propagate to the caller.  */
extern void execute_command (const char *line, int from_tty);

/* Runs FN with all output of the current UI going to STREAM (or into
   *RESULT), pagination off.  */
extern void execute_fn_to_stream (ui_file *stream,
				  const std::function<void ()> &fn);
extern void execute_fn_to_string (std::string &res,
				  const std::function<void ()> &fn,
				  bool term_out);

extern void execute_command_to_ui_file (ui_file *file, const char *p,
					int from_tty);
extern void execute_command_to_string (std::string &res, const char *p,
				       int from_tty, bool term_out);
extern void execute_command_to_string (const char *p, int from_tty,
				       bool term_out);

extern void check_frame_language_change ();

/* Waits for a command that started the program synchronously.  */
extern void wait_sync_command_done ();
extern void maybe_wait_sync_command_done (int was_sync);

/* Repetition of the previous command on an empty line.  */
extern void save_command_line (const char *cmd);
extern void dont_repeat ();

/* Suppresses dont_repeat until the returned object is destroyed.  */
class scoped_prevent_dont_repeat
{
public:
  scoped_prevent_dont_repeat ();
  ~scoped_prevent_dont_repeat ();
  scoped_prevent_dont_repeat (const scoped_prevent_dont_repeat &) = delete;
  scoped_prevent_dont_repeat &operator= (const scoped_prevent_dont_repeat &)
    = delete;

private:
  int m_saved;
};
extern scoped_prevent_dont_repeat prevent_dont_repeat ();

extern const char *repeat_previous ();
extern void set_repeat_arguments (const char *args);
extern const char *get_saved_command_line ();

/* Forgets the line an empty line would repeat.  */
extern void clear_saved_command_line ();

/* True while the line being run began with "server ".  */
extern bool server_command;

/* The script being read and the number of its last line read.  */
extern std::string source_file_name;
extern int source_line_number;

/* Reads and runs commands from STREAM until its end.  */
extern void read_command_file (FILE *stream);

/* Reads one possibly continued command line; null at end of input.  */
extern const char *command_line_input (std::string &cmd_line_buffer,
				       const char *prompt_arg,
				       const char *annotation_suffix);

/* Reads one line in the middle of a command (secondary prompts); the
   caller owns the result (free with xfree).  Null at end of input.  */
extern char *kiv_readline_wrapper (const char *prompt);
extern bool kiv_in_secondary_prompt_p (ui *ui);

extern void unbuffer_stream (FILE *stream);

/* Set by kiv_init; nothing clears it.  */
extern bool kiv_readline_editing_allowed;

/* Top-level initialisation: every subsystem, the settings, signals.  */
extern void kiv_init ();

/* The startup-quietly setting.  */
extern bool check_quiet_mode ();

extern const std::string &get_prompt ();
extern void set_prompt (const char *s);

extern void print_kiv_version (ui_file *stream, bool interactive);
extern void print_kiv_configuration (ui_file *stream);

/* The version string of the build ("0.1 (KIV v0.1 for FreeBSD)").  */
extern const char kiv_version_string[];
extern const char kiv_host_name[];
extern const char kiv_target_name[];

/* 1 to go on quitting, after asking if programs are live.  */
extern int quit_confirm ();

/* Ends the debugger with *EXIT_ARG (or the usual status when null).  */
[[noreturn]] extern void quit_force (int *exit_arg, int from_tty);

/* Quits without confirmation.  */
extern void quit_cover ();

extern void set_verbose (const char *args, int from_tty,
			 cmd_list_element *c);

/* The confirm setting: ask before dangerous operations.  */
extern bool confirm;

/* The annotate setting.  */
extern int annotation_level;

/* Whether to report the end of asynchronous execution commands.  */
extern bool exec_done_display_p;

/* The interactive-mode setting.  */
extern enum auto_boolean interactive_mode;

/* Seconds the remote protocol waits for a reply.  */
extern int remote_timeout;

/* Raised by the termination signal; the next quit check then forces a
   quit.  */
extern bool sync_quit_force_run;

/* Hook that replaces the dispatch of execute_command, for front ends.  */
extern void (*deprecated_call_command_hook) (cmd_list_element *c,
					     const char *cmd, int from_tty);

/* Hook that replaces line reading in command_line_input.  */
extern char *(*deprecated_readline_hook) (const char *);

#endif /* DEBUGGER_TOP_TOP_H */
