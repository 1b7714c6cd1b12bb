/* Signals: the interrupt, termination, hang-up, stop and fatal signals,
   and the quit check.  */

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/host-posix.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/async-event.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/host-services.h"
#include "kivsupport/run-on-main-thread.h"
#include "kivsupport/serial-event.h"

void (*quit_handler) () = default_quit_handler;

static async_signal_handler *async_sigint_token;
static async_signal_handler *async_sigterm_token;
static async_signal_handler *async_sigquit_token;
static async_signal_handler *async_sighup_token;
static async_signal_handler *async_sigtstp_token;

static serial_event *quit_serial_event;

bool backtrace_on_fatal_signal = true;

static thread_local void (*thread_local_segv_handler) (int);

void
quit_serial_event_set ()
{
  if (quit_serial_event != nullptr)
    serial_event_set (quit_serial_event);
}

void
quit_serial_event_clear ()
{
  if (quit_serial_event != nullptr)
    serial_event_clear (quit_serial_event);
}

void
quit ()
{
  if (sync_quit_force_run)
    {
      sync_quit_force_run = false;
      throw_forced_quit ("SIGTERM");
    }
  throw_quit ("Quit");
}

void
default_quit_handler ()
{
  /* The debugger always owns the terminal until programs can run.  */
  if (check_quit_flag ())
    quit ();
}

void
maybe_quit ()
{
  if (!is_main_thread ())
    return;
  if (sync_quit_force_run)
    quit ();
  quit_handler ();
}

void
async_request_quit (void *arg)
{
  maybe_quit ();
}

void
handle_sigint (int sig)
{
  signal (sig, handle_sigint);
  set_quit_flag ();
  mark_async_signal_handler (async_sigint_token);
}

void
handle_sigterm (int sig)
{
  signal (sig, handle_sigterm);
  sync_quit_force_run = true;
  set_quit_flag ();
  mark_async_signal_handler (async_sigterm_token);
}

void
set_force_quit_flag ()
{
  sync_quit_force_run = true;
  set_quit_flag ();
}

static void
async_sigterm_handler (void *arg)
{
  quit_force (nullptr, 0);
}

static void
handle_sigquit (int sig)
{
  mark_async_signal_handler (async_sigquit_token);
  signal (sig, handle_sigquit);
}

static void
async_do_nothing (void *arg)
{
}

static void
handle_sighup (int sig)
{
  mark_async_signal_handler (async_sighup_token);
  signal (sig, handle_sighup);
}

/* A hang-up: quit without asking, then die of the same signal.  */
static void
async_disconnect (void *arg)
{
  try
    {
      quit_cover ();
    }
  catch (const kiv_exception &ex)
    {
      kiv_puts ("Could not kill the program being debugged", kiv_stderr);
      exception_print (kiv_stderr, ex);
      if (ex.reason == RETURN_FORCED_QUIT)
	throw;
    }

  signal (SIGHUP, SIG_DFL);
  raise (SIGHUP);
}

void
handle_sigtstp (int sig)
{
  mark_async_signal_handler (async_sigtstp_token);
  signal (sig, handle_sigtstp);
}

/* Control-Z at the prompt: stop, and show the prompt again when the
   shell continues us.  */
static void
async_sigtstp_handler (void *arg)
{
  signal (SIGTSTP, SIG_DFL);
  sigset_t zero;
  sigemptyset (&zero);
  sigaddset (&zero, SIGTSTP);
  sigprocmask (SIG_UNBLOCK, &zero, nullptr);
  raise (SIGTSTP);
  signal (SIGTSTP, handle_sigtstp);
  kiv_printf ("%s", get_prompt ().c_str ());
  kiv_flush (kiv_stdout);
  dont_repeat ();
}

/* Writes STR with the async-signal-safe write of the error stream.  */
static void
write_fatal (const char *str)
{
  kiv_stderr_write_async_safe (str, strlen (str));
}

static void
report_fatal_signal (int sig)
{
  if (backtrace_on_fatal_signal)
    {
      write_fatal ("\n\n");
      write_fatal ("Fatal signal: ");
      write_fatal (strsignal (sig));
      write_fatal ("\n");
      write_fatal ("A fatal error internal to KIV has been detected, "
		   "further\ndebugging is not possible.  KIV will now "
		   "terminate.\n\n");
      write_fatal ("This is a bug, please report it.");
      write_fatal ("  For instructions, see:\n");
      write_fatal (KIV_BUG_REPORT_ADDRESS);
      write_fatal (".");
      write_fatal ("\n\n");
    }

  if (signal (sig, SIG_DFL) != SIG_ERR)
    {
      sigset_t set;
      sigemptyset (&set);
      sigaddset (&set, sig);
      sigprocmask (SIG_UNBLOCK, &set, nullptr);
      raise (sig);
    }
  signal (SIGABRT, SIG_DFL);
  abort ();
}

static void
segv_signal_handler (int sig)
{
  if (thread_local_segv_handler != nullptr)
    thread_local_segv_handler (sig);
  else
    report_fatal_signal (sig);
}

scoped_segv_handler_restore::scoped_segv_handler_restore
  (void (*handler) (int))
  : m_old_handler (thread_local_segv_handler)
{
  thread_local_segv_handler = handler;
}

scoped_segv_handler_restore::~scoped_segv_handler_restore ()
{
  thread_local_segv_handler = m_old_handler;
}

int
interruptible_select (int n, fd_set *readfds, fd_set *writefds,
		      fd_set *exceptfds, struct timeval *timeout)
{
  fd_set my_readfds;
  if (readfds == nullptr)
    {
      readfds = &my_readfds;
      FD_ZERO (&my_readfds);
    }

  int fd = quit_serial_event != nullptr
	   ? serial_event_fd (quit_serial_event) : -1;
  if (fd >= 0)
    {
      FD_SET (fd, readfds);
      if (n <= fd)
	n = fd + 1;
    }

  int res;
  do
    res = kiv_select (n, readfds, writefds, exceptfds, timeout);
  while (res == -1 && errno == EINTR);

  if (res == 1 && fd >= 0 && FD_ISSET (fd, readfds))
    {
      errno = EINTR;
      return -1;
    }
  return res;
}

void
kiv_init_signals ()
{
  initialize_async_signal_handlers ();
  quit_serial_event = make_serial_event ();

  async_sigint_token
    = create_async_signal_handler (async_request_quit, nullptr, "sigint");
  install_sigint_handler (handle_sigint);

  async_sigterm_token
    = create_async_signal_handler (async_sigterm_handler, nullptr,
				   "sigterm");
  signal (SIGTERM, handle_sigterm);

  async_sigquit_token
    = create_async_signal_handler (async_do_nothing, nullptr, "sigquit");
  signal (SIGQUIT, handle_sigquit);

  if (signal (SIGHUP, handle_sighup) != SIG_IGN)
    async_sighup_token
      = create_async_signal_handler (async_disconnect, nullptr, "sighup");
  else
    async_sighup_token
      = create_async_signal_handler (async_do_nothing, nullptr, "sighup");

  async_sigtstp_token
    = create_async_signal_handler (async_sigtstp_handler, nullptr,
				   "sigtstp");

  signal (SIGFPE, report_fatal_signal);
  signal (SIGBUS, report_fatal_signal);
  signal (SIGABRT, report_fatal_signal);

  struct sigaction sa;
  memset (&sa, 0, sizeof sa);
  sa.sa_handler = segv_signal_handler;
  sigemptyset (&sa.sa_mask);
  sa.sa_flags = SA_ONSTACK | SA_NODEFER;
  sigaction (SIGSEGV, &sa, nullptr);
}

