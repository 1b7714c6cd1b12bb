/* Linux process-status and process-information notes of x86-64 and x32
   core files.  Other sizes are declined so that the generic note rules
   apply.  */

#include "mirt/elf64-x86-64.h"

#include <cstring>

#include "mirt/elf-notes.h"

namespace {

struct prstatus_layout
{
  unsigned long size;
  size_t signal, lwpid, regs;
};

/* The register block is the same 27 eight-byte registers in both.  */
constexpr mirt_size_type reg_block_size = 216;

const prstatus_layout prstatus_layouts[] = {
  { 336, 12, 32, 112 },		/* 64-bit */
  { 296, 12, 24, 72 },		/* x32 */
};

struct psinfo_layout
{
  unsigned long size;
  size_t pid, program, command;
};

const psinfo_layout psinfo_layouts[] = {
  { 136, 24, 40, 56 },		/* 64-bit */
  { 128, 12, 32, 48 },		/* x32 */
  { 124, 12, 28, 44 },		/* 32-bit with 16-bit ids */
};

} // namespace

bool
elf_x86_64_core_prstatus (mirt *abfd, Elf_Internal_Note *note)
{
  for (const prstatus_layout &l : prstatus_layouts)
    if (note->descsz == l.size)
      {
	core_elf_obj_tdata *core = elf_tdata (abfd)->core;
	const uint8_t *desc = reinterpret_cast<const uint8_t *> (note->descdata);
	core->signal = (int) abfd->target->get_16 (desc + l.signal);
	core->lwpid = (int) abfd->target->get_32 (desc + l.lwpid);
	return _mirt_elfcore_make_pseudosection (abfd, ".reg", reg_block_size,
						 note->descpos + l.regs);
      }
  return false;
}

bool
elf_x86_64_core_psinfo (mirt *abfd, Elf_Internal_Note *note)
{
  for (const psinfo_layout &l : psinfo_layouts)
    if (note->descsz == l.size)
      {
	core_elf_obj_tdata *core = elf_tdata (abfd)->core;
	const uint8_t *desc = reinterpret_cast<const uint8_t *> (note->descdata);
	core->pid = (int) abfd->target->get_32 (desc + l.pid);
	core->program
	  = _mirt_elfcore_strndup (abfd, note->descdata + l.program, 16);
	core->command
	  = _mirt_elfcore_strndup (abfd, note->descdata + l.command, 80);
	_mirt_elfcore_trim_one_blank (core->command);
	return true;
      }
  return false;
}
