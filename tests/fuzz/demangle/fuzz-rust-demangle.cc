// Fuzz target for the Rust demangler: the input is a mangled name; the
// first byte chooses verbose output.  DEMANGLE_NO_RECURSE_LIMIT is left
// out: lifting the nesting bound is the caller's choice.

#include "libtorv/demangle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;
  int options = (data[0] & 1) ? DEMANGLE_VERBOSE : 0;
  std::string name (reinterpret_cast<const char *> (data) + 1, size - 1);
  std::free (rust_demangle (name.c_str (), options));
  return 0;
}
