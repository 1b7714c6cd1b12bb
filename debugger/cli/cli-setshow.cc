/* Settings: registration of set/show pairs, parsing of values, the set
   and show actions.  */

#include "debugger/cli/cli-setshow.h"
#include "debugger/lang/expression.h"

#include <cerrno>
#include <cstring>
#include <readline/tilde.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/completer.h"
#include "debugger/top/interps.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/print-utils.h"
#include "libtorv/safe-ctype.h"

const char *const boolean_enums[] = { "on", "off", nullptr };
const char *const auto_boolean_enums[] = { "on", "off", "auto", nullptr };

const literal_def uinteger_unlimited_literals[] =
{
  { "unlimited", UINT32_MAX, true, 0 },
  { nullptr, 0, false, 0 },
};

const literal_def integer_unlimited_literals[] =
{
  { "unlimited", INT32_MAX, true, 0 },
  { nullptr, 0, false, 0 },
};

const literal_def pinteger_unlimited_literals[] =
{
  { "unlimited", -1, true, -1 },
  { nullptr, 0, false, 0 },
};

void
setting_internal_error (const char *expr)
{
  internal_error ("%s", expr);
}

/* Registration.  */

static void
empty_set_func (const char *args, int from_tty, cmd_list_element *c)
{
}

bool
complete_integer_literals (completion_tracker &tracker,
			   const literal_def *literals, const char *text,
			   const char *word)
{
  if (*text == '\0')
    {
      tracker.add_completion (kiv::make_unique_xstrdup ("NUMBER"));
      for (const literal_def *l = literals; l->text != nullptr; l++)
	tracker.add_completion (kiv::make_unique_xstrdup (l->text));
      return true;
    }

  /* The literals are matched against the whole value typed so far; the
     match is then cut to the word readline replaces.  */
  bool added = false;
  size_t len = strlen (text);
  for (const literal_def *l = literals; l->text != nullptr; l++)
    if (strncmp (l->text, text, len) == 0)
      {
	tracker.add_completion (make_completion_match_str (l->text, text,
							   word));
	added = true;
      }
  return added;
}

/* The completer of integer settings that have literal words.  */
static void
integer_literals_completer (cmd_list_element *c, completion_tracker &tracker,
			    const char *text, const char *word)
{
  complete_integer_literals (tracker, c->var->literals (), text, word);
}

/* A heap copy of SUMMARY, with "\n" and HELP when HELP is given.  */
static const char *
make_setting_doc (const char *summary, const char *help)
{
  if (help != nullptr)
    return xstrdup (string_printf ("%s\n%s", summary, help).c_str ());
  return xstrdup (summary);
}

static set_show_commands
add_setshow_cmd_full_erased (const char *name, command_class theclass,
			     const setting &var, const char *set_doc,
			     const char *show_doc, const char *help_doc,
			     cmd_func_ftype *set_func,
			     show_value_ftype *show_func,
			     cmd_list_element **set_list,
			     cmd_list_element **show_list)
{
  const char *full_set_doc = make_setting_doc (set_doc, help_doc);
  const char *full_show_doc = make_setting_doc (show_doc, help_doc);

  cmd_list_element *set = add_cmd (name, theclass, full_set_doc, set_list);
  set->doc_owned = 1;
  set->type = set_cmd;
  set->var.emplace (var);
  set->handler = set_func != nullptr ? set_func : empty_set_func;

  /* Finish the set command before registering the show command: when
     both go into one list, the show command replaces it.  */
  if (var.type () == var_boolean)
    set->enum_values = boolean_enums;
  else if (var.type () == var_auto_boolean)
    set->enum_values = auto_boolean_enums;
  if (var.literals () != nullptr)
    set_cmd_completer (set, integer_literals_completer);
  else if (var.type () == var_filename
	   || var.type () == var_optional_filename)
    set_cmd_completer (set, filename_completer);

  cmd_list_element *show = add_cmd (name, theclass, full_show_doc,
				    show_list);
  show->doc_owned = 1;
  show->type = show_cmd;
  show->var.emplace (var);
  show->show_printer = show_func;
  show->handler = empty_set_func;
  show->completer = nullptr;

  return { set, show };
}

template<typename T>
static set_show_commands
add_setshow_var (var_types type, const literal_def *literals,
		 const char *name, command_class theclass, T *var,
		 const char *set_doc, const char *show_doc,
		 const char *help_doc, cmd_func_ftype *set_func,
		 show_value_ftype *show_func, cmd_list_element **set_list,
		 cmd_list_element **show_list)
{
  setting s (type, var, literals);
  return add_setshow_cmd_full_erased (name, theclass, s, set_doc, show_doc,
				      help_doc, set_func, show_func,
				      set_list, show_list);
}

template<typename T>
static set_show_commands
add_setshow_accessor (var_types type, const literal_def *literals,
		      const char *name, command_class theclass,
		      const char *set_doc, const char *show_doc,
		      const char *help_doc,
		      typename setting_func_types<T>::set setter,
		      typename setting_func_types<T>::get getter,
		      show_value_ftype *show_func,
		      cmd_list_element **set_list,
		      cmd_list_element **show_list)
{
  if (setter == nullptr || getter == nullptr)
    internal_error ("erase_args: %s",
		    "(set_setting_func == nullptr) == "
		    "(get_setting_func == nullptr)");
  setting s = setting::from_accessors<T> (type, setter, getter, literals);
  return add_setshow_cmd_full_erased (name, theclass, s, set_doc, show_doc,
				      help_doc, nullptr, show_func,
				      set_list, show_list);
}

#define DEFINE_SETSHOW(FN, T, KIND, LITERALS)				\
  set_show_commands							\
  FN (const char *name, command_class theclass, T *var,		\
      const char *set_doc, const char *show_doc, const char *help_doc,	\
      cmd_func_ftype *set_func, show_value_ftype *show_func,		\
      cmd_list_element **set_list, cmd_list_element **show_list)	\
  {									\
    return add_setshow_var<T> (KIND, LITERALS, name, theclass, var,	\
			       set_doc, show_doc, help_doc, set_func,	\
			       show_func, set_list, show_list);		\
  }									\
  set_show_commands							\
  FN (const char *name, command_class theclass,			\
      const char *set_doc, const char *show_doc, const char *help_doc,	\
      setting_func_types<T>::set set_func,				\
      setting_func_types<T>::get get_func,				\
      show_value_ftype *show_func,					\
      cmd_list_element **set_list, cmd_list_element **show_list)	\
  {									\
    return add_setshow_accessor<T> (KIND, LITERALS, name, theclass,	\
				    set_doc, show_doc, help_doc,	\
				    set_func, get_func, show_func,	\
				    set_list, show_list);		\
  }

#define DEFINE_SETSHOW_LITERALS(FN, T, KIND)				\
  set_show_commands							\
  FN (const char *name, command_class theclass, T *var,		\
      const literal_def *literals,					\
      const char *set_doc, const char *show_doc, const char *help_doc,	\
      cmd_func_ftype *set_func, show_value_ftype *show_func,		\
      cmd_list_element **set_list, cmd_list_element **show_list)	\
  {									\
    return add_setshow_var<T> (KIND, literals, name, theclass, var,	\
			       set_doc, show_doc, help_doc, set_func,	\
			       show_func, set_list, show_list);		\
  }									\
  set_show_commands							\
  FN (const char *name, command_class theclass,			\
      const literal_def *literals,					\
      const char *set_doc, const char *show_doc, const char *help_doc,	\
      setting_func_types<T>::set set_func,				\
      setting_func_types<T>::get get_func,				\
      show_value_ftype *show_func,					\
      cmd_list_element **set_list, cmd_list_element **show_list)	\
  {									\
    return add_setshow_accessor<T> (KIND, literals, name, theclass,	\
				    set_doc, show_doc, help_doc,	\
				    set_func, get_func, show_func,	\
				    set_list, show_list);		\
  }

DEFINE_SETSHOW (add_setshow_boolean_cmd, bool, var_boolean, nullptr)
DEFINE_SETSHOW (add_setshow_auto_boolean_cmd, enum auto_boolean,
		var_auto_boolean, nullptr)
DEFINE_SETSHOW (add_setshow_uinteger_cmd, unsigned int, var_uinteger,
		uinteger_unlimited_literals)
DEFINE_SETSHOW_LITERALS (add_setshow_uinteger_cmd, unsigned int,
			 var_uinteger)
DEFINE_SETSHOW (add_setshow_integer_cmd, int, var_integer,
		integer_unlimited_literals)
DEFINE_SETSHOW_LITERALS (add_setshow_integer_cmd, int, var_integer)
DEFINE_SETSHOW_LITERALS (add_setshow_pinteger_cmd, int, var_pinteger)
DEFINE_SETSHOW (add_setshow_zinteger_cmd, int, var_integer, nullptr)
DEFINE_SETSHOW (add_setshow_zuinteger_cmd, unsigned int, var_uinteger,
		nullptr)
DEFINE_SETSHOW (add_setshow_zuinteger_unlimited_cmd, int, var_pinteger,
		pinteger_unlimited_literals)
DEFINE_SETSHOW (add_setshow_string_cmd, std::string, var_string, nullptr)
DEFINE_SETSHOW (add_setshow_string_noescape_cmd, std::string,
		var_string_noescape, nullptr)
DEFINE_SETSHOW (add_setshow_optional_filename_cmd, std::string,
		var_optional_filename, nullptr)
DEFINE_SETSHOW (add_setshow_filename_cmd, std::string, var_filename,
		nullptr)

set_show_commands
add_setshow_enum_cmd (const char *name, command_class theclass,
		      const char *const *enumlist, const char **var,
		      const char *set_doc, const char *show_doc,
		      const char *help_doc, cmd_func_ftype *set_func,
		      show_value_ftype *show_func,
		      cmd_list_element **set_list,
		      cmd_list_element **show_list)
{
  /* Users of the setting compare its value with the words of ENUMLIST
     by pointer, so the value must be one of them already.  */
  kiv_assert (var != nullptr && *var != nullptr);
  int i = 0;
  while (enumlist[i] != nullptr && enumlist[i] != *var)
    i++;
  kiv_assert (enumlist[i] != nullptr);

  set_show_commands cmds
    = add_setshow_var<const char *> (var_enum, nullptr, name, theclass, var,
				     set_doc, show_doc, help_doc, set_func,
				     show_func, set_list, show_list);
  cmds.set->enum_values = enumlist;
  return cmds;
}

set_show_commands
add_setshow_enum_cmd (const char *name, command_class theclass,
		      const char *const *enumlist, const char *set_doc,
		      const char *show_doc, const char *help_doc,
		      setting_func_types<const char *>::set set_func,
		      setting_func_types<const char *>::get get_func,
		      show_value_ftype *show_func,
		      cmd_list_element **set_list,
		      cmd_list_element **show_list)
{
  set_show_commands cmds
    = add_setshow_accessor<const char *> (var_enum, nullptr, name, theclass,
					  set_doc, show_doc, help_doc,
					  set_func, get_func, show_func,
					  set_list, show_list);
  cmds.set->enum_values = enumlist;
  return cmds;
}

/* Parsing.  */

/* Whether WORD (of LEN characters) starts TEXT, i.e. is a prefix of it.  */
static bool
is_prefix_of (const char *word, size_t len, const char *text)
{
  return len <= strlen (text) && strncmp (word, text, len) == 0;
}

int
parse_cli_boolean_value (const char **arg)
{
  const char *p = skip_to_space (*arg);
  size_t length = p - *arg;

  /* Note that "o" is ambiguous between "on" and "off".  */
  if ((length == 2 && strncmp (*arg, "on", 2) == 0)
      || is_prefix_of (*arg, length, "1")
      || is_prefix_of (*arg, length, "yes")
      || is_prefix_of (*arg, length, "enable"))
    {
      *arg = skip_spaces (*arg + length);
      return 1;
    }
  else if ((length >= 2 && is_prefix_of (*arg, length, "off"))
	   || is_prefix_of (*arg, length, "0")
	   || is_prefix_of (*arg, length, "no")
	   || is_prefix_of (*arg, length, "disable"))
    {
      *arg = skip_spaces (*arg + length);
      return 0;
    }
  return -1;
}

int
parse_cli_boolean_value (const char *arg)
{
  if (arg == nullptr || *arg == '\0')
    return 1;
  int b = parse_cli_boolean_value (&arg);
  if (b >= 0 && *arg != '\0')
    return -1;
  return b;
}

/* The auto-boolean word of ARG.  */
static enum auto_boolean
parse_auto_binary_operation (const char *arg)
{
  if (arg != nullptr && *arg != '\0')
    {
      size_t length = strlen (arg);
      while (length > 0 && (arg[length - 1] == ' ' || arg[length - 1] == '\t'))
	length--;

      if ((length == 2 && strncmp (arg, "on", 2) == 0)
	  || is_prefix_of (arg, length, "1")
	  || is_prefix_of (arg, length, "yes")
	  || is_prefix_of (arg, length, "enable"))
	return AUTO_BOOLEAN_TRUE;
      else if ((length >= 2 && is_prefix_of (arg, length, "off"))
	       || is_prefix_of (arg, length, "0")
	       || is_prefix_of (arg, length, "no")
	       || is_prefix_of (arg, length, "disable"))
	return AUTO_BOOLEAN_FALSE;
      else if (is_prefix_of (arg, length, "auto")
	       || (length >= 2 && is_prefix_of (arg, length, "-1")))
	return AUTO_BOOLEAN_AUTO;
    }
  error ("\"on\", \"off\" or \"auto\" expected.");
}

/* Reads a number, a value-history reference or a convenience variable
   at *PP, refusing anything but white space after it.  *PP is left just
   after the number, as it is after a literal word, so that the caller
   decides what follows.  */
static int64_t
get_setting_number (const char **pp)
{
  const char *p = *pp;
  /* A sign is part of the number: -1 reads as its two's complement.  */
  int64_t val = (int64_t) get_ulongest (&p);
  while (p > *pp && ISSPACE (p[-1]))
    p--;
  *pp = p;
  return val;
}

int64_t
parse_and_eval_setting_integer (const char *exp)
{
  /* A plain number needs no expression evaluator; anything more is an
     expression.  */
  const char *p = skip_spaces (exp);
  const char *start = p;
  if (*p == '-' || *p == '+')
    p++;
  if (ISDIGIT (*p))
    {
      const char *end;
      /* Only an overflow sets errno: clear what an earlier call left.  */
      errno = 0;
      uint64_t v = strtoulst (p, &end, 0);
      if (*skip_spaces (end) == '\0' && errno != ERANGE)
	return *start == '-' ? -(int64_t) v : (int64_t) v;
    }
  return parse_and_eval_long (exp);
}

int64_t
parse_cli_var_integer (var_types var_type, const literal_def *literals,
		       const char **arg, bool expression)
{
  int64_t val;

  if (*arg == nullptr || **arg == '\0')
    {
      if (literals == nullptr)
	error_no_arg ("integer to set it to");
      std::string buffer;
      int count = 0;
      for (const literal_def *l = literals; l->text != nullptr; l++, count++)
	{
	  if (count != 0)
	    buffer += ", ";
	  buffer = buffer + '"' + l->text + '"';
	}
      if (count > 1)
	error_no_arg (string_printf ("integer to set it to, or one of: %s",
				     buffer.c_str ()).c_str ());
      else
	error_no_arg (string_printf ("integer to set it to, or %s",
				     buffer.c_str ()).c_str ());
    }

  *arg = skip_spaces (*arg);
  if (literals != nullptr)
    {
      const char *end = skip_to_space (*arg);
      size_t len = end - *arg;
      if (len > 0)
	for (const literal_def *l = literals; l->text != nullptr; l++)
	  if (strncmp (l->text, *arg, len) == 0)
	    {
	      const char *word = *arg;
	      *arg += len;
	      if (expression)
		{
		  const char *after = skip_spaces (*arg);
		  if (*after != '\0')
		    error ("Junk after \"%.*s\": %s", (int) len, word, after);
		}
	      return l->stored_value;
	    }
    }

  if (expression)
    {
      val = parse_and_eval_setting_integer (*arg);
      *arg += strlen (*arg);
    }
  else
    val = get_setting_number (arg);

  bool refused = false;
  bool decided = false;
  if (literals != nullptr)
    for (const literal_def *l = literals; l->text != nullptr; l++)
      {
	if (l->has_accepted_number && l->accepted_number == val)
	  {
	    val = l->stored_value;
	    decided = true;
	    break;
	  }
	if (l->stored_value == val)
	  refused = true;
      }

  if (!decided
      && (refused
	  || val > (int64_t) UINT32_MAX
	  || val < INT32_MIN
	  || (var_type == var_uinteger && val < 0)
	  || (var_type == var_integer && val > INT32_MAX)
	  || (var_type == var_pinteger && (val < 0 || val > INT32_MAX))))
    error ("integer %s out of range", plongest (val));

  return val;
}

const char *
parse_cli_var_enum (const char **args, const char *const *enums)
{
  if (*args == nullptr || **args == '\0')
    {
      std::string msg;
      for (int i = 0; enums[i] != nullptr; i++)
	{
	  if (i != 0)
	    msg += ", ";
	  msg += enums[i];
	}
      error ("Requires an argument. Valid arguments are %s.", msg.c_str ());
    }

  const char *p = skip_to_space (*args);
  size_t len = p - *args;
  int nmatches = 0;
  const char *match = nullptr;
  for (int i = 0; enums[i] != nullptr; i++)
    if (strncmp (*args, enums[i], len) == 0)
      {
	if (enums[i][len] == '\0')
	  {
	    match = enums[i];
	    nmatches = 1;
	    break;
	  }
	match = enums[i];
	nmatches++;
      }

  if (nmatches == 0)
    error ("Undefined item: \"%.*s\".", (int) len, *args);
  if (nmatches > 1)
    error ("Ambiguous item \"%.*s\".", (int) len, *args);

  *args = p;
  return match;
}

/* The new text of a var_string setting: ARG with backslash escapes
   decoded.  */
static std::string
decode_string_setting (const char *arg)
{
  std::string result;
  const char *p = arg;
  while (*p != '\0')
    {
      int ch = *p++;
      if (ch == '\\')
	{
	  /* A backslash at the very end is dropped.  */
	  if (*p == '\0')
	    break;
	  ch = parse_escape (nullptr, &p);
	  if (ch == 0)
	    break;
	  else if (ch > 0)
	    result += (char) ch;
	}
      else
	result += (char) ch;
    }
  return result;
}

/* The value text passed to the interpreters when setting VAR changed.  */
static std::string
notified_value (const setting &var)
{
  switch (var.type ())
    {
    case var_string:
    case var_string_noescape:
    case var_filename:
    case var_optional_filename:
      return var.get<std::string> ();
    case var_enum:
      {
	const char *v = var.get<const char *> ();
	return v != nullptr ? v : "";
      }
    case var_boolean:
      return var.get<bool> () ? "on" : "off";
    case var_auto_boolean:
      return auto_boolean_enums[var.get<enum auto_boolean> ()];
    case var_uinteger:
      return string_printf ("%u", var.get<unsigned int> ());
    case var_integer:
    case var_pinteger:
      return string_printf ("%d", var.get<int> ());
    }
  return "";
}

void
do_set_command (const char *arg, int from_tty, cmd_list_element *c)
{
  kiv_assert (c->type == set_cmd);
  kiv_assert (c->var.has_value ());
  setting &var = *c->var;

  if (arg == nullptr)
    arg = "";

  bool option_changed = false;
  switch (var.type ())
    {
    case var_string:
      option_changed = var.set<std::string> (decode_string_setting (arg));
      break;
    case var_string_noescape:
      option_changed = var.set<std::string> (std::string (arg));
      break;
    case var_filename:
      if (*arg == '\0')
	error_no_arg ("filename to set it to.");
      /* Fall through.  */
    case var_optional_filename:
      {
	std::string val;
	if (*arg != '\0')
	  {
	    size_t len = strlen (arg);
	    while (len > 0 && (arg[len - 1] == ' ' || arg[len - 1] == '\t'))
	      len--;
	    std::string copy (arg, len);
	    char *expanded = tilde_expand (copy.c_str ());
	    val = expanded;
	    free (expanded);
	  }
	option_changed = var.set<std::string> (val);
      }
      break;
    case var_boolean:
      {
	int val = parse_cli_boolean_value (arg);
	if (val < 0)
	  error ("\"on\" or \"off\" expected.");
	option_changed = var.set<bool> (val != 0);
      }
      break;
    case var_auto_boolean:
      option_changed
	= var.set<enum auto_boolean> (parse_auto_binary_operation (arg));
      break;
    case var_uinteger:
      option_changed = var.set<unsigned int>
	((unsigned int) parse_cli_var_integer (var.type (), var.literals (),
					       &arg, true));
      break;
    case var_integer:
    case var_pinteger:
      option_changed = var.set<int>
	((int) parse_cli_var_integer (var.type (), var.literals (), &arg,
				      true));
      break;
    case var_enum:
      {
	const char *end_arg = arg;
	const char *match = parse_cli_var_enum (&end_arg, c->enum_values);
	int len = end_arg - arg;
	const char *after = skip_spaces (end_arg);
	if (*after != '\0')
	  error ("Junk after item \"%.*s\": %s", len, arg, after);
	option_changed = var.set<const char *> (match);
      }
      break;
    default:
      error ("kiv internal error: bad var_type in do_setshow_command");
    }

  c->handler (nullptr, from_tty, c);

  if (option_changed && c->cmd_class != class_obscure
      && c->cmd_class != class_internals)
    {
      /* Only settings below "set" itself are announced, named by their
	 path below it ("print pretty").  */
      std::vector<cmd_list_element *> chain;
      for (cmd_list_element *p = c; p != nullptr; p = p->prefix)
	chain.push_back (p);
      cmd_list_element *top = chain.back ();
      if (top->subcommand_list == &setlist)
	{
	  std::string name;
	  for (size_t i = chain.size () - 1; i-- > 0;)
	    {
	      if (!name.empty ())
		name += " ";
	      name += chain[i]->name;
	    }
	  interps_notify_param_changed (name.c_str (),
					notified_value (var).c_str ());
	}
    }
}

/* The word of a number that is one of LITERALS' stored values, or
   null.  */
static const char *
literal_word (const literal_def *literals, int64_t value)
{
  if (literals != nullptr)
    for (const literal_def *l = literals; l->text != nullptr; l++)
      if (l->stored_value == value)
	return l->text;
  return nullptr;
}

std::string
get_setshow_command_value_string (const setting &var)
{
  string_file stb;

  switch (var.type ())
    {
    case var_string:
      {
	std::string value = var.get<std::string> ();
	if (!value.empty ())
	  stb.putstr (value.c_str (), '"');
      }
      break;
    case var_string_noescape:
    case var_optional_filename:
    case var_filename:
      stb.puts (var.get<std::string> ().c_str ());
      break;
    case var_enum:
      {
	const char *value = var.get<const char *> ();
	if (value != nullptr)
	  stb.puts (value);
      }
      break;
    case var_boolean:
      stb.puts (var.get<bool> () ? "on" : "off");
      break;
    case var_auto_boolean:
      switch (var.get<enum auto_boolean> ())
	{
	case AUTO_BOOLEAN_TRUE:
	  stb.puts ("on");
	  break;
	case AUTO_BOOLEAN_FALSE:
	  stb.puts ("off");
	  break;
	case AUTO_BOOLEAN_AUTO:
	  stb.puts ("auto");
	  break;
	default:
	  internal_error ("%s: invalid var_auto_boolean", __func__);
	}
      break;
    case var_uinteger:
      {
	unsigned int v = var.get<unsigned int> ();
	const char *word = literal_word (var.literals (), v);
	if (word != nullptr)
	  stb.puts (word);
	else
	  stb.printf ("%u", v);
      }
      break;
    case var_integer:
    case var_pinteger:
      {
	int v = var.get<int> ();
	const char *word = literal_word (var.literals (), v);
	if (word != nullptr)
	  stb.puts (word);
	else
	  stb.printf ("%d", v);
      }
      break;
    default:
      internal_error ("%s: bad var_type", __func__);
    }

  return stb.release ();
}

void
do_show_command (const char *arg, int from_tty, cmd_list_element *c)
{
  kiv_assert (c->type == show_cmd);
  kiv_assert (c->var.has_value ());

  ui_out *uiout = current_uiout;
  std::string val = get_setshow_command_value_string (*c->var);

  if (uiout->is_mi_like_p ())
    uiout->field_string ("value", val);
  else if (c->show_printer != nullptr)
    c->show_printer (kiv_stdout, from_tty, c, val.c_str ());
  else
    {
      /* The summary starts with "Show "; the rest, as a sentence.  */
      const char *doc = c->doc;
      if (strlen (doc) > 5)
	doc += 5;
      print_doc_line (kiv_stdout, doc, true);
      var_types t = c->var->type ();
      if (t >= var_string && t <= var_enum)
	kiv_printf (" is \"%s\".\n", val.c_str ());
      else
	kiv_printf (" is %s.\n", val.c_str ());
    }

  c->handler (nullptr, from_tty, c);
}

/* The part of PREFIXNAME after its first "show ".  */
static std::string
after_show (const std::string &prefixname)
{
  size_t pos = prefixname.find ("show ");
  if (pos == std::string::npos)
    return prefixname;
  return prefixname.substr (pos + 5);
}

void
cmd_show_list (cmd_list_element *list, int from_tty)
{
  ui_out *uiout = current_uiout;
  ui_out_emit_tuple showlist_emitter (uiout, "showlist");

  for (cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (c->is_alias ())
	continue;

      if (c->is_prefix ())
	{
	  ui_out_emit_tuple optionlist_emitter (uiout, "optionlist");
	  if (uiout->is_mi_like_p ())
	    uiout->field_string ("prefix",
				 after_show (c->prefixname ()).c_str ());
	  cmd_show_list (*c->subcommand_list, from_tty);
	}
      else if (c->cmd_class != class_show_only)
	{
	  ui_out_emit_tuple option_emitter (uiout, "option");
	  if (c->prefix != nullptr)
	    uiout->text (after_show (c->prefix->prefixname ()).c_str ());
	  uiout->field_string ("name", c->name);
	  uiout->text (":  ");
	  if (c->type == show_cmd)
	    do_show_command (nullptr, from_tty, c);
	  else
	    cmd_func (c, nullptr, from_tty);
	}
    }
}
