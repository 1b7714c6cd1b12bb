/* The 32-bit instance of the ELF readers and writers: the ELF32 size
   record and the generic ELF operations under their 32-bit names, which
   every 32-bit ELF target vector names.  */

#ifndef MIRT_ELF32_CLASS_H
#define MIRT_ELF32_CLASS_H

#include "mirt/elf-mirt.h"

extern const elf_size_info _mirt_elf32_size_info;

mirt_cleanup mirt_elf32_object_p (mirt *abfd);
mirt_cleanup mirt_elf32_core_file_p (mirt *abfd);
char *mirt_elf32_core_file_failing_command (mirt *abfd);
int mirt_elf32_core_file_failing_signal (mirt *abfd);
int mirt_elf32_core_file_pid (mirt *abfd);
bool mirt_elf32_core_file_matches_executable_p (mirt *core_mirt,
						mirt *exec_mirt);

long mirt_elf32_slurp_symbol_table (mirt *abfd, asymbol **symptrs,
				    bool dynamic);
bool mirt_elf32_slurp_reloc_table (mirt *abfd, asection *asect,
				   asymbol **symbols, bool dynamic);

/* Writers (of headers, program headers and relocations) and the digest
   feed used for build ids of output files.  */
int mirt_elf32_write_out_phdrs (mirt *abfd, const Elf_Internal_Phdr *phdr,
				unsigned int count);
bool mirt_elf32_write_shdrs_and_ehdr (mirt *abfd);
void mirt_elf32_write_relocs (mirt *abfd, asection *sec, void *data);
bool mirt_elf32_checksum_contents (mirt *abfd,
				   void (*process) (const void *, size_t,
						    void *),
				   void *arg);

/* The converters of the 32-bit layouts are declared with the 64-bit
   ones in elf-mirt.h, the image-from-memory builder in elf-generic.h.  */

/* ELF32_R_INFO and ELF32_R_SYM for the back ends.  */
uint64_t elf32_r_info (uint64_t sym, uint64_t type);
uint64_t elf32_r_sym (uint64_t info);

#endif /* MIRT_ELF32_CLASS_H */
