/* Command-line option parsing: one scanner behind getopt, getopt_long and
   getopt_long_only.  */

#include "libtorv/getopt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace torv
{

char *optarg;
int optind = 1;
int opterr = 1;
int optopt = '?';
int __getopt_initialized;

namespace
{

enum class ordering
{
  require_order,	/* stop at the first non-option */
  permute,		/* scan past non-options, move them behind */
  return_in_order	/* hand each non-option back as option 1 */
};

struct scan_state
{
  /* The rest of the current group of short options; null or empty when
     the next element is to be examined.  */
  const char *nextchar;
  /* The run of non-options skipped so far: [first_nonopt, last_nonopt).  */
  int first_nonopt;
  int last_nonopt;
  enum ordering order;
  bool posixly_correct;
};

scan_state state;

bool
is_nonoption (const char *element)
{
  return element[0] != '-' || element[1] == '\0';
}

/* Move the skipped non-options behind the options scanned since, keeping
   both groups in order.  */
void
exchange (char **argv)
{
  std::rotate (argv + state.first_nonopt, argv + state.last_nonopt,
	       argv + optind);
  state.first_nonopt += optind - state.last_nonopt;
  state.last_nonopt = optind;
}

/* The option letters, past a leading '+' or '-'.  */
const char *
option_letters (const char *optstring)
{
  if (optstring[0] == '+' || optstring[0] == '-')
    return optstring + 1;
  return optstring;
}

void
initialize (const char *optstring)
{
  state.first_nonopt = state.last_nonopt = optind;
  state.nextchar = nullptr;
  state.posixly_correct = std::getenv ("POSIXLY_CORRECT") != nullptr;
  if (optstring[0] == '-')
    state.order = ordering::return_in_order;
  else if (optstring[0] == '+' || state.posixly_correct)
    state.order = ordering::require_order;
  else
    state.order = ordering::permute;
  __getopt_initialized = 1;
}

/* Everything one call needs to know about its arguments.  */
struct call
{
  int argc;
  char **argv;
  const char *letters;		/* option string past '+' or '-' */
  const option *longopts;
  int *longindex;
  bool print_errors;

  int missing_argument_result () const
  {
    return letters[0] == ':' ? ':' : '?';
  }

  template<typename... Args>
  void complain (const char *format, Args... args) const
  {
    if (print_errors)
      std::fprintf (stderr, format, argv[0], args...);
  }
};

enum class lookup_result
{
  found,
  ambiguous,
  none
};

/* Look up the name that starts at NAME and ends at END: an exact match
   wins, otherwise a unique prefix.  */
lookup_result
find_long_option (const option *longopts, const char *name, const char *end,
		  int *index)
{
  size_t length = (size_t) (end - name);
  int prefix_match = -1;
  bool ambiguous = false;
  for (int i = 0; longopts[i].name != nullptr; i++)
    {
      if (std::strncmp (longopts[i].name, name, length) != 0)
	continue;
      if (std::strlen (longopts[i].name) == length)
	{
	  *index = i;
	  return lookup_result::found;
	}
      if (prefix_match < 0)
	prefix_match = i;
      else
	ambiguous = true;
    }
  if (ambiguous)
    return lookup_result::ambiguous;
  if (prefix_match < 0)
    return lookup_result::none;
  *index = prefix_match;
  return lookup_result::found;
}

/* Finish a matched long option: store its index and its flag.  */
int
long_option_result (const call &c, int index)
{
  const option &opt = c.longopts[index];
  if (c.longindex != nullptr)
    *c.longindex = index;
  if (opt.flag != nullptr)
    {
      *opt.flag = opt.val;
      return 0;
    }
  return opt.val;
}

/* How a long option was written, for the messages.  */
enum class long_form
{
  double_dash,		/* --name */
  single_dash,		/* -name, with getopt_long_only */
  w_option		/* -W name */
};

/* The value of long option INDEX, whose name in the text ends at END:
   after "=", or the next element when the option requires one.  SHOWN is
   the text named when the value is missing.  */
int
take_long_argument (const call &c, int index, const char *end,
		    long_form form, const char *shown)
{
  const option &opt = c.longopts[index];
  if (*end == '=')
    {
      if (opt.has_arg == arg_none)
	{
	  switch (form)
	    {
	    case long_form::double_dash:
	      c.complain ("%s: option `--%s' doesn't allow an argument\n",
			  opt.name);
	      break;
	    case long_form::single_dash:
	      c.complain ("%s: option `%c%s' doesn't allow an argument\n",
			  shown[0], opt.name);
	      break;
	    case long_form::w_option:
	      c.complain ("%s: option `-W %s' doesn't allow an argument\n",
			  opt.name);
	      break;
	    }
	  optopt = opt.val;
	  return '?';
	}
      optarg = const_cast<char *> (end + 1);
    }
  else if (opt.has_arg == arg_required)
    {
      if (optind >= c.argc)
	{
	  c.complain ("%s: option `%s' requires an argument\n", shown);
	  optopt = opt.val;
	  return c.missing_argument_result ();
	}
      optarg = c.argv[optind++];
    }
  else
    optarg = nullptr;
  return long_option_result (c, index);
}

/* The element at optind begins a long option; the name starts at NAME.
   Returns the result, or 0 with *FALL_BACK set when getopt_long_only
   should read the element as short options instead.  */
int
process_long_option (const call &c, const char *name, bool long_only,
		     bool *fall_back)
{
  const char *element = c.argv[optind];
  bool double_dash = element[1] == '-';
  const char *end = name;
  while (*end != '\0' && *end != '=')
    end++;

  int index = -1;
  switch (find_long_option (c.longopts, name, end, &index))
    {
    case lookup_result::ambiguous:
      c.complain ("%s: option `%s' is ambiguous\n", element);
      state.nextchar = nullptr;
      optind++;
      optopt = 0;
      return '?';

    case lookup_result::none:
      if (long_only && !double_dash
	  && std::strchr (c.letters, *name) != nullptr && *name != ':')
	{
	  *fall_back = true;
	  return 0;
	}
      if (double_dash)
	c.complain ("%s: unrecognized option `--%s'\n", name);
      else
	c.complain ("%s: unrecognized option `%c%s'\n", element[0], name);
      state.nextchar = nullptr;
      optind++;
      optopt = 0;
      return '?';

    case lookup_result::found:
      break;
    }

  state.nextchar = nullptr;
  optind++;
  return take_long_argument (c, index, end,
			     double_dash ? long_form::double_dash
					 : long_form::single_dash,
			     element);
}

/* "-W name" as a long option, for option strings holding "W;".  OPTARG
   holds the name text.  */
int
process_w_option (const call &c)
{
  const char *name = optarg;
  const char *end = name;
  while (*end != '\0' && *end != '=')
    end++;

  int index = -1;
  switch (find_long_option (c.longopts, name, end, &index))
    {
    case lookup_result::ambiguous:
      c.complain ("%s: option `-W %s' is ambiguous\n", name);
      optopt = 0;
      return '?';
    case lookup_result::none:
      return 'W';
    case lookup_result::found:
      break;
    }

  return take_long_argument (c, index, end, long_form::w_option, name);
}

/* The next letter of the current group of short options.  */
int
process_short_option (const call &c)
{
  char letter = *state.nextchar++;
  const char *spec = std::strchr (c.letters, letter);
  bool group_done = *state.nextchar == '\0';
  if (group_done)
    optind++;

  if (spec == nullptr || letter == ':')
    {
      if (state.posixly_correct)
	c.complain ("%s: illegal option -- %c\n", letter);
      else
	c.complain ("%s: invalid option -- %c\n", letter);
      optopt = (unsigned char) letter;
      return '?';
    }

  bool takes_argument = spec[1] == ':' || (spec[0] == 'W' && spec[1] == ';');
  if (!takes_argument)
    return (unsigned char) letter;

  bool optional = spec[1] == ':' && spec[2] == ':';
  if (!group_done)
    {
      optarg = const_cast<char *> (state.nextchar);
      optind++;
    }
  else if (optional)
    optarg = nullptr;
  else if (optind >= c.argc)
    {
      c.complain ("%s: option requires an argument -- %c\n", letter);
      optopt = (unsigned char) letter;
      state.nextchar = nullptr;
      return c.missing_argument_result ();
    }
  else
    optarg = c.argv[optind++];
  state.nextchar = nullptr;

  if (spec[0] == 'W' && spec[1] == ';')
    {
      if (c.longopts == nullptr)
	return 'W';
      return process_w_option (c);
    }
  return (unsigned char) letter;
}

int
getopt_internal (int argc, char *const *argv_in, const char *optstring,
		 const option *longopts, int *longindex, bool long_only)
{
  if (argc < 1 || argv_in == nullptr)
    return -1;
  char **argv = const_cast<char **> (argv_in);
  optarg = nullptr;

  if (optind == 0 || !__getopt_initialized)
    {
      if (optind == 0)
	optind = 1;
      initialize (optstring);
    }

  call c = { argc, argv, option_letters (optstring), longopts, longindex,
	     false };
  c.print_errors = opterr != 0 && c.letters[0] != ':';

  if (state.nextchar != nullptr && *state.nextchar != '\0')
    return process_short_option (c);

  /* The caller may have moved optind; keep the skipped run inside.  */
  if (state.last_nonopt > optind)
    state.last_nonopt = optind;
  if (state.first_nonopt > optind)
    state.first_nonopt = optind;

  if (state.order == ordering::permute)
    {
      if (state.first_nonopt != state.last_nonopt
	  && state.last_nonopt != optind)
	exchange (argv);
      else if (state.last_nonopt != optind)
	state.first_nonopt = optind;
      while (optind < argc && is_nonoption (argv[optind]))
	optind++;
      state.last_nonopt = optind;
    }

  if (optind < argc && std::strcmp (argv[optind], "--") == 0)
    {
      optind++;
      if (state.first_nonopt != state.last_nonopt
	  && state.last_nonopt != optind)
	exchange (argv);
      else if (state.first_nonopt == state.last_nonopt)
	state.first_nonopt = optind;
      state.last_nonopt = argc;
      optind = argc;
    }

  if (optind >= argc)
    {
      if (state.first_nonopt != state.last_nonopt)
	optind = state.first_nonopt;
      return -1;
    }

  const char *element = argv[optind];
  if (is_nonoption (element))
    {
      if (state.order == ordering::require_order)
	return -1;
      optarg = argv[optind++];
      return 1;
    }

  if (longopts != nullptr)
    {
      bool double_dash = element[1] == '-';
      bool single_letter_short
	= element[2] == '\0' && std::strchr (c.letters, element[1]) != nullptr;
      if (double_dash || (long_only && !single_letter_short))
	{
	  bool fall_back = false;
	  int result = process_long_option (c, element + 1 + double_dash,
					    long_only, &fall_back);
	  if (!fall_back)
	    return result;
	}
    }

  state.nextchar = element + 1;
  return process_short_option (c);
}

} // anonymous namespace

int
getopt (int argc, char *const *argv, const char *optstring)
{
  return getopt_internal (argc, argv, optstring, nullptr, nullptr, false);
}

int
getopt_long (int argc, char *const *argv, const char *optstring,
	     const option *longopts, int *longindex)
{
  return getopt_internal (argc, argv, optstring, longopts, longindex, false);
}

int
getopt_long_only (int argc, char *const *argv, const char *optstring,
		  const option *longopts, int *longindex)
{
  return getopt_internal (argc, argv, optstring, longopts, longindex, true);
}

} // namespace torv
