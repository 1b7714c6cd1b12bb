// Replies from a remote target are untrusted: unescaping and hex decoding
// must stay inside their buffers and fail only with errors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/rsp-low.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size == 0 || size > 65536)
    return 0;

  // The first byte sets the output limit, the rest is the reply.
  int limit = data[0];
  const uint8_t *reply = data + 1;
  int len = size - 1;

  std::vector<uint8_t> out (limit);
  try
    {
      int n = remote_unescape_input (reply, len, out.data (), limit);
      if (n < 0 || n > limit)
	__builtin_trap ();

      // What was unescaped escapes back to something that unescapes to it.
      std::vector<uint8_t> again (2 * n + 1);
      int units;
      int m = remote_escape_output (out.data (), n, 1, again.data (), &units,
				    again.size ());
      if (units != n)
	__builtin_trap ();
      std::vector<uint8_t> back (n + 1);
      if (remote_unescape_input (again.data (), m, back.data (), n + 1) != n)
	__builtin_trap ();
    }
  catch (const kiv_exception_error &)
    {
    }

  std::string text ((const char *) reply, len);
  uint64_t value;
  const char *end = unpack_varlen_hex (text.c_str (), &value);
  if (end < text.c_str () || end > text.c_str () + text.size ())
    __builtin_trap ();

  try
    {
      std::string bytes = hex2str (text.c_str ());
      if (bytes.size () > text.size () / 2)
	__builtin_trap ();
    }
  catch (const kiv_exception_error &)
    {
    }

  return 0;
}
