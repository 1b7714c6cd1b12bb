/* Help and apropos: printing the documentation kept in the command
   tables.  */

#include "debugger/cli/cli-help.h"

#include <cstring>
#include <string>

#include "debugger/cli/cli-style.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

/* Where the first match of REGEX in TEXT at or after START begins (and
   through *MATCH_END where it ends), or -1.  */
static int
regex_find (const compiled_regex &regex, const char *text, int start,
	    int *match_end)
{
  xre::regmatch_t m[1];
  if (regex.exec (text + start, 1, m, start > 0 ? REG_NOTBOL : 0) != 0)
    return -1;
  *match_end = start + m[0].rm_eo;
  return start + m[0].rm_so;
}

/* Whether REGEX matches anywhere in TEXT.  */
static bool
regex_matches (compiled_regex &regex, const char *text)
{
  int len = strlen (text);
  return regex.search (text, len, 0, len, nullptr) >= 0;
}

/* Prints TEXT with every match of REGEX in the highlight style.  */
static void
fputs_highlighted (const char *text, const compiled_regex &regex,
		   ui_file *stream)
{
  int len = strlen (text);
  int pos = 0;
  while (pos <= len)
    {
      int end;
      int start = regex_find (regex, text, pos, &end);
      if (start < 0)
	break;
      if (start > pos)
	stream->write (text + pos, start - pos);
      if (end > start)
	{
	  std::string piece (text + start, end - start);
	  fputs_styled (piece.c_str (), highlight_style.style (), stream);
	  pos = end;
	}
      else
	{
	  /* An empty match: step over one character.  */
	  if (start < len)
	    stream->write (text + start, 1);
	  pos = start + 1;
	}
    }
  if (pos < len)
    stream->write (text + pos, len - pos);
}

/* Pieces of help entries.  */

void
print_doc_line (ui_file *stream, const char *text, bool for_value_prefix)
{
  /* One growing buffer serves every call: listings print many lines.  */
  static char *line_buffer;
  static size_t line_size;

  const char *end = strchr (text, '\n');
  size_t len = end != nullptr ? (size_t) (end - text) : strlen (text);
  if (line_buffer == nullptr || len + 1 > line_size)
    {
      if (line_size == 0)
	line_size = 80;
      if (len + 1 > line_size)
	line_size = len + 1;
      free (line_buffer);
      line_buffer = (char *) xmalloc (line_size);
    }
  memcpy (line_buffer, text, len);
  line_buffer[len] = '\0';

  if (for_value_prefix)
    {
      if (len == 0)
	internal_error ("%s: p > str", "print_doc_line");
      if (ISLOWER (line_buffer[0]))
	line_buffer[0] = TOUPPER (line_buffer[0]);
      if (line_buffer[len - 1] == '.')
	line_buffer[len - 1] = '\0';
    }
  stream->puts (line_buffer);
}

void
fput_command_name_styled (const cmd_list_element &c, ui_file *stream)
{
  std::string prefixname
    = c.prefix != nullptr ? c.prefix->prefixname () : std::string ();
  fprintf_styled (stream, title_style.style (), "%s%s", prefixname.c_str (),
		  c.name);
}

bool
user_documented_alias (const cmd_list_element &alias)
{
  if (!alias.is_alias ())
    internal_error ("%s", "alias.is_alias ()");
  if (!alias.doc_owned)
    return false;
  const char *own = alias.doc;
  const char *target = alias.alias_of->doc;
  if (own == nullptr || target == nullptr)
    return own != target;
  return strcmp (own, target) != 0;
}

/* Whether the alias A is listed next to its command.  */
static bool
printable_alias (const cmd_list_element &a)
{
  return !a.is_deprecated && !user_documented_alias (a);
}

/* The line with C's name and its printable aliases, then POSTFIX;
   without ALWAYS only when C has such aliases.  */
static void
fput_command_names_styled (const cmd_list_element &c, bool always,
			   const char *postfix, ui_file *stream)
{
  bool print_something = always;
  if (!print_something)
    for (cmd_list_element *a : cmd_aliases (&c))
      if (printable_alias (*a))
	{
	  print_something = true;
	  break;
	}

  if (print_something)
    fput_command_name_styled (c, stream);

  for (cmd_list_element *a : cmd_aliases (&c))
    if (printable_alias (*a))
      {
	stream->puts (", ");
	stream->wrap_here (3);
	fput_command_name_styled (*a, stream);
      }

  if (print_something)
    stream->puts (postfix);
}

void
fput_alias_definition_styled (const cmd_list_element &c, ui_file *stream)
{
  if (!c.is_alias ())
    internal_error ("%s", "c.is_alias ()");
  stream->puts ("  alias ");
  fput_command_name_styled (c, stream);
  stream->puts (" = ");
  fput_command_name_styled (*c.alias_of, stream);
  stream->printf (" %s\n", c.default_args.c_str ());
}

/* The definition lines of C's printable aliases that have default
   arguments.  */
static void
fput_aliases_definition_styled (const cmd_list_element &c, ui_file *stream)
{
  for (cmd_list_element *a : cmd_aliases (&c))
    if (printable_alias (*a) && !a->default_args.empty ())
      fput_alias_definition_styled (*a, stream);
}

static void help_cmd_list (cmd_list_element *list, command_class theclass,
			   bool recurse, ui_file *stream);

/* One command's entry in a listing.  */
static void
print_help_for_command (const cmd_list_element &c, bool recurse,
			ui_file *stream)
{
  fput_command_names_styled (c, true, " -- ", stream);
  print_doc_line (stream, c.doc != nullptr ? c.doc : "", false);
  stream->puts ("\n");
  if (!c.default_args.empty ())
    fput_alias_definition_styled (c, stream);
  fput_aliases_definition_styled (c, stream);

  if (recurse && c.is_prefix () && !c.abbreviation)
    help_cmd_list (*c.subcommand_list, all_commands, true, stream);
}

/* The listing of LIST in the mode THECLASS.  */
static void
help_cmd_list (cmd_list_element *list, command_class theclass,
	       bool recurse, ui_file *stream)
{
  for (cmd_list_element *c = list; c != nullptr; c = c->next)
    {
      maybe_quit ();
      if (c->abbreviation || c->is_deprecated)
	continue;
      if (c->is_alias () && theclass != class_alias)
	continue;

      if (theclass == all_commands
	  || (theclass == all_classes && c->is_help_topic ())
	  || (theclass == c->cmd_class && !c->is_help_topic ()))
	print_help_for_command (*c, recurse
					&& !(c->is_alias ()
					     && theclass == class_alias),
				stream);
      else if (recurse
	       && (theclass == class_user || theclass == class_alias)
	       && c->is_prefix ())
	help_cmd_list (*c->subcommand_list, theclass, true, stream);
    }
}

void
help_list (cmd_list_element *list, const char *cmdtype,
	   command_class theclass, ui_file *stream)
{
  std::string help_form, sub_form;
  size_t len = strlen (cmdtype);
  if (len > 0)
    {
      std::string bare (cmdtype, len - 1);
      help_form = " " + bare;
      sub_form = bare + " sub";
    }

  if (theclass == all_classes)
    stream->printf ("List of classes of %scommands:\n\n", sub_form.c_str ());
  else
    stream->printf ("List of %scommands:\n\n", sub_form.c_str ());

  help_cmd_list (list, theclass, theclass >= 0, stream);

  if (theclass == all_classes)
    {
      stream->printf ("\nType \"help%s\" followed by a class name for a "
		      "list of commands in ", help_form.c_str ());
      stream->wrap_here (0);
      stream->puts ("that class.");
      stream->puts ("\nType \"help all\" for the list of all commands.");
    }

  stream->printf ("\nType \"help%s\" followed by %scommand name ",
		  help_form.c_str (), sub_form.c_str ());
  stream->wrap_here (0);
  stream->puts ("for ");
  stream->wrap_here (0);
  stream->puts ("full ");
  stream->wrap_here (0);
  stream->puts ("documentation.\n");
  stream->puts ("Type \"apropos word\" to search "
		"for commands related to \"word\".\n");
  stream->puts ("Type \"apropos -v word\" for full documentation");
  stream->wrap_here (0);
  stream->puts (" of commands related to \"word\".\n");
  stream->puts ("Command name abbreviations are allowed if unambiguous.\n");
}

/* "help all": every class, then the commands of no class.  */
static void
help_all (ui_file *stream)
{
  for (cmd_list_element *c = cmdlist; c != nullptr; c = c->next)
    {
      if (c->abbreviation)
	continue;
      if (c->is_help_topic ())
	{
	  stream->printf ("\nCommand class: %s\n\n", c->name);
	  help_cmd_list (cmdlist, c->cmd_class, true, stream);
	}
    }

  bool seen_unclassified = false;
  for (cmd_list_element *c = cmdlist; c != nullptr; c = c->next)
    {
      if (c->abbreviation)
	continue;
      if (c->cmd_class == no_class)
	{
	  if (!seen_unclassified)
	    {
	      stream->puts ("\nUnclassified commands\n\n");
	      seen_unclassified = true;
	    }
	  print_help_for_command (*c, true, stream);
	}
    }
}

void
help_cmd (const char *command, ui_file *stream)
{
  if (command == nullptr)
    {
      help_list (cmdlist, "", all_classes, stream);
      return;
    }

  if (strcmp (command, "all") == 0)
    {
      help_all (stream);
      return;
    }

  const char *orig_command = command;
  cmd_list_element *c = lookup_cmd (&command, cmdlist, "", nullptr, 0, 0);
  if (c == nullptr)
    return;

  cmd_list_element *alias, *prefix_cmd, *c_cmd;
  lookup_cmd_composition (orig_command, &alias, &prefix_cmd, &c_cmd);

  if (alias == nullptr || !user_documented_alias (*alias))
    {
      fput_command_names_styled (*c, false, "\n", stream);
      fput_aliases_definition_styled (*c, stream);
      stream->puts (c->doc != nullptr ? c->doc : "");
    }
  else
    {
      fput_alias_definition_styled (*alias, stream);
      fput_command_names_styled (*alias, false, "\n", stream);
      stream->puts (alias->doc != nullptr ? alias->doc : "");
    }
  stream->puts ("\n");

  if (!c->is_prefix () && !c->is_help_topic ())
    return;

  stream->puts ("\n");
  if (c->is_prefix ())
    help_list (*c->subcommand_list, c->prefixname ().c_str (),
	       all_commands, stream);
  if (c->is_help_topic ())
    help_list (cmdlist, "", c->cmd_class, stream);

  if (c->pre_hook != nullptr || c->post_hook != nullptr)
    stream->puts ("\nThis command has a hook (or hooks) defined:\n");
  if (c->pre_hook != nullptr)
    stream->printf ("\tThis command is run after  : %s (pre hook)\n",
		    c->pre_hook->name);
  if (c->post_hook != nullptr)
    stream->printf ("\tThis command is run before : %s (post hook)\n",
		    c->post_hook->name);
}

/* Apropos.  */

/* C's entry in the output of apropos.  */
static void
print_doc_of_command (const cmd_list_element &c, bool verbose,
		      const compiled_regex &regex, ui_file *stream)
{
  if (verbose)
    stream->puts ("\n");
  fput_command_names_styled (c, true, verbose ? "" : " -- ", stream);
  if (verbose)
    {
      stream->puts ("\n");
      fput_aliases_definition_styled (c, stream);
      fputs_highlighted (c.doc != nullptr ? c.doc : "", regex, stream);
      stream->puts ("\n");
    }
  else
    {
      print_doc_line (stream, c.doc != nullptr ? c.doc : "", false);
      stream->puts ("\n");
      fput_aliases_definition_styled (c, stream);
    }
}

void
apropos_cmd (ui_file *stream, cmd_list_element *commandlist, bool verbose,
	     compiled_regex &regex)
{
  for (cmd_list_element *c = commandlist; c != nullptr; c = c->next)
    {
      /* A pathological pattern or a long list must not keep Ctrl-C
	 waiting.  */
      maybe_quit ();

      /* An alias without documentation of its own is printed with its
	 command.  */
      if (c->is_alias () && !user_documented_alias (*c))
	continue;

      bool matched = false;
      if (c->name != nullptr)
	{
	  matched = regex_matches (regex, c->name);
	  if (matched)
	    print_doc_of_command (*c, verbose, regex, stream);

	  for (cmd_list_element *a : cmd_aliases (c))
	    {
	      matched = regex_matches (regex, a->name);
	      if (matched)
		{
		  print_doc_of_command (*c, verbose, regex, stream);
		  break;
		}
	    }
	}
      if (c->doc != nullptr && !matched
	  && regex_matches (regex, c->doc))
	print_doc_of_command (*c, verbose, regex, stream);
      if (c->is_prefix ())
	apropos_cmd (stream, *c->subcommand_list, verbose, regex);
    }
}
