/* Stored command lists: reading them with their nested control
   structures, printing them back, executing them with while/if control
   flow, command tracing, and running a whole script file.  */

#include "debugger/cli/cli-script.h"
#include "debugger/lang/expression.h"
#include "debugger/values/valops.h"
#include "debugger/values/value.h"
#include "debugger/cli/cli-cmds.h"

#include <cstdarg>
#include <cstring>
#include <optional>

#include "debugger/cli/cli-out.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/extension.h"
#include "debugger/top/interps.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"
#include "libtorv/libtorv.h"

/* How deep the control structures being read are nested; sets the
   indentation of the continuation prompt.  */
static int control_level;

/* Deeper nesting than this is refused while reading.  */
static const int max_control_level = 254;

/* The depth of nested command execution, 1 at rest; one "+" per level
   in a trace line.  */
static int command_nest_depth = 1;

/* Makes the next trace line be skipped once.  */
static bool suppress_next_print_command_trace;

/* The entries of the commands that open blocks, for the line classifier;
   our own are set at initialisation, the others' by their owners or
   found by name when first needed.  */
static cmd_list_element *while_cmd_element;
static cmd_list_element *if_cmd_element;
static cmd_list_element *define_cmd_element;
static cmd_list_element *document_cmd_element;
static cmd_list_element *block_cmd_elements[5];

void
set_script_block_command (script_block_command kind, cmd_list_element *c)
{
  block_cmd_elements[static_cast<int> (kind)] = c;
}

/* The entry of the block command KIND, looked up by its name when its
   owner did not register it.  */
static cmd_list_element *
block_command (script_block_command kind)
{
  static const char *const names[] =
    { "commands", "python", "compile", "vesp", "while-stepping" };
  int i = static_cast<int> (kind);
  if (block_cmd_elements[i] != nullptr)
    return block_cmd_elements[i];
  cmd_list_element *c = nullptr;
  try
    {
      c = lookup_cmd_exact (names[i], cmdlist);
    }
  catch (const kiv_exception_error &)
    {
    }
  return c;
}

/* Nodes and lists.  */

command_line::~command_line ()
{
  free (line);
}

void
command_lines_deleter::operator() (command_line *lines) const
{
  while (lines != nullptr)
    {
      command_line *next = lines->next;
      delete lines;
      lines = next;
    }
}

counted_command_line
make_counted_command_line (command_line *first)
{
  return counted_command_line (first, command_lines_deleter ());
}

void
free_command_lines (command_line **linesp)
{
  command_lines_deleter () (*linesp);
  *linesp = nullptr;
}

/* Builds a node of TYPE with ARG as its text, checking that the kinds
   that need an argument got one.  */
static command_line *
build_command_line (command_control_type type, const char *args)
{
  if (args == nullptr || *args == '\0')
    {
      if (type == if_control)
	error ("if command requires an argument.");
      else if (type == while_control)
	error ("while command requires an argument.");
      else if (type == define_control)
	error ("define command requires an argument.");
      else if (type == document_control)
	error ("document command requires an argument.");
    }
  kiv_assert (args != nullptr);
  return new command_line (type, xstrdup (args));
}

static bool
multi_line_control_p (command_control_type type)
{
  return type >= while_control && type <= document_control;
}

/* Bodies kept exactly as typed: the code of extension languages.  */
static bool
verbatim_body_p (command_control_type type)
{
  return (type == python_control || type == compile_control
	  || type == vesp_control);
}

/* Reading.  */

/* What one input line is to the reader.  */
enum misc_command_type
{
  ok_command,
  end_command,
  else_command,
  nop_command,
};

/* Copies [START, END) with the blanks at both ends dropped.  */
static std::string
strip_blanks (const char *start, const char *end)
{
  while (start < end && (*start == ' ' || *start == '\t'))
    start++;
  while (end > start && (end[-1] == ' ' || end[-1] == '\t'))
    end--;
  return std::string (start, end - start);
}

/* Classifies line P; for an ordinary line, *COMMAND gets a new node.  */
static misc_command_type
process_next_line (const char *p, command_line **command,
		   bool parse_commands, const command_line_validator &validator)
{
  *command = nullptr;
  if (p == nullptr)
    return end_command;

  const char *p_end = p + strlen (p);
  while (p_end > p && (p_end[-1] == ' ' || p_end[-1] == '\t'))
    p_end--;
  const char *p_start = p;
  while (p_start < p_end && (*p_start == ' ' || *p_start == '\t'))
    p_start++;

  std::string text (p_start, p_end - p_start);
  if (text == "end")
    return end_command;

  if (!parse_commands)
    *command = build_command_line (simple_control,
				   std::string (p, p_end - p).c_str ());
  else
    {
      /* The command word decides what the line opens.  */
      std::string line (p_start, p_end - p_start);
      const char *cmd_name = line.c_str ();
      cmd_list_element *cmd = lookup_cmd_1 (&cmd_name, cmdlist, nullptr,
					    nullptr, 1, true);
      if (cmd == CMD_LIST_AMBIGUOUS)
	cmd = nullptr;
      bool inline_cmd = *skip_spaces (cmd_name) != '\0';
      const char *cmd_end = line.c_str () + line.size ();

      if (text.empty () || text[0] == '#')
	return nop_command;
      if (text == "else")
	return else_command;

      auto argument = [&] () { return strip_blanks (cmd_name, cmd_end); };

      if (cmd == nullptr)
	;
      else if (cmd == block_command (script_block_command::while_stepping))
	*command = build_command_line (while_stepping_control, text.c_str ());
      else if (cmd == while_cmd_element)
	*command = build_command_line (while_control, argument ().c_str ());
      else if (cmd == if_cmd_element)
	*command = build_command_line (if_control, argument ().c_str ());
      else if (cmd == block_command (script_block_command::commands))
	*command = build_command_line (commands_control,
				       argument ().c_str ());
      else if (cmd == define_cmd_element)
	*command = build_command_line (define_control, argument ().c_str ());
      else if (cmd == document_cmd_element)
	*command = build_command_line (document_control,
				       argument ().c_str ());
      else if (!inline_cmd
	       && cmd == block_command (script_block_command::python))
	*command = build_command_line (python_control, "");
      else if (!inline_cmd
	       && cmd == block_command (script_block_command::compile))
	{
	  *command = build_command_line (compile_control, "");
	  (*command)->compile_scope = 0;
	  (*command)->compile_scope_data = nullptr;
	}
      else if (!inline_cmd
	       && cmd == block_command (script_block_command::vesp))
	*command = build_command_line (vesp_control, "");

      if (*command != nullptr)
	;
      else if (text == "loop_break")
	*command = new command_line (loop_break_control, xstrdup (""));
      else if (text == "loop_continue")
	*command = new command_line (loop_continue_control, xstrdup (""));
      else
	*command = build_command_line (simple_control, text.c_str ());
    }

  if (validator)
    {
      /* The node is not ours yet: free it if the validator refuses.  */
      std::unique_ptr<command_line> guard (*command);
      validator ((*command)->line);
      guard.release ();
    }
  return ok_command;
}

/* Reads the body of CURRENT_CMD (a multi-line kind) with READER.
   Returns simple_control when the body was closed by "end", or the
   failure (invalid_control) that ended the reading.  */
static command_control_type
recurse_read_control_structure (const command_line_reader &reader,
				command_line *current_cmd,
				const command_line_validator &validator)
{
  if (current_cmd->control_type == simple_control)
    error ("Recursed on a simple control type.");

  command_control_type ret = invalid_control;
  /* The tail of the body being filled, and whether it is the else
     part.  */
  command_line *tail = nullptr;
  bool in_else = false;

  while (true)
    {
      dont_repeat ();

      std::string buffer;
      const char *next = reader (buffer);
      command_line *next_cmd;
      misc_command_type val
	= process_next_line (next, &next_cmd,
			     !verbatim_body_p (current_cmd->control_type),
			     validator);

      if (val == end_command)
	{
	  ret = simple_control;
	  break;
	}
      if (val == nop_command)
	continue;
      if (val == else_command)
	{
	  if (current_cmd->control_type == if_control && !in_else)
	    {
	      in_else = true;
	      tail = nullptr;
	      continue;
	    }
	  ret = invalid_control;
	  break;
	}

      /* Link the node in first, so that it is freed with the body
	 whatever happens to its own body.  */
      counted_command_line &body
	= in_else ? current_cmd->body_list_1 : current_cmd->body_list_0;
      if (tail == nullptr)
	body = make_counted_command_line (next_cmd);
      else
	tail->next = next_cmd;
      tail = next_cmd;

      if (multi_line_control_p (next_cmd->control_type))
	{
	  auto save_level = make_scoped_restore (&control_level,
						 control_level + 1);
	  ret = recurse_read_control_structure (reader, next_cmd, validator);
	  if (ret != simple_control)
	    break;
	}
    }

  return ret;
}

counted_command_line
read_command_lines_1 (const command_line_reader &reader,
		      bool parse_commands,
		      const command_line_validator &validator)
{
  command_line *first = nullptr;
  command_line *tail = nullptr;
  /* Frees what was read when an error passes.  */
  struct chain_guard
  {
    command_line **first;
    ~chain_guard ()
    {
      if (*first != nullptr)
	free_command_lines (first);
    }
  } guard { &first };

  control_level = 0;
  command_control_type ret = simple_control;

  while (true)
    {
      dont_repeat ();

      std::string buffer;
      const char *line = reader (buffer);
      command_line *next;
      misc_command_type val = process_next_line (line, &next, parse_commands,
						 validator);
      if (val == nop_command)
	continue;
      if (val == end_command)
	{
	  ret = simple_control;
	  break;
	}
      if (val == else_command)
	{
	  ret = invalid_control;
	  break;
	}

      if (tail == nullptr)
	first = next;
      else
	tail->next = next;
      tail = next;

      if (multi_line_control_p (next->control_type))
	{
	  auto save_level = make_scoped_restore (&control_level,
						 control_level + 1);
	  ret = recurse_read_control_structure (reader, next, validator);
	  if (ret == invalid_control)
	    break;
	}
    }

  if (ret == invalid_control)
    return nullptr;

  command_line *result = first;
  first = nullptr;
  return make_counted_command_line (result);
}

/* Reads one line of a command list from the current input, prompting
   with the nesting level when the user is at the terminal.  */
static const char *
read_next_line (std::string &buffer)
{
  if (control_level >= max_control_level)
    error ("Control nesting too deep!");

  std::string prompt;
  const char *prompt_ptr = nullptr;
  if (current_ui->instream == current_ui->stdin_stream)
    {
      prompt = std::string (control_level, ' ') + ">";
      prompt_ptr = prompt.c_str ();
    }
  return command_line_input (buffer, prompt_ptr, "commands");
}

counted_command_line
read_command_lines (const char *prompt_arg, int from_tty,
		    bool parse_commands,
		    const command_line_validator &validator)
{
  if (from_tty && current_ui->input_interactive_p ())
    printf_unfiltered ("%s\n%s\n", prompt_arg,
		       "End with a line saying just \"end\".");

  /* The lines are command-line input whatever interpreter is current.  */
  std::optional<scoped_restore_interp> console;
  if (!current_interp_named_p ("console"))
    console.emplace ("console");

  return read_command_lines_1 (read_next_line, parse_commands, validator);
}

counted_command_line
get_command_line (command_control_type type, const char *arg)
{
  command_line *cmd = build_command_line (type, arg);
  counted_command_line result = make_counted_command_line (cmd);

  if (recurse_read_control_structure (read_next_line, cmd, nullptr)
      == invalid_control)
    {
      warning ("Error reading in canned sequence of commands.");
      return nullptr;
    }
  return result;
}

/* Printing.  */

/* One printed line: indentation, then TEXT as an unnamed field.  */
static void
print_line (ui_out *uiout, unsigned int depth, const char *text)
{
  if (depth != 0)
    uiout->text (n_spaces (2 * depth));
  uiout->field_string (nullptr, text);
  uiout->text ("\n");
}

/* The closing "end" of a block at DEPTH.  */
static void
print_end (ui_out *uiout, unsigned int depth)
{
  print_line (uiout, depth, "end");
}

void
print_command_lines (ui_out *uiout, command_line *list, unsigned int depth)
{
  for (command_line *cmd = list; cmd != nullptr; cmd = cmd->next)
    {
      switch (cmd->control_type)
	{
	case simple_control:
	  print_line (uiout, depth, cmd->line);
	  break;
	case loop_break_control:
	  print_line (uiout, depth, "loop_break");
	  break;
	case loop_continue_control:
	  print_line (uiout, depth, "loop_continue");
	  break;
	case while_control:
	  print_line (uiout, depth, string_printf ("while %s",
						   cmd->line).c_str ());
	  print_command_lines (uiout, cmd->body_list_0.get (), depth + 1);
	  print_end (uiout, depth);
	  break;
	case while_stepping_control:
	  print_line (uiout, depth, cmd->line);
	  print_command_lines (uiout, cmd->body_list_0.get (), depth + 1);
	  print_end (uiout, depth);
	  break;
	case if_control:
	  print_line (uiout, depth, string_printf ("if %s",
						   cmd->line).c_str ());
	  print_command_lines (uiout, cmd->body_list_0.get (), depth + 1);
	  if (cmd->body_list_1 != nullptr)
	    {
	      print_line (uiout, depth, "else");
	      print_command_lines (uiout, cmd->body_list_1.get (), depth + 1);
	    }
	  print_end (uiout, depth);
	  break;
	case commands_control:
	  if (*cmd->line != '\0')
	    print_line (uiout, depth, string_printf ("commands %s",
						     cmd->line).c_str ());
	  else
	    print_line (uiout, depth, "commands");
	  print_command_lines (uiout, cmd->body_list_0.get (), depth + 1);
	  print_end (uiout, depth);
	  break;
	case python_control:
	  /* Python code keeps its own indentation.  */
	  print_line (uiout, depth, "python");
	  print_command_lines (uiout, cmd->body_list_0.get (), 0);
	  print_end (uiout, depth);
	  break;
	case compile_control:
	  print_line (uiout, depth, "compile expression");
	  print_command_lines (uiout, cmd->body_list_0.get (), 0);
	  print_end (uiout, depth);
	  break;
	case vesp_control:
	  print_line (uiout, depth, "vesp");
	  print_command_lines (uiout, cmd->body_list_0.get (), depth + 1);
	  print_end (uiout, depth);
	  break;
	case define_control:
	case document_control:
	case invalid_control:
	  break;
	}
    }
}

/* Tracing.  */

void
print_command_trace (const char *fmt, ...)
{
  if (suppress_next_print_command_trace)
    {
      suppress_next_print_command_trace = false;
      return;
    }
  if (!source_verbose && !trace_commands)
    return;

  for (int i = 0; i < command_nest_depth; i++)
    kiv_printf ("+");

  va_list args;
  va_start (args, fmt);
  kiv_vprintf (fmt, args);
  va_end (args);
  kiv_puts ("\n");
}

void
reset_command_nest_depth ()
{
  command_nest_depth = 1;
  suppress_next_print_command_trace = false;
}

/* Execution.  */

/* Evaluates the condition of a while or if: whether the value of the
   expression TEXT is true.  */
static bool
evaluate_condition (const char *text)
{
  scoped_value_mark mark;
  struct value *val = parse_and_eval (text);
  return !value_logical_not (val);
}

static command_control_type execute_control_command_1 (command_line *cmd,
						       int from_tty);

/* Runs the nodes of BODY one level deeper until one returns something
   other than simple_control, which is returned.  */
static command_control_type
execute_body (command_line *body)
{
  auto save_depth = make_scoped_restore (&command_nest_depth,
					 command_nest_depth + 1);
  for (command_line *c = body; c != nullptr; c = c->next)
    {
      command_control_type ret = execute_control_command_1 (c, 0);
      if (ret != simple_control)
	return ret;
    }
  return simple_control;
}

static command_control_type
execute_control_command_1 (command_line *cmd, int from_tty)
{
  switch (cmd->control_type)
    {
    case simple_control:
      {
	std::string new_line = insert_user_defined_cmd_args (cmd->line);
	execute_command (new_line.c_str (), from_tty);
	return simple_control;
      }

    case loop_break_control:
      print_command_trace ("loop_break");
      return loop_break_control;

    case loop_continue_control:
      print_command_trace ("loop_continue");
      return loop_continue_control;

    case while_control:
      {
	print_command_trace ("while %s", cmd->line);
	std::string cond = insert_user_defined_cmd_args (cmd->line);
	while (true)
	  {
	    maybe_quit ();
	    if (!evaluate_condition (cond.c_str ()))
	      break;

	    bool stop = false;
	    auto save_depth = make_scoped_restore (&command_nest_depth,
						   command_nest_depth + 1);
	    for (command_line *c = cmd->body_list_0.get (); c != nullptr;
		 c = c->next)
	      {
		command_control_type ret = execute_control_command_1 (c, 0);
		if (ret == invalid_control)
		  return invalid_control;
		if (ret == loop_break_control)
		  {
		    stop = true;
		    break;
		  }
		if (ret == loop_continue_control)
		  break;
	      }
	    if (stop)
	      break;
	  }
	return simple_control;
      }

    case if_control:
      {
	print_command_trace ("if %s", cmd->line);
	std::string cond = insert_user_defined_cmd_args (cmd->line);
	command_line *arm = evaluate_condition (cond.c_str ())
			    ? cmd->body_list_0.get ()
			    : cmd->body_list_1.get ();
	return execute_body (arm);
      }

    case commands_control:
      {
	std::string args = insert_user_defined_cmd_args (cmd->line);
	error ("Cannot set the commands of breakpoints \"%s\": "
	       "breakpoints are not supported yet.", args.c_str ());
      }

    case python_control:
    case vesp_control:
      eval_ext_lang_from_control_command (cmd);
      return simple_control;

    case compile_control:
      error ("Cannot compile and inject code: "
	     "compiling is not supported yet.");

    case define_control:
      print_command_trace ("define %s", cmd->line);
      do_define_command (cmd->line, 0, &cmd->body_list_0);
      return simple_control;

    case document_control:
      print_command_trace ("document %s", cmd->line);
      do_document_command (cmd->line, 0, &cmd->body_list_0);
      return simple_control;

    default:
      warning ("Invalid control type in canned commands structure.");
      return invalid_control;
    }
}

command_control_type
execute_control_command (command_line *cmd, int from_tty)
{
  /* A script run on behalf of a front end prints as the console does.  */
  std::optional<scoped_restore_tmpl<ui_out *>> save_uiout;
  if (current_uiout->is_mi_like_p ())
    {
      interp *console = interp_lookup (current_ui, "console");
      if (console != nullptr)
	save_uiout.emplace (&current_uiout, console->interp_ui_out ());
    }
  return execute_control_command_1 (cmd, from_tty);
}

command_control_type
execute_control_command_untraced (command_line *cmd)
{
  suppress_next_print_command_trace = true;
  return execute_control_command (cmd, 0);
}

void
execute_control_commands (command_line *cmds, int from_tty)
{
  auto save_async = make_scoped_restore (&current_ui->async, false);
  auto save_depth = make_scoped_restore (&command_nest_depth,
					 command_nest_depth + 1);
  for (command_line *c = cmds; c != nullptr; c = c->next)
    {
      command_control_type ret = execute_control_command (c, from_tty);
      if (ret != simple_control && ret != loop_break_control)
	{
	  warning ("Error executing canned sequence of commands.");
	  break;
	}
    }
}

std::string
execute_control_commands_to_string (command_line *cmds, int from_tty)
{
  std::string result;
  execute_fn_to_string (result,
			[&] () { execute_control_commands (cmds, from_tty); },
			false);
  return result;
}

/* The while and if commands.  */

static void
while_or_if_command (command_control_type type, const char *arg)
{
  control_level = 1;
  counted_command_line command = get_command_line (type, arg);
  if (command == nullptr)
    return;

  auto save_async = make_scoped_restore (&current_ui->async, false);
  execute_control_command_untraced (command.get ());
}

static void
while_command (const char *arg, int from_tty)
{
  while_or_if_command (while_control, arg);
}

static void
if_command (const char *arg, int from_tty)
{
  while_or_if_command (if_control, arg);
}

/* Script files.  */

void
script_from_file (FILE *stream, const char *file)
{
  if (stream == nullptr)
    internal_error ("called with NULL file pointer!");

  auto save_line = make_scoped_restore (&source_line_number, 0);
  auto save_file = make_scoped_restore (&source_file_name,
					std::string (file));
  auto save_async = make_scoped_restore (&current_ui->async, false);

  try
    {
      read_command_file (stream);
    }
  catch (const kiv_exception_error &e)
    {
      throw_error (e.error, "%s:%d: Error in sourced command file:\n%s",
		   source_file_name.c_str (), source_line_number, e.what ());
    }
}

/* Registers define, document and define-prefix (in cli-user-cmds.cc)
   and returns the entries of the first two.  */
extern void register_user_defined_command_commands
  (cmd_list_element **define_cmd, cmd_list_element **document_cmd);

void _initialize_cli_script ();
void
_initialize_cli_script ()
{
  while_cmd_element = add_com ("while", class_support, while_command, "\
Execute nested commands WHILE the conditional expression is non zero.\n\
The conditional expression must follow the word `while' and must in turn be\n\
followed by a new line.  The nested commands must be entered one per line,\n\
and should be terminated by the word `end'.");

  if_cmd_element = add_com ("if", class_support, if_command, "\
Execute nested commands once IF the conditional expression is non zero.\n\
The conditional expression must follow the word `if' and must in turn be\n\
followed by a new line.  The nested commands must be entered one per line,\n\
and should be terminated by the word 'else' or `end'.  If an else clause\n\
is used, the same rules apply to its nested commands as to the first ones.");

  register_user_defined_command_commands (&define_cmd_element,
					  &document_cmd_element);
}
