// Times loading the minimal symbols of a large library, cold, beside
// llvm-nm -D on the same file in the same run.
//
//   bench-minsyms [FILE]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/elfread.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/top/init.h"
#include "debugger/top/ui.h"
#include "kivsupport/run-on-main-thread.h"
#include "kivsupport/thread-pool.h"

static double
seconds_since (std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>
    (std::chrono::steady_clock::now () - t0).count ();
}

int
main (int argc, char **argv)
{
  const char *path = (argc > 1 ? argv[1]
		      : "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1");

  current_ui = main_ui = new ui (stdin, stdout, stderr);
  is_main_thread ();
  kiv_mirt_init ();
  unsigned workers = std::min (8u, std::thread::hardware_concurrency ());
  kiv::thread_pool::g_thread_pool->set_thread_count (workers);
  initialize_all_files ();
  initialize_progspace ();
  initialize_inferiors ();

  auto t0 = std::chrono::steady_clock::now ();
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (path, nullptr);
  if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
    {
      fprintf (stderr, "%s: %s\n", path, mirt_errmsg (mirt_get_error ()));
      return 1;
    }
  objfile *objf = objfile::make (abfd, path, OBJF_SHARED);
  elf_debug_sections sections;
  elf_read_minimal_symbols (objf, &sections);
  double kiv_time = seconds_since (t0);
  int count = objf->per_mirt->minimal_symbol_count;
  int demangled = 0;
  for (minimal_symbol *m = objf->msymbols_begin ();
       m != objf->msymbols_end (); ++m)
    if (m->demangled_name () != nullptr)
      demangled++;

  std::string cmd = std::string ("llvm-nm -D '") + path + "' > /dev/null";
  t0 = std::chrono::steady_clock::now ();
  int status = system (cmd.c_str ());
  double nm_time = seconds_since (t0);

  printf ("%s\n", path);
  printf ("kiv minimal symbols: %d symbols (%d demangled) in %.3f s "
	  "(%u workers)\n", count, demangled, kiv_time, workers);
  if (status == 0)
    printf ("llvm-nm -D:          %.3f s\n", nm_time);
  else
    printf ("llvm-nm -D:          failed (status %d)\n", status);
  return 0;
}
