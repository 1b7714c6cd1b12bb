/* Line input driven by the event loop, the prompt, and the signal
   handling of the command-line interface.  */

#ifndef DEBUGGER_CLI_EVENT_TOP_H
#define DEBUGGER_CLI_EVENT_TOP_H

#include <string>
#include <sys/select.h>

class ui_file;
struct kiv_exception;

/* Chooses the current UI's reader (line editing or plain) and registers
   its input with the event loop.  */
extern void kiv_setup_readline (int editing);
extern void kiv_disable_readline ();

/* Switches the main UI between line editing and the plain reader.  */
extern void change_line_handler (int editing);

extern void kiv_rl_callback_handler_install (const char *prompt);
extern void kiv_rl_callback_handler_remove ();
extern void kiv_rl_callback_handler_reinstall ();

/* Shows PROMPT, or the normal prompt when null.  */
extern void display_kiv_prompt (const char *new_prompt);

extern void async_enable_stdin ();
extern void async_disable_stdin ();

/* The input handler of a UI: takes ownership of LINE (null at end of
   input).  */
extern void command_line_handler (char *line);

/* The value handle_line_of_input returns at end of input.  */
#define KIV_END_OF_INPUT ((const char *) -1)

/* Joins continued lines in CMD_LINE_BUFFER, strips "server ", expands
   history and records the line for repetition.  Returns the command,
   null when more input is needed, or KIV_END_OF_INPUT.  */
extern const char *handle_line_of_input (std::string &cmd_line_buffer,
					 const char *rl, int repeat,
					 const char *annotation_suffix);

extern void command_handler (const char *command);

/* readline's terminal-reset function.  */
extern void kiv_rl_deprep_term_function ();

/* Run after each character readline processes.  */
extern void (*after_char_processing_hook) ();

/* The "set history expansion" setting.  */
extern bool history_expansion_p;

/* Whether a fatal signal in the debugger prints a report first
   ("maintenance set backtrace-on-fatal-signal").  */
extern bool backtrace_on_fatal_signal;

/* Signals and the quit check.  */
extern void kiv_init_signals ();
extern void handle_sigint (int sig);
extern void handle_sigterm (int sig);
extern void handle_sigtstp (int sig);

/* Throws the quit (or forced quit) that a pending request asks for.  */
[[noreturn]] extern void quit ();
extern void default_quit_handler ();
extern void (*quit_handler) ();
extern void set_force_quit_flag ();
extern void async_request_quit (void *arg);

extern void quit_serial_event_set ();
extern void quit_serial_event_clear ();

/* select that also returns, with EINTR, when a quit is requested.  */
extern int interruptible_select (int n, fd_set *readfds, fd_set *writefds,
				 fd_set *exceptfds, struct timeval *timeout);

/* Makes HANDLER this thread's SIGSEGV handler for its lifetime.  */
class scoped_segv_handler_restore
{
public:
  explicit scoped_segv_handler_restore (void (*handler) (int));
  ~scoped_segv_handler_restore ();
  scoped_segv_handler_restore (const scoped_segv_handler_restore &) = delete;
  scoped_segv_handler_restore &operator= (const scoped_segv_handler_restore &)
    = delete;

private:
  void (*m_old_handler) (int);
};

/* Prints the error E for the user.  */
extern void exception_print (ui_file *file, const kiv_exception &e);
extern void exception_fprintf (ui_file *file, const kiv_exception &e,
			       const char *fmt, ...)
  __attribute__ ((format (printf, 3, 4)));

#endif /* DEBUGGER_CLI_EVENT_TOP_H */
