// The text of /proc/PID/smaps (or maps) as a target reports it: parsed
// into mappings, and each mapping's dump decision taken.  Any text must
// end in a list of mappings, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/kivarch/linux-proc.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      initialised = true;
    }

  std::string text ((const char *) data, size);
  try
    {
      for (const smaps_data &m : parse_smaps_data (text.c_str (), "smaps"))
	/* Offsets other than 0 keep the decision off target memory.  */
	mapping_should_be_dumped (0x7f, m.vmflags, m.priv, m.mapping_anon_p,
				  m.mapping_file_p, m.filename.c_str (),
				  m.start_address, m.offset | 1);
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
