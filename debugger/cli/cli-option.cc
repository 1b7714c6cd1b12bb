/* Parsing, documentation and set/show commands of dash options.  */

#include "debugger/cli/cli-option.h"

#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/completer.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

namespace kiv {
namespace option {

/* Whether the text at P is the word "--".  */
static bool
is_delimiter_word (const char *p)
{
  return p[0] == '-' && p[1] == '-' && (p[2] == '\0' || ISSPACE (p[2]));
}

/* The operand start after the "--" word of ARGS, or null when ARGS does
   not start with "-" or has no such word.  */
static const char *
find_end_options_delimiter (const char *args)
{
  if (args[0] != '-')
    return nullptr;

  const char *p = args;
  while (*p != '\0')
    {
      p = skip_spaces (p);
      if (is_delimiter_word (p))
	return skip_spaces (p + 2);
      p = skip_to_space (p);
    }
  return nullptr;
}

/* Completion state while parsing options for the completer.  */
struct parse_option_completion_info
{
  /* The start of the word being completed, moved as options are
     consumed.  */
  const char *word;
  completion_tracker &tracker;
};

/* Offers "-NAME" of every option whose name starts with TEXT.  */
static void
complete_on_options (kiv::array_view<const option_def_group> options_group,
		     completion_tracker &tracker, const char *text,
		     const char *word)
{
  size_t textlen = strlen (text);
  for (const option_def_group &grp : options_group)
    for (const option_def &opt : grp.options)
      if (strncmp (opt.name, text, textlen) == 0)
	tracker.add_completion
	  (make_completion_match_str (opt.name, text, word));
}

void
complete_on_all_options (completion_tracker &tracker,
			 kiv::array_view<const option_def_group> options_group)
{
  static const char opt[] = "-";
  for (const option_def_group &grp : options_group)
    for (const option_def &o : grp.options)
      {
	std::string name = std::string (opt) + o.name;
	tracker.add_completion (make_unique_xstrdup (name.c_str ()));
      }
}

/* Offers each of VALUES that starts with the completion word.  */
static void
complete_on_values (parse_option_completion_info *completion,
		    std::initializer_list<const char *> values)
{
  size_t len = strlen (completion->word);
  for (const char *v : values)
    if (strncmp (v, completion->word, len) == 0)
      completion->tracker.add_completion
	(make_completion_match_str (v, completion->word, completion->word));
}

/* Parses the option at *ARGS; nothing when the options end here.  During
   completion (COMPLETION not null) it offers what fits instead of
   failing on an unfinished word.  */
static std::optional<option_def_and_value>
parse_option (kiv::array_view<const option_def_group> options_group,
	      process_options_mode mode, bool have_delimiter,
	      const char **args,
	      parse_option_completion_info *completion = nullptr)
{
  if (*args == nullptr)
    return {};
  if (**args != '-')
    {
      if (have_delimiter)
	error ("Unrecognized option at: %s", *args);
      return {};
    }
  if (is_delimiter_word (*args))
    {
      *args = skip_spaces (*args + 2);
      return {};
    }

  const char *arg = *args + 1;
  const char *after = skip_to_space (arg);
  size_t len = after - arg;

  const option_def *match = nullptr;
  void *match_ctx = nullptr;
  for (const option_def_group &grp : options_group)
    {
      for (const option_def &o : grp.options)
	if (strncmp (o.name, arg, len) == 0)
	  {
	    if (match != nullptr)
	      {
		if (completion != nullptr && *after == '\0')
		  {
		    complete_on_options (options_group, completion->tracker,
					 arg, completion->word);
		    return {};
		  }
		error ("Ambiguous option at: -%s", arg);
	      }
	    match = &o;
	    match_ctx = grp.ctx;
	    /* An exact name wins over the later options of its group.  */
	    if (strlen (o.name) == len)
	      break;
	  }
    }

  if (match == nullptr)
    {
      if (have_delimiter || mode != unknown_option_is_operand)
	error ("Unrecognized option at: %s", *args);
      return {};
    }

  if (completion != nullptr && *after == '\0')
    {
      complete_on_options (options_group, completion->tracker, arg,
			   completion->word);
      return {};
    }

  *args = skip_spaces (after);
  if (completion != nullptr)
    completion->word = *args;

  option_value val;
  switch (match->type)
    {
    case var_boolean:
      {
	if (!match->takes_argument)
	  {
	    val.scalar.boolean = true;
	    return option_def_and_value {*match, match_ctx, std::move (val)};
	  }

	const char *val_str = *args;
	if (completion != nullptr && **args == '\0')
	  {
	    if (mode == options_need_delimiter)
	      {
		complete_on_values (completion, { "on", "off" });
		complete_on_all_options (completion->tracker, options_group);
	      }
	    return option_def_and_value {*match, match_ctx, {}};
	  }
	if (**args == '\0' || **args == '-')
	  {
	    /* A following option or the end: the flag form.  */
	    val.scalar.boolean = true;
	    return option_def_and_value {*match, match_ctx, std::move (val)};
	  }

	int res = parse_cli_boolean_value (args);
	const char *end = skip_to_space (val_str);
	if (completion != nullptr && *end == '\0')
	  {
	    /* The value word is being typed: offer what fits.  */
	    if (res >= 0)
	      complete_on_values (completion, { "on", "off", "yes", "no",
						"enable", "disable", "0",
						"1" });
	    else
	      complete_on_values (completion, { "on", "off" });
	    return {};
	  }
	if (res < 0)
	  {
	    if (have_delimiter)
	      error ("Value given for `-%s' is not a boolean: %.*s",
		     match->name, (int) (end - val_str), val_str);
	    /* The word is the first operand; the option is on.  */
	    return option_def_and_value {*match, match_ctx, {}};
	  }
	val.scalar.boolean = res != 0;
	return option_def_and_value {*match, match_ctx, std::move (val)};
      }
    case var_uinteger:
    case var_integer:
    case var_pinteger:
      {
	if (completion != nullptr && match->literals != nullptr
	    && complete_integer_literals (completion->tracker, match->literals,
					  *args, *args))
	  return {};
	int64_t v = parse_cli_var_integer (match->type, match->literals,
					   args, false);
	/* An option value is one word: "12x" is not 12.  */
	if (**args != '\0' && !ISSPACE (**args))
	  error ("Trailing junk at: %s", *args);
	*args = skip_spaces (*args);
	if (match->type == var_uinteger)
	  val.scalar.uinteger = (unsigned int) v;
	else
	  val.scalar.integer = (int) v;
	return option_def_and_value {*match, match_ctx, std::move (val)};
      }
    case var_string:
      {
	if (is_delimiter_word (*args))
	  error ("-%s requires an argument", match->name);
	const char *before = *args;
	std::string str = extract_string_maybe_quoted (args);
	if (*args == before)
	  error ("-%s requires an argument", match->name);
	*args = skip_spaces (*args);
	val.string = std::move (str);
	return option_def_and_value {*match, match_ctx, std::move (val)};
      }
    case var_enum:
      {
	if (completion != nullptr && *skip_to_space (*args) == '\0')
	  {
	    size_t len = strlen (*args);
	    bool completed = false;
	    for (size_t i = 0; match->enum_values[i] != nullptr; i++)
	      if (strncmp (match->enum_values[i], *args, len) == 0)
		{
		  completion->tracker.add_completion
		    (make_completion_match_str (match->enum_values[i],
						*args, *args));
		  completed = true;
		}
	    if (completed)
	      return {};
	  }
	if (is_delimiter_word (*args))
	  {
	    *args = skip_spaces (*args + 2);
	    const char *none = "";
	    parse_cli_var_enum (&none, match->enum_values);
	  }
	val.scalar.enumeration = parse_cli_var_enum (args,
						     match->enum_values);
	*args = skip_spaces (*args);
	return option_def_and_value {*match, match_ctx, std::move (val)};
      }
    default:
      internal_error ("%s: option type not supported", "parse_option");
    }
}

/* Stores the parsed value of OV in its variable.  */
static void
save_option_value_in_ctx (std::optional<option_def_and_value> &ov)
{
  const option_def &o = ov->option;
  switch (o.type)
    {
    case var_boolean:
      *o.var<bool> (ov->ctx)
	= ov->value.has_value () ? ov->value->scalar.boolean : true;
      break;
    case var_uinteger:
      *o.var<unsigned int> (ov->ctx) = ov->value->scalar.uinteger;
      break;
    case var_integer:
    case var_pinteger:
      *o.var<int> (ov->ctx) = ov->value->scalar.integer;
      break;
    case var_string:
      *o.var<std::string> (ov->ctx) = std::move (ov->value->string);
      break;
    case var_enum:
      *o.var<const char *> (ov->ctx) = ov->value->scalar.enumeration;
      break;
    default:
      internal_error ("%s: unhandled option type", o.name);
    }
}

bool
process_options (const char **args, process_options_mode mode,
		 kiv::array_view<const option_def_group> options_group)
{
  if (*args == nullptr)
    return false;

  bool have_delimiter = find_end_options_delimiter (*args) != nullptr;
  if (mode == options_need_delimiter && !have_delimiter)
    return false;

  bool processed_any = false;
  while (true)
    {
      *args = skip_spaces (*args);
      auto ov = parse_option (options_group, mode, have_delimiter, args);
      if (!ov)
	return processed_any;
      processed_any = true;
      save_option_value_in_ctx (ov);
    }
}

bool
complete_options (completion_tracker &tracker, const char **args,
		  process_options_mode mode,
		  kiv::array_view<const option_def_group> options_group)
{
  const char *text = *args;

  tracker.set_use_custom_word_point (true);

  const char *delimiter = find_end_options_delimiter (text);
  bool have_delimiter = delimiter != nullptr;

  if (text[0] == '-' && (!have_delimiter || *delimiter == '\0'))
    {
      parse_option_completion_info completion_info {nullptr, tracker};

      while (true)
	{
	  *args = skip_spaces (*args);
	  completion_info.word = *args;

	  if (strcmp (*args, "-") == 0)
	    {
	      complete_on_options (options_group, tracker, *args + 1,
				   completion_info.word);
	    }
	  else if (strcmp (*args, "--") == 0)
	    {
	      tracker.add_completion (make_unique_xstrdup (*args));
	    }
	  else if (**args == '-')
	    {
	      auto ov = parse_option (options_group, mode, have_delimiter,
				      args, &completion_info);
	      if (!ov && !tracker.have_completions ())
		{
		  tracker.advance_custom_word_point_by (*args - text);
		  return mode == options_need_delimiter;
		}

	      if (ov && ov->option.type == var_boolean
		  && !ov->value.has_value ())
		{
		  /* A boolean option with no value yet: the caller must not
		     complete over it.  */
		  tracker.advance_custom_word_point_by (*args - text);
		  return mode == options_need_delimiter;
		}

	      if (ov && !tracker.have_completions () && **args == '\0'
		  && *args > text && !ISSPACE ((*args)[-1]))
		{
		  /* Just after a value ("-count 12"): nothing to add.  */
		  tracker.advance_custom_word_point_by (*args - text);
		  return true;
		}

	      if (ov && ov->ctx != nullptr)
		save_option_value_in_ctx (ov);
	    }
	  else
	    {
	      tracker.advance_custom_word_point_by
		(completion_info.word - text);

	      if (mode == options_need_delimiter && !have_delimiter)
		{
		  if (**args == '\0')
		    complete_on_all_options (tracker, options_group);
		  return true;
		}
	      return false;
	    }

	  if (tracker.have_completions ())
	    {
	      tracker.advance_custom_word_point_by
		(completion_info.word - text);
	      return true;
	    }
	}
    }
  else if (delimiter != nullptr)
    {
      tracker.advance_custom_word_point_by (delimiter - text);
      *args = delimiter;
      return false;
    }

  return false;
}

/* The value form shown after an option's name in help.  */
static std::string
get_val_type_str (const option_def &opt)
{
  switch (opt.type)
    {
    case var_boolean:
      return "[on|off]";
    case var_uinteger:
    case var_integer:
    case var_pinteger:
      {
	std::string buffer = "NUMBER";
	if (opt.literals != nullptr)
	  for (const literal_def *l = opt.literals; l->text != nullptr; l++)
	    {
	      buffer += '|';
	      buffer += l->text;
	    }
	return buffer;
      }
    case var_enum:
      {
	std::string buffer;
	for (size_t i = 0; opt.enum_values[i] != nullptr; i++)
	  {
	    if (i != 0)
	      buffer += '|';
	    buffer += opt.enum_values[i];
	  }
	return buffer;
      }
    case var_string:
      return "STRING";
    default:
      return "";
    }
}

/* Appends TEXT to HELP with four spaces before each of its lines.  */
static void
append_indented_doc (const char *doc, std::string &help)
{
  const char *p = doc;
  const char *n = strchr (p, '\n');
  while (n != nullptr)
    {
      help += "    ";
      help.append (p, n - p + 1);
      p = n + 1;
      n = strchr (p, '\n');
    }
  help += "    ";
  help += p;
}

static void
build_help_option (const option_def &o, std::string &help)
{
  help += "  -";
  help += o.name;
  if (o.takes_argument)
    {
      help += ' ';
      help += get_val_type_str (o);
    }
  help += "\n";
  append_indented_doc (o.set_text, help);
  if (o.help_text != nullptr)
    {
      help += "\n";
      append_indented_doc (o.help_text, help);
    }
}

std::string
build_help (const char *help_tmpl,
	    kiv::array_view<const option_def_group> options_group)
{
  std::string help_str;
  const char *p = strstr (help_tmpl, "%OPTIONS%");
  kiv_assert (p != nullptr);
  help_str.assign (help_tmpl, p);

  bool need_newlines = false;
  for (const option_def_group &grp : options_group)
    for (const option_def &o : grp.options)
      {
	if (need_newlines)
	  help_str += "\n\n";
	else
	  need_newlines = true;
	if (o.set_text != nullptr)
	  build_help_option (o, help_str);
      }

  help_str += p + strlen ("%OPTIONS%");
  return help_str;
}

/* The set/show pair of the option O on the variables of DATA.  */
static void
add_setshow_cmd_for_option (command_class cmd_class, void *data,
			    const option_def &o, cmd_list_element **set_list,
			    cmd_list_element **show_list)
{
  /* A setting needs both summaries; flag options have no show text.  */
  if (o.set_text == nullptr || o.show_text == nullptr)
    internal_error ("%s: option has no set or show text", o.name);
  switch (o.type)
    {
    case var_boolean:
      add_setshow_boolean_cmd (o.name, cmd_class, o.var<bool> (data),
			       o.set_text, o.show_text, o.help_text,
			       nullptr, o.show_printer, set_list,
			       show_list);
      break;
    case var_uinteger:
      add_setshow_uinteger_cmd (o.name, cmd_class,
				o.var<unsigned int> (data), o.literals,
				o.set_text, o.show_text, o.help_text,
				nullptr, o.show_printer, set_list,
				show_list);
      break;
    case var_integer:
      add_setshow_integer_cmd (o.name, cmd_class, o.var<int> (data),
			       o.literals, o.set_text, o.show_text,
			       o.help_text, nullptr, o.show_printer,
			       set_list, show_list);
      break;
    case var_pinteger:
      add_setshow_pinteger_cmd (o.name, cmd_class, o.var<int> (data),
				o.literals, o.set_text, o.show_text,
				o.help_text, nullptr, o.show_printer,
				set_list, show_list);
      break;
    case var_string:
      add_setshow_string_cmd (o.name, cmd_class,
			      o.var<std::string> (data), o.set_text,
			      o.show_text, o.help_text, nullptr,
			      o.show_printer, set_list, show_list);
      break;
    case var_enum:
      add_setshow_enum_cmd (o.name, cmd_class, o.enum_values,
			    o.var<const char *> (data), o.set_text,
			    o.show_text, o.help_text, nullptr,
			    o.show_printer, set_list, show_list);
      break;
    default:
      internal_error ("%s: option type not handled", o.name);
    }
}

void
add_setshow_cmds_for_options (command_class cmd_class, void *data,
			      kiv::array_view<const option_def> options,
			      cmd_list_element **set_list,
			      cmd_list_element **show_list)
{
  for (const option_def &o : options)
    add_setshow_cmd_for_option (cmd_class, data, o, set_list, show_list);
}

} /* namespace option */
} /* namespace kiv */
