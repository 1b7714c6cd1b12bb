// Demangling throughput: reads a file of mangled names (one a line) and
// demangles all of them repeatedly for about a second, then prints the
// names per second and the share that demangled.
//
//   bench-demangle names.txt [seconds]

#include "libtorv/demangle.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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

  using clock = std::chrono::steady_clock;
  const int options = DEMANGLE_PARAMS | DEMANGLE_ANSI;
  size_t done = 0, demangled = 0, passes = 0;
  auto start = clock::now ();
  double elapsed = 0;
  do
    {
      for (const std::string &name : names)
	{
	  char *out = cplus_demangle_v3 (name.c_str (), options);
	  demangled += out != nullptr;
	  std::free (out);
	}
      done += names.size ();
      passes++;
      elapsed = std::chrono::duration<double> (clock::now () - start).count ();
    }
  while (elapsed < seconds);

  std::printf ("%zu names x %zu passes in %.3f s: %.0f names/s, "
	       "%.1f%% demangled\n",
	       names.size (), passes, elapsed, done / elapsed,
	       100.0 * demangled / done);
  return 0;
}
