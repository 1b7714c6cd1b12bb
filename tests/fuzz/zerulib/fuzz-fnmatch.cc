// Wildcard patterns and names from outside: both matchers, in a
// single-byte and a UTF-8 locale, must answer without crashing or
// running away.  Input: one flags byte, then pattern NUL string.

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zerulib/fnmatch.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 1 || size > 4096)
    return 0;
  int flags = data[0] & 0x3f;
  std::string rest (reinterpret_cast<const char *> (data + 1), size - 1);
  size_t nul = rest.find ('\0');
  std::string pattern = rest.substr (0, nul);
  std::string string = nul == std::string::npos ? "" : rest.substr (nul + 1);
  string = string.substr (0, string.find ('\0'));

  int r = fnmatch (pattern.c_str (), string.c_str (), flags & 0x1f);
  if (r != 0 && r != FNM_NOMATCH)
    abort ();

  /* Extended patterns retry every split of the string at each level of
     nesting: polynomial, but steeply so; fuzz them on shorter texts.  */
  if ((flags & FNM_EXTPATTERNS) && pattern.size () + string.size () > 64)
    flags &= ~FNM_EXTPATTERNS;

  static bool have_utf8 = setlocale (LC_ALL, "C.UTF-8") != nullptr;
  for (const char *loc : { "C", have_utf8 ? "C.UTF-8" : "C" })
    {
      setlocale (LC_ALL, loc);
      r = rpl_fnmatch (pattern.c_str (), string.c_str (), flags);
      if (r < -2 || r > FNM_NOMATCH)
	abort ();
    }
  return 0;
}
