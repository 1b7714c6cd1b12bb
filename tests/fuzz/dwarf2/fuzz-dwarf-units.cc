/* Unit headers and abbreviation tables of arbitrary bytes: the input is
   a 2-byte length, that many bytes of .debug_info, and the rest as
   .debug_abbrev.  Every unit is read as far as its first DIE's
   abbreviation; bad input must end in an error, never a crash or a read
   outside the buffers.  */

#include <cstddef>
#include <cstdint>
#include <vector>

#include "debugger/dwarf2/abbrev.h"
#include "debugger/dwarf2/comp-unit-head.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/section.h"
#include "kivsupport/common-exceptions.h"
#include "mirt/format.h"
#include "mirt/mirt.h"
#include "mirt/opening.h"
#include "mirt/section.h"

/* An ELF file whose sections lend the buffers their byte order and
   names: the fuzzer's own program.  */

static mirt *
host_file ()
{
  static mirt *abfd = []
    {
      mirt *f = mirt_openr ("/proc/self/exe", nullptr);
      if (f == nullptr || !mirt_check_format (f, mirt_object))
	abort ();
      return f;
    } ();
  return abfd;
}

static dwarf2_section_info
section_over (const char *name, const std::vector<kiv_byte> &bytes)
{
  dwarf2_section_info s {};
  s.s.section = mirt_get_section_by_name (host_file (), name);
  if (s.s.section == nullptr)
    s.s.section = host_file ()->sections;
  s.buffer = bytes.data ();
  s.size = bytes.size ();
  s.readin = true;
  return s;
}

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  if (size < 2)
    return 0;
  size_t info_size = data[0] | (data[1] << 8);
  data += 2;
  size -= 2;
  if (info_size > size)
    info_size = size;

  /* Copies, so that a read past the end is a read past an allocation.  */
  std::vector<kiv_byte> info (data, data + info_size);
  std::vector<kiv_byte> abbrev (data + info_size, data + size);

  dwarf2_section_info info_sect = section_over (".text", info);
  dwarf2_section_info abbrev_sect = section_over (".data", abbrev);

  const kiv_byte *p = info.data ();
  const kiv_byte *end = info.data () + info.size ();
  int units = 0;
  while (p < end && units++ < 64)
    {
      comp_unit_head header {};
      try
	{
	  const kiv_byte *first_die
	    = read_and_check_comp_unit_head (nullptr, &header, &info_sect,
					     &abbrev_sect, p,
					     rcuh_kind::COMPILE);
	  abbrev_table_up table
	    = abbrev_table::read (&abbrev_sect, header.abbrev_sect_off);
	  const kiv_byte *unit_end = p + header.get_length_with_initial ();
	  if (first_die < unit_end)
	    {
	      unsigned int bytes_read;
	      unsigned int code
		= read_unsigned_leb128 (host_file (), first_die, unit_end,
					&bytes_read);
	      table->lookup_abbrev (code);
	    }
	  p = unit_end;
	}
      catch (const kiv_exception_error &)
	{
	  break;
	}
    }
  return 0;
}
