#include "cli-test-env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "debugger/cli/cli-out.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/run-on-main-thread.h"

void
ensure_cli_test_env ()
{
  static ui *test_ui;
  if (test_ui == nullptr)
    {
      test_ui = new ui (tmpfile (), tmpfile (), stderr);
      main_ui = test_ui;
      current_ui = test_ui;
      kiv_stdtarg = kiv_stderr;
      /* As at start-up: this thread is the main thread.  */
      is_main_thread ();
      initialize_all_files ();
      set_top_level_interpreter ("console", false);
    }
  current_ui = test_ui;
}

std::string
output_of (const std::function<void ()> &fn)
{
  ensure_cli_test_env ();
  std::string result;
  execute_fn_to_string (result, fn, false);
  return result;
}

std::string
error_of (const std::function<void ()> &fn)
{
  ensure_cli_test_env ();
  try
    {
      std::string ignored;
      execute_fn_to_string (ignored, fn, false);
    }
  catch (const kiv_exception &e)
    {
      return e.what ();
    }
  return "";
}

std::string
run (const char *line)
{
  ensure_cli_test_env ();
  std::string result;
  try
    {
      execute_fn_to_string (result, [&] () { execute_command (line, 0); },
			    false);
    }
  catch (const kiv_exception &e)
    {
      result += std::string ("ERROR: ") + e.what ();
    }
  return result;
}

const std::string &
scratch_dir ()
{
  static std::string dir;
  if (dir.empty ())
    {
      char tmpl[] = "/tmp/kiv-cli-test-XXXXXX";
      char *made = mkdtemp (tmpl);
      if (made != nullptr)
	{
	  dir = made;
	  atexit ([] ()
	    {
	      std::error_code ignored;
	      std::filesystem::remove_all (scratch_dir (), ignored);
	    });
	}
      else
	dir = "/tmp";
    }
  return dir;
}
