/* The wildcard matcher behind rpl_fnmatch, written once over the
   character type: bytes when the locale's characters are single bytes,
   wide characters otherwise.  Internal to zerulib/rpl-fnmatch.cc.  */

#ifndef ZERULIB_FNMATCH_LOOP_H
#define ZERULIB_FNMATCH_LOOP_H

#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <unordered_set>
#include <vector>

#include "libtorv/libtorv.h"
#include "zerulib/fnmatch.h"

namespace zerulib_fnmatch {

/* 0 until first needed; then 1 when POSIXLY_CORRECT is set, else -1.  */
extern int fnmatch_posix_mode;

inline int
posix_mode ()
{
  if (fnmatch_posix_mode == 0)
    fnmatch_posix_mode = getenv ("POSIXLY_CORRECT") != nullptr ? 1 : -1;
  return fnmatch_posix_mode;
}

template<typename C> struct char_traits;

template<>
struct char_traits<char>
{
  typedef unsigned char uchar;
  static int fold (char c) { return tolower ((unsigned char) c); }
  static bool in_class (char c, wctype_t wt)
  {
    wint_t w = btowc ((unsigned char) c);
    return w != WEOF && iswctype (w, wt);
  }
};

template<>
struct char_traits<wchar_t>
{
  typedef wchar_t uchar;
  static wint_t fold (wchar_t c) { return towlower ((wint_t) c); }
  static bool in_class (wchar_t c, wctype_t wt)
  {
    return iswctype ((wint_t) c, wt);
  }
};

/* State of one call with extended patterns.  Their operators retry
   every split of the string, so the same sub-match comes up again and
   again: failures are remembered, keyed by the pattern and string
   positions.  The texts of alternatives live until the call ends, so a
   position never names two different texts.  */
struct ext_context
{
  struct key
  {
    const void *pattern;
    const void *string;
    const void *string_end;
    int flags;
    bool no_leading_period;

    bool operator== (const key &o) const
    {
      return pattern == o.pattern && string == o.string
	     && string_end == o.string_end && flags == o.flags
	     && no_leading_period == o.no_leading_period;
    }
  };

  struct key_hash
  {
    size_t operator() (const key &k) const
    {
      std::hash<const void *> h;
      return h (k.pattern) ^ (h (k.string) * 31) ^ (h (k.string_end) * 961)
	     ^ ((size_t) k.flags << 1) ^ k.no_leading_period;
    }
  };

  std::unordered_set<key, key_hash> failed;
  std::vector<void *> blocks;

  ext_context () = default;
  ext_context (const ext_context &) = delete;
  ext_context &operator= (const ext_context &) = delete;

  ~ext_context ()
  {
    for (void *b : blocks)
      rpl_free (b);
  }
};

/* The context of the call under way on this thread, if it uses extended
   patterns.  */
extern thread_local ext_context *current_ext_context;

/* Where an inner '*' stopped, for the outer '*' to carry on from.  */
template<typename C>
struct end_record
{
  const C *pattern;
  const C *string;
  bool no_leading_period;
};

template<typename C>
class loop
{
  typedef typename char_traits<C>::uchar U;

public:
  static int match (const C *pattern, const C *string, const C *string_end,
		    bool no_leading_period, int flags, end_record<C> *ends)
  {
    ext_context *ctx = current_ext_context;
    if (ends != nullptr || ctx == nullptr)
      return match_1 (pattern, string, string_end, no_leading_period, flags,
		      ends);
    ext_context::key k { pattern, string, string_end, flags,
			 no_leading_period };
    if (ctx->failed.count (k) != 0)
      return FNM_NOMATCH;
    int r = match_1 (pattern, string, string_end, no_leading_period, flags,
		     nullptr);
    if (r == FNM_NOMATCH)
      ctx->failed.insert (k);
    return r;
  }

  static const C *ext_end (const C *pattern);

private:
  static int match_1 (const C *pattern, const C *string,
		      const C *string_end, bool no_leading_period, int flags,
		      end_record<C> *ends);

  static U fold (C c, int flags)
  {
    return (flags & FNM_ANYCASE) ? (U) char_traits<C>::fold (c) : (U) c;
  }

  static size_t length (const C *s)
  {
    size_t n = 0;
    while (s[n] != 0)
      n++;
    return n;
  }

  static bool is_ext_operator (C c)
  {
    return c == '?' || c == '*' || c == '+' || c == '@' || c == '!';
  }

  /* The end of the bracket expression starting after P's "[" as the
     extended-pattern scanners see it, or null at the pattern's end.  */
  static const C *skip_bracket (const C *p)
  {
    if (*p == '!' || (posix_mode () < 0 && *p == '^'))
      ++p;
    if (*p == ']')
      ++p;
    while (*p != ']')
      if (*p++ == 0)
	return nullptr;
    return p;
  }

  static int bracket (const C **pp, const C *n, const C *string_end,
		      bool no_leading_period, int flags);

  static int ext_match (C opt, const C *pattern, const C *string,
			const C *string_end, bool no_leading_period,
			int flags);

  static bool leads_at (const C *s, const C *string, bool no_leading_period,
			int flags)
  {
    if (s == string)
      return no_leading_period;
    return s[-1] == '/' && (flags & FNM_PATHNAME) && (flags & FNM_PERIOD);
  }
};

/* Match the bracket expression whose "[" is just before *PP against *N.
   0 when it matched (*PP then after the expression), FNM_NOMATCH when
   not, 2 when the "[" turned out to be an ordinary character (*PP then
   after the "[").  */
template<typename C>
int
loop<C>::bracket (const C **pp, const C *n, const C *string_end,
		  bool no_leading_period, int flags)
{
  const C *p = *pp;
  const C *p_init = p;
  const bool escapes = !(flags & FNM_NOESCAPE);

  if (n == string_end)
    return FNM_NOMATCH;
  if (*n == '/' && (flags & FNM_PATHNAME))
    return FNM_NOMATCH;
  if (*n == '.' && no_leading_period)
    return FNM_NOMATCH;

  bool negate = *p == '!' || (posix_mode () < 0 && *p == '^');
  if (negate)
    ++p;

  U fn = fold (*n, flags);
  U c = (U) *p++;
  bool matched = false;

  for (;;)
    {
      if (c == 0)
	{
	  /* Unterminated: the "[" is an ordinary character.  */
	  *pp = p_init;
	  return 2;
	}

      U start;
      if (escapes && c == '\\')
	{
	  if (*p == 0)
	    return FNM_NOMATCH;
	  start = fold (*p++, flags);
	}
      else if (c == '[' && *p == ':')
	{
	  /* A character class: 1 to 13 letters from 'a' to 'y'.  */
	  char name[14];
	  size_t len = 0;
	  const C *q = p + 1;
	  bool is_class = false;
	  for (;;)
	    {
	      C l = *q;
	      if (l == ':' && q[1] == ']')
		{
		  is_class = true;
		  break;
		}
	      if (l < 'a' || l >= 'z')
		break;
	      if (len == 13)
		return FNM_NOMATCH;
	      name[len++] = (char) l;
	      q++;
	    }
	  if (is_class)
	    {
	      if (len == 0)
		return FNM_NOMATCH;
	      name[len] = '\0';
	      wctype_t wt = wctype (name);
	      if (wt == 0)
		return FNM_NOMATCH;
	      p = q + 2;
	      if (char_traits<C>::in_class (*n, wt))
		{
		  matched = true;
		  break;
		}
	      c = (U) *p++;
	      if (c == ']')
		break;
	      continue;
	    }
	  /* Not a class after all: "[" is a plain member.  */
	  start = '[';
	}
      else
	start = fold (c, flags);

      /* START is a member, alone or the start of a range.  */
      bool is_range = *p == '-' && p[1] != 0 && p[1] != ']';
      if (!is_range && start == fn)
	{
	  matched = true;
	  break;
	}
      c = (U) *p++;
      if (c == '-' && *p != ']')
	{
	  U end = (U) *p++;
	  if (escapes && end == '\\')
	    end = (U) *p++;
	  if (end == 0)
	    return FNM_NOMATCH;
	  if (start <= fn && fn <= end)
	    {
	      matched = true;
	      break;
	    }
	  c = (U) *p++;
	}
      if (c == ']')
	break;
    }

  if (matched)
    {
      /* Skip the rest of the expression.  */
      for (;;)
	{
	  C d = *p++;
	  if (d == 0)
	    return FNM_NOMATCH;
	  if (d == ']')
	    break;
	  if (escapes && d == '\\')
	    {
	      if (*p == 0)
		return FNM_NOMATCH;
	      ++p;
	    }
	  else if (d == '[' && *p == ':')
	    {
	      const C *q = p + 1;
	      size_t len = 0;
	      while (*q >= 'a' && *q < 'z')
		{
		  if (++len == 14)
		    return FNM_NOMATCH;
		  q++;
		}
	      if (*q == ':' && q[1] == ']')
		p = q + 2;
	    }
	  else if (d == '[' && *p == '=')
	    {
	      if (p[1] == 0 || p[2] != '=' || p[3] != ']')
		return FNM_NOMATCH;
	      p += 4;
	    }
	  else if (d == '[' && *p == '.')
	    {
	      const C *q = p + 1;
	      for (;;)
		{
		  if (*q == 0)
		    return FNM_NOMATCH;
		  if (*q == '.' && q[1] == ']')
		    break;
		  q++;
		}
	      p = q + 2;
	    }
	}
      if (negate)
	return FNM_NOMATCH;
    }
  else if (!negate)
    return FNM_NOMATCH;

  *pp = p;
  return 0;
}

template<typename C>
const C *
loop<C>::ext_end (const C *pattern)
{
  size_t level = 0;
  for (const C *p = pattern + 1;; ++p)
    {
      if (*p == 0)
	return pattern;
      if (*p == '[')
	{
	  p = skip_bracket (p + 1);
	  if (p == nullptr)
	    return pattern;
	}
      else if (is_ext_operator (*p) && p[1] == '(')
	++level;
      else if (*p == ')')
	{
	  if (level-- == 0)
	    return p + 1;
	}
    }
}

template<typename C>
int
loop<C>::ext_match (C opt, const C *pattern, const C *string,
		    const C *string_end, bool no_leading_period, int flags)
{
  struct alternative
  {
    alternative *next;
    C *text;
  };
  alternative *list = nullptr, **lastp = &list;
  int result = FNM_NOMATCH;
  size_t pattern_len = length (pattern);
  const C *rest = nullptr;

  /* Under a context the texts stay until the whole call ends.  */
  auto free_list = [&list] ()
    {
      ext_context *ctx = current_ext_context;
      while (list != nullptr)
	{
	  alternative *next = list->next;
	  if (ctx != nullptr)
	    {
	      ctx->blocks.push_back (list->text);
	      ctx->blocks.push_back (list);
	    }
	  else
	    {
	      rpl_free (list->text);
	      rpl_free (list);
	    }
	  list = next;
	}
    };

  auto add = [&] (const C *from, const C *to) -> bool
    {
      size_t len = to - from;
      size_t room = len + 1 + ((opt == '?' || opt == '@') ? pattern_len : 0);
      alternative *a = static_cast<alternative *> (malloc (sizeof *a));
      C *text = static_cast<C *> (malloc (room * sizeof (C)));
      if (a == nullptr || text == nullptr)
	{
	  rpl_free (a);
	  rpl_free (text);
	  return false;
	}
      for (size_t i = 0; i < len; i++)
	text[i] = from[i];
      text[len] = 0;
      a->next = nullptr;
      a->text = text;
      *lastp = a;
      lastp = &a->next;
      return true;
    };

  /* Split the alternatives at the '|'s of level 0.  */
  size_t level = 0;
  const C *startp = pattern + 1;
  for (const C *p = startp;; ++p)
    {
      if (*p == 0)
	{
	  free_list ();
	  return -1;
	}
      if (*p == '[')
	{
	  p = skip_bracket (p + 1);
	  if (p == nullptr)
	    {
	      free_list ();
	      return -1;
	    }
	}
      else if (is_ext_operator (*p) && p[1] == '(')
	++level;
      else if (*p == ')' || *p == '|')
	{
	  if (*p == ')' && level > 0)
	    {
	      --level;
	      continue;
	    }
	  if (level != 0)
	    continue;
	  if (!add (startp, p))
	    {
	      free_list ();
	      return -2;
	    }
	  if (*p == ')')
	    {
	      rest = p + 1;
	      break;
	    }
	  startp = p + 1;
	}
    }

  const int flags2 = (flags & FNM_PATHNAME) ? flags : flags & ~FNM_PERIOD;

  /* *( and ?( may match nothing at all.  */
  if ((opt == '*' || opt == '?')
      && match (rest, string, string_end, no_leading_period, flags,
		nullptr) == 0)
    {
      free_list ();
      return 0;
    }

  switch (opt)
    {
    case '*':
    case '+':
      for (alternative *a = list; a != nullptr && result != 0; a = a->next)
	for (const C *rs = string; rs <= string_end; ++rs)
	  {
	    if (match (a->text, string, rs, no_leading_period, flags2,
		       nullptr) != 0)
	      continue;
	    bool lead = leads_at (rs, string, no_leading_period, flags);
	    if (match (rest, rs, string_end, lead, flags2, nullptr) == 0
		|| (rs != string
		    && match (pattern - 1, rs, string_end, lead, flags2,
			      nullptr) == 0))
	      {
		result = 0;
		break;
	      }
	  }
      break;

    case '?':
    case '@':
      for (alternative *a = list; a != nullptr; a = a->next)
	{
	  size_t len = length (a->text);
	  size_t i = 0;
	  for (; rest[i] != 0; i++)
	    a->text[len + i] = rest[i];
	  a->text[len + i] = 0;
	  if (match (a->text, string, string_end, no_leading_period, flags2,
		     nullptr) == 0)
	    {
	      result = 0;
	      break;
	    }
	}
      break;

    case '!':
      for (const C *rs = string; rs <= string_end && result != 0; ++rs)
	{
	  bool any = false;
	  for (alternative *a = list; a != nullptr && !any; a = a->next)
	    any = match (a->text, string, rs, no_leading_period, flags2,
			 nullptr) == 0;
	  if (!any
	      && match (rest, rs, string_end,
			leads_at (rs, string, no_leading_period, flags),
			flags2, nullptr) == 0)
	    result = 0;
	}
      break;

    default:
      abort ();
    }

  free_list ();
  return result;
}

template<typename C>
int
loop<C>::match_1 (const C *pattern, const C *string, const C *string_end,
		  bool no_leading_period, int flags, end_record<C> *ends)
{
  const C *p = pattern;
  const C *n = string;
  const bool escapes = !(flags & FNM_NOESCAPE);
  const bool ext = (flags & FNM_EXTPATTERNS) != 0;
  C c;

  while ((c = *p++) != 0)
    {
      bool new_no_leading_period = false;

      switch (c)
	{
	case '+':
	case '@':
	case '!':
	  if (ext && *p == '(')
	    {
	      int r = ext_match (c, p, n, string_end, no_leading_period,
				 flags);
	      if (r != -1)
		return r;
	    }
	  goto ordinary;

	case '?':
	  if (ext && *p == '(')
	    {
	      int r = ext_match (c, p, n, string_end, no_leading_period,
				 flags);
	      if (r != -1)
		return r;
	    }
	  if (n == string_end)
	    return FNM_NOMATCH;
	  if (*n == '/' && (flags & FNM_PATHNAME))
	    return FNM_NOMATCH;
	  if (*n == '.' && no_leading_period)
	    return FNM_NOMATCH;
	  break;

	case '\\':
	  if (escapes)
	    {
	      c = *p++;
	      if (c == 0)
		return FNM_NOMATCH;
	    }
	  if (n == string_end || fold (c, flags) != fold (*n, flags))
	    return FNM_NOMATCH;
	  break;

	case '*':
	  {
	    if (ext && *p == '(')
	      {
		int r = ext_match (c, p, n, string_end, no_leading_period,
				   flags);
		if (r != -1)
		  return r;
	      }
	    else if (ends != nullptr)
	      {
		ends->pattern = p - 1;
		ends->string = n;
		ends->no_leading_period = no_leading_period;
		return 0;
	      }

	    if (n != string_end && *n == '.' && no_leading_period)
	      return FNM_NOMATCH;

	    for (c = *p++; c == '?' || c == '*'; c = *p++)
	      {
		if (ext && *p == '(')
		  {
		    const C *endp = ext_end (p);
		    if (endp != p)
		      {
			p = endp;
			continue;
		      }
		  }
		if (c == '?')
		  {
		    if (n == string_end)
		      return FNM_NOMATCH;
		    if (*n == '/' && (flags & FNM_PATHNAME))
		      return FNM_NOMATCH;
		    ++n;
		  }
	      }

	    if (c == 0)
	      {
		if ((flags & FNM_PATHNAME) && !(flags & FNM_DIRPREFIX))
		  for (const C *s = n; s < string_end; s++)
		    if (*s == '/')
		      return FNM_NOMATCH;
		return 0;
	      }

	    const C *endp = string_end;
	    if (flags & FNM_PATHNAME)
	      for (const C *s = n; s < string_end; s++)
		if (*s == '/')
		  {
		    endp = s;
		    break;
		  }

	    const int flags2
	      = (flags & FNM_PATHNAME) ? flags : flags & ~FNM_PERIOD;
	    end_record<C> end { nullptr, nullptr, false };
	    bool found = false;

	    if (c == '['
		|| (ext && (c == '@' || c == '+' || c == '!') && *p == '('))
	      {
		bool lead = no_leading_period;
		for (--p; n < endp; ++n, lead = false)
		  if (match (p, n, string_end, lead, flags2, &end) == 0)
		    {
		      found = true;
		      break;
		    }
	      }
	    else if (c == '/' && (flags & FNM_PATHNAME))
	      {
		while (n < string_end && *n != '/')
		  ++n;
		if (n < string_end
		    && match (p, n + 1, string_end, (flags & FNM_PERIOD) != 0,
			      flags, nullptr) == 0)
		  return 0;
		return FNM_NOMATCH;
	      }
	    else
	      {
		C c1 = (escapes && c == '\\') ? *p : c;
		U fc1 = fold (c1, flags);
		bool lead = no_leading_period;
		for (--p; n < endp; ++n, lead = false)
		  if (fold (*n, flags) == fc1
		      && match (p, n, string_end, lead, flags2, &end) == 0)
		    {
		      found = true;
		      break;
		    }
	      }

	    if (!found)
	      return FNM_NOMATCH;
	    if (end.pattern == nullptr)
	      return 0;
	    p = end.pattern;
	    n = end.string;
	    no_leading_period = end.no_leading_period;
	    continue;
	  }

	case '[':
	  {
	    int r = bracket (&p, n, string_end, no_leading_period, flags);
	    if (r == FNM_NOMATCH)
	      return FNM_NOMATCH;
	    if (r == 2 && (n == string_end || fold (*n, flags) != '['))
	      return FNM_NOMATCH;
	    break;
	  }

	case '/':
	  if ((flags & FNM_PATHNAME) && (flags & FNM_PERIOD))
	    {
	      if (n == string_end || *n != '/')
		return FNM_NOMATCH;
	      new_no_leading_period = true;
	      break;
	    }
	  goto ordinary;

	default:
	ordinary:
	  if (n == string_end || fold (c, flags) != fold (*n, flags))
	    return FNM_NOMATCH;
	  break;
	}

      ++n;
      no_leading_period = new_no_leading_period;
    }

  if (n == string_end)
    return 0;
  if ((flags & FNM_DIRPREFIX) && *n == '/')
    return 0;
  return FNM_NOMATCH;
}

} // namespace zerulib_fnmatch

#endif /* ZERULIB_FNMATCH_LOOP_H */
