// zlib streams from outside.  Input: the expected output size as a 24-bit
// big-endian number, then the stream.  The same bytes, with the size as
// its 64-bit header, also go through the ".zdebug" section path.

#include <cstdint>
#include <cstring>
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
  if (size < 3 || state () == nullptr)
    return 0;
  size_t out_size = (size_t (data[0]) << 16) | (data[1] << 8) | data[2];
  const unsigned char *stream = data + 3;
  size_t stream_size = size - 3;

  std::vector<uint16_t> work (trell_zstd_work_size / 2);
  std::vector<unsigned char> out (out_size);
  trell_inflate (stream, stream_size, work.data (), out.data (), out_size);

  std::vector<unsigned char> section = { 'Z', 'L', 'I', 'B', 0, 0, 0, 0, 0 };
  section.insert (section.end (), data, data + size);
  unsigned char *result;
  size_t result_size;
  if (backtrace_uncompress_zdebug (state (), section.data (), section.size (),
				   ignore_error, nullptr, &result,
				   &result_size)
      && result != nullptr)
    backtrace_free (state (), result, result_size, ignore_error, nullptr);
  return 0;
}
