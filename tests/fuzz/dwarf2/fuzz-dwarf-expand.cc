/* Whole-program reading of arbitrary DWARF: the input replaces the start
   of the .debug_info, .debug_abbrev and .debug_line sections of a small
   -g program (a 2-byte length for each of the first two, the rest for
   .debug_line), which is then loaded as the main program, so that unit
   lists, DIE trees, types, symbols and line programs are all read.  Bad
   input must end in an error or a warning, never a crash, a hang or a
   read outside the sections.  */

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/init.h"
#include "debugger/top/interps.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/run-on-main-thread.h"
#include "mirt/format.h"
#include "mirt/mirt.h"
#include "tests/support/debugger-startup.h"

namespace {

struct template_file
{
  std::vector<unsigned char> bytes;
  /* File offset and size of .debug_info, .debug_abbrev, .debug_line.  */
  uint64_t pos[3] = {}, size[3] = {};
  std::string scratch;
};

const template_file &
the_template ()
{
  static template_file t = []
    {
      template_file r;
      FILE *in = fopen (DWARF_FUZZ_TEMPLATE, "rb");
      if (in == nullptr)
	abort ();
      int c;
      while ((c = fgetc (in)) != EOF)
	r.bytes.push_back (c);
      fclose (in);

      kiv_mirt_ref_ptr abfd = kiv_mirt_open (DWARF_FUZZ_TEMPLATE, nullptr);
      if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
	abort ();
      const char *names[3] = { ".debug_info", ".debug_abbrev", ".debug_line" };
      for (int i = 0; i < 3; ++i)
	{
	  asection *s = mirt_get_section_by_name (abfd.get (), names[i]);
	  if (s == nullptr)
	    abort ();
	  r.pos[i] = s->filepos;
	  r.size[i] = s->size;
	}
      r.scratch = "/tmp/kiv-fuzz-dwarf-expand-" + std::to_string (getpid ());
      return r;
    } ();
  return t;
}

void
init_debugger ()
{
  start_debugger_core ();
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  init_debugger ();
  const template_file &t = the_template ();

  std::vector<unsigned char> file = t.bytes;
  size_t lens[3];
  for (int i = 0; i < 2; ++i)
    {
      if (size < 2)
	return 0;
      lens[i] = data[0] | (data[1] << 8);
      data += 2;
      size -= 2;
    }
  const uint8_t *parts[3];
  for (int i = 0; i < 2; ++i)
    {
      if (lens[i] > size)
	lens[i] = size;
      parts[i] = data;
      data += lens[i];
      size -= lens[i];
    }
  parts[2] = data;
  lens[2] = size;

  /* Each part overwrites the start of its section; the sizes stay.  */
  for (int i = 0; i < 3; ++i)
    memcpy (file.data () + t.pos[i], parts[i],
	    lens[i] < t.size[i] ? lens[i] : t.size[i]);

  FILE *out = fopen (t.scratch.c_str (), "wb");
  if (out == nullptr)
    return 0;
  fwrite (file.data (), 1, file.size (), out);
  fclose (out);

  try
    {
      symbol_file_add_main (t.scratch.c_str (), symfile_add_flags ());
    }
  catch (const kiv_exception &)
    {
    }
  try
    {
      symbol_file_clear (0);
    }
  catch (const kiv_exception &)
    {
    }
  unlink (t.scratch.c_str ());
  return 0;
}
