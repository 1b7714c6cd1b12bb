// Command arguments and protocol text reach these scanners unfiltered:
// numbers, quoted words and hexadecimal strings must end in a value or an
// error, never a crash or a read past the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;

  // The first byte picks the base; the rest is the text.
  int base = data[0] % 40;
  std::string text ((const char *) data + 1, size - 1);
  const char *str = text.c_str ();

  const char *end = nullptr;
  strtoulst (str, &end, base);
  if (end != nullptr && (end < str || end > str + text.size ()))
    __builtin_trap ();

  const char *cursor = str;
  while (*cursor != '\0')
    {
      const char *before = cursor;
      std::string word = extract_string_maybe_quoted (&cursor);
      if (cursor < before || cursor > str + text.size ()
	  || word.size () > text.size ())
	__builtin_trap ();
      if (cursor == before)
	break;
    }

  try
    {
      std::vector<uint8_t> bytes = hex2bin (str);
      if (bytes.size () > text.size () / 2)
	__builtin_trap ();
    }
  catch (const kiv_exception_error &)
    {
    }

  return 0;
}
