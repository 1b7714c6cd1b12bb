/* Location specifications: their kinds, text forms and copies, and the
   parsing of command text into one.  */

#include <cctype>
#include <cstring>
#include <string>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/breakpoint/location.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/probe.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

static kiv::unique_xmalloc_ptr<char>
copy_string (const char *s)
{
  if (s == nullptr)
    return nullptr;
  return kiv::unique_xmalloc_ptr<char> (xstrdup (s));
}

/* Linespecs.  */

linespec_location_spec::linespec_location_spec
  (const char **linespec, symbol_name_match_type match_type_)
  : location_spec (LINESPEC_LOCATION_SPEC),
    match_type (match_type_)
{
  if (*linespec == nullptr)
    return;

  const char *orig = *linespec;
  linespec_lex_to_end (linespec);
  const char *end = remove_trailing_whitespace (orig, *linespec);

  /* An empty linespec is no linespec.  */
  if (end > orig)
    text.reset (savestring (orig, end - orig));
}

linespec_location_spec::linespec_location_spec
  (const linespec_location_spec &other)
  : location_spec (other),
    match_type (other.match_type),
    text (copy_string (other.text.get ()))
{
}

location_spec_up
linespec_location_spec::clone () const
{
  return location_spec_up (new linespec_location_spec (*this));
}

bool
linespec_location_spec::empty_p () const
{
  return false;
}

std::string
linespec_location_spec::compute_string () const
{
  if (text == nullptr)
    return {};
  if (match_type == symbol_name_match_type::FULL)
    return std::string ("-qualified ") + text.get ();
  return text.get ();
}

/* Addresses.  */

address_location_spec::address_location_spec (CORE_ADDR addr,
					      const char *addr_string,
					      int addr_string_len)
  : location_spec (ADDRESS_LOCATION_SPEC),
    address (addr)
{
  if (addr_string != nullptr)
    as_string = std::string (addr_string, addr_string_len);
}

address_location_spec::address_location_spec
  (const address_location_spec &other) = default;

location_spec_up
address_location_spec::clone () const
{
  return location_spec_up (new address_location_spec (*this));
}

bool
address_location_spec::empty_p () const
{
  return false;
}

std::string
address_location_spec::compute_string () const
{
  return std::string ("*") + core_addr_to_string (address);
}

/* Explicit locations.  */

explicit_location_spec::explicit_location_spec (const char *function_name_)
  : location_spec (EXPLICIT_LOCATION_SPEC),
    function_name (copy_string (function_name_))
{
}

explicit_location_spec::explicit_location_spec
  (const explicit_location_spec &other)
  : location_spec (other),
    source_filename (copy_string (other.source_filename.get ())),
    function_name (copy_string (other.function_name.get ())),
    function_match_type (other.function_match_type),
    label_name (copy_string (other.label_name.get ())),
    line_offset (other.line_offset)
{
}

location_spec_up
explicit_location_spec::clone () const
{
  return location_spec_up (new explicit_location_spec (*this));
}

bool
explicit_location_spec::empty_p () const
{
  return (source_filename == nullptr
	  && function_name == nullptr
	  && label_name == nullptr
	  && line_offset.sign == LINE_OFFSET_UNKNOWN);
}

/* LOC written in the explicit style (AS_LINESPEC false: options
   separated by spaces) or as a linespec (pieces separated by colons).  */

static std::string
explicit_to_string_internal (bool as_linespec,
			     const explicit_location_spec *loc)
{
  std::string buf;
  char space = as_linespec ? ':' : ' ';
  bool need_space = false;

  if (loc->source_filename != nullptr)
    {
      if (!as_linespec)
	buf += "-source ";
      buf += loc->source_filename.get ();
      need_space = true;
    }

  if (loc->function_name != nullptr)
    {
      if (need_space)
	buf += space;
      if (loc->function_match_type == symbol_name_match_type::FULL)
	buf += "-qualified ";
      if (!as_linespec)
	buf += "-function ";
      buf += loc->function_name.get ();
      need_space = true;
    }

  if (loc->label_name != nullptr)
    {
      if (need_space)
	buf += space;
      if (!as_linespec)
	buf += "-label ";
      buf += loc->label_name.get ();
      need_space = true;
    }

  if (loc->line_offset.sign != LINE_OFFSET_UNKNOWN)
    {
      if (need_space)
	buf += space;
      if (!as_linespec)
	buf += "-line ";
      const char *prefix = (loc->line_offset.sign == LINE_OFFSET_PLUS ? "+"
			    : loc->line_offset.sign == LINE_OFFSET_MINUS ? "-"
			    : "");
      buf += prefix;
      buf += std::to_string (loc->line_offset.offset);
    }

  return buf;
}

std::string
explicit_location_spec::compute_string () const
{
  return explicit_to_string_internal (false, this);
}

std::string
explicit_location_spec::to_linespec () const
{
  return explicit_to_string_internal (true, this);
}

/* Probes.  */

probe_location_spec::probe_location_spec (std::string &&probe)
  : location_spec (PROBE_LOCATION_SPEC, std::move (probe))
{
}

location_spec_up
probe_location_spec::clone () const
{
  return location_spec_up (new probe_location_spec (*this));
}

bool
probe_location_spec::empty_p () const
{
  return false;
}

std::string
probe_location_spec::compute_string () const
{
  return as_string;
}

/* Downcasts.  */

const linespec_location_spec *
as_linespec_location_spec (const location_spec *locspec)
{
  kiv_assert (locspec->type () == LINESPEC_LOCATION_SPEC);
  return static_cast<const linespec_location_spec *> (locspec);
}

linespec_location_spec *
as_linespec_location_spec (location_spec *locspec)
{
  kiv_assert (locspec->type () == LINESPEC_LOCATION_SPEC);
  return static_cast<linespec_location_spec *> (locspec);
}

const address_location_spec *
as_address_location_spec (const location_spec *locspec)
{
  kiv_assert (locspec->type () == ADDRESS_LOCATION_SPEC);
  return static_cast<const address_location_spec *> (locspec);
}

address_location_spec *
as_address_location_spec (location_spec *locspec)
{
  kiv_assert (locspec->type () == ADDRESS_LOCATION_SPEC);
  return static_cast<address_location_spec *> (locspec);
}

const probe_location_spec *
as_probe_location_spec (const location_spec *locspec)
{
  kiv_assert (locspec->type () == PROBE_LOCATION_SPEC);
  return static_cast<const probe_location_spec *> (locspec);
}

probe_location_spec *
as_probe_location_spec (location_spec *locspec)
{
  kiv_assert (locspec->type () == PROBE_LOCATION_SPEC);
  return static_cast<probe_location_spec *> (locspec);
}

const explicit_location_spec *
as_explicit_location_spec (const location_spec *locspec)
{
  kiv_assert (locspec->type () == EXPLICIT_LOCATION_SPEC);
  return static_cast<const explicit_location_spec *> (locspec);
}

explicit_location_spec *
as_explicit_location_spec (location_spec *locspec)
{
  kiv_assert (locspec->type () == EXPLICIT_LOCATION_SPEC);
  return static_cast<explicit_location_spec *> (locspec);
}

location_spec_up
new_linespec_location_spec (const char **linespec,
			    symbol_name_match_type match_type)
{
  return location_spec_up (new linespec_location_spec (linespec,
						       match_type));
}

location_spec_up
new_address_location_spec (CORE_ADDR addr, const char *addr_string, int len)
{
  return location_spec_up (new address_location_spec (addr, addr_string,
						      len));
}

location_spec_up
new_probe_location_spec (std::string &&probe)
{
  return location_spec_up (new probe_location_spec (std::move (probe)));
}

/* Parsing.  */

static bool
is_space (char c)
{
  return isspace ((unsigned char) c) != 0;
}

static bool
is_quote (char c)
{
  return c == '"' || c == '\'';
}

/* The closing quote of the quoted argument that opens at START (a quote
   character), or null.  A quote of the other kind opens a nested
   stretch, inside which a backslash escapes the next character.  */

static const char *
find_end_quote (const char *start)
{
  char quote = *start;
  for (const char *p = start + 1; *p != '\0'; ++p)
    {
      if (*p == quote)
	return p;
      if (is_quote (*p))
	{
	  char nested = *p;
	  for (++p; *p != '\0' && *p != nested; ++p)
	    if (*p == '\\' && p[1] != '\0')
	      ++p;
	  if (*p == '\0')
	    return nullptr;
	}
    }
  return nullptr;
}

/* Whether a keyword begins at P.  */

static bool
keyword_at (const char *p)
{
  return linespec_lexer_lex_keyword (p) != nullptr;
}

/* Reads one option word or option argument at *INP.  */

static kiv::unique_xmalloc_ptr<char>
explicit_location_spec_lex_one (const char **inp,
				const struct language_defn *language,
				explicit_completion_info *completion_info)
{
  const char *start = *inp;

  if (*start == '\0')
    return nullptr;

  if (is_quote (*start))
    {
      if (completion_info != nullptr)
	completion_info->quoted_arg_start = start;

      const char *end = find_end_quote (start);
      if (end == nullptr)
	{
	  if (completion_info == nullptr)
	    error ("Unmatched quote, %s.", start);
	  *inp = start + strlen (start);
	  return kiv::unique_xmalloc_ptr<char> (xstrdup (start + 1));
	}

      if (completion_info != nullptr)
	completion_info->quoted_arg_end = end;
      *inp = end + 1;
      return kiv::unique_xmalloc_ptr<char> (savestring (start + 1,
							end - start - 1));
    }

  const char *p = start;
  if (*p == '+' || *p == '-')
    {
      while (*p != '\0' && !is_space (*p) && *p != ',')
	++p;
    }
  else
    {
      while (isdigit ((unsigned char) *p))
	++p;
      if (*p == '\0' || is_space (*p) || *p == ',')
	{
	  *inp = p;
	  return kiv::unique_xmalloc_ptr<char> (savestring (start,
							    p - start));
	}

      p = start;
      bool cplus = (language != nullptr
		    && language->la_language == language_cplus);
      while (*p != '\0' && *p != ',' && !is_space (*p))
	{
	  /* "operator," keeps its comma.  */
	  if (cplus && strncmp (p, "operator", 8) == 0 && p[8] != '\0')
	    p += 9;
	  else
	    ++p;
	  if (keyword_at (p))
	    break;
	}
    }

  *inp = p;
  if (p == start)
    return nullptr;
  return kiv::unique_xmalloc_ptr<char> (savestring (start, p - start));
}

/* Whether the match at P of a top-level "," or "-" only ends the C++
   operator name "operator," or "operator-" that begins before it.  */

static bool
ends_operator_name (const char *start, const char *p)
{
  while (p > start && is_space (p[-1]))
    --p;
  return (p - start >= 8
	  && strncmp (p - 8, "operator", 8) == 0
	  && (p - 8 == start
	      || !(isalnum ((unsigned char) p[-9]) || p[-9] == '_')));
}

/* The first top-level C in START not ending an operator name, searching
   from FROM, or null.  */

static const char *
first_stop_char (const char *start, const char *from, char c)
{
  const char *p = from;
  while ((p = find_toplevel_char (p, c)) != nullptr)
    {
      if (!ends_operator_name (start, p))
	return p;
      ++p;
      if (c == '-' && *p == '-')
	++p;
    }
  return nullptr;
}

/* Reads the argument of "-function" at *INP.  */

static kiv::unique_xmalloc_ptr<char>
explicit_location_spec_lex_one_function
  (const char **inp, const struct language_defn *language,
   explicit_completion_info *completion_info)
{
  const char *start = skip_spaces (*inp);
  *inp = start;

  if (*start == '\0')
    return nullptr;

  bool ada = (language != nullptr && language->la_language == language_ada);
  if (is_quote (*start)
      && !(ada && *start == '"' && is_ada_operator (start) > 0))
    {
      if (completion_info != nullptr)
	completion_info->quoted_arg_start = start;

      const char *end = find_toplevel_char (start + 1, *start);
      if (end == nullptr)
	{
	  if (completion_info == nullptr)
	    error ("Unmatched quote, %s.", start);
	  *inp = start + strlen (start);
	  return kiv::unique_xmalloc_ptr<char> (xstrdup (start + 1));
	}

      if (completion_info != nullptr)
	completion_info->quoted_arg_end = end;
      *inp = end + 1;
      return kiv::unique_xmalloc_ptr<char> (savestring (start + 1,
							end - start - 1));
    }

  const char *comma = first_stop_char (start, start, ',');
  /* An Objective-C method begins with "-".  */
  const char *dash = first_stop_char (start,
				      *start == '-' ? start + 1 : start, '-');
  const char *end = comma;
  if (dash != nullptr && (end == nullptr || dash < end))
    end = dash;

  /* A top-level space followed by a keyword ends the name.  */
  for (const char *s = find_toplevel_char (start, ' ');
       s != nullptr && (end == nullptr || s < end);
       s = find_toplevel_char (s + 1, ' '))
    {
      if (linespec_lexer_lex_keyword (s + 1) != nullptr)
	{
	  end = s + 1;
	  break;
	}
    }

  if (end == nullptr)
    end = start + strlen (start);
  *inp = end;

  end = remove_trailing_whitespace (start, end);
  if (end == start)
    return nullptr;
  return kiv::unique_xmalloc_ptr<char> (savestring (start, end - start));
}

location_spec_up
string_to_explicit_location_spec (const char **argp,
				  const struct language_defn *language,
				  explicit_completion_info *completion_info)
{
  if (argp == nullptr || *argp == nullptr || (*argp)[0] != '-'
      || !isalpha ((unsigned char) (*argp)[1]) || (*argp)[1] == 'p')
    return nullptr;

  std::unique_ptr<explicit_location_spec> locspec
    (new explicit_location_spec ());

  while (**argp != '\0' && **argp != ',')
    {
      if (completion_info != nullptr)
	{
	  completion_info->quoted_arg_start = nullptr;
	  completion_info->quoted_arg_end = nullptr;
	}

      if (linespec_lexer_lex_keyword (*argp) != nullptr)
	break;

      const char *start = *argp;
      if (completion_info != nullptr)
	completion_info->last_option = start;

      kiv::unique_xmalloc_ptr<char> opt
	= explicit_location_spec_lex_one (argp, language, nullptr);
      *argp = skip_spaces (*argp);

      enum { OPT_NONE, OPT_SOURCE, OPT_FUNCTION, OPT_QUALIFIED, OPT_LINE,
	     OPT_LABEL } which = OPT_NONE;
      size_t len = opt != nullptr ? strlen (opt.get ()) : 0;
      if (len > 0)
	{
	  /* Any prefix of an option name; the first name in this order
	     wins.  */
	  if (strncmp (opt.get (), "-source", len) == 0)
	    which = OPT_SOURCE;
	  else if (strncmp (opt.get (), "-function", len) == 0)
	    which = OPT_FUNCTION;
	  else if (strncmp (opt.get (), "-qualified", len) == 0)
	    which = OPT_QUALIFIED;
	  else if (strncmp (opt.get (), "-line", len) == 0)
	    which = OPT_LINE;
	  else if (strncmp (opt.get (), "-label", len) == 0)
	    which = OPT_LABEL;
	}

      kiv::unique_xmalloc_ptr<char> oarg;
      switch (which)
	{
	case OPT_SOURCE:
	  oarg = explicit_location_spec_lex_one (argp, language,
						 completion_info);
	  if (oarg != nullptr)
	    locspec->source_filename = copy_string (oarg.get ());
	  break;

	case OPT_FUNCTION:
	  oarg = explicit_location_spec_lex_one_function (argp, language,
							  completion_info);
	  if (oarg != nullptr)
	    locspec->function_name = copy_string (oarg.get ());
	  break;

	case OPT_QUALIFIED:
	  locspec->function_match_type = symbol_name_match_type::FULL;
	  break;

	case OPT_LINE:
	  oarg = explicit_location_spec_lex_one (argp, language, nullptr);
	  *argp = skip_spaces (*argp);
	  if (oarg != nullptr)
	    {
	      locspec->line_offset = linespec_parse_line_offset (oarg.get ());
	      continue;
	    }
	  break;

	case OPT_LABEL:
	  oarg = explicit_location_spec_lex_one (argp, language,
						 completion_info);
	  if (oarg != nullptr)
	    locspec->label_name = copy_string (oarg.get ());
	  break;

	case OPT_NONE:
	  if (opt != nullptr && opt.get ()[0] == '-'
	      && !isdigit ((unsigned char) opt.get ()[1]))
	    {
	      /* An unknown option; the completer ignores it.  */
	      if (completion_info == nullptr)
		error ("invalid explicit location argument, \"%s\"",
		       opt.get ());
	    }
	  else
	    {
	      /* Not an option: the rest is the caller's.  */
	      *argp = start;
	      goto done;
	    }
	  break;
	}

      {
	bool takes_arg = which != OPT_NONE && which != OPT_QUALIFIED;
	if (completion_info != nullptr && takes_arg)
	  completion_info->saw_explicit_option = true;

	*argp = skip_spaces (*argp);

	if (completion_info == nullptr && takes_arg && oarg == nullptr)
	  error ("missing argument for \"%s\"", opt.get ());
      }
    }

 done:
  if (completion_info == nullptr
      && locspec->source_filename != nullptr
      && locspec->function_name == nullptr
      && locspec->label_name == nullptr
      && locspec->line_offset.sign == LINE_OFFSET_UNKNOWN)
    error ("Source filename requires function, label, or line offset.");

  return location_spec_up (locspec.release ());
}

location_spec_up
string_to_location_spec_basic (const char **stringp,
			       const struct language_defn *language,
			       symbol_name_match_type match_type)
{
  if (*stringp != nullptr)
    {
      const char *cs = *stringp;
      if (probe_linespec_to_static_ops (&cs) != nullptr)
	{
	  location_spec_up locspec
	    = new_probe_location_spec (std::string (*stringp));
	  *stringp += strlen (*stringp);
	  return locspec;
	}

      if (**stringp == '*')
	{
	  const char *arg = *stringp;
	  const char *orig = arg;
	  CORE_ADDR addr = linespec_expression_to_pc (&arg);
	  location_spec_up locspec
	    = new_address_location_spec (addr, orig, (int) (arg - orig));
	  *stringp += arg - orig;
	  return locspec;
	}
    }

  return new_linespec_location_spec (stringp, match_type);
}

location_spec_up
string_to_location_spec (const char **stringp,
			 const struct language_defn *language,
			 symbol_name_match_type match_type)
{
  const char *arg = *stringp;
  location_spec_up locspec
    = string_to_explicit_location_spec (&arg, language, nullptr);
  if (locspec != nullptr)
    {
      *stringp += arg - *stringp;

      if (!locspec->empty_p ())
	return locspec;

      /* Only flags such as "-qualified": they apply to the linespec
	 that follows.  */
      match_type = as_explicit_location_spec (locspec.get ())
		     ->function_match_type;
    }

  return string_to_location_spec_basic (stringp, language, match_type);
}
