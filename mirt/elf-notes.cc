/* Reading and walking note areas: the notes of PT_NOTE segments and of
   SHT_NOTE sections.  Object files yield their build id, program
   properties and static-probe notes here; core files pass every note on
   to the core-note parsers.  */

#include "mirt/elf-notes.h"

#include <cstdlib>
#include <cstring>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"

namespace {

constexpr size_t note_header_size = 12;

uint64_t
align_up (uint64_t value, uint64_t align)
{
  return (value + align - 1) & ~(align - 1);
}

bool
name_is (const Elf_Internal_Note *note, const char *name)
{
  size_t len = strlen (name) + 1;
  return note->namesz == len && memcmp (note->namedata, name, len) == 0;
}

/* Static-probe notes are kept whole, newest first.  */
bool
record_sdt_note (mirt *abfd, const Elf_Internal_Note *note)
{
  sdt_note *cur = static_cast<sdt_note *> (
    mirt_alloc (abfd, sizeof (sdt_note) + note->descsz));
  if (cur == nullptr)
    return false;
  cur->size = note->descsz;
  memcpy (cur->data, note->descdata, note->descsz);
  cur->next = static_cast<sdt_note *> (elf_tdata (abfd)->sdt_note_head);
  elf_tdata (abfd)->sdt_note_head = cur;
  return true;
}

bool
parse_object_note (mirt *abfd, Elf_Internal_Note *note)
{
  if (name_is (note, "stapsdt") && note->type == 3)
    return record_sdt_note (abfd, note);
  if (name_is (note, "GNU")
      && (note->type == NT_GNU_BUILD_ID
	  || note->type == NT_GNU_PROPERTY_TYPE_0))
    return elfobj_parse_build_note (abfd, note);
  return true;
}

} // namespace

bool
_mirt_elf_parse_notes (mirt *abfd, char *buf, size_t size, mirt_file_ptr offset,
		 size_t align)
{
  if (align < 4)
    align = 4;
  if (align != 4 && align != 8)
    return false;

  size_t pos = 0;
  while (size - pos >= note_header_size)
    {
      Elf_Internal_Note in;
      const uint8_t *hdr = reinterpret_cast<const uint8_t *> (buf + pos);
      in.namesz = abfd->target->h_get_32 (hdr);
      in.descsz = abfd->target->h_get_32 (hdr + 4);
      in.type = abfd->target->h_get_32 (hdr + 8);

      size_t avail = size - pos - note_header_size;
      if (in.namesz > avail)
	return false;
      in.namedata = buf + pos + note_header_size;
      uint64_t desc_off = align_up (note_header_size + in.namesz, align);
      if (in.descsz != 0
	  && (desc_off >= size - pos || in.descsz > size - pos - desc_off))
	return false;
      in.descdata = buf + pos + desc_off;
      in.descpos = offset + (mirt_file_ptr) (pos + desc_off);

      switch (abfd->format)
	{
	case mirt_object:
	  if (!parse_object_note (abfd, &in))
	    return false;
	  break;
	case mirt_core:
	  if (!elfcore_dispatch_note (abfd, &in))
	    return false;
	  break;
	default:
	  return true;
	}

      uint64_t next = align_up (desc_off + in.descsz, align);
      if (next >= size - pos)
	return true;
      pos += next;
    }
  /* A few stray bytes after the last note: the area is malformed, though
     the notes before them have been used.  */
  return pos == size;
}

bool
elf_read_notes (mirt *abfd, mirt_file_ptr offset, mirt_size_type size,
		size_t align)
{
  if (size == 0 || size == (mirt_size_type) -1)
    return true;
  if (mirt_seek (abfd, offset, SEEK_SET) != 0)
    return false;
  uint64_t filesize = mirt_get_file_size (abfd);
  if (filesize != 0 && size > filesize)
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  /* A heap buffer: the walk allocates sections from the pool, which
     must outlive the buffer.  */
  char *buf = static_cast<char *> (malloc (size + 1));
  if (buf == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      return false;
    }
  if (mirt_read (buf, (int64_t) size, abfd) != (int64_t) size)
    {
      if (mirt_get_error () != mirt_error_system_call)
	mirt_set_error (mirt_error_file_truncated);
      free (buf);
      return false;
    }
  buf[size] = '\0';
  bool ok = _mirt_elf_parse_notes (abfd, buf, size, offset, align);
  free (buf);
  return ok;
}
