// The compressed symbol table of ".gnu_debugdata": the input is the
// section's contents, put into a copy of a small ELF file; the embedded
// object is opened and read whole.  Any contents must end in no object
// or a readable one, never a crash or a hang.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "debugger/cli/cli-out.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/minidebug.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  static bool initialised;
  if (!initialised)
    {
      main_ui = current_ui = new ui (tmpfile (), tmpfile (), tmpfile ());
      current_uiout = new cli_ui_out (kiv_stdout);
      kiv_mirt_init ();
      initialised = true;
    }

  /* An ELF relocatable file whose only section is ".gnu_debugdata":
     header, the section's bytes, then the section headers.  */
  std::string elf (64, '\0');
  const char shstrtab[] = "\0.gnu_debugdata\0.shstrtab";
  size_t data_off = 64;
  size_t strtab_off = data_off + size;
  size_t shoff = (strtab_off + sizeof shstrtab + 7) & ~(size_t) 7;

  auto put = [&] (size_t off, uint64_t v, int n)
    {
      if (elf.size () < off + n)
	elf.resize (off + n, '\0');
      for (int i = 0; i < n; i++)
	elf[off + i] = (char) (v >> (8 * i));
    };

  memcpy (&elf[0], "\177ELF\2\1\1", 7);
  put (16, 1, 2);		/* ET_REL */
  put (18, 62, 2);		/* EM_X86_64 */
  put (20, 1, 4);
  put (40, shoff, 8);
  put (52, 64, 2);
  put (58, 64, 2);
  put (60, 3, 2);		/* three section headers */
  put (62, 2, 2);		/* .shstrtab is the last */
  elf.append ((const char *) data, size);
  elf.append (shstrtab, sizeof shstrtab);
  elf.resize (shoff + 3 * 64, '\0');
  /* [1] .gnu_debugdata, PROGBITS.  */
  put (shoff + 64 + 0, 1, 4);
  put (shoff + 64 + 4, 1, 4);
  put (shoff + 64 + 24, data_off, 8);
  put (shoff + 64 + 32, size, 8);
  /* [2] .shstrtab, STRTAB.  */
  put (shoff + 128 + 0, 16, 4);
  put (shoff + 128 + 4, 3, 4);
  put (shoff + 128 + 24, strtab_off, 8);
  put (shoff + 128 + 32, sizeof shstrtab, 8);

  char path[] = "/tmp/kiv-fuzz-debugdata-XXXXXX";
  int fd = mkstemp (path);
  if (fd < 0)
    return 0;
  if (write (fd, elf.data (), elf.size ()) != (ssize_t) elf.size ())
    {
      close (fd);
      unlink (path);
      return 0;
    }
  close (fd);

  {
    kiv_mirt_ref_ptr abfd = kiv_mirt_open (path, nullptr);
    if (abfd != nullptr && mirt_check_format (abfd.get (), mirt_object))
      {
	kiv_mirt_ref_ptr embedded
	  = find_separate_debug_file_in_mirt (abfd.get (), path);
	if (embedded != nullptr)
	  {
	    char buf[4096];
	    mirt_seek (embedded.get (), 0, SEEK_SET);
	    while (mirt_read (buf, sizeof buf, embedded.get ()) > 0)
	      ;
	  }
      }
  }
  unlink (path);
  return 0;
}
