/* Canonical file names.  */

#include "zerulib/canonicalize.h"

#include <cstdlib>

char *
canonicalize_file_name (const char *name)
{
  return realpath (name, nullptr);
}
