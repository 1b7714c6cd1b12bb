/* Running command lines: argument handling, dispatch, output capture and
   the repetition state.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/command.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"
#include "tests/support/session-test.h"

namespace {

std::string seen_args;

void
xrecord_command (const char *args, int)
{
  seen_args = args == nullptr ? "<null>" : std::string ("[") + args + "]";
}

void
xprint_then_fail_command (const char *, int)
{
  kiv_printf ("partial output\n");
  error ("the command failed");
}

void
xrepeat_plus_command (const char *, int)
{
  set_repeat_arguments ("+");
}

std::string xsetting;

} /* anonymous namespace */

/* The built-in commands, among them the set and show prefixes, and the
   complete command.  */
void _initialize_cli_cmds ();
void _initialize_cli_completers ();

namespace {

void
register_commands ()
{
  static bool done;
  if (done)
    return;
  done = true;
  _initialize_cli_cmds ();
  _initialize_cli_completers ();
  add_com ("xrecord", class_support, xrecord_command, "Record.");
  add_com ("xfail", class_support, xprint_then_fail_command, "Fail.");
  add_com ("xrepeat", class_support, xrepeat_plus_command, "Repeat.");
  add_cmd ("xtopic", class_support, "A help topic.", &cmdlist);
  add_setshow_string_noescape_cmd ("xsetting", class_support, &xsetting,
				   "Set x.", "Show x.", nullptr, nullptr,
				   nullptr, &setlist, &showlist);
}

TEST (ExecuteCommandTest, ArgumentsAndTrailingBlanks)
{
  ensure_test_ui ();
  register_commands ();
  struct
  {
    const char *line;
    const char *args;
  } cases[] = {
    { "xrecord", "<null>" },
    { "xrecord    ", "<null>" },
    { "  xrecord a b  \t", "[a b]" },
    { "xrec a", "[a]" },
  };
  for (const auto &c : cases)
    {
      seen_args.clear ();
      execute_command (c.line, 0);
      EXPECT_EQ (seen_args, c.args) << c.line;
    }

  /* A set command keeps its trailing blanks.  */
  execute_command ("set xsetting abc  ", 0);
  EXPECT_EQ (xsetting, "abc  ");

  /* So does "complete": a trailing blank asks for the next word.  */
  std::string out = output_of ([] ()
    {
      execute_command ("complete set xsett", 0);
      execute_command ("complete set xsetting  ", 0);
    });
  EXPECT_EQ (out, "set xsetting\n");
}

TEST (ExecuteCommandTest, HelpTopicAndEmptyLine)
{
  ensure_test_ui ();
  register_commands ();
  /* Help topics are not commands: the command loop does not see them.  */
  EXPECT_EQ (error_of ([] () { execute_command ("xtopic", 0); }),
	     "Undefined command: \"xtopic\".  Try \"help\".");
  EXPECT_EQ (error_of ([] () { execute_command ("   ", 0); }),
	     "");
  EXPECT_EQ (error_of ([] () { execute_command (nullptr, 0); }),
	     "");
}

TEST (ExecuteCommandTest, CaptureKeepsOutputBeforeAnError)
{
  ensure_test_ui ();
  register_commands ();
  std::string out;
  try
    {
      execute_command_to_string (out, "xfail", 0, false);
      FAIL () << "the error was lost";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (), "the command failed");
    }
  EXPECT_EQ (out, "partial output\n");

  /* The streams are the UI's own again.  */
  EXPECT_NE (kiv_stdout, nullptr);
  std::string again;
  execute_command_to_string (again, "set xsetting q", 0, false);
  EXPECT_EQ (again, "");
}

TEST (ExecuteCommandTest, RepeatArgumentsReplaceTheSavedLine)
{
  ensure_test_ui ();
  register_commands ();

  save_command_line ("xrepeat 3");
  execute_command (get_saved_command_line (), 0);
  EXPECT_STREQ (get_saved_command_line (), "xrepeat +");

  /* dont_repeat forgets the line typed at the terminal.  */
  dont_repeat ();
  EXPECT_STREQ (get_saved_command_line (), "");

  /* ... but not while prevented.  */
  save_command_line ("xrecord 1");
  {
    scoped_prevent_dont_repeat guard = prevent_dont_repeat ();
    dont_repeat ();
    EXPECT_STREQ (get_saved_command_line (), "xrecord 1");
  }
  dont_repeat ();
  EXPECT_STREQ (get_saved_command_line (), "");

  /* repeat_previous brings the line before back.  */
  save_command_line ("xrecord 2");
  save_command_line ("   ");
  EXPECT_STREQ (repeat_previous (), "xrecord 2");
}

} /* anonymous namespace */
