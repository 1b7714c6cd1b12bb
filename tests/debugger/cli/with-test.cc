/* The with command.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-with.h"
#include "debugger/cli/command.h"
#include "debugger/top/top.h"

namespace {

TEST (WithTest, ChangesTheSettingForOneCommand)
{
  ASSERT_FALSE (info_verbose);
  EXPECT_EQ (run ("with verbose on -- show verbose"),
	     "Verbose printing of informational messages is on.\n");
  EXPECT_FALSE (info_verbose);

  /* Abbreviated setting and value, and nesting.  The inner setting is
     in force for the nested command: tracing shows it.  */
  EXPECT_EQ (run ("w verb on -- with trace-commands on -- show verbose"),
	     "+show verbose\n"
	     "Verbose printing of informational messages is on.\n");
  EXPECT_FALSE (info_verbose);
  EXPECT_FALSE (trace_commands);
}

TEST (WithTest, RestoresWhenTheCommandFails)
{
  EXPECT_EQ (run ("with verbose on -- nosuchcommand"),
	     "ERROR: Undefined command: \"nosuchcommand\".  Try \"help\".");
  EXPECT_FALSE (info_verbose);
}

TEST (WithTest, Errors)
{
  struct
  {
    const char *line;
    const char *error;
  } cases[] = {
    { "with", "Missing arguments." },
    { "with -- echo x", "Missing setting before '--' delimiter" },
    { "with nosuch on -- echo", "Undefined set command: \"nosuch\".  "
				"Try \"help set\"." },
    { "with verbose maybe -- echo", "\"on\" or \"off\" expected." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (run (c.line), std::string ("ERROR: ") + c.error) << c.line;
  /* A refused value runs nothing and changes nothing.  */
  EXPECT_FALSE (info_verbose);

  /* Without "--" the previous command line is the nested command, taken
     before the setting is looked up; a prefix has no value.  */
  save_command_line ("echo x");
  save_command_line ("with history");
  EXPECT_EQ (error_of ([] () { with_command_1 ("set ", setlist, "history",
					       0); }),
	     "Cannot use this setting with the \"with\" command");
  save_command_line ("");
  save_command_line ("with verbose on");
  EXPECT_EQ (error_of ([] () { with_command_1 ("set ", setlist, "verbose on",
					       0); }),
	     "No previous command to relaunch");
  EXPECT_FALSE (info_verbose);
}

TEST (WithTest, RepeatsThePreviousCommand)
{
  save_command_line ("show verbose");
  save_command_line ("with verbose on --");
  std::string out = output_of ([] ()
    {
      with_command_1 ("set ", setlist, "verbose on --", 0);
    });
  EXPECT_EQ (out, "Verbose printing of informational messages is on.\n");
  EXPECT_FALSE (info_verbose);
}

} /* anonymous namespace */
