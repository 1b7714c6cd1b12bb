/* The i386 ELF back end as the readers see it: its target vectors,
   relocation lookups and core-note hooks.  */

#ifndef MIRT_ELF32_I386_H
#define MIRT_ELF32_I386_H

#include "mirt/elf-mirt.h"

extern const mirt_target i386_elf32_vec;
extern const mirt_target i386_elf32_fbsd_vec;
extern const mirt_target i386_elf32_sol2_vec;
extern const mirt_target iamcu_elf32_vec;
extern const mirt_target i386_elf32_vxworks_vec;

/* The record of R_TYPE, or null when the table has none.  */
const reloc_howto_type *elf_i386_howto_of_type (unsigned int r_type);
bool elf_i386_rel_to_howto (mirt *abfd, arelent *cache_ptr,
			    Elf_Internal_Rela *dst);
const reloc_howto_type *elf_i386_howto_for_code (mirt *abfd,
						 mirt_reloc_code_real_type code);
const reloc_howto_type *elf_i386_howto_for_name (mirt *abfd,
						 const char *r_name);

bool elf_i386_core_prstatus (mirt *abfd, Elf_Internal_Note *note);
bool elf_i386_core_psinfo (mirt *abfd, Elf_Internal_Note *note);

#endif /* MIRT_ELF32_I386_H */
