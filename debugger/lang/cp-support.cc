/* C++ names: components of qualified names, the search-name hash, the
   symbol-name matchers of C++ and "maint cplus first_component".  */

#include "debugger/lang/cp-support.h"

#include <cstring>
#include <optional>

#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

#define CP_OPERATOR_STR "operator"
#define CP_OPERATOR_LEN 8

/* A name that cannot be split.  */

static void
demangled_name_complaint (const char *name)
{
  complaint ("unexpected demangled name '%s'", name);
}

/* The first component of NAME; PERMISSIVE inside brackets, where "::"
   ends nothing and a closing bracket ends the scan.  */

static unsigned int
cp_find_first_component_aux (const char *name, int permissive)
{
  unsigned int index = 0;
  /* Whether "operator" may start at INDEX.  */
  int operator_possible = 1;

  for (;; ++index)
    {
      switch (name[index])
	{
	case '<':
	  /* Template arguments: skip to the matching '>'.  */
	  ++index;
	  index += cp_find_first_component_aux (name + index, 1);
	  if (name[index] != '>')
	    {
	      demangled_name_complaint (name);
	      return strlen (name);
	    }
	  operator_possible = 1;
	  break;
	case '(':
	  ++index;
	  index += cp_find_first_component_aux (name + index, 1);
	  if (name[index] != ')')
	    {
	      demangled_name_complaint (name);
	      return strlen (name);
	    }
	  operator_possible = 1;
	  break;
	case '>':
	case ')':
	  if (permissive)
	    return index;
	  demangled_name_complaint (name);
	  return strlen (name);
	case '\0':
	  return index;
	case ':':
	  /* "::" ends a component at the outer level only; a single ':'
	     is an ordinary character.  */
	  if (name[index + 1] == ':')
	    {
	      if (!permissive)
		return index;
	      ++index;
	    }
	  operator_possible = 1;
	  break;
	case 'o':
	  if (operator_possible
	      && strncmp (name + index, CP_OPERATOR_STR, CP_OPERATOR_LEN) == 0)
	    {
	      index += CP_OPERATOR_LEN;
	      while (ISSPACE (name[index]))
		++index;
	      switch (name[index])
		{
		case '\0':
		  return index;
		  /* Skip one less than the operator's length: the loop
		     skips the last character.  */
		case '<':
		  if (name[index + 1] == '<')
		    index += 1;
		  break;
		case '>':
		case '-':
		  if (name[index + 1] == '>')
		    index += 1;
		  break;
		case '(':
		  index += 1;
		  break;
		default:
		  /* Other operators and conversion types are scanned as
		     they come.  */
		  --index;
		  break;
		}
	    }
	  operator_possible = 0;
	  break;
	case ' ':
	case '&':
	case '*':
	case ',':
	case '.':
	  operator_possible = 1;
	  break;
	default:
	  operator_possible = 0;
	  break;
	}
    }
}

unsigned int
cp_find_first_component (const char *name)
{
  return cp_find_first_component_aux (name, 0);
}

unsigned int
cp_entire_prefix_len (const char *name)
{
  unsigned int current_len = cp_find_first_component (name);
  unsigned int previous_len = 0;

  while (name[current_len] != '\0')
    {
      kiv_assert (name[current_len] == ':');
      previous_len = current_len;
      /* Skip the '::'.  */
      current_len += 2;
      current_len += cp_find_first_component (name + current_len);
    }

  return previous_len;
}

/* After "operator" at P, the characters of the operator's own name
   that look like brackets ("<", "<<", ">", ">>") and do not nest; the
   position of C among them or null, and in *END where the name part
   that matters ends.  */

static const char *
skip_operator_brackets (const char *p, char c, const char **end)
{
  while (ISSPACE (*p))
    {
      if (*p == c)
	return p;
      ++p;
    }
  if ((*p == '<' || *p == '>') && p[1] == *p)
    {
      if (*p == c)
	return p;
      ++p;
    }
  *end = p;
  return nullptr;
}

const char *
find_toplevel_char (const char *s, char c)
{
  /* The quote character of the string being skipped, or 0.  */
  char in_quote = 0;
  /* Open parentheses and angle brackets.  */
  int nesting = 0;

  for (const char *p = s; *p != '\0'; ++p)
    {
      if (in_quote != 0)
	{
	  if (*p == in_quote)
	    in_quote = 0;
	  else if (*p == '\\' && p[1] != '\0')
	    ++p;
	  continue;
	}

      if (*p == c && nesting == 0)
	return p;

      switch (*p)
	{
	case '"':
	case '\'':
	  in_quote = *p;
	  break;
	case '(':
	case '<':
	  ++nesting;
	  break;
	case ')':
	case '>':
	  if (nesting > 0)
	    --nesting;
	  break;
	case 'o':
	  if (nesting == 0
	      && strncmp (p, CP_OPERATOR_STR, CP_OPERATOR_LEN) == 0)
	    {
	      p += CP_OPERATOR_LEN;
	      if (*p == c)
		return p;
	      if (*p == '\0')
		return nullptr;
	      const char *end = p;
	      if (const char *found = skip_operator_brackets (p, c, &end))
		return found;
	      if (*end == '\0')
		return nullptr;
	      /* Go on at the operator's first character.  */
	      p = end;
	      if (*p == c)
		return p;
	    }
	  break;
	}
    }

  return nullptr;
}

unsigned int
cp_search_name_hash (const char *search_name)
{
  /* cp_entire_prefix_len assumes a fully-qualified name with no
     leading "::".  */
  if (strncmp (search_name, "::", 2) == 0)
    search_name += 2;

  unsigned int prefix_len = cp_entire_prefix_len (search_name);
  if (prefix_len != 0)
    search_name += prefix_len + 2;

  unsigned int hash = 0;
  for (const char *string = search_name; *string != '\0'; ++string)
    {
      string = skip_spaces (string);

      if (*string == '(')
	break;

      /* Ignore ABI tags such as "[abi:cxx11]".  */
      if (*string == '['
	  && strncmp (string + 1, "abi:", 4) == 0
	  && string[5] != ':')
	break;

      /* Ignore template parameter lists, but keep the bracket of the
	 operators "<", "<<" and "<=".  */
      if (string[0] == '<'
	  && string[1] != '(' && string[1] != '<' && string[1] != '='
	  && string[1] != ' ' && string[1] != '\0')
	break;

      hash = hash * 67 + TOLOWER ((unsigned char) *string) - 113;
    }

  return hash;
}

/* Compare SYMBOL_SEARCH_NAME with LOOKUP_NAME, trying every component
   of the symbol name as a start: a wild match.  */

static bool
cp_symbol_name_matches_1 (const char *symbol_search_name,
			  const char *lookup_name, size_t lookup_name_len,
			  strncmp_iw_mode mode,
			  completion_match_result *comp_match_res)
{
  const char *sname = symbol_search_name;
  completion_match_for_lcd *match_for_lcd
    = (comp_match_res != nullptr ? &comp_match_res->match_for_lcd : nullptr);

  while (true)
    {
      std::optional<lcd_skipped_ranges> skipped;
      if (match_for_lcd != nullptr)
	skipped.emplace (match_for_lcd);

      if (strncmp_iw_with_mode (sname, lookup_name, lookup_name_len, mode,
				strncmp_iw_language::cplus,
				skipped.has_value () ? &*skipped : nullptr,
				true) == 0)
	{
	  if (comp_match_res != nullptr)
	    {
	      /* The candidates list whole names; the common prefix is
		 computed over the matched suffixes, so that completing
		 a method name completes the method name.  */
	      comp_match_res->match.set_match (symbol_search_name);
	      comp_match_res->match_for_lcd.set_match (sname);
	    }
	  return true;
	}

      /* Start the next comparison from scratch.  */
      if (match_for_lcd != nullptr)
	match_for_lcd->clear ();

      unsigned int len = cp_find_first_component (sname);

      if (sname[len] == '\0')
	return false;

      kiv_assert (sname[len] == ':');
      /* Skip the '::'.  */
      sname += len + 2;
    }
}

static bool
cp_fq_symbol_name_matches (const char *symbol_search_name,
			   const lookup_name_info &lookup_name,
			   completion_match_result *comp_match_res)
{
  /* The demangled and canonical form.  */
  std::string name (lookup_name.language_lookup_name (language_cplus));
  std::optional<lcd_skipped_ranges> skipped;
  if (comp_match_res != nullptr)
    skipped.emplace (&comp_match_res->match_for_lcd);
  strncmp_iw_mode mode = (lookup_name.completion_mode ()
			  ? strncmp_iw_mode::NORMAL
			  : strncmp_iw_mode::MATCH_PARAMS);
  if (strncmp_iw_with_mode (symbol_search_name,
			    name.c_str (), name.size (),
			    mode, strncmp_iw_language::cplus,
			    skipped.has_value () ? &*skipped : nullptr) == 0)
    {
      if (comp_match_res != nullptr)
	{
	  comp_match_res->match.set_match (symbol_search_name);
	  comp_match_res->match_for_lcd.set_match (symbol_search_name);
	}
      return true;
    }

  return false;
}

static bool
cp_symbol_name_matches (const char *symbol_search_name,
			const lookup_name_info &lookup_name,
			completion_match_result *comp_match_res)
{
  std::string name (lookup_name.language_lookup_name (language_cplus));
  strncmp_iw_mode mode = (lookup_name.completion_mode ()
			  ? strncmp_iw_mode::NORMAL
			  : strncmp_iw_mode::MATCH_PARAMS);

  return cp_symbol_name_matches_1 (symbol_search_name,
				   name.c_str (), name.size (),
				   mode, comp_match_res);
}

symbol_name_matcher_ftype *
cp_get_symbol_name_matcher (const lookup_name_info &lookup_name)
{
  switch (lookup_name.match_type ())
    {
    case symbol_name_match_type::FULL:
    case symbol_name_match_type::EXPRESSION:
    case symbol_name_match_type::SEARCH_NAME:
      return cp_fq_symbol_name_matches;
    case symbol_name_match_type::WILD:
      return cp_symbol_name_matches;
    }

  kiv_assert_not_reached ("");
}

/* "maint cplus first_component NAME".  */

static void
first_component_command (const char *arg, int from_tty)
{
  if (arg == nullptr)
    return;

  int len = cp_find_first_component (arg);
  kiv_printf ("%.*s\n", len, arg);
}

void _initialize_cp_support ();
void
_initialize_cp_support ()
{
  static struct cmd_list_element *maint_cplus_cmd_list = nullptr;

  cmd_list_element *maint_cplus
    = add_basic_prefix_cmd ("cplus", class_maintenance,
			    "C++ maintenance commands.",
			    &maint_cplus_cmd_list,
			    0, &maintenancelist);
  add_alias_cmd ("cp", maint_cplus, class_maintenance, 1,
		 &maintenancelist);

  add_cmd ("first_component", class_maintenance, first_component_command,
	   "Print the first class/namespace component of NAME.",
	   &maint_cplus_cmd_list);
}
