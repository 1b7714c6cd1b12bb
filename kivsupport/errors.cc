/* The reporting front ends: they only gather their arguments and hand
   them to the top level, which decides how problems are shown.  */

#include "kivsupport/errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kivsupport/host-services.h"

void
warning (const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  vwarning (fmt, args);
  va_end (args);
}

void
error (const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  verror (fmt, args);
  va_end (args);
}

void
internal_error_loc (const char *file, int line, const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  internal_verror (file, line, fmt, args);
  va_end (args);
}

void
internal_warning_loc (const char *file, int line, const char *fmt, ...)
{
  va_list args;

  va_start (args, fmt);
  internal_vwarning (file, line, fmt, args);
  va_end (args);
}

/* strerror_r comes in two flavours; overloads pick the one the C library
   has.  The XSI one writes into BUF and returns a status.  */

[[maybe_unused]] static const char *
select_strerror_r (int res, const char *buf)
{
  return res == 0 ? buf : nullptr;
}

/* The GNU one may return a static text instead of filling BUF.  */

[[maybe_unused]] static const char *
select_strerror_r (const char *res, const char *)
{
  return res;
}

const char *
safe_strerror (int errnum)
{
  static thread_local char buf[1024];

  const char *res = select_strerror_r (strerror_r (errnum, buf, sizeof buf),
				       buf);
  /* The GNU flavour answers "Unknown error N" for numbers it cannot
     describe; say so our way.  */
  if (res == nullptr || strncmp (res, "Unknown error", 13) == 0)
    {
      snprintf (buf, sizeof buf, "(undocumented errno %d)", errnum);
      res = buf;
    }
  return res;
}

std::string
perror_string (const char *prefix, int errnum)
{
  if (errnum == 0)
    errnum = errno;

  std::string result (prefix);
  result += ": ";
  result += safe_strerror (errnum);
  return result;
}

void
perror_with_name (const char *prefix, int errnum)
{
  std::string combined = perror_string (prefix, errnum);
  error ("%s.", combined.c_str ());
}
