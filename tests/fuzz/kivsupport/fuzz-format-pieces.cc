// Users type printf formats; a format either splits into pieces whose
// texts lie within the input's bounds or is rejected with an error.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/format.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0)
    return 0;

  // The first byte picks the extensions, the rest is the format.
  bool kiv_extensions = data[0] & 1;
  bool value_extension = data[0] & 2;
  std::string text ((const char *) data + 1, size - 1);

  try
    {
      const char *arg = text.c_str ();
      format_pieces pieces (&arg, kiv_extensions, value_extension);
      if (arg < text.c_str () || arg > text.c_str () + text.size ())
	__builtin_trap ();

      size_t total = 0;
      for (const format_piece &piece : pieces)
	{
	  size_t len = strlen (piece.string);
	  if (len == 0 || piece.n_int_args < 0 || piece.n_int_args > 2)
	    __builtin_trap ();
	  if (piece.argclass != text_piece && piece.string[0] != '%')
	    __builtin_trap ();
	  total += len;
	}
      if (total > text.size ())
	__builtin_trap ();
    }
  catch (const kiv_exception_error &)
    {
    }

  return 0;
}
