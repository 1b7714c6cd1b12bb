/* Reading command lists with nested control structures, printing them
   back, and what the executor does with control-flow results.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-script.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"
#include "tests/debugger/cli/cli-test-env.h"

namespace {

/* A reader over LINES; null after the last.  */
command_line_reader
lines_reader (const std::vector<std::string> &lines)
{
  auto pos = std::make_shared<size_t> (0);
  return [lines, pos] (std::string &buffer) -> const char *
    {
      if (*pos >= lines.size ())
	return nullptr;
      buffer = lines[(*pos)++];
      return buffer.c_str ();
    };
}

counted_command_line
read_lines (const std::vector<std::string> &lines, bool parse = true,
	    const command_line_validator &validator = nullptr)
{
  ensure_cli_test_env ();
  return read_command_lines_1 (lines_reader (lines), parse, validator);
}

std::string
printed (const counted_command_line &list)
{
  return output_of ([&] ()
    {
      print_command_lines (current_uiout, list.get (), 0);
    });
}

void
xblock_command (const char *, int)
{
}

/* Stand-ins for the python and commands commands, registered as block
   commands the way their subsystems will register their own.  */
void
register_block_command ()
{
  static bool done;
  if (done)
    return;
  done = true;
  ensure_cli_test_env ();
  cmd_list_element *c = add_com ("xpython", class_support, xblock_command,
				 "A block command.");
  set_script_block_command (script_block_command::python, c);
  c = add_com ("xcommands", class_support, xblock_command,
	       "A breakpoint command list.");
  set_script_block_command (script_block_command::commands, c);
}

TEST (ScriptReaderTest, NestedStructuresPrintBack)
{
  register_block_command ();
  counted_command_line list = read_lines ({
    "  echo one  ",
    "",
    "# a comment",
    "while $arg0 < 3",
    "  if $arg0",
    "    loop_break",
    "  else",
    "    whil 2",        /* an abbreviation opens a block too */
    "      loop_continue",
    "    end",
    "  end",
    "  xcommands 3",
    "    silent",
    "  end",
    "   end   ",
    "if 1",
    "end",
  });
  ASSERT_NE (list, nullptr);
  EXPECT_EQ (printed (list),
	     "echo one\n"
	     "while $arg0 < 3\n"
	     "  if $arg0\n"
	     "    loop_break\n"
	     "  else\n"
	     "    while 2\n"
	     "      loop_continue\n"
	     "    end\n"
	     "  end\n"
	     "  commands 3\n"
	     "    silent\n"
	     "  end\n"
	     "end\n"
	     "if 1\n"
	     "end\n");
  EXPECT_EQ (list->control_type, simple_control);
  EXPECT_EQ (list->next->control_type, while_control);
  EXPECT_EQ (list->next->body_list_0->body_list_1->control_type,
	     while_control);
}

TEST (ScriptReaderTest, EndClosesOnlyAsAWholeLine)
{
  counted_command_line list = read_lines ({ "end of story", " \tend\t " });
  ASSERT_NE (list, nullptr);
  EXPECT_STREQ (list->line, "end of story");
  EXPECT_EQ (list->next, nullptr);

  /* Empty input, or an immediate end, is an empty list.  */
  EXPECT_EQ (read_lines ({}), nullptr);
  EXPECT_EQ (read_lines ({ "end" }), nullptr);
  EXPECT_EQ (printed (nullptr), "");
}

TEST (ScriptReaderTest, ExtensionBlocksAreVerbatim)
{
  register_block_command ();
  counted_command_line list = read_lines ({
    "while 1",
    "xpython",
    "  x = 1",
    "",
    "# kept",
    "else",
    "  end  ",
    "xpython print(1)",
    "end",
  });
  ASSERT_NE (list, nullptr);
  command_line *block = list->body_list_0.get ();
  ASSERT_EQ (block->control_type, python_control);
  EXPECT_STREQ (block->line, "");
  std::vector<std::string> body;
  for (command_line *c = block->body_list_0.get (); c != nullptr;
       c = c->next)
    body.push_back (c->line);
  EXPECT_EQ (body, (std::vector<std::string> { "  x = 1", "", "# kept",
					       "else" }));
  /* With an inline argument it is an ordinary command.  */
  EXPECT_EQ (block->next->control_type, simple_control);

  /* Python code is printed without added indentation, its end is
     indented.  */
  EXPECT_EQ (printed (list),
	     "while 1\n"
	     "  python\n"
	     "  x = 1\n"
	     "\n"
	     "# kept\n"
	     "else\n"
	     "  end\n"
	     "  xpython print(1)\n"
	     "end\n");
}

TEST (ScriptReaderTest, MisplacedElseFailsTheRead)
{
  const std::vector<std::vector<std::string>> bad = {
    { "if 1", "else", "else", "end" },
    { "while 1", "else", "end" },
    { "else" },
    { "if 1", "while 2", "else", "end", "end" },
  };
  for (const auto &lines : bad)
    EXPECT_EQ (read_lines (lines), nullptr) << lines[0] << " " << lines[1];

  /* A missing end is no failure: the input just ended.  */
  EXPECT_NE (read_lines ({ "if 1", "echo x" }), nullptr);
}

TEST (ScriptReaderTest, ValidatorSeesEveryLineAndMayRefuse)
{
  std::vector<std::string> seen;
  auto record = [&] (const char *line) { seen.push_back (line); };
  read_lines ({ "echo a", "while  x  ", "echo b", "end" }, true, record);
  EXPECT_EQ (seen, (std::vector<std::string> { "echo a", "x", "echo b" }));

  auto refuse = [] (const char *line)
    {
      if (std::string (line) == "bad")
	error ("refused: %s", line);
    };
  EXPECT_EQ (error_of ([&] () { read_lines ({ "if 1", "bad", "end" }, true,
					    refuse); }),
	     "refused: bad");

  /* Kinds that need an argument refuse to be built without one.  */
  EXPECT_EQ (error_of ([] () { read_lines ({ "define", "end" }); }),
	     "define command requires an argument.");
}

TEST (ScriptReaderTest, DocumentationKeepsLinesAsTyped)
{
  counted_command_line list = read_lines ({ "  first  ", "", "# second",
					    "while", "end" }, false);
  std::vector<std::string> lines;
  for (command_line *c = list.get (); c != nullptr; c = c->next)
    lines.push_back (c->line);
  EXPECT_EQ (lines, (std::vector<std::string> { "  first", "", "# second",
						"while" }));
}

TEST (ScriptReaderTest, ControlNestingTooDeep)
{
  ensure_cli_test_env ();
  FILE *input = tmpfile ();
  for (int i = 0; i < 260; i++)
    fputs ("while 1\n", input);
  rewind (input);

  auto save_instream = make_scoped_restore (&current_ui->instream, input);
  EXPECT_EQ (error_of ([] () { read_command_lines ("", 0, true); }),
	     "Control nesting too deep!");
  fclose (input);
}

TEST (ScriptReaderTest, LoopStatementsOutsideLoops)
{
  ensure_cli_test_env ();
  /* In a user command, loop_continue outside a loop stops the command
     with a warning; loop_break is ignored.  */
  std::string out = output_of ([] ()
    {
      counted_command_line def = read_lines ({
	"echo a\\n", "loop_break", "echo b\\n", "loop_continue",
	"echo never\\n" });
      do_define_command ("xloops", 0, &def);
      execute_command ("xloops", 0);
    });
  EXPECT_EQ (out, "a\nb\n\nwarning: Error executing canned sequence of "
		  "commands.\n");
}

TEST (ScriptReaderTest, UserCommandsAndHooksNest)
{
  ensure_cli_test_env ();
  std::string out = output_of ([] ()
    {
      add_com ("xmark", class_support,
	       [] (const char *, int) { kiv_printf ("|"); }, "Marks.");
      counted_command_line inner = read_lines ({ "echo [$argc:$arg0]" });
      do_define_command ("xinner", 0, &inner);
      counted_command_line outer = read_lines ({ "xinner $arg1 q",
						 "xmark", "echo \\n" });
      do_define_command ("xouter", 0, &outer);
      /* The hook sees no arguments, and its own use of the hooked
	 command does not run it again.  */
      counted_command_line hook = read_lines ({ "echo <hook $argc>",
						"xmark" });
      do_define_command ("hook-xmark", 0, &hook);
      execute_command ("xouter a b", 0);
    });
  EXPECT_EQ (out, "[2:b]<hook 0>||\n");

  /* Outside any user command nothing is substituted.  */
  EXPECT_EQ (insert_user_defined_cmd_args ("$argc $arg0"), "$argc $arg0");
}

TEST (ScriptReaderTest, RedefinitionWhileRunning)
{
  ensure_cli_test_env ();
  /* A command that redefines itself finishes its old definition.  */
  std::string out = output_of ([] ()
    {
      counted_command_line second = read_lines ({ "echo second\\n" });
      static counted_command_line keep;
      keep = second;
      counted_command_line first = read_lines ({
	"echo first\\n", "xredefine-self-helper", "echo still first\\n" });
      do_define_command ("xself", 0, &first);
      add_com ("xredefine-self-helper", class_support,
	       [] (const char *, int)
	       { do_define_command ("xself", 0, &keep); },
	       "Redefines xself.");
      execute_command ("xself", 0);
      execute_command ("xself", 0);
    });
  EXPECT_EQ (out, "first\nstill first\nsecond\n");
}

} /* anonymous namespace */
