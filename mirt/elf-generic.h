/* Building ELF target vectors, and the generic ELF vectors that read
   files of machines no specific back end knows.  */

#ifndef MIRT_ELF_GENERIC_H
#define MIRT_ELF_GENERIC_H

#include "mirt/elf-mirt.h"

extern const mirt_target elf32_le_vec;
extern const mirt_target elf32_be_vec;
extern const mirt_target elf64_le_vec;
extern const mirt_target elf64_be_vec;

/* The parts every ELF vector shares: the generic ELF operations of the
   class of BED's size record (its recognisers and core queries too), the
   ELF object and section flag masks, archive conventions, and the given
   name, byte order, match priority and back-end record.  Slots a back end
   overrides are set by the caller afterwards.  */
mirt_target _mirt_elf_make_target (const char *name, mirt_endian byteorder,
				   unsigned char match_priority,
				   bool keep_unused_section_symbols,
				   const elf_backend_data *bed);

/* Whether IDENT (the first bytes of an ELF header) has the magic, the
   current version, class ELFCLASS, and the data encoding of ABFD's
   vector's headers.  */
bool _mirt_elf_ident_matches (const mirt *abfd, const unsigned char *ident,
			      unsigned int elfclass);

/* The image-from-memory builders and the core build-id search of the
   two classes.  */
mirt *_mirt_elf64_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
					   mirt_size_type size,
					   mirt_vma *loadbasep,
					   int (*read_memory) (mirt_vma,
							       uint8_t *,
							       mirt_size_type));
mirt *_mirt_elf32_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
					   mirt_size_type size,
					   mirt_vma *loadbasep,
					   int (*read_memory) (mirt_vma,
							       uint8_t *,
							       mirt_size_type));

#endif /* MIRT_ELF_GENERIC_H */
