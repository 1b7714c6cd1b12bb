/* The program headers of an ELF handle for callers outside the library
   (the debugger finds the segments of executables and core files with
   them), in the host form: eight 64-bit fields each.  */

#include <cstring>

#include "mirt/elf-mirt.h"
#include "mirt/error.h"

long
mirt_get_elf_phdr_upper_bound (mirt *abfd)
{
  if (!is_elf_handle (abfd))
    {
      mirt_set_error (mirt_error_wrong_format);
      return -1;
    }
  return (long) (elf_elfheader (abfd)->e_phnum * sizeof (Elf_Internal_Phdr));
}

int
mirt_get_elf_phdrs (mirt *abfd, void *phdrs)
{
  if (!is_elf_handle (abfd))
    {
      mirt_set_error (mirt_error_wrong_format);
      return -1;
    }
  unsigned int num = elf_elfheader (abfd)->e_phnum;
  if (num == 0 || elf_tdata (abfd)->phdr == nullptr)
    return 0;
  memcpy (phdrs, elf_tdata (abfd)->phdr, num * sizeof (Elf_Internal_Phdr));
  return (int) num;
}
