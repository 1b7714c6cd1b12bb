/* Reporting problems: warnings, errors, internal errors and assertions,
   errors built from a system error number.  The allocation functions that
   never return null come with this header.  */

#ifndef KIVSUPPORT_ERRORS_H
#define KIVSUPPORT_ERRORS_H

#include <cstdarg>
#include <string>

#include "kivsupport/attributes.h"
#include "kivsupport/common-exceptions.h"
#include "libtorv/libtorv.h"

/* Print "warning: " and the message through the top level; return.  */
extern void warning (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Throw a kiv_exception_error with code ERROR_GENERIC.  */
[[noreturn]] extern void error (const char *fmt, ...) ATTRIBUTE_PRINTF (1, 2);

/* Report a broken internal invariant found at FILE:LINE.  Ends in a quit
   unless the user chooses to end the program.  */
[[noreturn]] extern void internal_error_loc (const char *file, int line,
					     const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);

/* Report a suspicious internal state found at FILE:LINE; returns.  */
extern void internal_warning_loc (const char *file, int line,
				  const char *fmt, ...)
  ATTRIBUTE_PRINTF (3, 4);

#define internal_error(fmt, ...) \
  internal_error_loc (__FILE__, __LINE__, fmt, ##__VA_ARGS__)

#define internal_warning(fmt, ...) \
  internal_warning_loc (__FILE__, __LINE__, fmt, ##__VA_ARGS__)

/* An internal consistency check that stays on in every build.  */
#define kiv_assert(expr)						\
  ((void) ((expr) ? 0							\
	   : (kiv_assert_fail (#expr, __FILE__, __LINE__, __func__), 0)))

/* Reached only by a broken program.  */
#define kiv_assert_not_reached(message, ...)				\
  internal_error_loc (__FILE__, __LINE__, "%s: " message, __func__,	\
		      ##__VA_ARGS__)

#define kiv_assert_fail(assertion, file, line, function)		\
  internal_error_loc (file, line, "%s: Assertion `%s' failed.",	\
		      function, assertion)

/* The system's text for ERRNUM, "(undocumented errno N)" when it has
   none.  The text lives in a per-thread buffer until this thread's next
   call.  Never fails.  */
extern const char *safe_strerror (int errnum);

/* PREFIX, ": " and the system's text for ERRNUM (0: the current errno).  */
extern std::string perror_string (const char *prefix, int errnum = 0);

/* error() with the message PREFIX, ": ", the system's text and ".".  */
[[noreturn]] extern void perror_with_name (const char *prefix,
					   int errnum = 0);

#endif /* KIVSUPPORT_ERRORS_H */
