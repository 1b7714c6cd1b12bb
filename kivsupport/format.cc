/* Printf format pieces.  */

#include "kivsupport/format.h"

#include <cstring>
#include <string>

#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

format_piece::format_piece (const char *str, enum argclass argc, int n)
  : string (str), argclass (argc), n_int_args (n)
{
  kiv_assert (str != nullptr);
}

bool
format_piece::operator== (const format_piece &other) const
{
  return (this->argclass == other.argclass
	  && this->n_int_args == other.n_int_args
	  && strcmp (this->string, other.string) == 0);
}

/* The body of a quoted string at *S, with its escapes processed; *S is
   left on the '"' or the zero that ended it.  */

static std::string
unescape_format (const char **s)
{
  std::string result;
  const char *p = *s;

  while (*p != '\0' && *p != '"')
    {
      char c = *p++;
      if (c != '\\')
	{
	  result += c;
	  continue;
	}

      c = *p;
      switch (c)
	{
	case '\\': result += '\\'; break;
	case 'a': result += '\a'; break;
	case 'b': result += '\b'; break;
	case 'e': result += '\033'; break;
	case 'f': result += '\f'; break;
	case 'n': result += '\n'; break;
	case 'r': result += '\r'; break;
	case 't': result += '\t'; break;
	case 'v': result += '\v'; break;
	case '"': result += '"'; break;
	default:
	  error ("Unrecognized escape character \\%c in format string.", c);
	}
      p++;
    }

  *s = p;
  return result;
}

format_pieces::format_pieces (const char **arg, bool kiv_extensions,
			      bool value_extension)
{
  const char *s = *arg;
  std::string unescaped;
  const char *f;

  if (kiv_extensions)
    {
      f = s;
      *arg = s + strlen (s);
    }
  else
    {
      unescaped = unescape_format (&s);
      f = unescaped.c_str ();
      *arg = s;
    }

  /* Every piece's text, one after the other; never more than the format
     plus one terminator per piece.  */
  size_t storage_size = 2 * strlen (f) + 1000;
  m_storage.reset ((char *) xmalloc (storage_size));
  char *current_substring = m_storage.get ();

  auto add_piece = [&] (const char *start, size_t len, enum argclass cls,
			int n_int_args)
    {
      memcpy (current_substring, start, len);
      current_substring[len] = '\0';
      m_pieces.emplace_back (current_substring, cls, n_int_args);
      current_substring += len + 1;
    };

  const char *prev_start = f;
  while (*f != '\0')
    {
      if (*f++ != '%')
	continue;

      /* "%%" stays in the literal text; printf prints one.  */
      if (*f == '%')
	{
	  f++;
	  continue;
	}

      const char *sub_start = f - 1;
      if (sub_start > prev_start)
	add_piece (prev_start, sub_start - prev_start, text_piece, 0);

      bool seen_hash = false, seen_zero = false, seen_space = false;
      bool seen_plus = false, seen_prec = false;
      bool seen_big_l = false, seen_h = false, seen_big_h = false;
      bool seen_big_d = false, seen_double_big_d = false;
      bool seen_size_t = false;
      int lcount = 0;
      int n_int_args = 0;
      bool bad = false;

      /* Flags.  */
      while (*f != '\0' && strchr ("0-+ #", *f) != nullptr)
	{
	  if (*f == '#')
	    seen_hash = true;
	  else if (*f == '0')
	    seen_zero = true;
	  else if (*f == ' ')
	    seen_space = true;
	  else if (*f == '+')
	    seen_plus = true;
	  f++;
	}

      /* A width or precision: "*" (one more int argument) or digits.  */
      auto skip_number = [&] ()
	{
	  if (*f == '*')
	    {
	      if (!kiv_extensions)
		error ("`*' not supported for precision or width in printf");
	      n_int_args++;
	      f++;
	    }
	  else
	    while (ISDIGIT (*f))
	      f++;
	};

      skip_number ();
      if (*f == '.')
	{
	  seen_prec = true;
	  f++;
	  skip_number ();
	}

      /* Length modifier.  */
      if (*f == 'h')
	{
	  seen_h = true;
	  f++;
	}
      else if (*f == 'l')
	{
	  f++;
	  lcount++;
	  if (*f == 'l')
	    {
	      f++;
	      lcount++;
	    }
	}
      else if (*f == 'L')
	{
	  seen_big_l = true;
	  f++;
	}
      else if (*f == 'H')
	{
	  seen_big_h = true;
	  f++;
	}
      else if (*f == 'D')
	{
	  f++;
	  if (*f == 'D')
	    {
	      f++;
	      seen_double_big_d = true;
	    }
	  else
	    seen_big_d = true;
	}
      else if (*f == 'z')
	{
	  seen_size_t = true;
	  f++;
	}
      else if (*f == 'I' && f[1] == '6' && f[2] == '4')
	{
	  /* The Windows spelling of "ll".  */
	  f += 3;
	  lcount = 2;
	}

      enum argclass this_argclass;
      switch (*f)
	{
	case 'u':
	  if (seen_hash)
	    bad = true;
	  /* Fall through.  */
	case 'o':
	case 'x':
	case 'X':
	  if (seen_space || seen_plus)
	    bad = true;
	  /* Fall through.  */
	case 'd':
	case 'i':
	  if (seen_size_t)
	    this_argclass = size_arg;
	  else if (lcount == 0)
	    this_argclass = int_arg;
	  else if (lcount == 1)
	    this_argclass = long_arg;
	  else
	    this_argclass = longlong_arg;

	  if (seen_big_l)
	    bad = true;
	  break;

	case 'c':
	  this_argclass = lcount == 0 ? int_arg : wide_char_arg;
	  if (lcount > 1 || seen_h || seen_big_l)
	    bad = true;
	  if (seen_prec || seen_zero || seen_space || seen_plus)
	    bad = true;
	  break;

	case 'p':
	  this_argclass = pointer_arg;
	  if (lcount > 0 || seen_h || seen_big_l)
	    bad = true;
	  if (seen_prec)
	    bad = true;
	  if (seen_hash || seen_zero || seen_space || seen_plus)
	    bad = true;

	  if (kiv_extensions)
	    switch (f[1])
	      {
	      case 's':
	      case 'F':
	      case '[':
	      case ']':
		f++;
		break;
	      }
	  break;

	case 's':
	  this_argclass = lcount == 0 ? string_arg : wide_string_arg;
	  if (lcount > 1 || seen_h || seen_big_l)
	    bad = true;
	  if (seen_zero || seen_space || seen_plus)
	    bad = true;
	  break;

	case 'e':
	case 'f':
	case 'g':
	case 'E':
	case 'G':
	  if (seen_double_big_d)
	    this_argclass = dec128float_arg;
	  else if (seen_big_d)
	    this_argclass = dec64float_arg;
	  else if (seen_big_h)
	    this_argclass = dec32float_arg;
	  else if (seen_big_l)
	    this_argclass = long_double_arg;
	  else
	    this_argclass = dbl_arg;

	  if (lcount || seen_h)
	    bad = true;
	  break;

	case 'V':
	  if (!value_extension)
	    error ("Unrecognized format specifier '%c' in printf", *f);

	  this_argclass = value_obj_arg;
	  if (seen_prec || seen_zero || seen_space || seen_plus)
	    bad = true;
	  if (lcount > 1 || seen_h || seen_size_t || seen_big_h || seen_big_d
	      || seen_double_big_d)
	    bad = true;

	  /* "%V[options]": the options belong to the piece.  */
	  if (f[1] == '[')
	    {
	      const char *close = strchr (f + 1, ']');
	      if (close != nullptr)
		f = close;
	    }
	  break;

	case '*':
	  error ("`*' not supported for precision or width in printf");

	case 'n':
	  error ("Format specifier `n' not supported in printf");

	case '\0':
	  error ("Incomplete format specifier at end of format string");

	default:
	  error ("Unrecognized format specifier '%c' in printf", *f);
	}

      if (bad)
	error ("Inappropriate modifiers to format specifier '%c' in printf",
	       *f);

      f++;

      if (this_argclass == wide_string_arg || this_argclass == wide_char_arg)
	{
	  /* Wide text is converted to a host string before printing: drop
	     the "l" and print with "s".  The "l" is the character just
	     before the conversion.  */
	  const char *l = f - 2;
	  std::string text (sub_start, l - sub_start);
	  text += 's';
	  add_piece (text.c_str (), text.size (), this_argclass, n_int_args);
	}
      else
	add_piece (sub_start, f - sub_start, this_argclass, n_int_args);

      prev_start = f;
    }

  if (f > prev_start)
    add_piece (prev_start, f - prev_start, text_piece, 0);
}
