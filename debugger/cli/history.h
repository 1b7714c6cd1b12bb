/* The command history: its settings, its file and its listing.  */

#ifndef DEBUGGER_CLI_HISTORY_H
#define DEBUGGER_CLI_HISTORY_H

#include <string>

/* Sizes the history from KIVHISTSIZE and reads the history file; run at
   the end of start-up.  */
extern void init_history ();

/* Adds a line typed at an interactive prompt.  */
extern void kiv_add_history (const char *command);

/* The "show commands" listing.  */
extern void show_commands (const char *args, int from_tty);

/* Whether history is to be saved at exit ("set history save") and the
   file it goes to.  */
extern bool write_history_p;
extern std::string history_filename;

/* Appends this session's lines to the history file.  */
extern void kiv_safe_append_history ();

/* Registers the history settings (run by kiv_init).  */
extern void init_history_settings ();

/* Adds the readline command "operate-and-get-next".  */
extern void add_operate_and_get_next ();

#endif /* DEBUGGER_CLI_HISTORY_H */
