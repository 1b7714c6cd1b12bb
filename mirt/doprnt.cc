/* The library's printf-style formatter: the standard conversions plus
   %pA (a section's name) and %pB (a handle's file name).  It takes the
   whole argument list first, because positional arguments may refer to
   any of the nine slots.  */

#include "mirt/mirt.h"

#include <cstring>
#include <string>

namespace {

enum arg_kind
{
  kind_none,
  kind_int,
  kind_long,
  kind_long_long,
  kind_double,
  kind_long_double,
  kind_ptr
};

union arg_value
{
  int i;
  long l;
  long long ll;
  double d;
  long double ld;
  void *p;
};

const int max_args = 9;

/* One parsed conversion.  */
struct conversion
{
  std::string flags;
  int width_arg = -1;		/* Argument holding the width, or -1.  */
  std::string width;
  bool has_precision = false;
  int precision_arg = -1;
  std::string precision;
  std::string length;
  char conv = 0;
  int value_arg = -1;
  bool extension = false;	/* %pA or %pB.  */
  const char *end = nullptr;	/* Just past the conversion.  */
};

/* Reads "N$" at P; returns N-1 and advances, or -1.  */
int
parse_position (const char *&p)
{
  if (*p >= '1' && *p <= '9' && p[1] == '$')
    {
      int n = *p - '1';
      p += 2;
      return n;
    }
  return -1;
}

int
take_arg (int explicit_pos, int &next)
{
  int n = explicit_pos >= 0 ? explicit_pos : next++;
  if (n >= max_args)
    MIRT_FAIL ();
  return n;
}

void
record (arg_kind *kinds, int n, arg_kind k)
{
  kinds[n] = k;
}

/* Parses the conversion starting just after '%'.  */
conversion
parse_conversion (const char *p, arg_kind *kinds, int &next)
{
  conversion c;
  int pos = parse_position (p);
  while (*p != '\0' && strchr ("-+ #0'I", *p) != nullptr)
    c.flags += *p++;
  if (*p == '*')
    {
      p++;
      c.width_arg = take_arg (parse_position (p), next);
      record (kinds, c.width_arg, kind_int);
    }
  else
    while (*p >= '0' && *p <= '9')
      c.width += *p++;
  if (*p == '.')
    {
      p++;
      c.has_precision = true;
      if (*p == '*')
	{
	  p++;
	  c.precision_arg = take_arg (parse_position (p), next);
	  record (kinds, c.precision_arg, kind_int);
	}
      else
	while (*p >= '0' && *p <= '9')
	  c.precision += *p++;
    }
  if (*p == 'h')
    c.length = *p++;
  else if (*p == 'l')
    {
      c.length = *p++;
      if (*p == 'l')
	c.length += *p++;
    }
  else if (*p == 'L')
    c.length = *p++;

  c.conv = *p;
  if (c.conv == '\0')
    MIRT_FAIL ();
  p++;
  arg_kind k;
  switch (c.conv)
    {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
      if (c.length == "l")
	k = kind_long;
      else if (c.length == "ll")
	k = kind_long_long;
      else if (c.length == "" || c.length == "h")
	k = kind_int;
      else
	MIRT_FAIL ();
      break;
    case 'e': case 'E': case 'f': case 'g': case 'G':
      if (c.length == "L")
	k = kind_long_double;
      else if (c.length == "")
	k = kind_double;
      else
	MIRT_FAIL ();
      break;
    case 's':
      k = kind_ptr;
      break;
    case 'p':
      k = kind_ptr;
      if (*p == 'A' || *p == 'B')
	{
	  c.extension = true;
	  c.conv = *p++;
	}
      break;
    default:
      MIRT_FAIL ();
    }
  c.value_arg = take_arg (pos, next);
  record (kinds, c.value_arg, k);
  c.end = p;
  return c;
}

std::string
handle_name (const mirt *abfd)
{
  const char *name = abfd->filename != nullptr ? abfd->filename : "";
  if (mirt_in_plain_archive (abfd))
    {
      const char *arch = (abfd->my_archive->filename != nullptr
			  ? abfd->my_archive->filename : "");
      return std::string (arch) + "(" + name + ")";
    }
  return name;
}

} // namespace

bool
_mirt_doprnt (mirt_print_callback print, void *stream, const char *fmt,
	      va_list ap)
{
  arg_kind kinds[max_args] = {};
  arg_value values[max_args];
  int next = 0;

  /* First pass: the kind of every argument.  */
  for (const char *p = fmt; *p != '\0'; p++)
    if (*p == '%')
      {
	if (p[1] == '%')
	  {
	    p++;
	    continue;
	  }
	conversion c = parse_conversion (p + 1, kinds, next);
	p = c.end - 1;
      }

  /* Fetch them in order.  */
  for (int i = 0; i < max_args; i++)
    switch (kinds[i])
      {
      case kind_none:
	i = max_args;
	break;
      case kind_int: values[i].i = va_arg (ap, int); break;
      case kind_long: values[i].l = va_arg (ap, long); break;
      case kind_long_long: values[i].ll = va_arg (ap, long long); break;
      case kind_double: values[i].d = va_arg (ap, double); break;
      case kind_long_double: values[i].ld = va_arg (ap, long double); break;
      case kind_ptr: values[i].p = va_arg (ap, void *); break;
      }

  /* Second pass: print.  */
  next = 0;
  arg_kind scratch[max_args] = {};
  const char *p = fmt;
  while (*p != '\0')
    {
      const char *pct = strchr (p, '%');
      size_t run = pct != nullptr ? (size_t) (pct - p) : strlen (p);
      if (run != 0 && print (stream, "%.*s", (int) run, p) == -1)
	return false;
      if (pct == nullptr)
	break;
      if (pct[1] == '%')
	{
	  if (print (stream, "%%") == -1)
	    return false;
	  p = pct + 2;
	  continue;
	}
      conversion c = parse_conversion (pct + 1, scratch, next);
      p = c.end;
      int r;
      if (c.extension)
	{
	  void *ptr = values[c.value_arg].p;
	  if (ptr == nullptr)
	    MIRT_FAIL ();
	  if (c.conv == 'A')
	    r = print (stream, "%s", static_cast<asection *> (ptr)->name);
	  else
	    r = print (stream, "%s",
		       handle_name (static_cast<mirt *> (ptr)).c_str ());
	}
      else
	{
	  std::string f = "%" + c.flags;
	  if (c.width_arg >= 0)
	    f += std::to_string (values[c.width_arg].i);
	  else
	    f += c.width;
	  if (c.has_precision)
	    {
	      f += ".";
	      if (c.precision_arg >= 0)
		f += std::to_string (values[c.precision_arg].i);
	      else
		f += c.precision;
	    }
	  f += c.length;
	  f += c.conv;
	  const arg_value &v = values[c.value_arg];
	  switch (kinds[c.value_arg])
	    {
	    case kind_int: r = print (stream, f.c_str (), v.i); break;
	    case kind_long: r = print (stream, f.c_str (), v.l); break;
	    case kind_long_long: r = print (stream, f.c_str (), v.ll); break;
	    case kind_double: r = print (stream, f.c_str (), v.d); break;
	    case kind_long_double: r = print (stream, f.c_str (), v.ld); break;
	    default: r = print (stream, f.c_str (), v.p); break;
	    }
	}
      if (r == -1)
	return false;
    }
  return true;
}
