/* The top-level services that the support library expects from the
   program, as unit tests and fuzzers want them: warnings and internal
   problems on stderr, errors thrown, no questions asked.  */

#include "tests/support/host.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/host-services.h"

/* Weak, so that a test that links the debugger's real top level gets the
   real services and these only fill the gaps.  */
#define STANDIN __attribute__ ((weak))

namespace
{

std::mutex host_lock;
std::string last_problem;
std::string last_message;

void
write_all (int fd, const char *buf, size_t len)
{
  while (len > 0)
    {
      ssize_t n = write (fd, buf, len);
      if (n <= 0)
	return;
      buf += n;
      len -= n;
    }
}

/* Record and print one internal problem.  A report that fails while
   another is being made cannot be shown sensibly.  */
void
report_internal_problem (const char *kind, const char *file, int line,
			 const char *fmt, va_list args)
{
  static thread_local bool reporting;
  if (reporting)
    {
      static const char msg[] = "Recursive internal problem.\n";
      write_all (2, msg, sizeof msg - 1);
      abort ();
    }
  reporting = true;

  std::string message = string_vprintf (fmt, args);
  std::string problem = string_printf ("%s:%d: %s: %s", file, line, kind,
				       message.c_str ());
  {
    std::lock_guard<std::mutex> guard (host_lock);
    last_problem = problem;
    last_message = message;
  }
  fprintf (stderr, "%s\n", problem.c_str ());

  reporting = false;
}

}

std::string
test_host_last_internal_problem ()
{
  std::lock_guard<std::mutex> guard (host_lock);
  return last_problem;
}

std::string
test_host_last_internal_message ()
{
  std::lock_guard<std::mutex> guard (host_lock);
  return last_message;
}

void
test_host_reset ()
{
  std::lock_guard<std::mutex> guard (host_lock);
  last_problem.clear ();
  last_message.clear ();
}

STANDIN void
vwarning (const char *fmt, va_list args)
{
  std::string message = string_vprintf (fmt, args);
  fprintf (stderr, "warning: %s\n", message.c_str ());
}

STANDIN void
verror (const char *fmt, va_list args)
{
  throw_verror (ERROR_GENERIC, fmt, args);
}

STANDIN void
internal_verror (const char *file, int line, const char *fmt, va_list args)
{
  report_internal_problem ("internal-error", file, line, fmt, args);
  throw_quit ("Command aborted.");
}

STANDIN void
internal_vwarning (const char *file, int line, const char *fmt, va_list args)
{
  report_internal_problem ("internal-warning", file, line, fmt, args);
}

STANDIN void
malloc_failure (long size)
{
  if (size > 0)
    internal_error ("virtual memory exhausted: can't allocate %ld bytes.",
		    size);
  else
    internal_error ("virtual memory exhausted.");
}

STANDIN void
flush_streams ()
{
  fflush (stdout);
  fflush (stderr);
}

STANDIN int
kiv_select (int n, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
	    struct timeval *timeout)
{
  return select (n, readfds, writefds, exceptfds, timeout);
}

STANDIN void
debug_vprintf (const char *fmt, va_list args)
{
  vfprintf (stderr, fmt, args);
}

STANDIN void
kiv_stderr_write_async_safe (const char *buf, size_t len)
{
  write_all (2, buf, len);
}

STANDIN int
kiv_stderr_fd ()
{
  return 2;
}

/* The log stream is the error stream here.  */

STANDIN void
kiv_stdlog_write_async_safe (const char *buf, size_t len)
{
  kiv_stderr_write_async_safe (buf, len);
}

STANDIN int
kiv_stdlog_fd ()
{
  return kiv_stderr_fd ();
}

STANDIN bool
kiv_have_current_ui ()
{
  return true;
}

STANDIN void
kiv_make_main_ui_current ()
{
}
