/* The build id of an image inside a core file.  A core's loadable
   segments often begin with the first page of a mapped executable or
   library; when that page holds an ELF header whose program headers
   point at notes also present in the core, their build id identifies
   the image.  */

#include "mirt/elf-notes.h"

#include <cstdlib>
#include <cstring>

#include "mirt/elf-generic.h"
#include "mirt/elf32-class.h"

namespace {

bool
core_find_build_id (mirt *abfd, mirt_vma offset, const elf_size_info *s)
{
  if (mirt_seek (abfd, (int64_t) offset, SEEK_SET) != 0)
    return false;
  unsigned char x_ehdr[64];
  if (mirt_read (x_ehdr, s->sizeof_ehdr, abfd) != s->sizeof_ehdr)
    {
      if (mirt_get_error () != mirt_error_system_call)
	mirt_set_error (mirt_error_wrong_format);
      return false;
    }
  if (!_mirt_elf_ident_matches (abfd, x_ehdr, s->elfclass))
    {
      mirt_set_error (mirt_error_wrong_format);
      return false;
    }
  Elf_Internal_Ehdr ehdr;
  _mirt_elf_swap_ehdr_in (abfd, s, x_ehdr, &ehdr);
  if (ehdr.e_phentsize != s->sizeof_phdr || ehdr.e_phnum == 0)
    return false;

  if (mirt_seek (abfd, (int64_t) (offset + ehdr.e_phoff), SEEK_SET) != 0)
    return false;
  for (unsigned int i = 0; i < ehdr.e_phnum; i++)
    {
      unsigned char x_phdr[56];
      if (mirt_read (x_phdr, s->sizeof_phdr, abfd) != s->sizeof_phdr)
	return false;
      Elf_Internal_Phdr phdr;
      _mirt_elf_swap_phdr_in (abfd, s, x_phdr, &phdr);
      if (phdr.p_type == PT_NOTE && phdr.p_filesz != 0)
	{
	  /* A broken note area in a dumped image is no concern of the
	     core's.  */
	  (void) elf_read_notes (abfd, offset + phdr.p_offset, phdr.p_filesz,
				 phdr.p_align);
	  if (mirt_seek (abfd,
			 (int64_t) (offset + ehdr.e_phoff
				    + (uint64_t) (i + 1) * s->sizeof_phdr),
			 SEEK_SET) != 0)
	    return false;
	  if (abfd->build_id != nullptr)
	    return true;
	}
    }
  return false;
}

} // namespace

bool
_mirt_elf64_core_find_build_id (mirt *abfd, mirt_vma offset)
{
  return core_find_build_id (abfd, offset, &_mirt_elf64_size_info);
}

bool
_mirt_elf32_core_find_build_id (mirt *abfd, mirt_vma offset)
{
  return core_find_build_id (abfd, offset, &_mirt_elf32_size_info);
}
