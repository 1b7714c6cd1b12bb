#include "tests/support/debugger-env.h"

#include <cstdlib>
#include <filesystem>

#include "debugger/objfiles/objfiles.h"
#include "kivsupport/thread-pool.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/debugger-startup.h"

void
ensure_debugger_env (const debugger_env_options &options)
{
  static bool started;
  if (!started)
    {
      started = true;
      if (options.worker_threads != 0)
	kiv::thread_pool::g_thread_pool->set_thread_count
	  (options.worker_threads);
      start_debugger_core (options.test_arch ? kivarch_test_arch_register
			   : nullptr);
    }
  else
    start_debugger_core ();
}

struct objfile *
make_fileless_objfile ()
{
  objfile *objf = objfile::make (nullptr, nullptr, OBJF_NOT_FILENAME);
  objf->sect_index_text = 0;
  objf->section_offsets.assign (1, 0);
  return objf;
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
