/* Program headers as sections.  Core files have no section headers, so
   each segment becomes one section, or two when its file part is shorter
   than its memory part (the tail becomes a section without contents);
   PT_NOTE segments are then parsed, and the PT_LOAD segments of a core
   are searched for the build id of the image they hold.  */

#include "mirt/elf-notes.h"

#include <cstdio>
#include <cstring>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace {

const char *
segment_type_name (uint64_t p_type)
{
  switch (p_type)
    {
    case PT_NULL: return "null";
    case PT_LOAD: return "load";
    case PT_DYNAMIC: return "dynamic";
    case PT_INTERP: return "interp";
    case PT_NOTE: return "note";
    case PT_SHLIB: return "shlib";
    case PT_PHDR: return "phdr";
    case PT_GNU_EH_FRAME: return "eh_frame_hdr";
    case PT_GNU_STACK: return "stack";
    case PT_GNU_RELRO: return "relro";
    case PT_GNU_SFRAME: return "sframe";
    default: return nullptr;
    }
}

asection *
make_segment_section (mirt *abfd, int hdr_index, const char *type_name,
		      const char *suffix)
{
  char buf[64];
  snprintf (buf, sizeof buf, "%s%d%s", type_name, hdr_index, suffix);
  size_t len = strlen (buf) + 1;
  char *name = static_cast<char *> (mirt_alloc (abfd, len));
  if (name == nullptr)
    return nullptr;
  memcpy (name, buf, len);
  return mirt_make_section (abfd, name);
}

uint32_t
segment_flags (const Elf_Internal_Phdr *hdr, bool loaded)
{
  uint32_t flags = 0;
  if (hdr->p_type == PT_LOAD)
    {
      flags |= SEC_ALLOC;
      if (loaded)
	flags |= SEC_LOAD;
      if ((hdr->p_flags & PF_X) != 0)
	flags |= SEC_CODE;
    }
  if ((hdr->p_flags & PF_W) == 0)
    flags |= SEC_READONLY;
  return flags;
}

} // namespace

bool
_mirt_elf_make_section_from_phdr (mirt *abfd, Elf_Internal_Phdr *hdr,
				  int hdr_index, const char *type_name)
{
  unsigned int opb = mirt_octets_per_byte (abfd, nullptr);
  if (opb == 0)
    opb = 1;
  bool split = hdr->p_filesz > 0 && hdr->p_memsz > hdr->p_filesz;

  if (hdr->p_filesz > 0)
    {
      asection *sect
	= make_segment_section (abfd, hdr_index, type_name, split ? "a" : "");
      if (sect == nullptr)
	return false;
      sect->vma = hdr->p_vaddr / opb;
      sect->lma = hdr->p_paddr / opb;
      sect->size = hdr->p_filesz;
      sect->filepos = hdr->p_offset;
      sect->flags |= SEC_HAS_CONTENTS | segment_flags (hdr, true);
      sect->alignment_power = _mirt_ceil_log2 (hdr->p_align);
    }

  if (hdr->p_memsz > hdr->p_filesz)
    {
      asection *sect
	= make_segment_section (abfd, hdr_index, type_name, split ? "b" : "");
      if (sect == nullptr)
	return false;
      sect->vma = (hdr->p_vaddr + hdr->p_filesz) / opb;
      sect->lma = (hdr->p_paddr + hdr->p_filesz) / opb;
      sect->size = hdr->p_memsz - hdr->p_filesz;
      sect->filepos = hdr->p_offset + hdr->p_filesz;
      /* The tail's alignment is what its start address guarantees, no
	 more than the segment's.  */
      uint64_t lowbit = sect->vma & -sect->vma;
      uint64_t align = (lowbit == 0 || lowbit > hdr->p_align)
		       ? hdr->p_align : lowbit;
      sect->alignment_power = _mirt_ceil_log2 (align);
      sect->flags |= segment_flags (hdr, false);
    }
  return true;
}

bool
mirt_section_from_phdr (mirt *abfd, Elf_Internal_Phdr *hdr, int hdr_index)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (hdr_index == 0 && abfd->format == mirt_core)
    _mirt_elfcore_begin_notes (abfd);
  const char *name = segment_type_name (hdr->p_type);
  if (name == nullptr)
    return bed->elf_backend_section_from_phdr (abfd, hdr, hdr_index, "proc");

  if (!_mirt_elf_make_section_from_phdr (abfd, hdr, hdr_index, name))
    return false;

  if (hdr->p_type == PT_NOTE)
    return elf_read_notes (abfd, hdr->p_offset, hdr->p_filesz, hdr->p_align);

  if (hdr->p_type == PT_LOAD && abfd->format == mirt_core
      && abfd->build_id == nullptr && bed->elf_backend_core_find_build_id != nullptr)
    /* Only a chance to learn the build id: a miss is no failure.  */
    (void) bed->elf_backend_core_find_build_id (abfd, hdr->p_offset);
  return true;
}
