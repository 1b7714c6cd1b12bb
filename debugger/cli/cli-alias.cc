/* The alias command: new names for existing commands, optionally with
   default arguments.  */

#include <cstring>
#include <string>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/completer.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/argv.h"
#include "libtorv/safe-ctype.h"

/* The words of TEXT split as buildargv does; no words for blank text.  */
static std::vector<std::string>
split_words (const std::string &text)
{
  std::vector<std::string> words;
  if (*skip_spaces (text.c_str ()) == '\0')
    return words;
  char **argv = buildargv (text.c_str ());
  for (char **p = argv; p != nullptr && *p != nullptr; ++p)
    words.emplace_back (*p);
  freeargv (argv);
  return words;
}

/* The first ARGC words of ARGV joined with single blanks.  */
static std::string
argv_to_string (const std::vector<std::string> &argv, size_t argc)
{
  kiv_assert (argc <= argv.size ());
  std::string result;
  for (size_t i = 0; i < argc; ++i)
    {
      if (i > 0)
	result += " ";
      result += argv[i];
    }
  return result;
}

/* Where COMMAND (the text after "=") stops and its default arguments
   begin; errors for an unknown command.  */
static const char *
lookup_cmd_for_default_args (const char *command,
			     cmd_list_element **cmd_ptr)
{
  const char *text = command;
  cmd_list_element *c = lookup_cmd (&text, cmdlist, "", nullptr, 0, 1);
  std::string consumed (command, text - command);

  cmd_list_element *alias, *prefix_cmd, *cmd;
  if (!lookup_cmd_composition (consumed.c_str (), &alias, &prefix_cmd, &cmd)
      || cmd != c)
    internal_error ("%s", "lookup_cmd_composition (...) && cmd == c");

  *cmd_ptr = c;
  return text;
}

struct alias_opts
{
  bool abbrev_flag = false;
};

static bool *
alias_abbrev_accessor (alias_opts *opts)
{
  return &opts->abbrev_flag;
}

static const kiv::option::option_def alias_option_defs[] = {
  kiv::option::flag_option_def<alias_opts> {
    "a",
    alias_abbrev_accessor,
    "Specify that ALIAS is an abbreviation of COMMAND.\n"
    "Abbreviations are not used in command completion.",
  },
};

static const char alias_usage_error[]
  = "Usage: alias [-a] [--] ALIAS = COMMAND [DEFAULT-ARGS...]";

static void
alias_command (const char *args, int from_tty)
{
  alias_opts a_opts;
  kiv::option::option_def_group grp = { alias_option_defs, &a_opts };
  kiv::option::process_options (&args,
				kiv::option::unknown_option_is_error, grp);

  const char *equals;
  if (args == nullptr || (equals = strchr (args, '=')) == nullptr)
    error ("%s", alias_usage_error);

  std::string alias_text (args, equals - args);
  std::vector<std::string> alias_argv = split_words (alias_text);

  /* Nothing after "=" is a missing command, reported as the lookup
     reports one.  */
  const char *command = skip_spaces (equals + 1);
  if (*command == '\0')
    command = nullptr;
  cmd_list_element *target;
  const char *default_args = lookup_cmd_for_default_args (command, &target);
  std::string command_text (command, default_args - command);
  std::vector<std::string> command_argv = split_words (command_text);

  if (alias_argv.empty () || command_argv.empty ()
      || alias_argv[0].empty () || command_argv[0].empty ())
    error ("%s", alias_usage_error);

  for (size_t i = 0; i < alias_argv.size (); ++i)
    if (!valid_user_defined_cmd_name_p (alias_argv[i].c_str ()))
      {
	if (i == 0)
	  error ("Invalid command name: %s", alias_argv[i].c_str ());
	else
	  error ("Invalid command element name: %s", alias_argv[i].c_str ());
      }

  std::string alias_string = argv_to_string (alias_argv, alias_argv.size ());
  std::string command_string
    = argv_to_string (command_argv, command_argv.size ());

  {
    const char *tem = command_string.c_str ();
    std::string target_default_args;
    cmd_list_element *c = lookup_cmd_1 (&tem, cmdlist, nullptr,
					&target_default_args, 1);
    if (c == nullptr || c == CMD_LIST_AMBIGUOUS)
      error ("Invalid command to alias to: %s", command_string.c_str ());
    if (!target_default_args.empty ())
      error ("Cannot define an alias of an alias that has default args");
  }

  {
    cmd_list_element *alias, *prefix_cmd, *cmd;
    if (lookup_cmd_composition (alias_string.c_str (), &alias, &prefix_cmd,
				&cmd))
      {
	const char *alias_name = alias_argv.back ().c_str ();
	if (alias != nullptr && strcmp (alias_name, alias->name) == 0
	    && alias->prefix == prefix_cmd)
	  error ("Alias already exists: %s", alias_string.c_str ());
	if (cmd != nullptr && cmd != CMD_LIST_AMBIGUOUS
	    && strcmp (alias_name, cmd->name) == 0 && cmd->prefix == prefix_cmd)
	  error ("Alias %s is the name of an existing command",
		 alias_string.c_str ());
      }
  }

  cmd_list_element *alias_cmd;
  if (alias_argv.size () == 1)
    alias_cmd = add_com_alias (xstrdup (alias_argv[0].c_str ()), target,
			       class_alias, a_opts.abbrev_flag);
  else
    {
      if (alias_argv.size () != command_argv.size ())
	error ("Mismatched command length between ALIAS and COMMAND.");

      std::string alias_prefix_string
	= argv_to_string (alias_argv, alias_argv.size () - 1);
      std::string command_prefix_string
	= argv_to_string (command_argv, command_argv.size () - 1);

      const char *tem = command_prefix_string.c_str ();
      cmd_list_element *c_command_prefix
	= lookup_cmd_1 (&tem, cmdlist, nullptr, nullptr, 1);
      kiv_assert (c_command_prefix != nullptr
		  && c_command_prefix != CMD_LIST_AMBIGUOUS
		  && c_command_prefix->is_prefix ());

      tem = alias_prefix_string.c_str ();
      cmd_list_element *c_alias_prefix
	= lookup_cmd_1 (&tem, cmdlist, nullptr, nullptr, 1);
      /* Trailing text means the alias prefix named no whole command.  */
      if (c_alias_prefix != c_command_prefix || *skip_spaces (tem) != '\0')
	error ("ALIAS and COMMAND prefixes do not match.");

      alias_cmd = add_alias_cmd (xstrdup (alias_argv.back ().c_str ()),
				 target, class_alias, a_opts.abbrev_flag,
				 c_command_prefix->subcommand_list);
    }

  alias_cmd->name_owned = 1;
  alias_cmd->default_args = skip_spaces (default_args);
}

static void
alias_command_completer (cmd_list_element *ignore,
			 completion_tracker &tracker, const char *text,
			 const char *word)
{
  kiv::option::option_def_group grp = { alias_option_defs, nullptr };

  tracker.set_use_custom_word_point (true);

  if (kiv::option::complete_options
	(tracker, &text, kiv::option::unknown_option_is_error, grp))
    return;

  const char *delim = strchr (text, '=');

  /* After " = " comes COMMAND with its arguments.  */
  if (delim != text && delim != nullptr && ISSPACE (delim[-1])
      && (ISSPACE (delim[1]) || delim[1] == '\0'))
    {
      tracker.advance_custom_word_point_by (delim + 1 - text);
      complete_nested_command_line (tracker, delim + 1);
      return;
    }

  /* Otherwise ALIAS, which may follow a prefix command.  */
  complete_nested_command_line (tracker, text);
}

void _initialize_cli_alias ();
void
_initialize_cli_alias ()
{
  kiv::option::option_def_group grp = { alias_option_defs, nullptr };
  static std::string alias_help = kiv::option::build_help (
    "Define a new command that is an alias of an existing command.\n"
    "Usage: alias [-a] [--] ALIAS = COMMAND [DEFAULT-ARGS...]\n"
    "ALIAS is the name of the alias command to create.\n"
    "COMMAND is the command being aliased to.\n"
    "\n"
    "Options:\n"
    "%OPTIONS%\n"
    "\n"
    "KIV will automatically prepend the provided DEFAULT-ARGS to the list\n"
    "of arguments explicitly provided when using ALIAS.\n"
    "Use \"help aliases\" to list all user defined aliases and their "
    "default args.\n"
    "\n"
    "Examples:\n"
    "Make \"spe\" an alias of \"set print elements\":\n"
    "  alias spe = set print elements\n"
    "Make \"elms\" an alias of \"elements\" in the \"set print\" command:\n"
    "  alias -a set print elms = set print elements\n"
    "Make \"btf\" an alias of \"backtrace -full -past-entry -past-main\" :\n"
    "  alias btf = backtrace -full -past-entry -past-main\n"
    "Make \"wLapPeu\" an alias of 2 nested \"with\":\n"
    "  alias wLapPeu = with language pascal -- with print elements "
    "unlimited --",
    grp);

  cmd_list_element *c = add_com ("alias", class_support, alias_command,
				 alias_help.c_str ());
  set_cmd_completer_handle_brkchars (c, alias_command_completer);
}
