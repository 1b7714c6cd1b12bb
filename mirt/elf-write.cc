/* The writers of both size records: program headers, the ELF header with
   the section-header table, one section's relocations, and the walk that
   feeds headers and contents to a digest for build ids.  The logic is
   written once over a file layout; the 64-bit and 32-bit records bind the
   two instances under their class names.  */

#include "mirt/elf-mirt.h"
#include "mirt/elf32-class.h"

#include <cstring>

/* The index of an output symbol and the check of a foreign symbol belong
   to the ELF object writer; without it relocations cannot be written.  */
int _mirt_elf_symbol_from_mirt_symbol (mirt *abfd, asymbol **asym_ptr_ptr)
  __attribute__ ((weak));
bool _mirt_elf_validate_reloc (mirt *abfd, arelent *areloc)
  __attribute__ ((weak));

namespace {

/* The 64-bit file layouts and their converters.  */
struct elf64_layout
{
  using ehdr = Elf64_External_Ehdr;
  using phdr = Elf64_External_Phdr;
  using shdr = Elf64_External_Shdr;
  using rel = Elf64_External_Rel;
  using rela = Elf64_External_Rela;

  static void ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *s, ehdr *d)
  {
    _mirt_elf64_swap_ehdr_out (abfd, s, d);
  }
  static void phdr_out (mirt *abfd, const Elf_Internal_Phdr *s, phdr *d)
  {
    mirt_elf64_swap_phdr_out (abfd, s, d);
  }
  static void shdr_out (mirt *abfd, const Elf_Internal_Shdr *s, shdr *d)
  {
    _mirt_elf64_swap_shdr_out (abfd, s, d);
  }
  static void reloc_out (mirt *abfd, const Elf_Internal_Rela *s,
			 unsigned char *d)
  {
    mirt_elf64_swap_reloc_out (abfd, s, d);
  }
  static void reloca_out (mirt *abfd, const Elf_Internal_Rela *s,
			  unsigned char *d)
  {
    mirt_elf64_swap_reloca_out (abfd, s, d);
  }
  static uint64_t r_info (uint64_t sym, uint64_t type)
  {
    return ELF64_R_INFO (sym, type);
  }
  /* Every addend fits the 64-bit field.  */
  static bool addend_fits (mirt_vma) { return true; }
};

/* The 32-bit file layouts and their converters.  */
struct elf32_layout
{
  using ehdr = Elf32_External_Ehdr;
  using phdr = Elf32_External_Phdr;
  using shdr = Elf32_External_Shdr;
  using rel = Elf32_External_Rel;
  using rela = Elf32_External_Rela;

  static void ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *s, ehdr *d)
  {
    _mirt_elf32_swap_ehdr_out (abfd, s, d);
  }
  static void phdr_out (mirt *abfd, const Elf_Internal_Phdr *s, phdr *d)
  {
    mirt_elf32_swap_phdr_out (abfd, s, d);
  }
  static void shdr_out (mirt *abfd, const Elf_Internal_Shdr *s, shdr *d)
  {
    _mirt_elf32_swap_shdr_out (abfd, s, d);
  }
  static void reloc_out (mirt *abfd, const Elf_Internal_Rela *s,
			 unsigned char *d)
  {
    mirt_elf32_swap_reloc_out (abfd, s, d);
  }
  static void reloca_out (mirt *abfd, const Elf_Internal_Rela *s,
			  unsigned char *d)
  {
    mirt_elf32_swap_reloca_out (abfd, s, d);
  }
  static uint64_t r_info (uint64_t sym, uint64_t type)
  {
    return elf32_r_info (sym, type);
  }
  /* The file's addend field is 32 bits wide.  */
  static bool addend_fits (mirt_vma addend)
  {
    return (int64_t) addend == (int32_t) addend;
  }
};

/* Counts too large for the ELF header go into section header 0.  */
void
store_extended_counts (mirt *abfd)
{
  Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  Elf_Internal_Shdr **shdrs = elf_elfsections (abfd);
  if (shdrs == nullptr || elf_numsections (abfd) == 0)
    return;
  Elf_Internal_Shdr *first = shdrs[0];
  if (ehdr->e_phnum >= PN_XNUM)
    first->sh_info = ehdr->e_phnum;
  if (ehdr->e_shnum >= FILE_SHN_LORESERVE)
    first->sh_size = ehdr->e_shnum;
  if (ehdr->e_shstrndx >= FILE_SHN_LORESERVE)
    first->sh_link = ehdr->e_shstrndx;
}

void
fail (bool *failedp, mirt_error_type err)
{
  mirt_set_error (err);
  *failedp = true;
}

template <class L>
int
write_out_phdrs (mirt *abfd, const Elf_Internal_Phdr *phdr, unsigned int count)
{
  for (unsigned int i = 0; i < count; i++)
    {
      typename L::phdr ext;
      L::phdr_out (abfd, &phdr[i], &ext);
      if (mirt_write (&ext, sizeof ext, abfd) != (int64_t) sizeof ext)
	return -1;
    }
  return 0;
}

template <class L>
bool
write_shdrs_and_ehdr (mirt *abfd)
{
  Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  typename L::ehdr x_ehdr;
  L::ehdr_out (abfd, ehdr, &x_ehdr);
  if (mirt_seek (abfd, 0, SEEK_SET) != 0
      || mirt_write (&x_ehdr, sizeof x_ehdr, abfd) != (int64_t) sizeof x_ehdr)
    return false;
  if ((abfd->flags & MIRT_NO_SECTION_HEADER) != 0)
    return true;

  store_extended_counts (abfd);
  /* Never more headers than the table holds.  */
  unsigned int count = ehdr->e_shnum;
  if (count > elf_numsections (abfd))
    count = elf_numsections (abfd);
  using shdr = typename L::shdr;
  size_t amt = (size_t) count * sizeof (shdr);
  shdr *x_shdrs = static_cast<shdr *> (mirt_alloc (abfd, amt ? amt : 1));
  if (x_shdrs == nullptr)
    return false;
  Elf_Internal_Shdr **shdrs = elf_elfsections (abfd);
  for (unsigned int i = 0; i < count; i++)
    L::shdr_out (abfd, shdrs[i], &x_shdrs[i]);
  return mirt_seek (abfd, (int64_t) ehdr->e_shoff, SEEK_SET) == 0
	 && mirt_write (x_shdrs, (int64_t) amt, abfd) == (int64_t) amt;
}

template <class L>
bool
checksum_contents (mirt *abfd, void (*process) (const void *, size_t, void *),
		   void *arg)
{
  Elf_Internal_Ehdr ehdr = *elf_elfheader (abfd);
  ehdr.e_phoff = 0;
  ehdr.e_shoff = 0;
  typename L::ehdr x_ehdr;
  L::ehdr_out (abfd, &ehdr, &x_ehdr);
  process (&x_ehdr, sizeof x_ehdr, arg);

  const Elf_Internal_Phdr *phdrs = elf_tdata (abfd)->phdr;
  if (phdrs != nullptr)
    for (unsigned int i = 0; i < elf_elfheader (abfd)->e_phnum; i++)
      {
	typename L::phdr x_phdr;
	L::phdr_out (abfd, &phdrs[i], &x_phdr);
	process (&x_phdr, sizeof x_phdr, arg);
      }

  Elf_Internal_Shdr **shdrs = elf_elfsections (abfd);
  for (unsigned int i = 0; shdrs != nullptr && i < elf_numsections (abfd);
       i++)
    {
      Elf_Internal_Shdr hdr = *shdrs[i];
      hdr.sh_offset = 0;
      typename L::shdr x_shdr;
      L::shdr_out (abfd, &hdr, &x_shdr);
      process (&x_shdr, sizeof x_shdr, arg);
      if (hdr.sh_type == SHT_NOBITS)
	continue;
      if (hdr.contents != nullptr)
	process (hdr.contents, hdr.sh_size, arg);
      else if (hdr.mirt_section != nullptr)
	{
	  asection *sec = hdr.mirt_section;
	  if (sec->contents != nullptr)
	    {
	      process (sec->contents, sec->size, arg);
	      continue;
	    }
	  /* From the file, not from memory.  */
	  sec->flags &= ~SEC_IN_MEMORY;
	  uint8_t *contents = nullptr;
	  if (_mirt_elf_mmap_section_contents (abfd, sec, &contents))
	    {
	      if (contents != nullptr)
		process (contents, sec->size, arg);
	      _mirt_elf_munmap_section_contents (sec, contents);
	    }
	}
    }
  return true;
}

template <class L>
void
write_relocs (mirt *abfd, asection *sec, void *data)
{
  bool *failedp = static_cast<bool *> (data);
  if (*failedp || (sec->flags & SEC_RELOC) == 0 || sec->reloc_count == 0
      || sec->orelocation == nullptr)
    return;
  if (_mirt_elf_symbol_from_mirt_symbol == nullptr)
    {
      fail (failedp, mirt_error_sorry);
      return;
    }
  mirt_elf_section_data *esd = elf_section_data (sec);
  Elf_Internal_Shdr *rela_hdr = esd->rela.hdr != nullptr ? esd->rela.hdr
							 : esd->rel.hdr;
  if (rela_hdr == nullptr)
    {
      fail (failedp, mirt_error_invalid_operation);
      return;
    }
  bool use_rela = rela_hdr->sh_type == SHT_RELA;
  if (!use_rela && rela_hdr->sh_type != SHT_REL)
    {
      fail (failedp, mirt_error_bad_value);
      return;
    }
  size_t extsize = use_rela ? sizeof (typename L::rela)
			    : sizeof (typename L::rel);
  uint64_t entsize = rela_hdr->sh_entsize != 0 ? rela_hdr->sh_entsize
					       : extsize;
  uint64_t size = entsize * sec->reloc_count;
  if (size / entsize != sec->reloc_count)
    {
      fail (failedp, mirt_error_no_memory);
      return;
    }
  rela_hdr->sh_size = size;
  rela_hdr->contents = (unsigned char *) mirt_alloc (abfd, size ? size : 1);
  if (rela_hdr->contents == nullptr)
    {
      fail (failedp, mirt_error_no_memory);
      return;
    }

  mirt_vma addr_offset
    = (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0 ? sec->vma : 0;
  asymbol *last_sym = nullptr;
  int last_sym_idx = 0;
  unsigned char *dst = rela_hdr->contents;
  for (unsigned int i = 0; i < sec->reloc_count; i++, dst += entsize)
    {
      arelent *ptr = sec->orelocation[i];
      asymbol *sym = *ptr->sym_slot;
      int n;
      if (sym == last_sym)
	n = last_sym_idx;
      else if (mirt_is_abs_section (sym->section) && sym->value == 0
	       && (sym->flags & (SYM_RELC | SYM_SRELC)) == 0)
	n = STN_UNDEF;
      else
	{
	  last_sym = sym;
	  n = _mirt_elf_symbol_from_mirt_symbol (abfd, ptr->sym_slot);
	  if (n < 0)
	    {
	      *failedp = true;
	      return;
	    }
	  last_sym_idx = n;
	}
      if (sym->owner != nullptr && sym->owner->target != abfd->target
	  && _mirt_elf_validate_reloc != nullptr
	  && !_mirt_elf_validate_reloc (abfd, ptr))
	{
	  *failedp = true;
	  return;
	}
      if (ptr->howto == nullptr)
	{
	  *failedp = true;
	  return;
	}
      /* Reported, and the section is still written out whole.  */
      if (use_rela && ptr->howto->bitsize > 32 && !L::addend_fits (ptr->addend))
	{
	  _mirt_error_handler ("%pB: %pA+%lx: relocation addend %lx too large",
			       abfd, sec, (unsigned long) ptr->address,
			       (unsigned long) ptr->addend);
	  fail (failedp, mirt_error_bad_value);
	}
      Elf_Internal_Rela rel;
      rel.r_offset = ptr->address + addr_offset;
      rel.r_info = L::r_info ((uint64_t) n, ptr->howto->type);
      rel.r_addend = (int64_t) ptr->addend;
      if (use_rela)
	L::reloca_out (abfd, &rel, dst);
      else
	L::reloc_out (abfd, &rel, dst);
    }

  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (esd->has_secondary_relocs && bed->write_secondary_relocs != nullptr
      && !bed->write_secondary_relocs (abfd, sec))
    *failedp = true;
}

} // namespace

int
mirt_elf64_write_out_phdrs (mirt *abfd, const Elf_Internal_Phdr *phdr,
			    unsigned int count)
{
  return write_out_phdrs<elf64_layout> (abfd, phdr, count);
}

bool
mirt_elf64_write_shdrs_and_ehdr (mirt *abfd)
{
  return write_shdrs_and_ehdr<elf64_layout> (abfd);
}

bool
mirt_elf64_checksum_contents (mirt *abfd,
			      void (*process) (const void *, size_t, void *),
			      void *arg)
{
  return checksum_contents<elf64_layout> (abfd, process, arg);
}

void
mirt_elf64_write_relocs (mirt *abfd, asection *sec, void *data)
{
  write_relocs<elf64_layout> (abfd, sec, data);
}

int
mirt_elf32_write_out_phdrs (mirt *abfd, const Elf_Internal_Phdr *phdr,
			    unsigned int count)
{
  return write_out_phdrs<elf32_layout> (abfd, phdr, count);
}

bool
mirt_elf32_write_shdrs_and_ehdr (mirt *abfd)
{
  return write_shdrs_and_ehdr<elf32_layout> (abfd);
}

bool
mirt_elf32_checksum_contents (mirt *abfd,
			      void (*process) (const void *, size_t, void *),
			      void *arg)
{
  return checksum_contents<elf32_layout> (abfd, process, arg);
}

void
mirt_elf32_write_relocs (mirt *abfd, asection *sec, void *data)
{
  write_relocs<elf32_layout> (abfd, sec, data);
}
