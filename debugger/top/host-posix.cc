/* The few host operations that differ between operating systems, for
   POSIX hosts.  */

#include <csignal>
#include <cstdio>
#include <sys/select.h>

#include "debugger/top/host-posix.h"
#include "kivsupport/host-services.h"

int
kiv_select (int n, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
	    struct timeval *timeout)
{
  return select (n, readfds, writefds, exceptfds, timeout);
}

/* Ordinary output is always used on this host.  */
bool
kiv_console_fputs (const char *buf, FILE *f)
{
  return false;
}

/* Whether process PID shares our terminal: unknown here (-1).  */
int
sharing_input_terminal (int pid)
{
  return -1;
}

static sigint_handler_ftype current_sigint_handler;

/* Runs the current interrupt handler; re-installs itself first, for
   hosts that reset a handler when it runs.  */
static void
sigint_wrapper (int sig)
{
  signal (SIGINT, sigint_wrapper);
  sigint_handler_ftype handler = current_sigint_handler;
  if (handler != nullptr && handler != SIG_IGN)
    handler (sig);
}

sigint_handler_ftype
install_sigint_handler (sigint_handler_ftype handler)
{
  signal (SIGINT, sigint_wrapper);
  sigint_handler_ftype previous = current_sigint_handler;
  current_sigint_handler = handler;
  return previous;
}
