/* Command tables: registration, replacement, lookup and invocation.  */

#include "debugger/cli/cli-decode.h"

#include <cstring>

#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/completer.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"
#include "libtorv/safe-ctype.h"

cmd_list_element::cmd_list_element (const char *name_,
				    command_class theclass_,
				    const char *doc_)
  : name (name_), cmd_class (theclass_), is_deprecated (0),
    warn_deprecated (0), replacement_owned (0), doc_owned (0),
    name_owned (0), hook_running (0), accepts_unknown (0), abbreviation (0),
    subcommand_list_owned (0),
    doc (doc_), completer (symbol_completer),
    alias_link {ALIAS_UNLINKED, ALIAS_UNLINKED}
{
}

/* Removes ALIAS from the alias list of its target.  */
static void
unlink_alias (cmd_list_element *alias)
{
  cmd_list_element *target = alias->alias_of;
  if (target == nullptr || alias->alias_link.next == ALIAS_UNLINKED)
    return;
  cmd_list_element *next = alias->alias_link.next;
  cmd_list_element *prev = alias->alias_link.prev;
  if (prev != nullptr)
    prev->alias_link.next = next;
  else
    target->alias_list.first = next;
  if (next != nullptr)
    next->alias_link.prev = prev;
  else
    target->alias_list.last = prev;
  alias->alias_link.next = ALIAS_UNLINKED;
  alias->alias_link.prev = ALIAS_UNLINKED;
}

/* Puts ALIAS at the front of the alias list of TARGET.  */
static void
push_alias_front (cmd_list_element *target, cmd_list_element *alias)
{
  kiv_assert (alias->alias_link.next == ALIAS_UNLINKED);
  alias->alias_link.prev = nullptr;
  alias->alias_link.next = target->alias_list.first;
  if (target->alias_list.first != nullptr)
    target->alias_list.first->alias_link.prev = alias;
  else
    target->alias_list.last = alias;
  target->alias_list.first = alias;
}

cmd_list_element::~cmd_list_element ()
{
  if (doc_owned)
    free (const_cast<char *> (doc));
  if (name_owned)
    free (const_cast<char *> (name));
  if (subcommand_list_owned)
    delete subcommand_list;
  while (alias_list.first != nullptr)
    {
      cmd_list_element *alias = alias_list.first;
      unlink_alias (alias);
    }
}

void
cmd_list_element::set_context (void *context)
{
  kiv_assert (m_context == nullptr);
  m_context = context;
}

std::string
cmd_list_element::prefixname () const
{
  if (!is_prefix ())
    return "";
  std::string result;
  if (prefix != nullptr)
    result = prefix->prefixname ();
  result += name;
  result += " ";
  return result;
}

std::vector<std::string>
cmd_list_element::command_components () const
{
  std::vector<std::string> result;
  if (prefix != nullptr)
    result = prefix->command_components ();
  result.emplace_back (name);
  return result;
}

std::vector<cmd_list_element *>
cmd_aliases (const cmd_list_element *c)
{
  std::vector<cmd_list_element *> result;
  for (cmd_list_element *a = c->alias_list.first; a != nullptr;
       a = a->alias_link.next)
    result.push_back (a);
  return result;
}

/* The handler of commands registered with a two-argument function.  */
static void
do_simple_func (const char *args, int from_tty, cmd_list_element *c)
{
  c->simple_handler (args, from_tty);
}

static void
set_cmd_simple_func (cmd_list_element *cmd, cmd_simple_func_ftype *simple)
{
  if (simple == nullptr)
    cmd->handler = nullptr;
  else
    cmd->handler = do_simple_func;
  cmd->simple_handler = simple;
}

bool
cmd_simple_func_eq (cmd_list_element *c, cmd_simple_func_ftype *simple)
{
  return c->handler == do_simple_func && c->simple_handler == simple;
}

bool
cli_user_command_p (cmd_list_element *c)
{
  return c->cmd_class == class_user_defined && c->handler == do_simple_func;
}

/* The prefix command, anywhere below LIST, whose subcommand list is
   SUB; aliases resolve to their target.  */
static cmd_list_element *
find_prefix_owning (cmd_list_element *list, cmd_list_element **sub)
{
  for (cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      if (!c->is_prefix ())
	continue;
      if (c->subcommand_list == sub)
	return c->is_alias () ? c->alias_of : c;
      cmd_list_element *found
	= find_prefix_owning (*c->subcommand_list, sub);
      if (found != nullptr)
	return found;
    }
  return nullptr;
}

/* Gives the new element NEWC what the same-named OLD had: hooks, the
   hook-running flag and aliases; then unlinks and destroys OLD.  */
static void
take_over_and_destroy (cmd_list_element *old, cmd_list_element *newc)
{
  if (old->destroy_hook != nullptr)
    old->destroy_hook (old, old->context ());

  /* A command redefined by its own hook is still running that hook.  */
  newc->hook_running = old->hook_running;
  newc->pre_hook = old->pre_hook;
  newc->pre_hook_of = old->pre_hook_of;
  newc->post_hook = old->post_hook;
  newc->post_hook_of = old->post_hook_of;
  if (newc->pre_hook != nullptr)
    newc->pre_hook->pre_hook_of = newc;
  if (newc->pre_hook_of != nullptr)
    newc->pre_hook_of->pre_hook = newc;
  if (newc->post_hook != nullptr)
    newc->post_hook->post_hook_of = newc;
  if (newc->post_hook_of != nullptr)
    newc->post_hook_of->post_hook = newc;

  /* Move the aliases over, keeping their order.  */
  newc->alias_list = old->alias_list;
  old->alias_list = {};
  for (cmd_list_element *a = newc->alias_list.first; a != nullptr;
       a = a->alias_link.next)
    a->alias_of = newc;

  unlink_alias (old);
  delete old;
}

/* The common step of every registration: replace a same-named element,
   insert in name order, and find the prefix that owns LIST.  */
static cmd_list_element *
do_add_cmd (const char *name, command_class theclass, const char *doc,
	    cmd_list_element **list)
{
  cmd_list_element *c = new cmd_list_element (name, theclass, doc);

  for (cmd_list_element **p = list; *p != nullptr; p = &(*p)->next)
    if (strcmp ((*p)->name, name) == 0)
      {
	cmd_list_element *old = *p;
	*p = old->next;
	take_over_and_destroy (old, c);
	break;
      }

  if (*list == nullptr || strcmp ((*list)->name, name) >= 0)
    {
      c->next = *list;
      *list = c;
    }
  else
    {
      cmd_list_element *p = *list;
      while (p->next != nullptr && strcmp (p->next->name, name) <= 0)
	p = p->next;
      c->next = p->next;
      p->next = c;
    }

  if (list != &cmdlist)
    c->prefix = find_prefix_owning (cmdlist, list);
  return c;
}

cmd_list_element *
add_cmd (const char *name, command_class theclass, const char *doc,
	 cmd_list_element **list)
{
  cmd_list_element *c = do_add_cmd (name, theclass, doc, list);
  set_cmd_simple_func (c, nullptr);
  return c;
}

cmd_list_element *
add_cmd (const char *name, command_class theclass,
	 cmd_simple_func_ftype *fun, const char *doc,
	 cmd_list_element **list)
{
  cmd_list_element *c = do_add_cmd (name, theclass, doc, list);
  set_cmd_simple_func (c, fun);
  return c;
}

cmd_list_element *
add_cmd_suppress_notification (const char *name, command_class theclass,
			       cmd_simple_func_ftype *fun, const char *doc,
			       cmd_list_element **list,
			       bool *suppress_notification)
{
  cmd_list_element *c = add_cmd (name, theclass, fun, doc, list);
  c->suppress_notification = suppress_notification;
  return c;
}

cmd_list_element *
add_com (const char *name, command_class theclass,
	 cmd_simple_func_ftype *fun, const char *doc)
{
  return add_cmd (name, theclass, fun, doc, &cmdlist);
}

cmd_list_element *
add_com_suppress_notification (const char *name, command_class theclass,
			       cmd_simple_func_ftype *fun, const char *doc,
			       bool *suppress_notification)
{
  return add_cmd_suppress_notification (name, theclass, fun, doc, &cmdlist,
					suppress_notification);
}

cmd_list_element *
add_info (const char *name, cmd_simple_func_ftype *fun, const char *doc)
{
  return add_cmd (name, class_status, fun, doc, &infolist);
}

/* Sets the prefix of every element below LIST (recursively) to PREFIX's
   command, for subcommands registered before their prefix.  An alias of
   a prefix command shares its target's subcommands, which belong to the
   target: they are not walked through the alias, whatever the order of
   registration.  */
static void
update_prefix_field_of_prefixed_commands (cmd_list_element *c)
{
  for (cmd_list_element *p = *c->subcommand_list; p != nullptr; p = p->next)
    {
      p->prefix = c;
      if (p->is_prefix () && !p->is_alias ()
	  && p->subcommand_list != c->subcommand_list)
	update_prefix_field_of_prefixed_commands (p);
    }
}

cmd_list_element *
add_prefix_cmd (const char *name, command_class theclass,
		cmd_simple_func_ftype *fun, const char *doc,
		cmd_list_element **subcommands, int accepts_unknown,
		cmd_list_element **list)
{
  cmd_list_element *c = add_cmd (name, theclass, fun, doc, list);
  c->subcommand_list = subcommands;
  c->accepts_unknown = accepts_unknown != 0;
  update_prefix_field_of_prefixed_commands (c);
  return c;
}

cmd_list_element *
add_prefix_cmd_suppress_notification (const char *name,
				      command_class theclass,
				      cmd_simple_func_ftype *fun,
				      const char *doc,
				      cmd_list_element **subcommands,
				      int accepts_unknown,
				      cmd_list_element **list,
				      bool *suppress_notification)
{
  cmd_list_element *c = add_prefix_cmd (name, theclass, fun, doc,
					subcommands, accepts_unknown, list);
  c->suppress_notification = suppress_notification;
  return c;
}

/* The handler of basic prefix commands: list the subcommands.  */
static void
do_prefix_cmd (const char *args, int from_tty, cmd_list_element *c)
{
  while (c->is_alias ())
    c = c->alias_of;
  help_list (*c->subcommand_list, c->prefixname ().c_str (), list_all,
	     kiv_stdout);
}

cmd_list_element *
add_basic_prefix_cmd (const char *name, command_class theclass,
		      const char *doc, cmd_list_element **subcommands,
		      int accepts_unknown, cmd_list_element **list)
{
  cmd_list_element *c = add_prefix_cmd (name, theclass, nullptr, doc,
					subcommands, accepts_unknown, list);
  c->handler = do_prefix_cmd;
  return c;
}

/* The handler of show prefix commands: show every subcommand.  */
static void
do_show_prefix_cmd (const char *args, int from_tty, cmd_list_element *c)
{
  cmd_show_list (*c->subcommand_list, from_tty);
}

cmd_list_element *
add_show_prefix_cmd (const char *name, command_class theclass,
		     const char *doc, cmd_list_element **subcommands,
		     int accepts_unknown, cmd_list_element **list)
{
  cmd_list_element *c = add_prefix_cmd (name, theclass, nullptr, doc,
					subcommands, accepts_unknown, list);
  c->handler = do_show_prefix_cmd;
  return c;
}

set_show_commands
add_setshow_prefix_cmd (const char *name, command_class theclass,
			const char *set_doc, const char *show_doc,
			cmd_list_element **set_subcommands_list,
			cmd_list_element **show_subcommands_list,
			cmd_list_element **set_list,
			cmd_list_element **show_list)
{
  set_show_commands cmds;
  cmds.set = add_basic_prefix_cmd (name, theclass, set_doc,
				   set_subcommands_list, 0, set_list);
  cmds.show = add_show_prefix_cmd (name, theclass, show_doc,
				   show_subcommands_list, 0, show_list);
  return cmds;
}

cmd_list_element *
add_abbrev_prefix_cmd (const char *name, command_class theclass,
		       cmd_simple_func_ftype *fun, const char *doc,
		       cmd_list_element **subcommands, int accepts_unknown,
		       cmd_list_element **list)
{
  cmd_list_element *c = add_cmd (name, theclass, fun, doc, list);
  c->subcommand_list = subcommands;
  c->accepts_unknown = accepts_unknown != 0;
  c->abbreviation = 1;
  return c;
}

cmd_list_element *
add_alias_cmd (const char *name, cmd_list_element *target,
	       command_class theclass, int abbreviation,
	       cmd_list_element **list)
{
  kiv_assert (target != nullptr);

  cmd_list_element *c = do_add_cmd (name, theclass, target->doc, list);
  if (target->doc_owned)
    {
      c->doc = xstrdup (target->doc);
      c->doc_owned = 1;
    }
  c->handler = target->handler;
  c->simple_handler = target->simple_handler;
  c->subcommand_list = target->subcommand_list;
  c->accepts_unknown = target->accepts_unknown;
  c->abbreviation = abbreviation != 0;
  c->alias_of = target;
  push_alias_front (target, c);
  return c;
}

cmd_list_element *
add_com_alias (const char *name, cmd_list_element *target,
	       command_class theclass, int abbreviation)
{
  return add_alias_cmd (name, target, theclass, abbreviation, &cmdlist);
}

cmd_list_element *
add_info_alias (const char *name, cmd_list_element *target,
		int abbreviation)
{
  return add_alias_cmd (name, target, class_running, abbreviation,
			&infolist);
}

cmd_list_element *
deprecate_cmd (cmd_list_element *cmd, const char *replacement)
{
  cmd->is_deprecated = 1;
  cmd->warn_deprecated = 1;
  cmd->replacement = replacement;
  return cmd;
}

void
set_cmd_completer (cmd_list_element *cmd, completer_ftype *completer)
{
  cmd->completer = completer;
}

void
set_cmd_completer_handle_brkchars (cmd_list_element *cmd,
				   completer_handle_brkchars_ftype *func)
{
  cmd->brkchars_handler = func;
}

void
not_just_help_class_command (const char *args, int from_tty)
{
}

bool
delete_cmd (const char *name, cmd_list_element **list)
{
  for (cmd_list_element **p = list; *p != nullptr; p = &(*p)->next)
    if (strcmp ((*p)->name, name) == 0)
      {
	cmd_list_element *c = *p;
	*p = c->next;
	if (c->destroy_hook != nullptr)
	  c->destroy_hook (c, c->context ());
	if (c->pre_hook_of != nullptr)
	  c->pre_hook_of->pre_hook = nullptr;
	if (c->post_hook_of != nullptr)
	  c->post_hook_of->post_hook = nullptr;
	if (c->pre_hook != nullptr)
	  c->pre_hook->pre_hook_of = nullptr;
	if (c->post_hook != nullptr)
	  c->post_hook->post_hook_of = nullptr;
	unlink_alias (c);
	delete c;
	return true;
      }
  return false;
}

void
free_command_list (cmd_list_element **list)
{
  while (*list != nullptr)
    {
      cmd_list_element *c = *list;

      /* An alias of a prefix shares its target's subcommands.  */
      if (c->subcommand_list != nullptr && c->alias_of == nullptr)
	free_command_list (c->subcommand_list);

      delete_cmd (c->name, list);
    }
}

/* Command-word characters.  */

bool
valid_cmd_char_p (int c)
{
  return ISALNUM (c) || c == '-' || c == '_' || c == '.';
}

bool
valid_user_defined_cmd_name_p (const char *name)
{
  if (*name == '\0')
    return false;
  for (const char *p = name; *p != '\0'; ++p)
    if (!valid_cmd_char_p (*p))
      return false;
  return true;
}

int
find_command_name_length (const char *text)
{
  const char *p = text;

  /* "!" and "|" are commands of their own, even when something follows
     without a space ("!ls", "|cmd").  */
  if (*p == '!' || *p == '|')
    return 1;

  while (ISALNUM (*p) || *p == '-' || *p == '_' || *p == '.' || *p == '$'
	 || *p == '+' || *p == '<' || *p == '>')
    p++;
  return p - text;
}

/* Lookup.  */

cmd_list_element *
lookup_cmd_1 (const char **text, cmd_list_element *clist,
	      cmd_list_element **result_list, std::string *default_args,
	      int ignore_help_topics, bool lookup_for_completion_p)
{
  const char *line = *text;

  while (**text == ' ' || **text == '\t')
    (*text)++;

  int len = find_command_name_length (*text);
  if (len == 0)
    return nullptr;
  std::string command (*text, len);

  cmd_list_element *found = nullptr;
  int nfound = 0;
  for (cmd_list_element *c = clist; c != nullptr; c = c->next)
    if (strncmp (command.c_str (), c->name, len) == 0
	&& (!ignore_help_topics || c->handler != nullptr))
      {
	found = c;
	nfound++;
	if (c->name[len] == '\0')
	  {
	    nfound = 1;
	    break;
	  }
      }

  if (nfound == 0)
    return nullptr;

  if (nfound > 1)
    {
      if (result_list != nullptr)
	*result_list = nullptr;
      if (default_args != nullptr)
	default_args->clear ();
      return CMD_LIST_AMBIGUOUS;
    }

  *text += len;

  bool found_alias = false;
  if (found->is_alias ())
    {
      if (found->warn_deprecated && !lookup_for_completion_p)
	deprecated_cmd_warning (line, clist);
      if (default_args != nullptr)
	*default_args = found->default_args;
      found = found->alias_of;
      found_alias = true;
    }

  if (found->is_prefix ())
    {
      cmd_list_element *c
	= lookup_cmd_1 (text, *found->subcommand_list, result_list,
			default_args, ignore_help_topics,
			lookup_for_completion_p);
      if (c == nullptr)
	{
	  if (result_list != nullptr)
	    *result_list = clist;
	  if (!found_alias && default_args != nullptr)
	    *default_args = found->default_args;
	  return found;
	}
      if (c == CMD_LIST_AMBIGUOUS)
	{
	  if (result_list != nullptr && *result_list == nullptr)
	    *result_list = found;
	  if (default_args != nullptr)
	    default_args->clear ();
	  return c;
	}
      return c;
    }

  if (result_list != nullptr)
    *result_list = clist;
  if (!found_alias && default_args != nullptr)
    *default_args = found->default_args;
  return found;
}

/* The error for an unknown command WORD of the list named by CMDTYPE.  */
[[noreturn]] static void
undef_cmd_error (const char *cmdtype, const char *word)
{
  error ("Undefined %scommand: \"%s\".  Try \"help%s%.*s\".", cmdtype,
	 word, *cmdtype != '\0' ? " " : "",
	 (int) strlen (cmdtype) - 1, cmdtype);
}

cmd_list_element *
lookup_cmd (const char **line, cmd_list_element *list, const char *cmdtype,
	    std::string *default_args, int unknown_ok,
	    int ignore_help_topics)
{
  if (*line == nullptr)
    error ("Lack of needed %scommand", cmdtype);

  cmd_list_element *last_list = nullptr;
  cmd_list_element *c = lookup_cmd_1 (line, list, &last_list, default_args,
				       ignore_help_topics);

  if (c == nullptr)
    {
      if (unknown_ok != 0)
	return nullptr;
      const char *q = skip_spaces (*line);
      int len = find_command_name_length (q);
      std::string word (q, len);
      undef_cmd_error (cmdtype, word.c_str ());
    }

  if (c == CMD_LIST_AMBIGUOUS)
    {
      /* LAST_LIST is the prefix command whose subcommands were
	 ambiguous, or null when the words were at the top of LIST.  In
	 lookup_cmd_1 it is set to a list element only for ambiguity.  */
      std::string prefix_text;
      cmd_list_element *candidates;
      if (last_list != nullptr)
	{
	  prefix_text = last_list->prefixname ();
	  candidates = *last_list->subcommand_list;
	}
      else
	{
	  if (unknown_ok < 0)
	    return nullptr;
	  prefix_text = cmdtype;
	  candidates = list;
	}

      const char *local_cmdtype = prefix_text.c_str ();
      const char *word_start = *line;
      while (*word_start == ' ' || *word_start == '\t')
	word_start++;
      size_t amb_len = strcspn (word_start, " \t");
      std::string ambbuf;
      for (cmd_list_element *cand = candidates; cand != nullptr;
	   cand = cand->next)
	if (strncmp (word_start, cand->name, amb_len) == 0)
	  {
	    if (ambbuf.size () + strlen (cand->name) + 6 <= 99)
	      {
		if (!ambbuf.empty ())
		  ambbuf += ", ";
		ambbuf += cand->name;
	      }
	    else
	      {
		ambbuf += "..";
		break;
	      }
	  }
      error ("Ambiguous %scommand \"%s\": %s.", local_cmdtype, word_start,
	     ambbuf.c_str ());
    }

  if (c->type == set_cmd && **line != '\0' && !ISSPACE (**line))
    error ("Argument must be preceded by space.");

  while (**line == ' ' || **line == '\t')
    (*line)++;

  if (c->is_prefix () && **line != '\0' && !c->accepts_unknown)
    undef_cmd_error (c->prefixname ().c_str (), *line);

  return c;
}

cmd_list_element *
lookup_cmd_exact (const char *name, cmd_list_element *list,
		  bool ignore_help_topics)
{
  const char *tem = name;
  cmd_list_element *found = lookup_cmd (&tem, list, "", nullptr, -1,
					ignore_help_topics);
  if (found != nullptr && strcmp (found->name, name) != 0)
    found = nullptr;
  return found;
}

/* Resolves TEXT word by word from LIST as lookup_cmd_composition does,
   starting with the prefix command PREFIX_START.  */
static bool
lookup_cmd_composition_1 (const char *text, cmd_list_element **alias,
			  cmd_list_element **prefix_cmd,
			  cmd_list_element **cmd, cmd_list_element *list)
{
  *alias = nullptr;
  *cmd = nullptr;
  *prefix_cmd = list != nullptr ? list->prefix : nullptr;

  text = skip_spaces (text);
  while (true)
    {
      int len = find_command_name_length (text);
      if (len == 0)
	return false;

      cmd_list_element *found = nullptr;
      int nfound = 0;
      for (cmd_list_element *c = list; c != nullptr; c = c->next)
	if (c->handler != nullptr && strncmp (text, c->name, len) == 0)
	  {
	    found = c;
	    nfound++;
	    if (c->name[len] == '\0')
	      {
		nfound = 1;
		break;
	      }
	  }
      if (nfound > 1)
	{
	  *cmd = CMD_LIST_AMBIGUOUS;
	  return false;
	}
      if (nfound == 0)
	return false;

      *cmd = found;
      if (found->is_alias ())
	{
	  *alias = found;
	  *cmd = found->alias_of;
	}

      text = skip_spaces (text + len);
      if ((*cmd)->is_prefix () && *text != '\0')
	{
	  *prefix_cmd = *cmd;
	  list = *(*cmd)->subcommand_list;
	  *alias = nullptr;
	}
      else
	return true;
    }
}

bool
lookup_cmd_composition (const char *text, cmd_list_element **alias,
			cmd_list_element **prefix_cmd,
			cmd_list_element **cmd)
{
  return lookup_cmd_composition_1 (text, alias, prefix_cmd, cmd, cmdlist);
}

/* The full name of C: its prefix's path and its name.  */
static std::string
full_command_name (const cmd_list_element *c)
{
  std::string name;
  if (c->prefix != nullptr)
    name = c->prefix->prefixname ();
  return name + c->name;
}

void
deprecated_cmd_warning (const char *text, cmd_list_element *list)
{
  cmd_list_element *alias, *prefix_cmd, *cmd;

  if (!lookup_cmd_composition_1 (text, &alias, &prefix_cmd, &cmd, list))
    return;

  if (!((alias != nullptr && alias->warn_deprecated)
	|| cmd->warn_deprecated))
    return;

  std::string cmd_name = full_command_name (cmd);
  std::string alias_name
    = alias != nullptr ? full_command_name (alias) : std::string ();

  if (alias != nullptr && cmd->is_deprecated)
    kiv_printf ("Warning: command '%s' (%s) is deprecated.\n",
		cmd_name.c_str (),
		alias_name.c_str ());
  else if (alias != nullptr)
    kiv_printf ("Warning: '%s', an alias for the command '%s', "
		"is deprecated.\n",
		alias_name.c_str (),
		cmd_name.c_str ());
  else
    kiv_printf ("Warning: command '%s' is deprecated.\n",
		cmd_name.c_str ());

  const char *replacement;
  if (alias != nullptr && !cmd->is_deprecated)
    replacement = alias->replacement;
  else
    replacement = cmd->replacement;
  if (replacement != nullptr)
    kiv_printf ("Use '%s'.\n\n",
		replacement);
  else
    kiv_printf ("No alternative known.\n\n");

  if (alias != nullptr)
    alias->warn_deprecated = 0;
  cmd->warn_deprecated = 0;
}

void
cmd_func (cmd_list_element *cmd, const char *args, int from_tty)
{
  if (cmd->is_help_topic ())
    error ("Invalid command");

  if (cmd->suppress_notification != nullptr)
    {
      auto restore = make_scoped_restore (cmd->suppress_notification,
						    true);
      cmd->handler (args, from_tty, cmd);
    }
  else
    cmd->handler (args, from_tty, cmd);
}

/* Completion on the tables.  */

void
complete_on_cmdlist (cmd_list_element *list, completion_tracker &tracker,
		     const char *text, const char *word,
		     int ignore_help_topics)
{
  size_t textlen = strlen (text);
  bool saw_deprecated_match = false;

  /* Deprecated commands are offered only when nothing else matches.  */
  for (int pass = 0; pass < 2; ++pass)
    {
      bool got_matches = false;
      for (cmd_list_element *ptr = list; ptr != nullptr; ptr = ptr->next)
	if (strncmp (ptr->name, text, textlen) == 0
	    && !ptr->abbreviation
	    && (!ignore_help_topics || ptr->handler != nullptr
		|| ptr->is_prefix ()))
	  {
	    if (pass == 0 && ptr->is_deprecated)
	      {
		saw_deprecated_match = true;
		continue;
	      }
	    tracker.add_completion (make_completion_match_str (ptr->name,
							       text, word));
	    got_matches = true;
	  }
      if (got_matches || !saw_deprecated_match)
	break;
    }
}

void
complete_on_enum (completion_tracker &tracker, const char *const *enumlist,
		  const char *text, const char *word)
{
  size_t textlen = strlen (text);
  for (int i = 0; enumlist[i] != nullptr; i++)
    if (strncmp (enumlist[i], text, textlen) == 0)
      tracker.add_completion (make_completion_match_str (enumlist[i], text,
							 word));
}
