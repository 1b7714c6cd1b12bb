/* Stored command lists ("canned sequences of commands"): the nodes that
   hold the bodies of user-defined commands, control structures and
   breakpoint command lists, their reader, printer and executor, and the
   user-defined commands built on them.  */

#ifndef DEBUGGER_CLI_CLI_SCRIPT_H
#define DEBUGGER_CLI_CLI_SCRIPT_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debugger/cli/cli-decode.h"

class ui_file;
class ui_out;

/* The kinds of nodes; the executor also returns one as its result code:
   simple_control for success, the two loop kinds for the loop
   statements and invalid_control for failure.  */
enum command_control_type
{
  simple_control = 0,
  loop_break_control = 1,
  loop_continue_control = 2,
  while_control = 3,
  if_control = 4,
  commands_control = 5,
  python_control = 6,
  compile_control = 7,
  vesp_control = 8,
  while_stepping_control = 9,
  define_control = 10,
  document_control = 11,
  invalid_control = 12,
};

struct command_line;

/* Destroys a chain of nodes one after the other along NEXT.  */
struct command_lines_deleter
{
  void operator() (command_line *lines) const;
};

/* A shared handle to the first node of a list (counted_command_line,
   declared with the command tables, is std::shared_ptr<command_line>);
   make one with make_counted_command_line so that it gets the chain
   deleter.  */
extern counted_command_line make_counted_command_line (command_line *first);

/* One node of a command list.  */
struct command_line
{
  command_line (command_control_type type_, char *line_ = nullptr)
    : line (line_), control_type (type_)
  {}

  ~command_line ();

  command_line (const command_line &) = delete;
  command_line &operator= (const command_line &) = delete;

  command_line *next = nullptr;
  /* Owned (xmalloc'd) text: the command, the condition, the name...  */
  char *line;
  command_control_type control_type;
  /* For a compile block only.  */
  int compile_scope = 0;
  void *compile_scope_data = nullptr;
  /* The body; for an if, the part taken when the condition holds.  */
  counted_command_line body_list_0;
  /* The else part of an if.  */
  counted_command_line body_list_1;
};

/* Destroys a plain (unshared) chain and clears *LINESP.  */
extern void free_command_lines (command_line **linesp);

/* Fills BUFFER with the next line and returns it, or null at the end of
   the input.  */
using command_line_reader = std::function<const char * (std::string &)>;

/* Receives the text of every node read; rejects a line by throwing.  */
using command_line_validator = std::function<void (const char *)>;

/* Builds a node of TYPE with ARG as its text and reads its body from the
   current input.  Warns and returns an empty handle when the body is
   malformed.  */
extern counted_command_line get_command_line (command_control_type type,
					      const char *arg);

/* Reads a list from the current input up to a line "end".  PROMPT_ARG is
   shown first when FROM_TTY and the input is interactive.  With
   PARSE_COMMANDS false every line is kept as typed.  */
extern counted_command_line read_command_lines
  (const char *prompt_arg, int from_tty, bool parse_commands,
   const command_line_validator &validator = nullptr);

/* The same over any source of lines.  */
extern counted_command_line read_command_lines_1
  (const command_line_reader &reader, bool parse_commands,
   const command_line_validator &validator = nullptr);

/* Prints LIST through UIOUT, the first line indented by DEPTH levels.  */
extern void print_command_lines (ui_out *uiout, command_line *list,
				 unsigned int depth);

extern command_control_type execute_control_command (command_line *cmd,
						     int from_tty = 0);
extern command_control_type execute_control_command_untraced
  (command_line *cmd);

/* Runs a whole list one nesting level deeper.  */
extern void execute_control_commands (command_line *cmds, int from_tty);
extern std::string execute_control_commands_to_string (command_line *cmds,
						       int from_tty);

/* Prints one "+"-prefixed trace line when command tracing is on.  */
extern void print_command_trace (const char *fmt, ...)
  __attribute__ ((format (printf, 1, 2)));

/* Called before each prompt.  */
extern void reset_command_nest_depth ();

/* Reads and runs the script STREAM named FILE_NAME; an error is raised
   again as "FILE:LINE: Error in sourced command file:\nMESSAGE".  */
extern void script_from_file (FILE *stream, const char *file_name);

/* The commands whose lines open a block in a script; the subsystems
   that own them register their entries here so that the reader
   recognises them (abbreviations and aliases included).  */
enum class script_block_command
{
  commands,
  python,
  compile,
  vesp,
  while_stepping,
};
extern void set_script_block_command (script_block_command kind,
				      cmd_list_element *c);

/* User-defined commands.  */

/* The arguments of one running user-defined command: views into a
   private copy of the argument text.  */
class user_args
{
public:
  explicit user_args (const char *line);

  user_args (const user_args &) = delete;
  user_args &operator= (const user_args &) = delete;

  /* LINE with $argc and $argN replaced.  */
  std::string insert_args (const char *line) const;

  size_t count () const { return m_args.size (); }
  std::string arg (size_t n) const
  { return std::string (m_args[n].first, m_args[n].second); }

private:
  std::string m_command_line;
  std::vector<std::pair<const char *, size_t>> m_args;
};

/* Pushes a level of arguments for the lifetime of the object; throws
   "Max user call depth exceeded -- command aborted." past the limit.  */
class scoped_user_args_level
{
public:
  explicit scoped_user_args_level (const char *line);
  ~scoped_user_args_level ();

  scoped_user_args_level (const scoped_user_args_level &) = delete;
  scoped_user_args_level &operator= (const scoped_user_args_level &)
    = delete;
};

/* LINE with the arguments of the innermost running user-defined command
   substituted; unchanged outside any.  */
extern std::string insert_user_defined_cmd_args (const char *line);

/* The definition of the user-defined command C (empty for none).  */
extern counted_command_line user_command_definition (cmd_list_element *c);

extern void execute_user_command (cmd_list_element *c, const char *args);
extern void execute_cmd_pre_hook (cmd_list_element *c);
extern void execute_cmd_post_hook (cmd_list_element *c);

/* Prints the definition of the user command C named PREFIX NAME and,
   for a prefix, of its user subcommands; used by "show user".  */
extern void show_user_1 (cmd_list_element *c, const char *prefix,
			 const char *name, ui_file *stream);

/* The define and document logic for a node read from a script: the body
   is the ready definition or documentation, and nothing is asked.  */
extern void do_define_command (const char *comname, int from_tty,
			       const counted_command_line *commands);
extern void do_document_command (const char *comname, int from_tty,
				 const counted_command_line *commands);

#endif /* DEBUGGER_CLI_CLI_SCRIPT_H */
