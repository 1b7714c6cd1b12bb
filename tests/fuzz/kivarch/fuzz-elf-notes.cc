// Notes of object and core files as the OS ABI sniffers and the Linux
// mapped-files reader see them.  The first input byte chooses the
// section: an ABI note of an object file (".note.ABI-tag",
// ".note.netbsd.ident", ".note.openbsd.ident"), or the NT_FILE note of a
// core file; the rest is the section's contents.  Any contents must end
// in an answer or a warning, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "debugger/kivarch/linux-proc.h"
#include "debugger/kivarch/osabi.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-exceptions.h"
#include "mirt/format.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"

namespace
{

void
put (std::string &b, size_t off, uint64_t v, int n)
{
  if (b.size () < off + n)
    b.resize (off + n, '\0');
  for (int i = 0; i < n; i++)
    b[off + i] = (char) (v >> (8 * i));
}

/* A relocatable x86-64 file with one note section NAME holding DATA.  */
std::string
object_with_note (const char *name, const uint8_t *data, size_t size)
{
  std::string shstrtab = std::string ("\0.shstrtab\0", 11) + name + '\0';
  std::string elf (64, '\0');
  memcpy (&elf[0], "\177ELF\2\1\1", 7);
  put (elf, 16, 1, 2);
  put (elf, 18, 62, 2);
  put (elf, 20, 1, 4);
  size_t strtab_off = 64;
  size_t note_off = (strtab_off + shstrtab.size () + 3) & ~(size_t) 3;
  size_t shoff = (note_off + size + 7) & ~(size_t) 7;
  elf.resize (note_off, '\0');
  elf.replace (strtab_off, shstrtab.size (), shstrtab);
  elf.append ((const char *) data, size);
  elf.resize (shoff + 3 * 64, '\0');
  put (elf, 40, shoff, 8);
  put (elf, 52, 64, 2);
  put (elf, 58, 64, 2);
  put (elf, 60, 3, 2);
  put (elf, 62, 1, 2);
  put (elf, shoff + 64, 1, 4);
  put (elf, shoff + 64 + 4, 3, 4);
  put (elf, shoff + 64 + 24, strtab_off, 8);
  put (elf, shoff + 64 + 32, shstrtab.size (), 8);
  put (elf, shoff + 128, 11, 4);
  put (elf, shoff + 128 + 4, 7, 4);
  put (elf, shoff + 128 + 24, note_off, 8);
  put (elf, shoff + 128 + 32, size, 8);
  return elf;
}

/* An x86-64 core file whose only note is NT_FILE with DATA.  */
std::string
core_with_file_note (const uint8_t *data, size_t size)
{
  std::string note (20, '\0');
  put (note, 0, 5, 4);
  put (note, 4, size, 4);
  put (note, 8, 0x46494c45, 4);
  memcpy (&note[12], "CORE", 5);
  note.append ((const char *) data, size);
  note.resize ((note.size () + 3) & ~(size_t) 3, '\0');

  std::string core (64 + 56, '\0');
  memcpy (&core[0], "\177ELF\2\1\1", 7);
  put (core, 16, 4, 2);
  put (core, 18, 62, 2);
  put (core, 20, 1, 4);
  put (core, 32, 64, 8);
  put (core, 52, 64, 2);
  put (core, 54, 56, 2);
  put (core, 56, 1, 2);
  put (core, 64, 4, 4);
  put (core, 64 + 8, core.size (), 8);
  put (core, 64 + 32, note.size (), 8);
  put (core, 64 + 40, note.size (), 8);
  put (core, 64 + 48, 4, 8);
  return core + note;
}

} /* namespace */

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  static std::string path;
  static struct kivarch *arch;
  if (!initialised)
    {
      main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      kiv_mirt_init ();
      arch = kivarch_test_arch ();
      char tmpl[] = "/tmp/kiv-fuzz-notes-XXXXXX";
      int fd = mkstemp (tmpl);
      if (fd >= 0)
	close (fd);
      path = tmpl;
      initialised = true;
    }
  if (size == 0)
    return 0;

  static const char *const names[]
    = { ".note.ABI-tag", ".note.netbsd.ident", ".note.openbsd.ident" };
  unsigned choice = data[0] % 4;
  std::string file
    = (choice < 3 ? object_with_note (names[choice], data + 1, size - 1)
       : core_with_file_note (data + 1, size - 1));

  FILE *out = fopen (path.c_str (), "wb");
  if (out == nullptr)
    return 0;
  fwrite (file.data (), 1, file.size (), out);
  fclose (out);

  try
    {
      kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr, -1);
      if (abfd == nullptr)
	return 0;
      if (choice < 3)
	{
	  if (mirt_check_format (abfd.get (), mirt_object))
	    kivarch_lookup_osabi (abfd.get ());
	}
      else if (mirt_check_format (abfd.get (), mirt_core))
	linux_read_core_file_mappings
	  (arch, abfd.get (), [] (ULONGEST) {},
	   [] (int, ULONGEST, ULONGEST, ULONGEST, const char *name,
	       const mirt_build_id *)
	     {
	       /* Every name handed out must be a terminated string.  */
	       (void) strlen (name);
	     });
    }
  catch (const kiv_exception &)
    {
    }
  return 0;
}
