/* Command tracing starts again at the outermost level whenever a prompt
   is shown, even one shown while nested commands run.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-script.h"
#include "debugger/cli/command.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/top.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/scoped-restore.h"
#include "tests/debugger/cli/cli-test-env.h"

namespace {

/* A command that shows a secondary prompt, as a question asked in the
   middle of a script would.  */
void
tstprompt_command (const char *, int)
{
  display_kiv_prompt ("");
}

TEST (TraceDepthTest, PromptResetsTheNestingOfTheTrace)
{
  ensure_cli_test_env ();
  static bool registered;
  if (!registered)
    {
      add_com ("tstprompt", class_support, tstprompt_command, "Prompt.");
      registered = true;
    }
  auto on = make_scoped_restore (&trace_commands, true);

  counted_command_line body = make_counted_command_line
    (new command_line (simple_control, xstrdup ("echo a\\n")));
  body->next = new command_line (simple_control, xstrdup ("tstprompt"));
  body->next->next = new command_line (simple_control, xstrdup ("echo b\\n"));

  std::string out = output_of ([&] ()
    {
      execute_control_commands (body.get (), 0);
    });
  EXPECT_EQ (out, "++echo a\\n\na\n++tstprompt\n+echo b\\n\nb\n");
}

TEST (TraceDepthTest, PromptDropsAPendingTraceSuppression)
{
  ensure_cli_test_env ();
  auto on = make_scoped_restore (&trace_commands, true);

  /* An untraced run of an empty line prints no trace, so the
     suppression it asked for is still pending afterwards.  */
  command_line empty (simple_control, xstrdup (""));
  execute_control_command_untraced (&empty);

  display_kiv_prompt ("");
  EXPECT_EQ (run ("echo c\\n"), "+echo c\\n\nc\n");
}

} /* anonymous namespace */
