// zlib streams from outside.  Input: the expected output size as a 24-bit
// big-endian number, then the stream.  The same bytes, with the size as
// its 64-bit header, also go through the ".zdebug" section path.

#include <cstdint>
#include <vector>

#include "libtrell/decompress.h"
#include "tests/fuzz/libtrell/fuzz-state.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 3)
    return 0;
  size_t out_size = (size_t (data[0]) << 16) | (data[1] << 8) | data[2];

  std::vector<uint16_t> work (trell_zlib_work_size / 2);
  std::vector<unsigned char> out (out_size);
  std::vector<unsigned char> stream (data + 3, data + size);
  trell_inflate (stream.data (), stream.size (), work.data (), out.data (),
		 out_size);

  trell_fuzz::input_state state;
  std::vector<unsigned char> section = { 'Z', 'L', 'I', 'B', 0, 0, 0, 0, 0 };
  section.insert (section.end (), data, data + size);
  unsigned char *result;
  size_t result_size;
  if (backtrace_uncompress_zdebug (state.get (), section.data (),
				   section.size (), trell_fuzz::ignore_error,
				   nullptr, &result, &result_size)
      && result != nullptr)
    backtrace_free (state.get (), result, result_size,
		    trell_fuzz::ignore_error, nullptr);
  return 0;
}
