/* The record of one command and the lookup of typed command lines in the
   command tables.  */

#ifndef DEBUGGER_CLI_CLI_DECODE_H
#define DEBUGGER_CLI_CLI_DECODE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "debugger/cli/command.h"

struct command_line;
using counted_command_line = std::shared_ptr<command_line>;

/* One command, prefix command, alias, help topic or half of a setting.
   Elements are owned by the list that holds them.  */
struct cmd_list_element
{
  cmd_list_element (const char *name_, command_class theclass_,
		    const char *doc_);
  ~cmd_list_element ();

  cmd_list_element (const cmd_list_element &) = delete;
  cmd_list_element &operator= (const cmd_list_element &) = delete;

  /* For a prefix command, the full command path followed by a space
     ("set print "); for any other command, "".  */
  std::string prefixname () const;

  /* The names from the top-level command down to this one.  */
  std::vector<std::string> command_components () const;

  bool is_alias () const { return alias_of != nullptr; }
  bool is_prefix () const { return subcommand_list != nullptr; }
  bool is_help_topic () const { return handler == nullptr; }

  void set_context (void *context);
  void *context () const { return m_context; }

  cmd_list_element *next = nullptr;
  const char *name;
  command_class cmd_class;

  unsigned int is_deprecated : 1;
  unsigned int warn_deprecated : 1;
  unsigned int replacement_owned : 1;
  unsigned int doc_owned : 1;
  unsigned int name_owned : 1;
  unsigned int hook_running : 1;
  unsigned int accepts_unknown : 1;
  unsigned int abbreviation : 1;
  /* The element owns the cell that holds its subcommand list (user-
     defined prefixes); it is freed with the element.  */
  unsigned int subcommand_list_owned : 1;
  cmd_kind type = not_set_cmd;

  /* Null for a help topic.  */
  cmd_func_ftype *handler = nullptr;
  /* When set, HANDLER is the shim that calls it.  */
  cmd_simple_func_ftype *simple_handler = nullptr;
  const char *doc;
  show_value_ftype *show_printer = nullptr;
  const char *replacement = nullptr;

  cmd_list_element *pre_hook = nullptr;
  cmd_list_element *post_hook = nullptr;
  /* Prepended to the user's arguments when reached through this element.  */
  std::string default_args;
  /* Non-null exactly for prefix commands.  */
  cmd_list_element **subcommand_list = nullptr;
  cmd_list_element *prefix = nullptr;
  completer_ftype *completer;
  completer_handle_brkchars_ftype *brkchars_handler = nullptr;
  cmd_destroy_hook_ftype *destroy_hook = nullptr;
  std::optional<setting> var;
  const char *const *enum_values = nullptr;
  counted_command_line user_body;
  cmd_list_element *pre_hook_of = nullptr;
  cmd_list_element *post_hook_of = nullptr;
  cmd_list_element *alias_of = nullptr;

  /* Membership in the target's ALIAS_LIST; both links hold
     ALIAS_UNLINKED while in no list.  */
  struct link
  {
    cmd_list_element *next, *prev;
  } alias_link;

  /* The aliases of this command, newest first.  */
  struct alias_chain
  {
    cmd_list_element *first = nullptr, *last = nullptr;
  } alias_list;

  bool *suppress_notification = nullptr;

private:
  void *m_context = nullptr;
};

/* The link value of an element that is in no alias list.  */
#define ALIAS_UNLINKED ((cmd_list_element *) -1)

/* Aliases of C, newest first.  */
extern std::vector<cmd_list_element *> cmd_aliases (const cmd_list_element *c);

/* The value lookup_cmd_1 returns for an ambiguous word.  */
#define CMD_LIST_AMBIGUOUS ((cmd_list_element *) -1)

/* Looks the command at *TEXT up in CLIST, advancing *TEXT past the words
   used.  Returns the element, null, or CMD_LIST_AMBIGUOUS.  */
extern cmd_list_element *lookup_cmd_1 (const char **text,
				       cmd_list_element *clist,
				       cmd_list_element **result_list,
				       std::string *default_args,
				       int ignore_help_topics,
				       bool lookup_for_completion_p = false);

/* As lookup_cmd_1, but reports unknown and ambiguous commands as errors
   (MSG_PREFIX such as "info " names the list in messages).  With
   ALLOW_UNKNOWN non-zero an unknown command returns null.  */
extern cmd_list_element *lookup_cmd (const char **line,
				     cmd_list_element *list,
				     const char *cmdtype,
				     std::string *default_args,
				     int unknown_ok,
				     int ignore_help_topics);

extern cmd_list_element *lookup_cmd_exact (const char *name,
					   cmd_list_element *list,
					   bool ignore_help_topics = true);

extern bool lookup_cmd_composition (const char *text,
				    cmd_list_element **alias,
				    cmd_list_element **prefix_cmd,
				    cmd_list_element **cmd);

extern void deprecated_cmd_warning (const char *text,
				    cmd_list_element *list);

/* Runs the command C with ARGS; a help topic is an error.  */
extern void cmd_func (cmd_list_element *c, const char *args, int from_tty);

extern bool cli_user_command_p (cmd_list_element *c);
extern bool cmd_simple_func_eq (cmd_list_element *c,
				cmd_simple_func_ftype *simple_func);

extern bool valid_cmd_char_p (int c);
extern bool valid_user_defined_cmd_name_p (const char *name);
extern int find_command_name_length (const char *text);

extern void complete_on_cmdlist (cmd_list_element *list,
				 completion_tracker &tracker,
				 const char *text, const char *word,
				 int ignore_help_topics);
extern void complete_on_enum (completion_tracker &tracker,
			      const char *const *enumlist,
			      const char *text, const char *word);

/* Removes the command NAME from *LIST, deleting it.  Returns whether one
   was found.  */
extern bool delete_cmd (const char *name, cmd_list_element **list);

/* Delete every element of *LIST and, for prefix commands, their
   subcommands; *LIST ends empty.  */
extern void free_command_list (cmd_list_element **list);

/* Lists the commands of LIST in MODE (a class, list_all or list_classes)
   on STREAM, with PREFIX (a command path ending in a space, or "") in the
   headings and advice.  */
extern void help_list (cmd_list_element *list, const char *prefix,
		       command_class mode, ui_file *stream);

/* Prints the first line of TEXT.  FOR_VALUE_PREFIX makes the first
   letter upper case and drops one final full stop, for "... is VALUE."
   sentences.  */
extern void print_doc_line (ui_file *stream, const char *text,
			    bool for_value_prefix);

#endif /* DEBUGGER_CLI_CLI_DECODE_H */
