/* The entry points of subsystems that this build does not have yet
   (executables as targets, core files, attaching).  Each
   reports plainly that it cannot be done yet, so that the start-up
   sequence and the commands that reach them behave as they will, minus
   the work.  */

#ifndef DEBUGGER_TOP_STANDINS_H
#define DEBUGGER_TOP_STANDINS_H

#include <string>

extern void exec_file_attach (const char *filename, int from_tty);
extern void core_file_command (const char *filename, int from_tty);
extern void attach_command (const char *args, int from_tty);

/* The arguments and terminal of the program to debug.  */
extern void set_inferior_args (const std::string &args);
extern void set_inferior_tty (const char *tty);

/* Whether any inferior has a live process.  */
extern bool have_live_inferiors ();

#endif /* DEBUGGER_TOP_STANDINS_H */
