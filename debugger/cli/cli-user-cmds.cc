/* User-defined commands: define, document and define-prefix, the
   argument stack with $argc/$argN substitution, the execution of a
   definition under the call-depth limit, hooks, and the printing of
   definitions for "show user".  */

#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "debugger/cli/cli-script.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/completer.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "libtorv/stack-room.h"
#include "kivsupport/scoped-restore.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

/* Definitions.  The command loop runs a user-defined command's
   definition through execute_user_command, which takes its own copy of
   the handle so that the definition survives a redefinition made while
   it runs.  */

counted_command_line
user_command_definition (cmd_list_element *c)
{
  if (!cli_user_command_p (c))
    return nullptr;
  return c->user_body;
}

/* The function of every user-defined command; what it runs is its
   definition, which the command loop hands to execute_user_command.  */
static void
user_defined_command (const char *args, int from_tty)
{
}

/* Arguments.  */

user_args::user_args (const char *command_line)
{
  if (command_line == nullptr)
    return;

  m_command_line = command_line;
  const char *p = m_command_line.c_str ();

  while (*p != '\0')
    {
      while (*p == ' ' || *p == '\t')
	p++;
      if (*p == '\0')
	break;

      const char *start_arg = p;
      bool squote = false, dquote = false, bsquote = false;
      while (*p != '\0')
	{
	  if ((*p == ' ' || *p == '\t') && !squote && !dquote && !bsquote)
	    break;
	  if (bsquote)
	    bsquote = false;
	  else if (*p == '\\')
	    bsquote = true;
	  else if (squote)
	    {
	      if (*p == '\'')
		squote = false;
	    }
	  else if (dquote)
	    {
	      if (*p == '"')
		dquote = false;
	    }
	  else if (*p == '\'')
	    squote = true;
	  else if (*p == '"')
	    dquote = true;
	  p++;
	}
      m_args.emplace_back (start_arg, p - start_arg);
    }
}

/* The position of the next "$arg" that is followed by a digit or "c"
   in LINE, or null.  */
static const char *
locate_arg (const char *p)
{
  while ((p = strchr (p, '$')) != nullptr)
    {
      if (strncmp (p, "$arg", 4) == 0 && (ISDIGIT (p[4]) || p[4] == 'c'))
	return p;
      p++;
    }
  return nullptr;
}

std::string
user_args::insert_args (const char *line) const
{
  std::string new_line;
  const char *p;

  while ((p = locate_arg (line)) != nullptr)
    {
      new_line.append (line, p - line);

      if (p[4] == 'c')
	{
	  new_line += std::to_string (m_args.size ());
	  line = p + 5;
	}
      else
	{
	  char *tmp;
	  errno = 0;
	  unsigned long i = strtoul (p + 4, &tmp, 10);
	  if (errno == ERANGE || i == ULONG_MAX)
	    {
	      /* Too large a number: only "$arg" goes.  */
	      line = p + 4;
	      continue;
	    }
	  if (i >= m_args.size ())
	    error ("Missing argument %ld in user function.", (long) i);
	  new_line.append (m_args[i].first, m_args[i].second);
	  line = tmp;
	}
    }
  new_line += line;
  return new_line;
}

/* Stack kept free when a user-defined command calls another: room for
   one more level of command execution and for reporting the error.  */
enum : size_t { USER_COMMAND_STACK_RESERVE = 256 * 1024 };

/* One level per running user-defined command.  */
static std::vector<std::unique_ptr<user_args>> user_args_stack;

scoped_user_args_level::scoped_user_args_level (const char *line)
{
  user_args_stack.emplace_back (new user_args (line));
  /* Whatever the setting allows, a level needs stack to run on: stop
     with the same error while enough is left to report it.  */
  if (user_args_stack.size () > max_user_call_depth
      || stack_room_remaining () < USER_COMMAND_STACK_RESERVE)
    {
      user_args_stack.pop_back ();
      error ("Max user call depth exceeded -- command aborted.");
    }
}

scoped_user_args_level::~scoped_user_args_level ()
{
  user_args_stack.pop_back ();
}

std::string
insert_user_defined_cmd_args (const char *line)
{
  if (user_args_stack.empty ())
    return line;
  return user_args_stack.back ()->insert_args (line);
}

/* Execution.  */

void
execute_user_command (cmd_list_element *c, const char *args)
{
  /* Our own handle keeps the definition alive if C is redefined while
     it runs.  */
  counted_command_line cmdlines = user_command_definition (c);
  if (cmdlines == nullptr)
    return;

  scoped_user_args_level push_user_args (args);

  /* The definition's commands are not typed by the user: questions take
     their default answers and no continuation prompt is shown.  */
  auto save_instream = make_scoped_restore (&current_ui->instream,
					    (FILE *) nullptr);
  execute_control_commands (cmdlines.get (), 0);
}

/* The entry whose full name is COMPONENTS (a command and the prefixes
   above it, outermost first), or null.  */
static cmd_list_element *
lookup_cmd_by_components (const std::vector<std::string> &components)
{
  cmd_list_element *list = cmdlist;
  cmd_list_element *c = nullptr;
  try
    {
      for (const std::string &word : components)
	{
	  if (c != nullptr)
	    {
	      if (!c->is_prefix ())
		return nullptr;
	      list = *c->subcommand_list;
	    }
	  c = lookup_cmd_exact (word.c_str (), list, false);
	  if (c == nullptr)
	    return nullptr;
	}
    }
  catch (const kiv_exception_error &)
    {
      return nullptr;
    }
  return c;
}

/* Sets the hook-running flag of a command while one of its hooks runs
   and clears it when the hook ends, also on error.  The hook may
   redefine the command, which frees its entry (the replacement takes
   the flag over), so the flag is cleared on whatever entry has the
   command's name by then.  */
struct hook_running_guard
{
  explicit hook_running_guard (cmd_list_element *c)
    : m_components (c->command_components ())
  {
    c->hook_running = 1;
  }

  ~hook_running_guard ()
  {
    if (cmd_list_element *c = lookup_cmd_by_components (m_components))
      c->hook_running = 0;
  }

  hook_running_guard (const hook_running_guard &) = delete;
  hook_running_guard &operator= (const hook_running_guard &) = delete;

  std::vector<std::string> m_components;
};

void
execute_cmd_pre_hook (cmd_list_element *c)
{
  if (c->pre_hook != nullptr && !c->hook_running)
    {
      hook_running_guard guard (c);
      execute_user_command (c->pre_hook, nullptr);
    }
}

void
execute_cmd_post_hook (cmd_list_element *c)
{
  if (c->post_hook != nullptr && !c->hook_running)
    {
      hook_running_guard guard (c);
      execute_user_command (c->post_hook, nullptr);
    }
}

/* Names.  */

/* Checks the full name COMNAME of a command to define and returns the
   list it goes in; *NAME gets its last word.  */
static cmd_list_element **
validate_comname (const char *comname, std::string *name)
{
  if (comname == nullptr)
    error_no_arg ("name of command to define");

  const char *end = comname + strlen (comname);
  while (end > comname && ISSPACE (end[-1]))
    end--;
  const char *last_word = end;
  while (last_word > comname && !ISSPACE (last_word[-1]))
    last_word--;

  cmd_list_element **list = &cmdlist;
  if (last_word != comname)
    {
      /* The words before the last name a prefix command.  */
      std::string prefix (comname, last_word - 1 - comname);
      const char *tem = prefix.c_str ();
      cmd_list_element *c = lookup_cmd (&tem, cmdlist, "", nullptr, 0, 1);
      if (!c->is_prefix ())
	error ("\"%s\" is not a prefix command.", prefix.c_str ());
      list = c->subcommand_list;
    }

  *name = std::string (last_word, end - last_word);
  for (const char *p = name->c_str (); *p != '\0'; p++)
    if (!valid_cmd_char_p (*p))
      error ("Junk in argument list: \"%s\"", p);

  return list;
}

/* Adds a new user-defined command NAME to LIST with documentation DOC
   (owned when DOC_OWNED).  */
static cmd_list_element *
add_user_command (const std::string &name, const char *doc, bool doc_owned,
		  cmd_list_element **list)
{
  cmd_list_element *c = add_cmd (xstrdup (name.c_str ()), class_user_defined,
				 user_defined_command, doc, list);
  c->name_owned = 1;
  c->doc_owned = doc_owned;
  return c;
}

/* define.  */

void
do_define_command (const char *comname, int from_tty,
		   const counted_command_line *commands)
{
  enum cmd_hook_type { CMD_NO_HOOK, CMD_PRE_HOOK, CMD_POST_HOOK };
  static const char hook_prefix[] = "hook-";
  static const char hookpost_prefix[] = "hookpost-";

  std::string name;
  cmd_list_element **list = validate_comname (comname, &name);

  cmd_list_element *c = lookup_cmd_exact (name.c_str (), *list, true);

  if (c != nullptr && commands == nullptr)
    {
      int q;
      if (c->cmd_class == class_user_defined || c->cmd_class == class_alias)
	{
	  if (c->is_prefix ())
	    q = (user_command_definition (c) == nullptr
		 || query ("Keeping subcommands of prefix command \"%s\".\n"
			   "Redefine command \"%s\"? ", c->name, c->name));
	  else
	    q = query ("Redefine command \"%s\"? ", c->name);
	}
      else
	q = query ("Really redefine built-in command \"%s\"? ", c->name);

      if (!q)
	error ("Command \"%s\" not redefined.", c->name);
    }

  cmd_hook_type hook_type = CMD_NO_HOOK;
  cmd_list_element *hookc = nullptr;
  const char *hooked = nullptr;
  if (name.compare (0, strlen (hook_prefix), hook_prefix) == 0)
    {
      hook_type = CMD_PRE_HOOK;
      hooked = name.c_str () + strlen (hook_prefix);
    }
  else if (name.compare (0, strlen (hookpost_prefix), hookpost_prefix) == 0)
    {
      hook_type = CMD_POST_HOOK;
      hooked = name.c_str () + strlen (hookpost_prefix);
    }

  if (hook_type != CMD_NO_HOOK)
    {
      hookc = *hooked == '\0' ? nullptr
			      : lookup_cmd_exact (hooked, *list, false);
      if (hookc == nullptr && commands == nullptr)
	{
	  warning ("Your new `%s' command does not hook any existing "
		   "command.", comname);
	  if (!query ("Proceed? "))
	    error ("Not confirmed.");
	}
    }

  counted_command_line cmds;
  if (commands == nullptr)
    {
      std::string prompt
	= string_printf ("Type commands for definition of \"%s\".", comname);
      cmds = read_command_lines (prompt.c_str (), from_tty, true, nullptr);
    }
  else
    cmds = *commands;

  /* What the replaced entry had that the new one keeps.  */
  const char *doc;
  bool doc_owned;
  cmd_list_element **subcommands = nullptr;
  if (c != nullptr && c->cmd_class == class_user_defined)
    {
      doc = c->doc;
      doc_owned = c->doc_owned;
      c->doc_owned = 0;
    }
  else
    {
      doc = xstrdup ("User-defined.");
      doc_owned = true;
    }
  bool subcommands_owned = false;
  if (c != nullptr && c->is_prefix ())
    {
      /* The new definition takes the subcommands over.  */
      subcommands = c->subcommand_list;
      subcommands_owned = c->subcommand_list_owned;
      c->subcommand_list_owned = 0;
    }

  cmd_list_element *newc = add_user_command (name, doc, doc_owned, list);
  newc->user_body = cmds;

  if (subcommands != nullptr)
    {
      newc->subcommand_list = subcommands;
      newc->subcommand_list_owned = subcommands_owned;
      newc->accepts_unknown = cmds != nullptr;
      for (cmd_list_element *sub = *subcommands; sub != nullptr;
	   sub = sub->next)
	sub->prefix = newc;
    }

  if (hookc != nullptr)
    {
      if (hook_type == CMD_PRE_HOOK)
	{
	  hookc->pre_hook = newc;
	  newc->pre_hook_of = hookc;
	}
      else
	{
	  hookc->post_hook = newc;
	  newc->post_hook_of = hookc;
	}
    }
}

static void
define_command (const char *comname, int from_tty)
{
  do_define_command (comname, from_tty, nullptr);
}

/* document.  */

void
do_document_command (const char *comname, int from_tty,
		     const counted_command_line *commands)
{
  std::string name;
  validate_comname (comname, &name);

  cmd_list_element *alias, *prefix_cmd, *c;
  lookup_cmd_composition (comname, &alias, &prefix_cmd, &c);
  if (c == CMD_LIST_AMBIGUOUS)
    error ("Ambiguous command: \"%s\".", comname);
  if (c == nullptr)
    error ("Undefined command: \"%s\".", comname);

  if (c->cmd_class != class_user_defined
      && (alias == nullptr || alias->cmd_class != class_alias))
    {
      if (alias == nullptr)
	error ("Command \"%s\" is built-in.", comname);
      else
	error ("Alias \"%s\" is built-in.", comname);
    }

  cmd_list_element *target = alias != nullptr ? alias : c;

  counted_command_line doclines;
  if (commands == nullptr)
    {
      std::string prompt
	= string_printf ("Type documentation for \"%s\".", comname);
      doclines = read_command_lines (prompt.c_str (), from_tty, false,
				     nullptr);
    }
  else
    doclines = *commands;

  std::string doc;
  for (command_line *cl = doclines.get (); cl != nullptr; cl = cl->next)
    {
      doc += cl->line;
      if (cl->next != nullptr)
	doc += "\n";
    }

  if (target->doc_owned)
    free (const_cast<char *> (target->doc));
  target->doc = xstrdup (doc.c_str ());
  target->doc_owned = 1;
}

static void
document_command (const char *comname, int from_tty)
{
  do_document_command (comname, from_tty, nullptr);
}

/* define-prefix.  */

static void
define_prefix_command (const char *comname, int from_tty)
{
  std::string name;
  cmd_list_element **list = validate_comname (comname, &name);

  cmd_list_element *c = lookup_cmd_exact (name.c_str (), *list, true);
  if (c != nullptr && c->cmd_class != class_user_defined)
    error ("Command \"%s\" is built-in.", comname);

  if (c != nullptr && c->is_prefix ())
    return;

  if (c == nullptr)
    c = add_user_command (name, xstrdup ("User-defined."), true, list);

  c->subcommand_list = new cmd_list_element *(nullptr);
  c->subcommand_list_owned = 1;
  c->accepts_unknown = user_command_definition (c) != nullptr;
}

/* show user.  */

void
show_user_1 (cmd_list_element *c, const char *prefix, const char *name,
	     ui_file *stream)
{
  if (cli_user_command_p (c))
    {
      counted_command_line cmdlines = user_command_definition (c);

      kiv_printf (stream, "User %scommand \"",
		  c->is_prefix () ? "prefix " : "");
      fprintf_styled (stream, title_style.style (), "%s%s", prefix, name);
      kiv_printf (stream, "\":\n");
      if (cmdlines != nullptr)
	{
	  print_command_lines (current_uiout, cmdlines.get (), 1);
	  kiv_puts ("\n", stream);
	}
    }

  if (c->is_prefix ())
    {
      std::string prefixname = c->prefixname ();
      for (cmd_list_element *sub = *c->subcommand_list; sub != nullptr;
	   sub = sub->next)
	if (sub->cmd_class == class_user_defined || sub->is_prefix ())
	  show_user_1 (sub, prefixname.c_str (), sub->name, kiv_stdout);
    }
}

/* Called by the initialisation of the script commands, which needs the
   entries of define and document to recognise them in scripts.  */
extern void register_user_defined_command_commands
  (cmd_list_element **define_cmd, cmd_list_element **document_cmd);

void
register_user_defined_command_commands (cmd_list_element **define_cmd,
					cmd_list_element **document_cmd)
{
  *define_cmd = add_com ("define", class_support, define_command, "\
Define a new command name.  Command name is argument.\n\
Definition appears on following lines, one command per line.\n\
End with a line of just \"end\".\n\
Use the \"document\" command to give documentation for the new command.\n\
Commands defined in this way may accept an unlimited number of arguments\n\
accessed via $arg0 .. $argN.  $argc tells how many arguments have\n\
been passed.");
  set_cmd_completer (*define_cmd, command_completer);

  *document_cmd = add_com ("document", class_support, document_command, "\
Document a user-defined command or user-defined alias.\n\
Give command or alias name as argument.  Give documentation on following lines.\n\
End with a line of just \"end\".");
  set_cmd_completer (*document_cmd, command_completer);

  cmd_list_element *c = add_com ("define-prefix", class_support,
				 define_prefix_command, "\
Define or mark a command as a user-defined prefix command.\n\
User defined prefix commands can be used as prefix commands for\n\
other user defined commands.\n\
If the command already exists, it is changed to a prefix command.");
  set_cmd_completer (c, command_completer);
}
