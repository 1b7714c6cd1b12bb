/* The plain byte wildcard matcher.  */

#include "zerulib/fnmatch.h"

#include <cstring>
#include <vector>

#include "libtorv/safe-ctype.h"

namespace {

struct matcher
{
  const char *pattern_start;
  const char *string_start;
  size_t pattern_len;
  size_t string_len;

  /* Trials known to fail, by pattern offset, string offset and whether
     FNM_PERIOD was on: without them a pattern of many stars takes time
     exponential in their number.  Filled on the first trial.  */
  mutable std::vector<bool> failed;

  size_t trial_index (const char *p, const char *n, int flags) const
  {
    return (((size_t) (p - pattern_start) * (string_len + 1)
	     + (size_t) (n - string_start)) << 1)
	   | ((flags & FNM_PERIOD) ? 1 : 0);
  }

  /* match () for the rest of a pattern after a star, remembering
     failures.  */
  int trial (const char *p, const char *n, int flags) const
  {
    /* Past 64 Mbit the memory costs more than the time it saves on any
       text a user types.  */
    const size_t max_bits = (size_t) 64 << 20;
    if (pattern_len + 1 > max_bits / 2 / (string_len + 1))
      return match (p, n, flags);
    if (failed.empty ())
      failed.resize ((pattern_len + 1) * (string_len + 1) * 2);
    size_t i = trial_index (p, n, flags);
    if (failed[i])
      return FNM_NOMATCH;
    int r = match (p, n, flags);
    if (r != 0)
      failed[i] = true;
    return r;
  }

  unsigned char fold (unsigned char c, int flags) const
  {
    return (flags & FNM_CASEFOLD) ? TOLOWER (c) : c;
  }

  bool leading_period (const char *n, int flags) const
  {
    return (flags & FNM_PERIOD) && *n == '.'
      && (n == string_start || ((flags & FNM_PATHNAME) && n[-1] == '/'));
  }

  int match (const char *p, const char *n, int flags) const;
  int match_bracket (const char **pp, const char *n, int flags) const;
};

/* Match the bracket expression after the "[" at *PP against *N; on a
   match *PP is left after the closing "]".  */
int
matcher::match_bracket (const char **pp, const char *n, int flags) const
{
  const unsigned char *p = reinterpret_cast<const unsigned char *> (*pp);
  const bool escapes = !(flags & FNM_NOESCAPE);

  if (*n == '\0' || leading_period (n, flags))
    return FNM_NOMATCH;
  if ((flags & FNM_PATHNAME) && *n == '/')
    return FNM_NOMATCH;

  unsigned char sc = fold (*n, flags);
  bool negate = *p == '!' || *p == '^';
  if (negate)
    ++p;

  bool matched = false;
  unsigned char c = *p++;
  for (;;)
    {
      if (c == '\0')
	return FNM_NOMATCH;	/* Unterminated: never matches.  */

      unsigned char cstart = c;
      if (escapes && c == '\\')
	{
	  if (*p == '\0')
	    return FNM_NOMATCH;
	  cstart = *p++;
	}
      cstart = fold (cstart, flags);
      unsigned char cend = cstart;

      c = *p++;
      if ((flags & FNM_PATHNAME) && c == '/')
	return FNM_NOMATCH;
      if (c == '-' && *p != ']' && *p != '\0')
	{
	  cend = *p++;
	  if (escapes && cend == '\\')
	    cend = *p++;
	  if (cend == '\0')
	    return FNM_NOMATCH;
	  cend = fold (cend, flags);
	  c = *p++;
	}

      if (sc >= cstart && sc <= cend)
	matched = true;
      if (c == ']')
	break;
    }

  if (matched == negate)
    return FNM_NOMATCH;
  *pp = reinterpret_cast<const char *> (p);
  return 0;
}

int
matcher::match (const char *pattern, const char *n, int flags) const
{
  const unsigned char *p = reinterpret_cast<const unsigned char *> (pattern);
  const bool escapes = !(flags & FNM_NOESCAPE);
  unsigned char c;

  while ((c = *p++) != '\0')
    {
      switch (c)
	{
	case '?':
	  if (*n == '\0' || ((flags & FNM_PATHNAME) && *n == '/')
	      || leading_period (n, flags))
	    return FNM_NOMATCH;
	  break;

	case '\\':
	  if (escapes)
	    {
	      c = *p++;
	      /* A trailing backslash escapes nothing and matches nothing.  */
	      if (c == '\0')
		return FNM_NOMATCH;
	    }
	  if (*n == '\0' || fold (c, flags) != fold (*n, flags))
	    return FNM_NOMATCH;
	  break;

	case '*':
	  {
	    if (leading_period (n, flags))
	      return FNM_NOMATCH;

	    for (c = *p++; c == '?' || c == '*'; c = *p++)
	      {
		if ((flags & FNM_PATHNAME) && *n == '/')
		  return FNM_NOMATCH;
		if (c == '?')
		  {
		    if (*n == '\0')
		      return FNM_NOMATCH;
		    ++n;
		  }
	      }

	    /* Stars at the end take whatever is left, "/" included.  */
	    if (c == '\0')
	      return 0;

	    unsigned char c1 = (escapes && c == '\\') ? *p : c;
	    c1 = fold (c1, flags);
	    const char *rest = reinterpret_cast<const char *> (p - 1);
	    for (; *n != '\0'; ++n)
	      {
		if ((c == '[' || fold (*n, flags) == c1)
		    && trial (rest, n, flags & ~FNM_PERIOD) == 0)
		  return 0;
		/* Only a final star may take a "/" under FNM_PATHNAME.  */
		if ((flags & FNM_PATHNAME) && *n == '/')
		  break;
	      }
	    return FNM_NOMATCH;
	  }

	case '[':
	  {
	    const char *q = reinterpret_cast<const char *> (p);
	    if (match_bracket (&q, n, flags) != 0)
	      return FNM_NOMATCH;
	    p = reinterpret_cast<const unsigned char *> (q);
	    break;
	  }

	default:
	  if (*n == '\0' || fold (c, flags) != fold (*n, flags))
	    return FNM_NOMATCH;
	  break;
	}

      ++n;
    }

  if (*n == '\0' || ((flags & FNM_LEADING_DIR) && *n == '/'))
    return 0;
  return FNM_NOMATCH;
}

} // namespace

int
fnmatch (const char *pattern, const char *string, int flags)
{
  matcher m { pattern, string, strlen (pattern), strlen (string), {} };
  return m.match (pattern, string, flags);
}
