// XZ streams from outside, as found in ".gnu_debugdata" sections.

#include <cstdint>
#include <vector>

#include "libtrell/alloc.h"
#include "libtrell/decompress.h"

namespace {

void
ignore_error (void *, const char *, int)
{
}

trell_state *
state ()
{
  static trell_state *s
    = backtrace_create_state (nullptr, 0, ignore_error, nullptr);
  return s;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (state () == nullptr)
    return 0;
  /* A copy, so that reads past the end are caught.  */
  std::vector<unsigned char> in (data, data + size);
  unsigned char *out;
  size_t out_size;
  if (backtrace_uncompress_lzma (state (), in.data (), in.size (),
				 ignore_error, nullptr, &out, &out_size)
      && out != nullptr)
    backtrace_free (state (), out, out_size, ignore_error, nullptr);
  return 0;
}
