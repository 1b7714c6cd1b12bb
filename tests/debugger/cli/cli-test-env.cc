#include "cli-test-env.h"

#include "debugger/top/ui.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_cli_test_env ()
{
  static bool started;
  ensure_debugger_env ();
  if (!started)
    {
      /* Target output shows with the errors.  */
      kiv_stdtarg = kiv_stderr;
      started = true;
    }
}

void
ensure_session_ui ()
{
  ensure_cli_test_env ();
}

const std::string &
scratch_dir ()
{
  return debugger_scratch_dir ();
}
