// Fuzz target for the D demangler: the input is a mangled name.  Every
// input must give a result or none, never crash, hang or exhaust the
// stack.

#include "libtorv/demangle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  std::string name (reinterpret_cast<const char *> (data), size);
  std::free (dlang_demangle (name.c_str (), 0));
  return 0;
}
