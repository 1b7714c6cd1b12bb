// The run-time linker's link maps as read from the inferior's memory:
// the input is an image of memory at 0x1000 holding r_debug at its start,
// read with the 64-bit and the 32-bit layouts.  Any image must end in a
// list (possibly empty) or an error, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "debugger/cli/cli-out.h"
#include "debugger/objfiles/solib-svr4.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"

namespace {

const CORE_ADDR image_base = 0x1000;

struct image
{
  const uint8_t *data;
  size_t size;

  int read (CORE_ADDR addr, kiv_byte *buf, size_t len) const
  {
    if (addr < image_base || addr - image_base > size
	|| len > size - (addr - image_base))
      return -1;
    memcpy (buf, data + (addr - image_base), len);
    return 0;
  }
};

void
read_all (const image &img, const link_map_offsets &lmo, int ptr_size)
{
  svr4_memory mem { ptr_size, MIRT_ENDIAN_LITTLE,
		    [&] (CORE_ADDR a, kiv_byte *b, size_t n)
		    { return img.read (a, b, n); } };
  svr4_info info;
  try
    {
      svr4_read_namespaces (&info, lmo, mem, image_base, true);
      svr4_read_r_brk (lmo, mem, image_base);
    }
  catch (const kiv_exception &)
    {
    }
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      current_uiout = new cli_ui_out (kiv_stdout);
      initialised = true;
    }

  image img { data, size };
  read_all (img, *svr4_lp64_fetch_link_map_offsets (), 8);
  read_all (img, *svr4_ilp32_fetch_link_map_offsets (), 4);
  return 0;
}
