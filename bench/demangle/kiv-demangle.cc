// Reads mangled names, one a line, and writes each demangled (or the
// name unchanged when it does not demangle), one a line.  The options
// default to DEMANGLE_PARAMS | DEMANGLE_ANSI; "-t" adds DEMANGLE_TYPES,
// "-v" DEMANGLE_VERBOSE, "-j" uses the Java entry point.

#include "libtorv/demangle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int
main (int argc, char **argv)
{
  int options = DEMANGLE_PARAMS | DEMANGLE_ANSI;
  bool java = false;
  for (int i = 1; i < argc; i++)
    {
      if (std::strcmp (argv[i], "-t") == 0)
	options |= DEMANGLE_TYPES;
      else if (std::strcmp (argv[i], "-v") == 0)
	options |= DEMANGLE_VERBOSE;
      else if (std::strcmp (argv[i], "-j") == 0)
	java = true;
      else
	{
	  std::fprintf (stderr, "usage: %s [-t] [-v] [-j] < names\n", argv[0]);
	  return 2;
	}
    }

  std::string line;
  char *buf = nullptr;
  size_t cap = 0;
  ssize_t n;
  while ((n = getline (&buf, &cap, stdin)) >= 0)
    {
      line.assign (buf, n);
      while (!line.empty () && (line.back () == '\n' || line.back () == '\r'))
	line.pop_back ();
      char *out = java ? java_demangle_v3 (line.c_str ())
		       : cplus_demangle_v3 (line.c_str (), options);
      std::fputs (out ? out : line.c_str (), stdout);
      std::fputc ('\n', stdout);
      std::free (out);
    }
  std::free (buf);
  return 0;
}
