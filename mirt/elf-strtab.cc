/* String tables of ELF handles: loading a string section once and
   looking strings up in it with every offset checked.  */

#include "mirt/elf-mirt.h"

#include <cstring>

char *
mirt_elf_get_str_section (mirt *abfd, unsigned int shindex)
{
  if (elf_elfsections (abfd) == nullptr || shindex >= elf_numsections (abfd))
    return nullptr;
  Elf_Internal_Shdr *hdr = elf_elfsections (abfd)[shindex];
  if (hdr == nullptr)
    return nullptr;
  if (hdr->contents != nullptr)
    return (char *) hdr->contents;

  uint64_t size = hdr->sh_size;
  if (size == 0 || size == (uint64_t) -1)
    {
      hdr->sh_size = 0;
      return nullptr;
    }
  uint64_t filesize = mirt_get_file_size (abfd);
  unsigned char *buf = nullptr;
  if ((filesize == 0 || (hdr->sh_offset <= filesize
			 && size <= filesize - hdr->sh_offset))
      && mirt_seek (abfd, (int64_t) hdr->sh_offset, SEEK_SET) == 0)
    buf = (unsigned char *) _mirt_alloc_and_read (abfd, size, size);
  if (buf == nullptr)
    {
      /* Don't try again.  */
      hdr->sh_size = 0;
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      return nullptr;
    }
  if (buf[size - 1] != 0)
    {
      /* Symbol and section-name string tables make no section.  */
      if (hdr->mirt_section != nullptr)
	_mirt_error_handler ("%pB(%pA): string table is corrupt", abfd,
			     hdr->mirt_section);
      else
	_mirt_error_handler ("%pB: string table is corrupt", abfd);
      mirt_release (abfd, buf);
      mirt_set_error (mirt_error_bad_value);
      return nullptr;
    }
  hdr->contents = buf;
  return (char *) buf;
}

const char *
mirt_elf_string_from_elf_section (mirt *abfd, unsigned int shindex,
				  unsigned int strindex)
{
  if (strindex == 0)
    return "";
  if (elf_elfsections (abfd) == nullptr || shindex >= elf_numsections (abfd))
    return nullptr;
  Elf_Internal_Shdr *hdr = elf_elfsections (abfd)[shindex];
  if (hdr == nullptr)
    return nullptr;
  if (hdr->contents == nullptr)
    {
      if (hdr->sh_type != SHT_STRTAB && hdr->sh_type < SHT_LOOS)
	{
	  _mirt_error_handler ("%pB: attempt to load strings from a "
			       "non-string section (number %d)", abfd,
			       (int) shindex);
	  return nullptr;
	}
      if (mirt_elf_get_str_section (abfd, shindex) == nullptr)
	return nullptr;
    }
  else if (hdr->sh_size == 0 || hdr->contents[hdr->sh_size - 1] != 0)
    return nullptr;

  if (strindex >= hdr->sh_size)
    {
      unsigned int shstrndx = elf_elfheader (abfd)->e_shstrndx;
      const char *name;
      if (shindex == shstrndx && strindex == hdr->sh_name)
	name = ".shstrtab";
      else
	{
	  name = mirt_elf_string_from_elf_section (abfd, shstrndx,
						   hdr->sh_name);
	  if (name == nullptr)
	    name = "";
	}
      _mirt_error_handler ("%pB: invalid string offset %u >= %lu for "
			   "section `%s'", abfd, strindex,
			   (unsigned long) hdr->sh_size, name);
      return nullptr;
    }
  return (const char *) hdr->contents + strindex;
}
