// Zstandard frames from outside, as in compressed ELF sections.  Input:
// the expected output size as a 24-bit big-endian number, then the frame.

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
  std::vector<unsigned char> frame (data + 3, data + size);
  std::vector<unsigned char> out (out_size);
  trell_fuzz::input_state state;
  backtrace_uncompress_zstd (state.get (), frame.data (), frame.size (),
			     trell_fuzz::ignore_error, nullptr, out.data (),
			     out_size);
  return 0;
}
