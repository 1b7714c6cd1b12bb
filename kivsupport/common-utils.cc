/* Small text routines.  */

#include "kivsupport/common-utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

char *
xstrprintf (const char *format, ...)
{
  va_list args;

  va_start (args, format);
  char *ret = xstrvprintf (format, args);
  va_end (args);
  return ret;
}

char *
xstrvprintf (const char *format, va_list ap)
{
  char *ret = nullptr;
  int status = vasprintf (&ret, format, ap);

  if (status < 0 || ret == nullptr)
    internal_error ("vasprintf call failed");
  return ret;
}

int
xsnprintf (char *str, size_t size, const char *format, ...)
{
  va_list args;

  va_start (args, format);
  /* A failure (-1) becomes a huge length that fails the check too.  */
  size_t ret = vsnprintf (str, size, format, args);
  kiv_assert (ret < size);
  va_end (args);

  return (int) ret;
}

std::string
string_printf (const char *fmt, ...)
{
  va_list vp;

  va_start (vp, fmt);
  std::string str = string_vprintf (fmt, vp);
  va_end (vp);
  return str;
}

std::string
string_vprintf (const char *fmt, va_list args)
{
  std::string str;
  string_vappendf (str, fmt, args);
  return str;
}

std::string &
string_appendf (std::string &str, const char *fmt, ...)
{
  va_list vp;

  va_start (vp, fmt);
  string_vappendf (str, fmt, vp);
  va_end (vp);
  return str;
}

std::string &
string_vappendf (std::string &str, const char *fmt, va_list args)
{
  va_list vp;

  va_copy (vp, args);
  int grow_size = vsnprintf (nullptr, 0, fmt, vp);
  va_end (vp);
  if (grow_size < 0)
    internal_error ("vsnprintf call failed");

  size_t curr_size = str.size ();
  str.resize (curr_size + grow_size);

  vsnprintf (&str[curr_size], grow_size + 1, fmt, args);

  return str;
}

char *
savestring (const char *ptr, size_t len)
{
  char *p = (char *) xmalloc (len + 1);

  memcpy (p, ptr, len);
  p[len] = 0;
  return p;
}

void
free_vector_argv (std::vector<char *> &v)
{
  for (char *el : v)
    rpl_free (el);

  v.clear ();
}

char *
skip_spaces (char *chp)
{
  if (chp == nullptr)
    return nullptr;
  while (*chp && ISSPACE (*chp))
    chp++;
  return chp;
}

const char *
skip_spaces (const char *chp)
{
  return skip_spaces (const_cast<char *> (chp));
}

char *
skip_to_space (char *chp)
{
  if (chp == nullptr)
    return nullptr;
  while (*chp && !ISSPACE (*chp))
    chp++;
  return chp;
}

const char *
skip_to_space (const char *chp)
{
  return skip_to_space (const_cast<char *> (chp));
}

std::string
extract_string_maybe_quoted (const char **arg)
{
  bool squote = false;
  bool dquote = false;
  bool bsquote = false;
  std::string result;
  const char *p = *arg;

  p = skip_spaces (p);
  while (*p != '\0')
    {
      if (ISSPACE (*p) && !squote && !dquote && !bsquote)
	break;
      else
	{
	  if (bsquote)
	    {
	      bsquote = false;
	      result += *p;
	    }
	  else if (*p == '\\')
	    bsquote = true;
	  else if (squote)
	    {
	      if (*p == '\'')
		squote = false;
	      else
		result += *p;
	    }
	  else if (dquote)
	    {
	      if (*p == '"')
		dquote = false;
	      else
		result += *p;
	    }
	  else
	    {
	      if (*p == '\'')
		squote = true;
	      else if (*p == '"')
		dquote = true;
	      else
		result += *p;
	    }
	  p++;
	}
    }

  *arg = p;
  return result;
}

/* The value of digit C in BASE, or -1 when it is not one.  */

static int
digit_value (int c, int base)
{
  if (ISDIGIT (c))
    {
      int d = c - '0';
      return d < base ? d : -1;
    }
  if (base > 10 && ISALPHA (c))
    {
      int d = TOLOWER (c) - 'a' + 10;
      return d < base ? d : -1;
    }
  return -1;
}

ULONGEST
strtoulst (const char *num, const char **trailer, int base)
{
  unsigned int high_part;
  ULONGEST result;
  int minus = 0;
  int i = 0;

  while (ISSPACE (num[i]))
    i++;

  if (num[i] == '+')
    i++;
  else if (num[i] == '-')
    {
      minus = 1;
      i++;
    }

  if (base == 0 || base == 16)
    {
      if (num[i] == '0' && (num[i + 1] == 'x' || num[i + 1] == 'X'))
	{
	  i += 2;
	  if (base == 0)
	    base = 16;
	}
    }

  if (base == 0 && num[i] == '0')
    base = 8;

  if (base == 0)
    base = 10;

  if (base < 2 || base > 36)
    {
      errno = EINVAL;
      return 0;
    }

  result = high_part = 0;
  for (; ISALNUM (num[i]); i++)
    {
      int d = digit_value (num[i], base);
      if (d < 0)
	break;

      result = result * base + d;
      high_part = high_part * base + (unsigned int) (result >> 56);
      result &= ((ULONGEST) 1 << 56) - 1;

      if (high_part > 0xff)
	{
	  errno = ERANGE;
	  result = ~(ULONGEST) 0;
	  high_part = 0;
	  minus = 0;
	  break;
	}
    }

  if (trailer != nullptr)
    *trailer = &num[i];

  result = result + ((ULONGEST) high_part << 56);
  if (minus)
    return -result;
  else
    return result;
}

int
fromhex (int a)
{
  if (!hex_p (a))
    error ("Invalid hex digit %d", a);
  return hex_value (a);
}

int
tohex (int nib)
{
  if (nib < 10)
    return '0' + nib;
  else
    return 'a' + nib - 10;
}

int
hex2bin (const char *hex, uint8_t *bin, int count)
{
  int i;

  for (i = 0; i < count; i++)
    {
      if (hex[0] == 0 || hex[1] == 0)
	return i;
      *bin++ = fromhex (hex[0]) * 16 + fromhex (hex[1]);
      hex += 2;
    }
  return i;
}

std::vector<uint8_t>
hex2bin (const char *hex)
{
  size_t bin_len = strlen (hex) / 2;
  std::vector<uint8_t> bin (bin_len);

  hex2bin (hex, bin.data (), bin_len);

  return bin;
}

std::string
bytes_to_string (kiv::array_view<const uint8_t> bytes)
{
  std::string ret;

  for (size_t i = 0; i < bytes.size (); i++)
    {
      if (i == 0)
	string_appendf (ret, "%02x", bytes[i]);
      else
	string_appendf (ret, " %02x", bytes[i]);
    }

  return ret;
}

ULONGEST
align_up (ULONGEST v, int n)
{
  kiv_assert (n && (n & (n-1)) == 0);
  return (v + n - 1) & -n;
}

ULONGEST
align_down (ULONGEST v, int n)
{
  kiv_assert (n && (n & (n-1)) == 0);
  return (v & -n);
}
