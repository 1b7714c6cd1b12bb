/* The few host operations that differ between operating systems.  */

#ifndef DEBUGGER_TOP_HOST_POSIX_H
#define DEBUGGER_TOP_HOST_POSIX_H

#include <cstdio>

/* Writes BUF to F through a host console when that needs special
   handling; false means nothing was written and ordinary output is to be
   used.  */
extern bool kiv_console_fputs (const char *buf, FILE *f);

/* Whether process PID shares the debugger's terminal: 1, 0, or -1 for
   unknown.  */
extern int sharing_input_terminal (int pid);

/* Installs HANDLER for SIGINT behind a wrapper; returns the previous
   one (null the first time).  */
typedef void (*sigint_handler_ftype) (int);
extern sigint_handler_ftype install_sigint_handler (sigint_handler_ftype);

#endif /* DEBUGGER_TOP_HOST_POSIX_H */
