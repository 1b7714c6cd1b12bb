/* Rendering of non-numeric component values in the architecture dump.  */

#include "debugger/kivarch/kivarch-dump-support.h"

#include "debugger/kivarch/kivarch.h"
#include "libtorv/floatformat.h"

const char *
pformat (enum mirt_endian byte_order, const struct floatformat **format)
{
  if (format == nullptr)
    return "(null)";
  /* The pair holds the big-endian form first.  */
  int index = byte_order == MIRT_ENDIAN_LITTLE ? 1 : 0;
  return format[index]->fmt_name;
}

const char *
pstring (const char *string)
{
  return string != nullptr ? string : "(null)";
}

const char *
pstring_ptr (std::string *string)
{
  return string != nullptr ? string->c_str () : "(null)";
}

std::string
pstring_list (const char *const *list)
{
  if (list == nullptr)
    return "(null)";
  /* A growable string: lists of any length are shown whole.  */
  std::string result;
  for (const char *const *p = list; *p != nullptr; ++p)
    {
      if (p != list)
	result += ", ";
      result += *p;
    }
  return result;
}
