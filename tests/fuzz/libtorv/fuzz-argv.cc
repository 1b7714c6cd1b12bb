// Splitting arbitrary text into words: never crashes, and writing the
// words back out splits into the same words.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libtorv/argv.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string text ((const char *) data, size);
  /* The text ends at its first zero byte, as a C string would.  */
  char **argv = buildargv (text.c_str ());
  if (argv == nullptr || argv[0] == nullptr)
    abort ();

  char *buffer = nullptr;
  size_t length = 0;
  FILE *f = open_memstream (&buffer, &length);
  if (f == nullptr)
    abort ();
  if (writeargv (argv, f) != 0)
    abort ();
  fclose (f);

  char **again = buildargv (buffer);
  int n = countargv (argv);
  /* A vector of one empty word is written as "" and read back as such;
     words themselves must survive exactly.  */
  if (countargv (again) != n)
    abort ();
  for (int i = 0; i < n; i++)
    if (strcmp (argv[i], again[i]) != 0)
      abort ();

  char **copy = dupargv (argv);
  if (countargv (copy) != n)
    abort ();
  freeargv (copy);
  freeargv (again);
  freeargv (argv);
  free (buffer);
  return 0;
}
