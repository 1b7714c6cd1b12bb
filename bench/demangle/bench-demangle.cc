// Demangling throughput: reads a file of mangled names (one a line) and
// demangles all of them repeatedly for about the given time, then prints
// the names per second and the share that demangled.  When the tree was
// built with LLVM's demangling library, the same corpus is demangled the
// same way by LLVM's demangler in this process, and both rates are shown
// with their ratio.
//
//   bench-demangle names.txt [seconds]

#include "libtorv/demangle.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifdef KIV_HAVE_LLVM_DEMANGLE
#include <llvm/Demangle/Demangle.h>
#endif

namespace {

struct rate
{
  double names_per_second;
  double demangled_share;
};

/* Runs DEMANGLE over every name, whole passes, for at least SECONDS.  */
rate
measure (const std::vector<std::string> &names, double seconds,
	 const std::function<char * (const char *)> &demangle)
{
  using clock = std::chrono::steady_clock;
  size_t done = 0, demangled = 0;
  auto start = clock::now ();
  double elapsed = 0;
  do
    {
      for (const std::string &name : names)
	{
	  char *out = demangle (name.c_str ());
	  demangled += out != nullptr;
	  std::free (out);
	}
      done += names.size ();
      elapsed = std::chrono::duration<double> (clock::now () - start).count ();
    }
  while (elapsed < seconds);
  return { done / elapsed, 100.0 * demangled / done };
}

} // anonymous namespace

int
main (int argc, char **argv)
{
  if (argc < 2)
    {
      std::fprintf (stderr, "usage: %s names.txt [seconds]\n", argv[0]);
      return 2;
    }
  std::ifstream in (argv[1]);
  if (!in)
    {
      std::fprintf (stderr, "cannot read %s\n", argv[1]);
      return 1;
    }
  double seconds = argc > 2 ? std::atof (argv[2]) : 1.0;
  std::vector<std::string> names;
  for (std::string line; std::getline (in, line);)
    if (!line.empty ())
      names.push_back (line);
  if (names.empty ())
    {
      std::fprintf (stderr, "no names in %s\n", argv[1]);
      return 1;
    }

  // Parameters and qualifiers, as the debugger asks for them.
  rate kiv = measure (names, seconds, [] (const char *name)
    {
      return cplus_demangle_v3 (name, DEMANGLE_PARAMS | DEMANGLE_ANSI);
    });
  std::printf ("kiv:  %zu names, %.0f names/s, %.1f%% demangled\n",
	       names.size (), kiv.names_per_second, kiv.demangled_share);

#ifdef KIV_HAVE_LLVM_DEMANGLE
  rate llvm = measure (names, seconds, [] (const char *name)
    {
      int status;
      return llvm::itaniumDemangle (name, nullptr, nullptr, &status);
    });
  std::printf ("llvm: %zu names, %.0f names/s, %.1f%% demangled\n",
	       names.size (), llvm.names_per_second, llvm.demangled_share);
  std::printf ("kiv/llvm: %.2f\n", kiv.names_per_second / llvm.names_per_second);
#else
  std::printf ("llvm: not measured (LLVM's demangling library was not "
	       "found when the tree was configured)\n");
#endif
  return 0;
}
