/* XML escaping.  */

#include "kivsupport/xml-utils.h"

#include <cstdarg>
#include <cstring>

#include "kivsupport/common-utils.h"

void
xml_escape_text_append (std::string &result, const char *text)
{
  for (const char *p = text; *p != '\0'; p++)
    switch (*p)
      {
      case '\"':
	result += "&quot;";
	break;
      case '&':
	result += "&amp;";
	break;
      case '\'':
	result += "&apos;";
	break;
      case '<':
	result += "&lt;";
	break;
      case '>':
	result += "&gt;";
	break;
      default:
	result += *p;
	break;
      }
}

std::string
xml_escape_text (const char *text)
{
  std::string result;
  xml_escape_text_append (result, text);
  return result;
}

void
string_xml_appendf (std::string &buffer, const char *format, ...)
{
  va_list ap;
  va_start (ap, format);

  const char *f = format;
  while (*f != '\0')
    {
      if (*f != '%')
	{
	  buffer += *f++;
	  continue;
	}

      const char *start = f++;
      std::string value;
      bool converted = false;

      if (*f == 's')
	{
	  const char *s = va_arg (ap, const char *);
	  /* A missing string prints as nothing.  */
	  value = s != nullptr ? s : "";
	  f++;
	  converted = true;
	}
      else if (strchr ("doux", *f) != nullptr && *f != '\0')
	{
	  char conv[] = { '%', *f, '\0' };
	  value = string_printf (conv, va_arg (ap, int));
	  f++;
	  converted = true;
	}
      else if (*f == 'l')
	{
	  const char *c = f + 1;
	  if (*c == 'l')
	    c++;
	  if (*c != '\0' && strchr ("doux", *c) != nullptr)
	    {
	      char conv[] = { '%', 'l', *c, '\0' };
	      /* Every integer conversion here takes a 64-bit value.  */
	      value = string_printf (conv, (long) va_arg (ap, int64_t));
	      f = c + 1;
	      converted = true;
	    }
	}

      if (converted)
	xml_escape_text_append (buffer, value.c_str ());
      else
	{
	  /* Not a conversion we know: the "%" and the character after it
	     stay as they are, and consume no argument.  */
	  buffer.append (start, *f != '\0' ? 2 : 1);
	  if (*f != '\0')
	    f++;
	}
    }

  va_end (ap);
}
