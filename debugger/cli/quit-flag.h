/* The quit flag: set by an interrupt, tested and cleared by the quit
   check.  */

#ifndef DEBUGGER_CLI_QUIT_FLAG_H
#define DEBUGGER_CLI_QUIT_FLAG_H

extern void set_quit_flag ();

/* Returns whether the flag was set, and clears it.  */
extern bool check_quit_flag ();

/* Turns a pending interrupt or termination request into an exception
   (on the main thread only).  */
extern void maybe_quit ();

#endif /* DEBUGGER_CLI_QUIT_FLAG_H */
