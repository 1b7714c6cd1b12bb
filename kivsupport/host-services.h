/* What the support library needs from the program that links it.  The
   debugger's top level defines every function here; the unit tests link
   a small stand-in (tests/support/host.cc).  Nothing in kivsupport may
   define them.  The debugger's target and architecture layers provide two
   more groups, declared beside their callers: the description accessors
   at the end of kivsupport/tdesc.h and regcache_raw_read_unsigned
   (kivsupport/regcache-read.h).  */

#ifndef KIVSUPPORT_HOST_SERVICES_H
#define KIVSUPPORT_HOST_SERVICES_H

#include <cstdarg>
#include <cstddef>
#include <string>
#include <sys/select.h>

#include "kivsupport/attributes.h"

/* Show a warning: the calling thread's warning hook when one is
   installed, otherwise the warning prefix, the message and a newline on
   the current user interface's error stream.  */
extern void vwarning (const char *fmt, va_list args) ATTRIBUTE_PRINTF (1, 0);

/* Throw kiv_exception_error with ERROR_GENERIC (through throw_verror).  */
[[noreturn]] extern void verror (const char *fmt, va_list args)
  ATTRIBUTE_PRINTF (1, 0);

/* Report an internal problem at FILE:LINE, then throw the quit
   "Command aborted." (or end the program, as the user chooses).  */
[[noreturn]] extern void internal_verror (const char *file, int line,
					  const char *fmt, va_list args)
  ATTRIBUTE_PRINTF (3, 0);

/* Report an internal warning at FILE:LINE; returns.  */
extern void internal_vwarning (const char *file, int line,
			       const char *fmt, va_list args)
  ATTRIBUTE_PRINTF (3, 0);

/* Memory is exhausted: report "virtual memory exhausted: can't allocate
   SIZE bytes." (or "virtual memory exhausted." when SIZE <= 0) as an
   internal error.  */
[[noreturn]] extern void malloc_failure (long size);

/* Flush the current user interface's output stream, then its error
   stream.  */
extern void flush_streams ();

/* select(2) as the top level wants it done (it may, for example, let the
   line editor or the pager see the wait); same results as select.  */
extern int kiv_select (int n, fd_set *readfds, fd_set *writefds,
		       fd_set *exceptfds, struct timeval *timeout);

/* Print to the current user interface's log stream.  */
extern void debug_vprintf (const char *fmt, va_list args)
  ATTRIBUTE_PRINTF (1, 0);

/* Signal-safe, unformatted writes to the current user interface's error
   and log streams, and their descriptors (negative when none).  */
extern void kiv_stderr_write_async_safe (const char *buf, size_t len);
extern int kiv_stderr_fd ();
extern void kiv_stdlog_write_async_safe (const char *buf, size_t len);
extern int kiv_stdlog_fd ();

/* Whether there is a current user interface at all.  */
extern bool kiv_have_current_ui ();

/* Make the main user interface the current one.  */
extern void kiv_make_main_ui_current ();

/* The debugger's idea of its working directory, against which relative
   paths are made absolute; empty until start-up sets it, changed by the
   cd command.  */
extern std::string current_directory;

#endif /* KIVSUPPORT_HOST_SERVICES_H */
