/* Small routines that commands use to pick apart their argument text.  */

#include "debugger/cli/cli-utils.h"

#include <cerrno>
#include <cstring>

#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

/* Whether the text at P (just after a "$") is a value-history
   reference: "$", "$$", "$N" or "$$N", not followed by a name
   character.  *END is set to just after it.  */
static bool
history_ref_p (const char *p, const char **end)
{
  if (*p == '$')
    p++;
  while (ISDIGIT (*p))
    p++;
  if (ISALNUM (*p) || *p == '_')
    return false;
  *end = p;
  return true;
}

/* The debugger's value history and convenience variables belong to the
   value subsystem, which this build does not have yet: every history
   entry and every variable reads as void, which is what they are in an
   empty session, so no "$" reference yields an integer.  */
static bool
dollar_integer_value (const char *p, const char **end, bool *is_history,
		      std::string *name, int64_t *value)
{
  (void) value;
  *is_history = history_ref_p (p, end);
  if (!*is_history)
    {
      const char *start = p;
      while (ISALNUM (*p) || *p == '_')
	p++;
      name->assign (start, p - start);
      *end = p;
    }
  return false;
}

int
get_number_trailer (const char **pp, int trailer)
{
  int retval = 0;
  const char *p = *pp;
  bool negative = false;

  if (*p == '-')
    {
      ++p;
      negative = true;
    }

  if (*p == '$')
    {
      bool is_history;
      std::string name;
      int64_t value = 0;
      const char *end;
      if (dollar_integer_value (p + 1, &end, &is_history, &name, &value))
	retval = (int) value;
      else if (is_history)
	printf_unfiltered ("History value must have integer type.\n");
      else
	printf_unfiltered ("Convenience variable must have integer "
			   "value.\n");
      p = end;
    }
  else
    {
      const char *start = p;
      while (*p >= '0' && *p <= '9')
	++p;
      if (p == start)
	{
	  /* Not a number: skip the whole token.  */
	  while (*p != '\0' && !ISSPACE (*p))
	    ++p;
	  retval = 0;
	}
      else
	retval = atoi (start);
    }

  if (!(ISSPACE (*p) || *p == '\0' || *p == trailer))
    {
      /* Trailing junk: skip the rest of the token.  */
      while (!(ISSPACE (*p) || *p == '\0' || *p == trailer))
	++p;
      retval = 0;
    }
  p = skip_spaces (p);
  *pp = p;
  return negative ? -retval : retval;
}

int
get_number (const char **pp)
{
  return get_number_trailer (pp, '\0');
}

int
get_number (char **pp)
{
  const char *p = *pp;
  int result = get_number_trailer (&p, '\0');
  *pp += p - *pp;
  return result;
}

uint64_t
get_ulongest (const char **pp, int trailer)
{
  uint64_t retval = 0;
  const char *p = *pp;

  if (*p == '$')
    {
      bool is_history;
      std::string name;
      int64_t value = 0;
      const char *end;
      if (dollar_integer_value (p + 1, &end, &is_history, &name, &value))
	retval = (uint64_t) value;
      else if (is_history)
	error ("History value must have integer type.");
      else
	error ("Convenience variable $%s does not have integer value.",
	       name.c_str ());
      p = end;
    }
  else
    {
      const char *end = p;
      retval = strtoulst (p, &end, 0);
      if (p == end)
	error ("Expected integer at: %s", p);
      p = end;
    }

  if (!(ISSPACE (*p) || *p == '\0' || *p == trailer))
    error ("Trailing junk at: %s", p);
  p = skip_spaces (p);
  *pp = p;
  return retval;
}

void
number_or_range_parser::init (const char *string)
{
  m_cursor = string;
  m_last_value = 0;
  m_range_end = 0;
  m_after_range = nullptr;
  m_in_range = false;
}

int
number_or_range_parser::get_number ()
{
  if (m_in_range)
    {
      if (++m_last_value == m_range_end)
	{
	  m_cursor = m_after_range;
	  m_in_range = false;
	}
    }
  else if (*m_cursor != '-')
    {
      m_last_value = get_number_trailer (&m_cursor, '-');
      if (*m_cursor == '-')
	{
	  /* A "-" after white space and before a letter, another "-" or
	     the end starts an option or an unfinished word, not a range
	     end.  */
	  const char *dash = m_cursor;
	  const char *after = dash + 1;
	  if (ISSPACE (dash[-1])
	      && (ISALPHA (*after) || *after == '-' || *after == '\0'))
	    return m_last_value;

	  const char *temp = skip_spaces (after);
	  m_after_range = temp;
	  m_range_end = ::get_number (&m_after_range);
	  if (m_range_end < m_last_value)
	    error ("inverted range");
	  else if (m_range_end == m_last_value)
	    m_cursor = m_after_range;
	  else
	    m_in_range = true;
	}
    }
  else
    {
      if (ISDIGIT (m_cursor[1]))
	error ("negative value");
      if (m_cursor[1] == '$')
	{
	  /* A convenience variable that holds a negative number.  */
	  m_last_value = ::get_number (&m_cursor);
	  if (m_last_value < 0)
	    error ("negative value");
	}
    }
  return m_last_value;
}

void
number_or_range_parser::setup_range (int start_value, int end_value,
				     const char *end_ptr)
{
  kiv_assert (start_value > 0);
  m_in_range = true;
  m_after_range = end_ptr;
  m_last_value = start_value - 1;
  m_range_end = end_value;
}

bool
number_or_range_parser::finished () const
{
  if (m_cursor == nullptr || *m_cursor == '\0')
    return true;
  if (m_in_range)
    return false;
  const char *p = m_cursor;
  return !(ISDIGIT (*p) || *p == '$'
	   || (*p == '-' && (ISDIGIT (p[1]) || p[1] == '$')));
}

void
number_or_range_parser::skip_range ()
{
  kiv_assert (m_in_range);
  m_cursor = m_after_range;
  m_in_range = false;
}

bool
number_is_in_list (const char *list, int number)
{
  if (list == nullptr || *list == '\0')
    return true;

  number_or_range_parser parser (list);
  if (parser.finished ())
    error ("Arguments must be numbers or '$' variables.");
  while (!parser.finished ())
    {
      int gotnum = parser.get_number ();
      if (gotnum == 0)
	error ("Arguments must be numbers or '$' variables.");
      if (gotnum == number)
	return true;
      /* Decide a range at once instead of walking it: "1-2000000000"
	 would otherwise take billions of steps.  */
      if (parser.in_range ())
	{
	  if (number > gotnum && number <= parser.end_value ())
	    return true;
	  parser.skip_range ();
	}
    }
  return false;
}

std::string
extract_arg (const char **arg)
{
  if (arg == nullptr || *arg == nullptr)
    return std::string ();
  const char *result = skip_spaces (*arg);
  if (*result == '\0')
    return std::string ();
  const char *end = skip_to_space (result);
  *arg = end;
  return std::string (result, end - result);
}

std::string
extract_arg (char **arg)
{
  const char *p = *arg;
  std::string result = extract_arg (&p);
  *arg += p - *arg;
  return result;
}

bool
check_for_argument (const char **str, const char *arg, int arg_len)
{
  if (strncmp (*str, arg, arg_len) == 0
      && ((*str)[arg_len] == '\0' || ISSPACE ((*str)[arg_len])))
    {
      *str += arg_len;
      *str = skip_spaces (*str);
      return true;
    }
  return false;
}

const char *
remove_trailing_whitespace (const char *start, const char *s)
{
  while (s > start && ISSPACE (*(s - 1)))
    --s;
  return s;
}

void
validate_flags_qcs (const char *which_command, qcs_flags *flags)
{
  if (flags->keep_going && flags->silent)
    error ("%s: -c and -s are mutually exclusive", which_command);
}

void
report_unrecognized_option_error (const char *command, const char *args)
{
  std::string option = extract_arg (&args);
  error ("Unrecognized option '%s' to %s command.  Try \"help %s\".",
	 option.c_str (), command, command);
}

std::string
info_print_args_help (const char *prefix, const char *entity_kind,
		      bool document_n_flag)
{
  return string_printf
    ("%sIf NAMEREGEXP is provided, only prints the %s whose name\n"
     "matches NAMEREGEXP.\n"
     "If -t TYPEREGEXP is provided, only prints the %s whose type\n"
     "matches TYPEREGEXP.  Note that the matching is done with the type\n"
     "printed by the 'whatis' command.\n"
     "By default, the command might produce headers and/or messages "
     "indicating\nwhy no %s can be printed.\n"
     "The flag -q disables the production of these headers and messages.%s",
     prefix, entity_kind, entity_kind, entity_kind,
     (document_n_flag
      ? "\nBy default, the command will include non-debug symbols in the "
	"output;\nthese can be excluded using the -n flag."
      : ""));
}
