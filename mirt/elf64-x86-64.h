/* The x86-64 ELF back end as the readers see it: its target vectors,
   relocation lookups and core-note hooks.  */

#ifndef MIRT_ELF64_X86_64_H
#define MIRT_ELF64_X86_64_H

#include "mirt/elf-mirt.h"

extern const mirt_target x86_64_elf64_fbsd_vec;
extern const mirt_target x86_64_elf64_vec;
extern const mirt_target x86_64_elf64_cloudabi_vec;
extern const mirt_target x86_64_elf64_sol2_vec;
extern const mirt_target x86_64_elf32_vec;

/* True for an ELFCLASS64 handle; x32 handles are ELFCLASS32.  */
static inline bool
elf_x86_64_is_elf64 (const mirt *abfd)
{
  return get_elf_backend_data (abfd)->s->elfclass == ELFCLASS64;
}

/* The howto of R_TYPE, or null (reported, with the bad-value error) for
   a type without a record.  */
const reloc_howto_type *elf_x86_64_howto_of_type (mirt *abfd,
						  unsigned int r_type);
bool elf_x86_64_reloc_info_to_howto (mirt *abfd, arelent *cache_ptr,
				     Elf_Internal_Rela *dst);
const reloc_howto_type *
elf_x86_64_reloc_code_lookup (mirt *abfd, mirt_reloc_code_real_type code);
const reloc_howto_type *elf_x86_64_reloc_howto_by_name (mirt *abfd,
							const char *r_name);

/* Linux process-status and process-information notes, 64-bit and x32
   layouts; false for any other size.  */
bool elf_x86_64_core_prstatus (mirt *abfd, Elf_Internal_Note *note);
bool elf_x86_64_core_psinfo (mirt *abfd, Elf_Internal_Note *note);

#endif /* MIRT_ELF64_X86_64_H */
