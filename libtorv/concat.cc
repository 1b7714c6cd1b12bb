/* Concatenation of a null-terminated list of strings.  */

#include "libtorv/concat.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "libtorv/libtorv.h"

char *libtorv_concat_ptr;

static size_t
vconcat_length (const char *first, va_list args)
{
  size_t length = 0;
  for (const char *arg = first; arg != nullptr; arg = va_arg (args, const char *))
    length += std::strlen (arg);
  return length;
}

static char *
vconcat_copy (char *destination, const char *first, va_list args)
{
  char *end = destination;
  for (const char *arg = first; arg != nullptr; arg = va_arg (args, const char *))
    {
      size_t length = std::strlen (arg);
      std::memcpy (end, arg, length);
      end += length;
    }
  *end = '\0';
  return destination;
}

size_t
concat_length (const char *first, ...)
{
  va_list args;
  va_start (args, first);
  size_t length = vconcat_length (first, args);
  va_end (args);
  return length;
}

char *
concat_copy (char *destination, const char *first, ...)
{
  va_list args;
  va_start (args, first);
  vconcat_copy (destination, first, args);
  va_end (args);
  return destination;
}

char *
concat_copy2 (const char *first, ...)
{
  va_list args;
  va_start (args, first);
  vconcat_copy (libtorv_concat_ptr, first, args);
  va_end (args);
  return libtorv_concat_ptr;
}

/* A new string of the arguments: one pass to measure, one to copy.  */
static char *
vconcat (const char *first, va_list args)
{
  va_list again;
  va_copy (again, args);
  char *result = (char *) xmalloc (vconcat_length (first, args) + 1);
  vconcat_copy (result, first, again);
  va_end (again);
  return result;
}

char *
concat (const char *first, ...)
{
  va_list args;
  va_start (args, first);
  char *result = vconcat (first, args);
  va_end (args);
  return result;
}

char *
reconcat (char *old, const char *first, ...)
{
  va_list args;
  va_start (args, first);
  char *result = vconcat (first, args);
  va_end (args);
  /* Only now: OLD may be one of the arguments.  */
  std::free (old);
  return result;
}
