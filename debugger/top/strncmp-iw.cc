/* Comparison of symbol names that ignores white space where C-family
   names allow it, and the ordering that goes with it.  */

#include <cstring>

#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"
#include "debugger/top/utils.h"

bool strncmp_iw_case_sensitive = true;

namespace {

bool
is_identifier_char (char c)
{
  return ISALNUM (c) || c == '_';
}

bool
is_space (char c)
{
  return ISSPACE (c);
}

/* The lookup name is bounded by a length, not only by its NUL; this
   reads it as if it ended there.  */
struct bounded
{
  const char *p;
  const char *end;

  char cur () const { return p < end ? *p : '\0'; }
  char at (size_t i) const { return p + i < end ? p[i] : '\0'; }
  bool done () const { return p >= end || *p == '\0'; }
  size_t left () const { return end - p; }
};

void
skip_spaces_in (const char *&s)
{
  while (is_space (*s))
    ++s;
}

void
skip_spaces_in (bounded &b)
{
  while (!b.done () && is_space (*b.p))
    ++b.p;
}

/* Skip one complete "[abi:TAG]" at S; false (S unchanged) otherwise.  */
bool
skip_abi_tag (const char *&s)
{
  if (strncmp (s, "[abi:", 5) != 0)
    return false;
  const char *p = s + 5;
  while (is_identifier_char (*p))
    ++p;
  if (*p != ']')
    return false;
  s = p + 1;
  return true;
}

/* The '>' closing the template argument list that opens at S (a '<'),
   at nesting level 0; null when there is none.  */
const char *
find_closing_angle (const char *s)
{
  int angle = 0, paren = 0;
  for (const char *p = s; *p != '\0'; ++p)
    {
      switch (*p)
	{
	case '<':
	  if (paren == 0)
	    ++angle;
	  break;
	case '>':
	  if (paren == 0 && --angle == 0)
	    return p;
	  break;
	case '(':
	  ++paren;
	  break;
	case ')':
	  if (paren > 0)
	    --paren;
	  break;
	}
    }
  return nullptr;
}

/* Operators that share a prefix: the longer first.  */
const char *const operator_tokens[] = {
  "[", "]", "~", ",", "-=", "--", "->", "-", "+=", "++", "+", "*=", "*",
  "/=", "/", "%=", "%", "|=", "||", "|", "&=", "&&", "&", "^=", "^", "!=",
  "!", "<<=", "<=", "<<", "<", ">>=", ">=", ">>", ">", "==", "=",
};

/* The length of the operator token at P, which has LEFT characters.  */
size_t
operator_token_length (const char *p, size_t left)
{
  if (left == 0 || *p == '\0' || is_space (*p) || *p == '(')
    return 0;
  if (is_identifier_char (*p))
    {
      size_t n = 0;
      while (n < left && is_identifier_char (p[n]))
	++n;
      return n;
    }
  for (const char *op : operator_tokens)
    {
      size_t len = strlen (op);
      if (strncmp (p, op, std::min (len, left)) == 0)
	return std::min (len, left);
    }
  return 1;
}

bool
has_colon_operator (strncmp_iw_language language)
{
  return (language == strncmp_iw_language::cplus
	  || language == strncmp_iw_language::rust
	  || language == strncmp_iw_language::fortran);
}

} /* anonymous namespace */

int
strncmp_iw_with_mode (const char *string1, const char *string2,
		      size_t string2_len, strncmp_iw_mode mode,
		      strncmp_iw_language language,
		      strncmp_iw_skipped *match_for_lcd,
		      bool ignore_template_params)
{
  const char *string1_start = string1;
  bounded s2 { string2, string2 + string2_len };
  bool skip_spaces = true;
  bool colon_op = has_colon_operator (language);
  bool cplus = language == strncmp_iw_language::cplus;

  kiv_assert (match_for_lcd == nullptr || match_for_lcd->empty ());

  while (true)
    {
      if (skip_spaces
	  || (is_space (*string1) && !is_identifier_char (s2.cur ()))
	  || (is_space (s2.cur ()) && !is_identifier_char (*string1)))
	{
	  skip_spaces_in (string1);
	  skip_spaces_in (s2);
	  skip_spaces = false;
	}

      if (s2.done () || (s2.cur () != '[' && !is_identifier_char (s2.cur ())))
	{
	  const char *abi_start = string1;
	  while (skip_abi_tag (string1))
	    ;
	  if (match_for_lcd != nullptr && abi_start != string1)
	    match_for_lcd->mark_ignored_range (abi_start, string1);
	  skip_spaces_in (string1);
	}

      if (cplus && ignore_template_params && *string1 == '<'
	  && s2.cur () != '<')
	{
	  const char *template_start = string1;
	  const char *close = find_closing_angle (string1);
	  if (close != nullptr)
	    {
	      const char *after = close + 1;
	      const char *p = after;
	      skip_spaces_in (p);
	      string1 = *p == '>' ? p : after;
	      if (match_for_lcd != nullptr && !s2.done ())
		match_for_lcd->mark_ignored_range (template_start, string1);
	    }
	}

      if (*string1 == '\0' || s2.done ())
	break;

      if (colon_op && string1[0] == ':' && string1[1] == ':')
	{
	  if (s2.cur () != ':')
	    return 1;
	  string1++;
	  s2.p++;
	  if (s2.done ())
	    break;
	  if (s2.cur () != ':')
	    return 1;
	  string1++;
	  s2.p++;
	  skip_spaces_in (string1);
	  skip_spaces_in (s2);
	  continue;
	}

      if (cplus
	  && (string1 == string1_start || !is_identifier_char (string1[-1]))
	  && strncmp (string1, "operator", 8) == 0
	  && !is_identifier_char (string1[8]))
	{
	  size_t cmplen = std::min ((size_t) 8, s2.left ());
	  if (strncmp (string1, s2.p, cmplen) != 0)
	    return 1;
	  string1 += cmplen;
	  s2.p += cmplen;

	  if (!s2.done ())
	    {
	      /* "operatorX" is another name.  */
	      if (is_identifier_char (s2.cur ()))
		return 1;
	      skip_spaces_in (string1);
	      skip_spaces_in (s2);
	    }

	  if (*string1 == '(')
	    {
	      /* The parenthesis belongs to "operator()".  */
	      if (s2.done ())
		return mode == strncmp_iw_mode::NORMAL ? 0 : 1;
	      if (s2.cur () != '(')
		return 1;
	      string1++;
	      s2.p++;
	    }

	  while (true)
	    {
	      skip_spaces_in (string1);
	      skip_spaces_in (s2);

	      size_t len1 = operator_token_length (string1, strlen (string1));
	      size_t len2 = operator_token_length (s2.p, s2.done () ? 0
						   : s2.left ());
	      if (s2.p + len2 < s2.end && len1 != len2)
		return 1;
	      size_t common = std::min (len1, len2);
	      if (strncmp (string1, s2.p, common) != 0)
		return 1;
	      string1 += common;
	      s2.p += common;

	      if (*string1 == '\0' || s2.done ())
		break;
	      if (*string1 == '(' || s2.cur () == '(')
		break;
	      skip_spaces_in (string1);
	      skip_spaces_in (s2);
	      if (*string1 == '<' || s2.cur () == '<')
		break;
	      if (common == 0)
		break;
	    }
	  continue;
	}

      char c1 = *string1, c2 = s2.cur ();
      if (strncmp_iw_case_sensitive ? c1 != c2
	  : TOLOWER ((unsigned char) c1) != TOLOWER ((unsigned char) c2))
	break;

      skip_spaces = !is_space (c1) && !is_identifier_char (c1);
      string1++;
      s2.p++;
    }

  if (!s2.done ())
    return 1;

  if (mode == strncmp_iw_mode::MATCH_PARAMS)
    {
      if (*string1 == '(')
	{
	  int depth = 0;
	  const char *p = string1;
	  for (; *p != '\0'; ++p)
	    {
	      if (*p == '(')
		++depth;
	      else if (*p == ')' && --depth == 0)
		{
		  ++p;
		  break;
		}
	    }
	  /* A suffix such as "@plt" is not part of the parameters.  */
	  return *p == '@' ? 1 : 0;
	}
      return *string1 != '\0';
    }

  if (match_for_lcd != nullptr)
    {
      while (*string1 != '\0')
	{
	  const char *abi_start = string1;
	  if (skip_abi_tag (string1))
	    {
	      while (skip_abi_tag (string1))
		;
	      match_for_lcd->mark_ignored_range (abi_start, string1);
	    }
	  else
	    ++string1;
	}
    }
  return 0;
}

int
strncmp_iw (const char *string1, const char *string2, size_t string2_len)
{
  return strncmp_iw_with_mode (string1, string2, string2_len,
			       strncmp_iw_mode::NORMAL,
			       strncmp_iw_language::minimal);
}

int
strcmp_iw (const char *string1, const char *string2)
{
  return strncmp_iw_with_mode (string1, string2, strlen (string2),
			       strncmp_iw_mode::MATCH_PARAMS,
			       strncmp_iw_language::minimal);
}

int
strcmp_iw_ordered (const char *string1, const char *string2)
{
  const char *saved1 = string1, *saved2 = string2;

  for (int pass = 0; pass < 2; ++pass)
    {
      bool fold = pass == 0;
      string1 = saved1;
      string2 = saved2;
      signed char c1 = 0, c2 = 0;

      while (*string1 != '\0' && *string2 != '\0')
	{
	  skip_spaces_in (string1);
	  skip_spaces_in (string2);
	  if (*string1 == '\0' || *string2 == '\0')
	    break;
	  c1 = fold ? TOLOWER ((unsigned char) *string1) : *string1;
	  c2 = fold ? TOLOWER ((unsigned char) *string2) : *string2;
	  if (c1 != c2)
	    break;
	  ++string1;
	  ++string2;
	}

      switch (*string1)
	{
	case '\0':
	  if (*string2 != '\0')
	    return -1;
	  break;
	case '(':
	  return *string2 == '\0' ? 1 : -1;
	default:
	  if (*string2 == '\0' || *string2 == '(')
	    return 1;
	  c1 = fold ? TOLOWER ((unsigned char) *string1) : *string1;
	  c2 = fold ? TOLOWER ((unsigned char) *string2) : *string2;
	  if (c1 != c2)
	    return c1 < c2 ? -1 : 1;
	  break;
	}
    }
  return 0;
}
