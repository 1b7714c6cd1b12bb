// Fuzz target for the C++ demangler: the input is a mangled name; the
// first byte chooses the options.  Every entry point must give a result
// or none, never crash, hang or exhaust the stack.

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
  // DEMANGLE_NO_RECURSE_LIMIT is left out: it lifts the bounds that keep
  // deep names off the stack, by the caller's choice.
  const int option_bits[] = { DEMANGLE_PARAMS, DEMANGLE_JAVA,
			      DEMANGLE_VERBOSE, DEMANGLE_TYPES,
			      DEMANGLE_RET_POSTFIX, DEMANGLE_RET_DROP };
  int options = 0;
  for (int i = 0; i < 6; i++)
    if (data[0] & (1 << i))
      options |= option_bits[i];
  std::string name (reinterpret_cast<const char *> (data) + 1, size - 1);
  const char *s = name.c_str ();

  std::free (cplus_demangle_v3 (s, options));
  if (data[0] & 0x40)
    std::free (java_demangle_v3 (s));
  if (data[0] & 0x80)
    {
      // The tree entry has no length limit; print what it parses.
      void *storage = nullptr;
      demangle_component *dc = cplus_demangle_v3_components (s, options,
							      &storage);
      if (dc)
	{
	  size_t allocated;
	  std::free (cplus_demangle_print (options, dc, 64, &allocated));
	}
      std::free (storage);
      is_zeru_v3_mangled_ctor (s);
      is_zeru_v3_mangled_dtor (s);
    }
  return 0;
}
