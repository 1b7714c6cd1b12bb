#include "tests/support/debugger-env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "kivsupport/run-on-main-thread.h"
#include "kivsupport/thread-pool.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"

void
ensure_debugger_env (const debugger_env_options &options)
{
  static ui *test_ui;
  if (test_ui == nullptr)
    {
      test_ui = new ui (tmpfile (), tmpfile (), stderr);
      main_ui = test_ui;
      current_ui = test_ui;
      /* As at start-up: this thread is the main thread.  */
      is_main_thread ();
      kiv_mirt_init ();
      if (options.worker_threads != 0)
	kiv::thread_pool::g_thread_pool->set_thread_count
	  (options.worker_threads);
      initialize_all_files ();
      initialize_progspace ();
      initialize_inferiors ();
      if (options.test_arch)
	kivarch_test_arch_register ();
      initialize_current_architecture ();
      set_top_level_interpreter ("console", false);
      set_language (language_c);
      expected_language = current_language;
    }
  current_ui = test_ui;
}

const std::string &
debugger_scratch_dir ()
{
  static std::string dir;
  if (dir.empty ())
    {
      char tmpl[] = "/tmp/kiv-test-XXXXXX";
      char *made = mkdtemp (tmpl);
      dir = made != nullptr ? made : "/tmp";
      if (made != nullptr)
	atexit ([] ()
	  {
	    std::error_code ignored;
	    std::filesystem::remove_all (debugger_scratch_dir (), ignored);
	  });
    }
  return dir;
}
