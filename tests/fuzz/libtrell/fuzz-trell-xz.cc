// XZ streams from outside, as found in ".gnu_debugdata" sections.

#include <cstdint>
#include <vector>

#include "libtrell/decompress.h"
#include "tests/fuzz/libtrell/fuzz-state.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  trell_fuzz::input_state state;
  /* A copy, so that reads past the end are caught.  */
  std::vector<unsigned char> in (data, data + size);
  unsigned char *out;
  size_t out_size;
  if (backtrace_uncompress_lzma (state.get (), in.data (), in.size (),
				 trell_fuzz::ignore_error, nullptr, &out,
				 &out_size)
      && out != nullptr)
    backtrace_free (state.get (), out, out_size, trell_fuzz::ignore_error,
		    nullptr);
  return 0;
}
