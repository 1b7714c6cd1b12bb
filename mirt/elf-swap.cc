/* Conversion of ELF structures between their file forms (both classes)
   and the host records.  Every field goes through the target vector's
   header byte-order accessors.  */

#include "mirt/elf-mirt.h"

#include <cstring>

namespace {

inline uint64_t
get16 (mirt *abfd, const unsigned char *p)
{
  return abfd->target->h_get_16 (p);
}
inline uint64_t
get32 (mirt *abfd, const unsigned char *p)
{
  return abfd->target->h_get_32 (p);
}
inline uint64_t
get64 (mirt *abfd, const unsigned char *p)
{
  return abfd->target->h_get_64 (p);
}
inline void
put16 (mirt *abfd, uint64_t v, unsigned char *p)
{
  abfd->target->h_put_16 (v, p);
}
inline void
put32 (mirt *abfd, uint64_t v, unsigned char *p)
{
  abfd->target->h_put_32 (v, p);
}
inline void
put64 (mirt *abfd, uint64_t v, unsigned char *p)
{
  abfd->target->h_put_64 (v, p);
}

bool
sign_extends (mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  return bed != nullptr && bed->sign_extend_vma;
}

/* The file's 16-bit index into the host numbering: reserved values move
   up into the host reserved range.  */
unsigned int
host_shndx (uint64_t file_shndx)
{
  if (file_shndx >= FILE_SHN_LORESERVE)
    return (unsigned int) file_shndx + 0xffff0000u;
  return (unsigned int) file_shndx;
}

/* The file's 16-bit form of a host index, or FILE_SHN_XINDEX when it
   needs the extended index.  */
bool
needs_xindex (unsigned int shndx)
{
  return shndx >= FILE_SHN_LORESERVE && shndx < SHN_LORESERVE;
}

bool
want_zero_paddr (mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  return bed != nullptr && bed->want_p_paddr_set_to_zero;
}

/* Warned once per handle through its read_only bit.  */
void
check_shdr_in_file (mirt *abfd, const Elf_Internal_Shdr *dst)
{
  if (dst->sh_type == SHT_NOBITS || abfd->read_only)
    return;
  uint64_t filesize = mirt_get_file_size (abfd);
  if (filesize == 0)
    return;
  if (dst->sh_offset > filesize || dst->sh_size > filesize - dst->sh_offset)
    {
      abfd->read_only = 1;
      _mirt_error_handler ("warning: %pB has a section extending past end "
			   "of file", abfd);
    }
}

/* Field access by width: the same code serves both classes' layouts.  */
template <size_t N>
uint64_t
getf (mirt *abfd, const unsigned char (&f)[N])
{
  static_assert (N == 2 || N == 4 || N == 8, "field width");
  return N == 2 ? get16 (abfd, f) : N == 4 ? get32 (abfd, f) : get64 (abfd, f);
}

template <size_t N>
int64_t
get_signed (mirt *abfd, const unsigned char (&f)[N])
{
  return N == 4 ? abfd->target->h_get_signed_32 (f)
		: abfd->target->h_get_signed_64 (f);
}

/* Addresses sign-extend on back ends that ask for it.  */
template <size_t N>
uint64_t
get_addr (mirt *abfd, const unsigned char (&f)[N])
{
  return sign_extends (abfd) ? (uint64_t) get_signed (abfd, f)
			     : getf (abfd, f);
}

template <size_t N>
void
putf (mirt *abfd, uint64_t v, unsigned char (&f)[N])
{
  static_assert (N == 2 || N == 4 || N == 8, "field width");
  if (N == 2)
    put16 (abfd, v, f);
  else if (N == 4)
    put32 (abfd, v, f);
  else
    put64 (abfd, v, f);
}

template <class Ext>
bool
symbol_in (mirt *abfd, const void *psrc, const void *pshn,
	   Elf_Internal_Sym *dst)
{
  const Ext *src = (const Ext *) psrc;
  dst->st_name = getf (abfd, src->st_name);
  dst->st_value = get_addr (abfd, src->st_value);
  dst->st_size = getf (abfd, src->st_size);
  dst->st_info = src->st_info[0];
  dst->st_other = src->st_other[0];
  dst->st_target_internal = 0;
  uint64_t shndx = getf (abfd, src->st_shndx);
  if (shndx == FILE_SHN_XINDEX)
    {
      if (pshn == nullptr)
	return false;
      dst->st_shndx = (unsigned int) get32 (abfd,
					    (const unsigned char *) pshn);
    }
  else
    dst->st_shndx = host_shndx (shndx);
  return true;
}

template <class Ext>
void
symbol_out (mirt *abfd, const Elf_Internal_Sym *src, void *cdst, void *shndx)
{
  Ext *dst = (Ext *) cdst;
  putf (abfd, src->st_name, dst->st_name);
  putf (abfd, src->st_value, dst->st_value);
  putf (abfd, src->st_size, dst->st_size);
  dst->st_info[0] = src->st_info;
  dst->st_other[0] = src->st_other;
  unsigned int tmp = src->st_shndx;
  if (needs_xindex (tmp))
    {
      if (shndx == nullptr)
	MIRT_FAIL ();
      put32 (abfd, tmp, (unsigned char *) shndx);
      tmp = FILE_SHN_XINDEX;
    }
  putf (abfd, tmp & 0xffff, dst->st_shndx);
}

template <class Ext>
void
ehdr_in (mirt *abfd, const Ext *src, Elf_Internal_Ehdr *dst)
{
  memcpy (dst->e_ident, src->e_ident, EI_NIDENT);
  dst->e_type = (unsigned short) getf (abfd, src->e_type);
  dst->e_machine = (unsigned short) getf (abfd, src->e_machine);
  dst->e_version = getf (abfd, src->e_version);
  dst->e_entry = get_addr (abfd, src->e_entry);
  dst->e_phoff = getf (abfd, src->e_phoff);
  dst->e_shoff = getf (abfd, src->e_shoff);
  dst->e_flags = getf (abfd, src->e_flags);
  dst->e_ehsize = (unsigned int) getf (abfd, src->e_ehsize);
  dst->e_phentsize = (unsigned int) getf (abfd, src->e_phentsize);
  dst->e_phnum = (unsigned int) getf (abfd, src->e_phnum);
  dst->e_shentsize = (unsigned int) getf (abfd, src->e_shentsize);
  dst->e_shnum = (unsigned int) getf (abfd, src->e_shnum);
  dst->e_shstrndx = (unsigned int) getf (abfd, src->e_shstrndx);
}

/* Counts that do not fit are written as the escapes whose real values
   live in section header 0.  */
template <class Ext>
void
ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *src, Ext *dst)
{
  bool no_shdr = (abfd->flags & MIRT_NO_SECTION_HEADER) != 0;
  memcpy (dst->e_ident, src->e_ident, EI_NIDENT);
  putf (abfd, src->e_type, dst->e_type);
  putf (abfd, src->e_machine, dst->e_machine);
  putf (abfd, src->e_version, dst->e_version);
  putf (abfd, src->e_entry, dst->e_entry);
  putf (abfd, src->e_phoff, dst->e_phoff);
  putf (abfd, no_shdr ? 0 : src->e_shoff, dst->e_shoff);
  putf (abfd, src->e_flags, dst->e_flags);
  putf (abfd, src->e_ehsize, dst->e_ehsize);
  putf (abfd, src->e_phentsize, dst->e_phentsize);
  putf (abfd, src->e_phnum >= PN_XNUM ? PN_XNUM : src->e_phnum,
	dst->e_phnum);
  if (no_shdr)
    {
      putf (abfd, 0, dst->e_shentsize);
      putf (abfd, 0, dst->e_shnum);
      putf (abfd, 0, dst->e_shstrndx);
      return;
    }
  putf (abfd, src->e_shentsize, dst->e_shentsize);
  putf (abfd, src->e_shnum >= FILE_SHN_LORESERVE ? 0 : src->e_shnum,
	dst->e_shnum);
  putf (abfd, (src->e_shstrndx >= FILE_SHN_LORESERVE
	       ? FILE_SHN_XINDEX : src->e_shstrndx), dst->e_shstrndx);
}

template <class Ext>
void
shdr_in (mirt *abfd, const Ext *src, Elf_Internal_Shdr *dst)
{
  dst->sh_name = (unsigned int) getf (abfd, src->sh_name);
  dst->sh_type = (unsigned int) getf (abfd, src->sh_type);
  dst->sh_flags = getf (abfd, src->sh_flags);
  dst->sh_addr = get_addr (abfd, src->sh_addr);
  dst->sh_offset = getf (abfd, src->sh_offset);
  dst->sh_size = getf (abfd, src->sh_size);
  dst->sh_link = (unsigned int) getf (abfd, src->sh_link);
  dst->sh_info = (unsigned int) getf (abfd, src->sh_info);
  dst->sh_addralign = getf (abfd, src->sh_addralign);
  dst->sh_entsize = getf (abfd, src->sh_entsize);
  dst->mirt_section = nullptr;
  dst->contents = nullptr;
  check_shdr_in_file (abfd, dst);
}

template <class Ext>
void
shdr_out (mirt *abfd, const Elf_Internal_Shdr *src, Ext *dst)
{
  putf (abfd, src->sh_name, dst->sh_name);
  putf (abfd, src->sh_type, dst->sh_type);
  putf (abfd, src->sh_flags, dst->sh_flags);
  putf (abfd, src->sh_addr, dst->sh_addr);
  putf (abfd, src->sh_offset, dst->sh_offset);
  putf (abfd, src->sh_size, dst->sh_size);
  putf (abfd, src->sh_link, dst->sh_link);
  putf (abfd, src->sh_info, dst->sh_info);
  putf (abfd, src->sh_addralign, dst->sh_addralign);
  putf (abfd, src->sh_entsize, dst->sh_entsize);
}

template <class Ext>
void
phdr_in (mirt *abfd, const Ext *src, Elf_Internal_Phdr *dst)
{
  dst->p_type = getf (abfd, src->p_type);
  dst->p_flags = getf (abfd, src->p_flags);
  dst->p_offset = getf (abfd, src->p_offset);
  dst->p_vaddr = get_addr (abfd, src->p_vaddr);
  dst->p_paddr = get_addr (abfd, src->p_paddr);
  dst->p_filesz = getf (abfd, src->p_filesz);
  dst->p_memsz = getf (abfd, src->p_memsz);
  dst->p_align = getf (abfd, src->p_align);
}

template <class Ext>
void
phdr_out (mirt *abfd, const Elf_Internal_Phdr *src, Ext *dst)
{
  putf (abfd, src->p_type, dst->p_type);
  putf (abfd, src->p_flags, dst->p_flags);
  putf (abfd, src->p_offset, dst->p_offset);
  putf (abfd, src->p_vaddr, dst->p_vaddr);
  putf (abfd, want_zero_paddr (abfd) ? 0 : src->p_paddr, dst->p_paddr);
  putf (abfd, src->p_filesz, dst->p_filesz);
  putf (abfd, src->p_memsz, dst->p_memsz);
  putf (abfd, src->p_align, dst->p_align);
}

template <class Rel, class Rela>
void
reloc_in (mirt *abfd, const unsigned char *s, Elf_Internal_Rela *dst,
	  bool with_addend)
{
  const Rel *src = (const Rel *) s;
  dst->r_offset = getf (abfd, src->r_offset);
  dst->r_info = getf (abfd, src->r_info);
  dst->r_addend = with_addend
		  ? get_signed (abfd, ((const Rela *) s)->r_addend) : 0;
}

template <class Rel, class Rela>
void
reloc_out (mirt *abfd, const Elf_Internal_Rela *src, unsigned char *d,
	   bool with_addend)
{
  Rel *dst = (Rel *) d;
  putf (abfd, src->r_offset, dst->r_offset);
  putf (abfd, src->r_info, dst->r_info);
  if (with_addend)
    putf (abfd, (uint64_t) src->r_addend, ((Rela *) d)->r_addend);
}

template <class Ext>
void
dyn_in (mirt *abfd, const void *p, Elf_Internal_Dyn *dst)
{
  const Ext *src = (const Ext *) p;
  dst->d_tag = get_signed (abfd, src->d_tag);
  dst->d_val = getf (abfd, src->d_val);
}

template <class Ext>
void
dyn_out (mirt *abfd, const Elf_Internal_Dyn *src, void *p)
{
  Ext *dst = (Ext *) p;
  putf (abfd, (uint64_t) src->d_tag, dst->d_tag);
  putf (abfd, src->d_val, dst->d_val);
}

} // namespace

/* The exported converters of both classes.  */

bool
mirt_elf64_swap_symbol_in (mirt *abfd, const void *psrc, const void *pshn,
			   Elf_Internal_Sym *dst)
{
  return symbol_in<Elf64_External_Sym> (abfd, psrc, pshn, dst);
}

void
mirt_elf64_swap_symbol_out (mirt *abfd, const Elf_Internal_Sym *src,
			    void *cdst, void *shndx)
{
  symbol_out<Elf64_External_Sym> (abfd, src, cdst, shndx);
}

bool
mirt_elf32_swap_symbol_in (mirt *abfd, const void *psrc, const void *pshn,
			   Elf_Internal_Sym *dst)
{
  return symbol_in<Elf32_External_Sym> (abfd, psrc, pshn, dst);
}

void
mirt_elf32_swap_symbol_out (mirt *abfd, const Elf_Internal_Sym *src,
			    void *cdst, void *shndx)
{
  symbol_out<Elf32_External_Sym> (abfd, src, cdst, shndx);
}

void
_mirt_elf64_swap_ehdr_in (mirt *abfd, const Elf64_External_Ehdr *src,
			  Elf_Internal_Ehdr *dst)
{
  ehdr_in (abfd, src, dst);
}

void
_mirt_elf64_swap_ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *src,
			   Elf64_External_Ehdr *dst)
{
  ehdr_out (abfd, src, dst);
}

void
_mirt_elf32_swap_ehdr_in (mirt *abfd, const Elf32_External_Ehdr *src,
			  Elf_Internal_Ehdr *dst)
{
  ehdr_in (abfd, src, dst);
}

void
_mirt_elf32_swap_ehdr_out (mirt *abfd, const Elf_Internal_Ehdr *src,
			   Elf32_External_Ehdr *dst)
{
  ehdr_out (abfd, src, dst);
}

void
_mirt_elf64_swap_shdr_in (mirt *abfd, const Elf64_External_Shdr *src,
			  Elf_Internal_Shdr *dst)
{
  shdr_in (abfd, src, dst);
}

void
_mirt_elf64_swap_shdr_out (mirt *abfd, const Elf_Internal_Shdr *src,
			   Elf64_External_Shdr *dst)
{
  shdr_out (abfd, src, dst);
}

void
_mirt_elf32_swap_shdr_in (mirt *abfd, const Elf32_External_Shdr *src,
			  Elf_Internal_Shdr *dst)
{
  shdr_in (abfd, src, dst);
}

void
_mirt_elf32_swap_shdr_out (mirt *abfd, const Elf_Internal_Shdr *src,
			   Elf32_External_Shdr *dst)
{
  shdr_out (abfd, src, dst);
}

void
mirt_elf64_swap_phdr_in (mirt *abfd, const Elf64_External_Phdr *src,
			 Elf_Internal_Phdr *dst)
{
  phdr_in (abfd, src, dst);
}

void
mirt_elf64_swap_phdr_out (mirt *abfd, const Elf_Internal_Phdr *src,
			  Elf64_External_Phdr *dst)
{
  phdr_out (abfd, src, dst);
}

void
mirt_elf32_swap_phdr_in (mirt *abfd, const Elf32_External_Phdr *src,
			 Elf_Internal_Phdr *dst)
{
  phdr_in (abfd, src, dst);
}

void
mirt_elf32_swap_phdr_out (mirt *abfd, const Elf_Internal_Phdr *src,
			  Elf32_External_Phdr *dst)
{
  phdr_out (abfd, src, dst);
}

void
mirt_elf64_swap_reloc_in (mirt *abfd, const unsigned char *s,
			  Elf_Internal_Rela *dst)
{
  reloc_in<Elf64_External_Rel, Elf64_External_Rela> (abfd, s, dst, false);
}

void
mirt_elf64_swap_reloc_out (mirt *abfd, const Elf_Internal_Rela *src,
			   unsigned char *d)
{
  reloc_out<Elf64_External_Rel, Elf64_External_Rela> (abfd, src, d, false);
}

void
mirt_elf64_swap_reloca_in (mirt *abfd, const unsigned char *s,
			   Elf_Internal_Rela *dst)
{
  reloc_in<Elf64_External_Rel, Elf64_External_Rela> (abfd, s, dst, true);
}

void
mirt_elf64_swap_reloca_out (mirt *abfd, const Elf_Internal_Rela *src,
			    unsigned char *d)
{
  reloc_out<Elf64_External_Rel, Elf64_External_Rela> (abfd, src, d, true);
}

void
mirt_elf32_swap_reloc_in (mirt *abfd, const unsigned char *s,
			  Elf_Internal_Rela *dst)
{
  reloc_in<Elf32_External_Rel, Elf32_External_Rela> (abfd, s, dst, false);
}

void
mirt_elf32_swap_reloc_out (mirt *abfd, const Elf_Internal_Rela *src,
			   unsigned char *d)
{
  reloc_out<Elf32_External_Rel, Elf32_External_Rela> (abfd, src, d, false);
}

void
mirt_elf32_swap_reloca_in (mirt *abfd, const unsigned char *s,
			   Elf_Internal_Rela *dst)
{
  reloc_in<Elf32_External_Rel, Elf32_External_Rela> (abfd, s, dst, true);
}

void
mirt_elf32_swap_reloca_out (mirt *abfd, const Elf_Internal_Rela *src,
			    unsigned char *d)
{
  reloc_out<Elf32_External_Rel, Elf32_External_Rela> (abfd, src, d, true);
}

void
mirt_elf64_swap_dyn_in (mirt *abfd, const void *p, Elf_Internal_Dyn *dst)
{
  dyn_in<Elf64_External_Dyn> (abfd, p, dst);
}

void
mirt_elf64_swap_dyn_out (mirt *abfd, const Elf_Internal_Dyn *src, void *p)
{
  dyn_out<Elf64_External_Dyn> (abfd, src, p);
}

void
mirt_elf32_swap_dyn_in (mirt *abfd, const void *p, Elf_Internal_Dyn *dst)
{
  dyn_in<Elf32_External_Dyn> (abfd, p, dst);
}

void
mirt_elf32_swap_dyn_out (mirt *abfd, const Elf_Internal_Dyn *src, void *p)
{
  dyn_out<Elf32_External_Dyn> (abfd, src, p);
}

/* Class-generic dispatch.  */

void
_mirt_elf_swap_ehdr_in (mirt *abfd, const elf_size_info *s, const void *src,
			Elf_Internal_Ehdr *dst)
{
  if (s->elfclass == ELFCLASS64)
    _mirt_elf64_swap_ehdr_in (abfd, (const Elf64_External_Ehdr *) src, dst);
  else
    _mirt_elf32_swap_ehdr_in (abfd, (const Elf32_External_Ehdr *) src, dst);
}

void
_mirt_elf_swap_shdr_in (mirt *abfd, const elf_size_info *s, const void *src,
			Elf_Internal_Shdr *dst)
{
  if (s->elfclass == ELFCLASS64)
    _mirt_elf64_swap_shdr_in (abfd, (const Elf64_External_Shdr *) src, dst);
  else
    _mirt_elf32_swap_shdr_in (abfd, (const Elf32_External_Shdr *) src, dst);
}

void
_mirt_elf_swap_phdr_in (mirt *abfd, const elf_size_info *s, const void *src,
			Elf_Internal_Phdr *dst)
{
  if (s->elfclass == ELFCLASS64)
    mirt_elf64_swap_phdr_in (abfd, (const Elf64_External_Phdr *) src, dst);
  else
    mirt_elf32_swap_phdr_in (abfd, (const Elf32_External_Phdr *) src, dst);
}

/* Version records.  */

void
_mirt_elf_swap_verdef_in (mirt *abfd, const Elf_External_Verdef *src,
			  Elf_Internal_Verdef *dst)
{
  dst->vd_version = (unsigned short) get16 (abfd, src->vd_version);
  dst->vd_flags = (unsigned short) get16 (abfd, src->vd_flags);
  dst->vd_ndx = (unsigned short) get16 (abfd, src->vd_ndx);
  dst->vd_cnt = (unsigned short) get16 (abfd, src->vd_cnt);
  dst->vd_hash = get32 (abfd, src->vd_hash);
  dst->vd_aux = get32 (abfd, src->vd_aux);
  dst->vd_next = get32 (abfd, src->vd_next);
}

void
_mirt_elf_swap_verdef_out (mirt *abfd, const Elf_Internal_Verdef *src,
			   Elf_External_Verdef *dst)
{
  put16 (abfd, src->vd_version, dst->vd_version);
  put16 (abfd, src->vd_flags, dst->vd_flags);
  put16 (abfd, src->vd_ndx, dst->vd_ndx);
  put16 (abfd, src->vd_cnt, dst->vd_cnt);
  put32 (abfd, src->vd_hash, dst->vd_hash);
  put32 (abfd, src->vd_aux, dst->vd_aux);
  put32 (abfd, src->vd_next, dst->vd_next);
}

void
_mirt_elf_swap_verdaux_in (mirt *abfd, const Elf_External_Verdaux *src,
			   Elf_Internal_Verdaux *dst)
{
  dst->vda_name = get32 (abfd, src->vda_name);
  dst->vda_next = get32 (abfd, src->vda_next);
}

void
_mirt_elf_swap_verdaux_out (mirt *abfd, const Elf_Internal_Verdaux *src,
			    Elf_External_Verdaux *dst)
{
  put32 (abfd, src->vda_name, dst->vda_name);
  put32 (abfd, src->vda_next, dst->vda_next);
}

void
_mirt_elf_swap_verneed_in (mirt *abfd, const Elf_External_Verneed *src,
			   Elf_Internal_Verneed *dst)
{
  dst->vn_version = (unsigned short) get16 (abfd, src->vn_version);
  dst->vn_cnt = (unsigned short) get16 (abfd, src->vn_cnt);
  dst->vn_file = get32 (abfd, src->vn_file);
  dst->vn_aux = get32 (abfd, src->vn_aux);
  dst->vn_next = get32 (abfd, src->vn_next);
}

void
_mirt_elf_swap_verneed_out (mirt *abfd, const Elf_Internal_Verneed *src,
			    Elf_External_Verneed *dst)
{
  put16 (abfd, src->vn_version, dst->vn_version);
  put16 (abfd, src->vn_cnt, dst->vn_cnt);
  put32 (abfd, src->vn_file, dst->vn_file);
  put32 (abfd, src->vn_aux, dst->vn_aux);
  put32 (abfd, src->vn_next, dst->vn_next);
}

void
_mirt_elf_swap_vernaux_in (mirt *abfd, const Elf_External_Vernaux *src,
			   Elf_Internal_Vernaux *dst)
{
  dst->vna_hash = get32 (abfd, src->vna_hash);
  dst->vna_flags = (unsigned short) get16 (abfd, src->vna_flags);
  dst->vna_other = (unsigned short) get16 (abfd, src->vna_other);
  dst->vna_name = get32 (abfd, src->vna_name);
  dst->vna_next = get32 (abfd, src->vna_next);
}

void
_mirt_elf_swap_vernaux_out (mirt *abfd, const Elf_Internal_Vernaux *src,
			    Elf_External_Vernaux *dst)
{
  put32 (abfd, src->vna_hash, dst->vna_hash);
  put16 (abfd, src->vna_flags, dst->vna_flags);
  put16 (abfd, src->vna_other, dst->vna_other);
  put32 (abfd, src->vna_name, dst->vna_name);
  put32 (abfd, src->vna_next, dst->vna_next);
}

void
_mirt_elf_swap_versym_in (mirt *abfd, const Elf_External_Versym *src,
			  Elf_Internal_Versym *dst)
{
  dst->vs_vers = (unsigned short) get16 (abfd, src->vs_vers);
}

void
_mirt_elf_swap_versym_out (mirt *abfd, const Elf_Internal_Versym *src,
			   Elf_External_Versym *dst)
{
  put16 (abfd, src->vs_vers, dst->vs_vers);
}
