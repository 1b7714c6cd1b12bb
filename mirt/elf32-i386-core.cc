/* i386 process-status and process-information notes: the FreeBSD
   layouts (recognised by owner, checked by version) and the Linux ones
   (recognised by size).  */

#include "mirt/elf32-i386.h"

#include <cstring>

#include "mirt/elf-notes.h"

namespace {

bool
freebsd_owner (const Elf_Internal_Note *note)
{
  return note->namesz == 8 && memcmp (note->namedata, "FreeBSD", 8) == 0;
}

uint64_t
word (mirt *abfd, const Elf_Internal_Note *note, size_t offset)
{
  return abfd->target->get_32 (note->descdata + offset);
}

} // namespace

bool
elf_i386_core_prstatus (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = elf_tdata (abfd)->core;
  mirt_size_type size;
  size_t offset;
  if (freebsd_owner (note))
    {
      /* The fixed fields end at 28; a shorter record cannot be read.  */
      if (note->descsz < 28 || word (abfd, note, 0) != 1)
	return false;
      core->signal = (int) word (abfd, note, 20);
      core->lwpid = (int) word (abfd, note, 24);
      size = word (abfd, note, 8);
      offset = 28;
      if (size > note->descsz - offset)
	return false;
    }
  else if (note->descsz == 144)
    {
      core->signal = (int) abfd->target->get_16 (note->descdata + 12);
      core->lwpid = (int) word (abfd, note, 24);
      offset = 72;
      size = 68;
    }
  else
    return false;
  return _mirt_elfcore_make_pseudosection (abfd, ".reg", size,
					   note->descpos + offset);
}

bool
elf_i386_core_psinfo (mirt *abfd, Elf_Internal_Note *note)
{
  core_elf_obj_tdata *core = elf_tdata (abfd)->core;
  if (freebsd_owner (note))
    {
      if (note->descsz < 25 + 81 || word (abfd, note, 0) != 1)
	return false;
      core->program = _mirt_elfcore_strndup (abfd, note->descdata + 8, 17);
      core->command = _mirt_elfcore_strndup (abfd, note->descdata + 25, 81);
    }
  else if (note->descsz == 124)
    {
      core->pid = (int) word (abfd, note, 12);
      core->program = _mirt_elfcore_strndup (abfd, note->descdata + 28, 16);
      core->command = _mirt_elfcore_strndup (abfd, note->descdata + 44, 80);
    }
  else
    return false;

  _mirt_elfcore_trim_one_blank (core->command);
  return true;
}
