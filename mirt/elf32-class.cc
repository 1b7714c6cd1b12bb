/* The 32-bit instance of the ELF readers.  The generic ELF code is
   written once for both classes and takes its layouts and converters
   from a size record; this file supplies the ELF32 record and binds the
   generic recognisers and table readers to it under their 32-bit
   names.  */

#include "mirt/elf32-class.h"

#include <cstring>

#include "mirt/debuglink.h"
#include "mirt/elf-notes.h"

const elf_size_info _mirt_elf32_size_info = {
  sizeof (Elf32_External_Ehdr),
  sizeof (Elf32_External_Phdr),
  sizeof (Elf32_External_Shdr),
  sizeof (Elf32_External_Rel),
  sizeof (Elf32_External_Rela),
  sizeof (Elf32_External_Sym),
  sizeof (Elf32_External_Dyn),
  13,				/* Note header and one name byte.  */
  4,
  1,
  32,
  2,
  ELFCLASS32,
  EV_CURRENT,
  mirt_elf32_write_out_phdrs,
  mirt_elf32_write_shdrs_and_ehdr,
  mirt_elf32_checksum_contents,
  mirt_elf32_write_relocs,
  mirt_elf32_swap_symbol_in,
  mirt_elf32_swap_symbol_out,
  mirt_elf32_slurp_reloc_table,
  mirt_elf32_slurp_symbol_table,
  mirt_elf32_swap_dyn_in,
  mirt_elf32_swap_dyn_out,
  mirt_elf32_swap_reloc_in,
  mirt_elf32_swap_reloc_out,
  mirt_elf32_swap_reloca_in,
  mirt_elf32_swap_reloca_out,
};

mirt_cleanup
mirt_elf32_object_p (mirt *abfd)
{
  return _mirt_elf_object_p_for_class (abfd, &_mirt_elf32_size_info);
}

mirt_cleanup
mirt_elf32_core_file_p (mirt *abfd)
{
  return _mirt_elf_core_file_p_for_class (abfd, &_mirt_elf32_size_info);
}

namespace {

core_elf_obj_tdata *
core_record (mirt *abfd)
{
  return is_elf_handle (abfd) ? elf_tdata (abfd)->core : nullptr;
}

} // namespace

/* The 32-bit core queries report the program name (not the whole
   command line) and match executables by it.  */
char *
mirt_elf32_core_file_failing_command (mirt *abfd)
{
  core_elf_obj_tdata *core = core_record (abfd);
  return core != nullptr ? core->program : nullptr;
}

int
mirt_elf32_core_file_failing_signal (mirt *abfd)
{
  core_elf_obj_tdata *core = core_record (abfd);
  return core != nullptr ? core->signal : 0;
}

int
mirt_elf32_core_file_pid (mirt *abfd)
{
  core_elf_obj_tdata *core = core_record (abfd);
  return core != nullptr ? core->pid : 0;
}

bool
mirt_elf32_core_file_matches_executable_p (mirt *core_mirt, mirt *exec_mirt)
{
  if (core_mirt->target != exec_mirt->target)
    {
      mirt_set_error (mirt_error_system_call);
      return false;
    }
  const mirt_build_id *a = core_mirt->build_id;
  const mirt_build_id *b = exec_mirt->build_id;
  if (a != nullptr && b != nullptr && a->size == b->size
      && memcmp (a->data, b->data, a->size) == 0)
    return true;
  const char *program = mirt_elf32_core_file_failing_command (core_mirt);
  if (program == nullptr)
    return true;
  const char *slash = strrchr (exec_mirt->filename, '/');
  const char *base = slash != nullptr ? slash + 1 : exec_mirt->filename;
  return strcmp (program, base) == 0;
}

long
mirt_elf32_slurp_symbol_table (mirt *abfd, asymbol **symptrs, bool dynamic)
{
  return _mirt_elf_slurp_symbol_table (abfd, symptrs, dynamic);
}

bool
mirt_elf32_slurp_reloc_table (mirt *abfd, asection *asect, asymbol **symbols,
			      bool dynamic)
{
  return _mirt_elf_slurp_reloc_table (abfd, asect, symbols, dynamic);
}

uint64_t
elf32_r_info (uint64_t sym, uint64_t type)
{
  return (sym << 8) | (type & 0xff);
}

uint64_t
elf32_r_sym (uint64_t info)
{
  return info >> 8;
}
