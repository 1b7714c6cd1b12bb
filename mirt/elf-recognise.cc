/* Recognition of ELF objects and core files: the ELF header, the section
   and program header tables, then the library sections.  Written once
   for both classes; the class's sizes come from its size record.  */

#include "mirt/elf-mirt.h"

#include <cstring>

namespace {

/* Corrupt but usable data is reported once per handle.  */
void
warn_once (mirt *abfd, const char *fmt)
{
  if (abfd->read_only)
    return;
  abfd->read_only = 1;
  _mirt_error_handler (fmt, abfd);
}

bool
read_header (mirt *abfd, void *buf, size_t size)
{
  if (mirt_read (buf, (int64_t) size, abfd) != (int64_t) size)
    {
      if (mirt_get_error () != mirt_error_system_call)
	mirt_set_error (mirt_error_wrong_format);
      return false;
    }
  return true;
}

bool
ident_matches (mirt *abfd, const unsigned char *ident,
	       const elf_size_info *s, bool check_version)
{
  if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1
      || ident[EI_MAG2] != ELFMAG2 || ident[EI_MAG3] != ELFMAG3
      || ident[EI_CLASS] != s->elfclass)
    return false;
  if (check_version && ident[EI_VERSION] != EV_CURRENT)
    return false;
  switch (ident[EI_DATA])
    {
    case ELFDATA2MSB:
      return abfd->target->header_byteorder == MIRT_ENDIAN_BIG;
    case ELFDATA2LSB:
      return abfd->target->header_byteorder == MIRT_ENDIAN_LITTLE;
    default:
      return false;
    }
}

bool
machine_matches (const elf_backend_data *bed, unsigned int machine)
{
  return (machine == (unsigned int) bed->elf_machine_code
	  || (bed->elf_machine_alt1 != 0
	      && machine == (unsigned int) bed->elf_machine_alt1)
	  || (bed->elf_machine_alt2 != 0
	      && machine == (unsigned int) bed->elf_machine_alt2)
	  || bed->elf_machine_code == EM_NONE);
}

bool
is_generic (const elf_backend_data *bed)
{
  return bed->elf_machine_code == EM_NONE;
}

/* Solaris back ends may put SHN_BEFORE / SHN_AFTER in sh_link.  */
bool
accepts_solaris_link (const elf_backend_data *bed)
{
  switch (bed->elf_machine_code)
    {
    case EM_386:
    case EM_IAMCU:
    case EM_X86_64:
    case EM_SPARC:
    case EM_OLD_SPARCV9:
    case EM_SPARC32PLUS:
    case EM_SPARCV9:
      return true;
    default:
      return false;
    }
}

mirt_cleanup
wrong ()
{
  mirt_set_error (mirt_error_wrong_format);
  return nullptr;
}

} // namespace

mirt_cleanup
_mirt_elf_object_p_for_class (mirt *abfd, const elf_size_info *s)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  unsigned char ebuf[sizeof (Elf64_External_Ehdr)];
  if (!read_header (abfd, ebuf, s->sizeof_ehdr))
    return nullptr;
  if (!ident_matches (abfd, ebuf, s, true))
    return wrong ();
  if (!abfd->target->set_format[mirt_object] (abfd))
    return nullptr;

  Elf_Internal_Ehdr *i_ehdrp = elf_elfheader (abfd);
  _mirt_elf_swap_ehdr_in (abfd, s, ebuf, i_ehdrp);

  if (i_ehdrp->e_type == ET_CORE
      || (i_ehdrp->e_shoff < s->sizeof_ehdr && i_ehdrp->e_type == ET_REL)
      || (i_ehdrp->e_shnum != 0 && i_ehdrp->e_shentsize != s->sizeof_shdr)
      || (i_ehdrp->e_shnum != 0 && i_ehdrp->e_shoff < s->sizeof_ehdr)
      || bed->s->arch_size != s->arch_size)
    return wrong ();
  if (!machine_matches (bed, i_ehdrp->e_machine))
    return wrong ();

  if (i_ehdrp->e_type == ET_EXEC)
    abfd->flags |= MIRT_EXEC_P;
  else if (i_ehdrp->e_type == ET_DYN)
    abfd->flags |= MIRT_DYNAMIC;
  if (i_ehdrp->e_phnum > 0)
    abfd->flags |= MIRT_D_PAGED;

  if (!mirt_default_set_arch_mach (abfd, bed->arch, 0) && !is_generic (bed))
    return nullptr;

  if (!is_generic (bed) && bed->elf_osabi != ELFOSABI_NONE
      && i_ehdrp->e_ident[EI_OSABI] != bed->elf_osabi)
    return wrong ();

  uint64_t filesize = mirt_get_file_size (abfd);
  Elf_Internal_Shdr i_shdr;
  if (i_ehdrp->e_shoff >= s->sizeof_ehdr)
    {
      unsigned char sbuf[sizeof (Elf64_External_Shdr)];
      if (mirt_seek (abfd, (int64_t) i_ehdrp->e_shoff, SEEK_SET) != 0
	  || mirt_read (sbuf, s->sizeof_shdr, abfd) != s->sizeof_shdr)
	return nullptr;
      _mirt_elf_swap_shdr_in (abfd, s, sbuf, &i_shdr);

      if (i_ehdrp->e_shnum == 0)
	{
	  i_ehdrp->e_shnum = (unsigned int) i_shdr.sh_size;
	  if (i_shdr.sh_size == 0 || i_shdr.sh_size != i_ehdrp->e_shnum
	      || i_ehdrp->e_shnum >= SHN_LORESERVE)
	    return wrong ();
	}
      if (i_ehdrp->e_shstrndx == FILE_SHN_XINDEX)
	i_ehdrp->e_shstrndx = i_shdr.sh_link;
      if (i_ehdrp->e_phnum == PN_XNUM && i_shdr.sh_info != 0)
	i_ehdrp->e_phnum = i_shdr.sh_info;

      if (i_ehdrp->e_shnum > 1)
	{
	  if (i_ehdrp->e_shnum > 53687091u)
	    return wrong ();
	  uint64_t where = i_ehdrp->e_shoff
			   + (uint64_t) (i_ehdrp->e_shnum - 1) * s->sizeof_shdr;
	  if (where < i_ehdrp->e_shoff)
	    return wrong ();
	  if (filesize != 0 && where + s->sizeof_shdr > filesize)
	    {
	      /* Read the last header so that a truncated table fails now.  */
	      mirt_set_error (mirt_error_wrong_format);
	      return nullptr;
	    }
	  if (mirt_seek (abfd, (int64_t) where, SEEK_SET) != 0
	      || mirt_read (sbuf, s->sizeof_shdr, abfd) != s->sizeof_shdr)
	    return nullptr;
	  if (mirt_seek (abfd, (int64_t) (i_ehdrp->e_shoff + s->sizeof_shdr),
			 SEEK_SET) != 0)
	    return nullptr;
	}
    }

  elf_obj_tdata *t = elf_tdata (abfd);
  if (i_ehdrp->e_shnum != 0)
    {
      unsigned int num = i_ehdrp->e_shnum;
      Elf_Internal_Shdr *shdrs
	= (Elf_Internal_Shdr *) mirt_alloc (abfd, sizeof (*shdrs) * num);
      t->elf_sect_ptr
	= (Elf_Internal_Shdr **) mirt_alloc (abfd, sizeof (shdrs) * num);
      t->being_created = (unsigned char *) mirt_zalloc (abfd, num);
      if (shdrs == nullptr || t->elf_sect_ptr == nullptr
	  || t->being_created == nullptr)
	return nullptr;
      t->num_elf_sections = num;
      shdrs[0] = i_shdr;
      t->elf_sect_ptr[0] = &shdrs[0];
      for (unsigned int i = 1; i < num; i++)
	{
	  unsigned char sbuf[sizeof (Elf64_External_Shdr)];
	  if (mirt_read (sbuf, s->sizeof_shdr, abfd) != s->sizeof_shdr)
	    return nullptr;
	  _mirt_elf_swap_shdr_in (abfd, s, sbuf, &shdrs[i]);
	  t->elf_sect_ptr[i] = &shdrs[i];

	  if (shdrs[i].sh_link >= num)
	    {
	      if (!(accepts_solaris_link (bed)
		    && (shdrs[i].sh_link == FILE_SHN_BEFORE
			|| shdrs[i].sh_link == FILE_SHN_AFTER)))
		return wrong ();
	    }
	  if (((shdrs[i].sh_flags & SHF_INFO_LINK) != 0
	       || shdrs[i].sh_type == SHT_RELA || shdrs[i].sh_type == SHT_REL)
	      && shdrs[i].sh_info >= num)
	    return wrong ();
	  if ((shdrs[i].sh_flags & SHF_ALLOC) != 0 && shdrs[i].sh_size != 0
	      && shdrs[i].sh_type != SHT_NOBITS && bed->minpagesize != 0
	      && (shdrs[i].sh_addr - shdrs[i].sh_offset) % bed->minpagesize
		 != 0)
	    abfd->flags &= ~MIRT_D_PAGED;
	}
      if (i_ehdrp->e_shstrndx >= num
	  || shdrs[i_ehdrp->e_shstrndx].sh_type != SHT_STRTAB)
	{
	  i_ehdrp->e_shstrndx = 0;
	  warn_once (abfd, "warning: %pB has a corrupt string table index");
	}
    }
  else if (i_ehdrp->e_shstrndx != 0)
    return wrong ();

  if (i_ehdrp->e_phnum != 0)
    {
      unsigned int phnum = i_ehdrp->e_phnum;
      if (filesize != 0 && (uint64_t) phnum * s->sizeof_phdr > filesize)
	return wrong ();
      Elf_Internal_Phdr *phdrs
	= (Elf_Internal_Phdr *) mirt_alloc (abfd, sizeof (*phdrs) * phnum);
      if (phdrs == nullptr)
	return nullptr;
      t->phdr = phdrs;
      if (mirt_seek (abfd, (int64_t) i_ehdrp->e_phoff, SEEK_SET) != 0)
	return nullptr;
      bool past_end = false;
      for (unsigned int i = 0; i < phnum; i++)
	{
	  unsigned char pbuf[sizeof (Elf64_External_Phdr)];
	  if (mirt_read (pbuf, s->sizeof_phdr, abfd) != s->sizeof_phdr)
	    return nullptr;
	  _mirt_elf_swap_phdr_in (abfd, s, pbuf, &phdrs[i]);
	  if ((phdrs[i].p_align & (phdrs[i].p_align - 1)) != 0)
	    {
	      phdrs[i].p_align &= -phdrs[i].p_align;
	      warn_once (abfd, "warning: %pB has a program header with "
			 "invalid alignment");
	    }
	  if (phdrs[i].p_filesz != 0
	      && (filesize == 0 || phdrs[i].p_offset > filesize
		  || phdrs[i].p_filesz > filesize - phdrs[i].p_offset))
	    past_end = true;
	}
      if (!past_end && i_ehdrp->e_shoff == 0 && i_ehdrp->e_shstrndx == 0)
	{
	  for (unsigned int i = 0; i < phnum; i++)
	    if (phdrs[i].p_type == PT_DYNAMIC)
	      {
		if (phdrs[i].p_filesz != 0
		    && !_mirt_elf_get_dynamic_symbols (abfd, &phdrs[i], phdrs,
						       phnum, filesize))
		  return nullptr;
		break;
	      }
	}
    }

  if (i_ehdrp->e_shstrndx != 0 && i_ehdrp->e_shoff >= s->sizeof_ehdr)
    {
      for (unsigned int i = 1; i < elf_numsections (abfd); i++)
	if (!mirt_section_from_shdr (abfd, i))
	  return nullptr;
      if (!_mirt_elf_setup_sections (abfd))
	return wrong ();
    }

  if (bed->elf_backend_object_p != nullptr && !bed->elf_backend_object_p (abfd))
    return wrong ();

  abfd->start_address = i_ehdrp->e_entry;

  /* Relocations of debugging sections are debugging data themselves.  */
  for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
    {
      Elf_Internal_Shdr *hdr = &elf_section_data (sec)->this_hdr;
      if ((hdr->sh_type == SHT_REL || hdr->sh_type == SHT_RELA)
	  && hdr->sh_info > 0 && hdr->sh_info < elf_numsections (abfd))
	{
	  asection *target = mirt_section_from_elf_index (abfd, hdr->sh_info);
	  if (target != nullptr && (target->flags & SEC_DEBUGGING) != 0)
	    sec->flags |= SEC_DEBUGGING;
	}
    }
  return _mirt_elf_no_cleanup;
}

mirt_cleanup
_mirt_elf_core_file_p_for_class (mirt *abfd, const elf_size_info *s)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  unsigned char ebuf[sizeof (Elf64_External_Ehdr)];
  if (!read_header (abfd, ebuf, s->sizeof_ehdr))
    return nullptr;
  if (!ident_matches (abfd, ebuf, s, false))
    return wrong ();
  if (!abfd->target->set_format[mirt_core] (abfd))
    return nullptr;

  Elf_Internal_Ehdr *i_ehdrp = elf_elfheader (abfd);
  _mirt_elf_swap_ehdr_in (abfd, s, ebuf, i_ehdrp);
  if (!machine_matches (bed, i_ehdrp->e_machine))
    return wrong ();
  if ((!is_generic (bed) && bed->elf_osabi != ELFOSABI_NONE
       && i_ehdrp->e_ident[EI_OSABI] != bed->elf_osabi)
      || i_ehdrp->e_phoff == 0 || i_ehdrp->e_type != ET_CORE
      || i_ehdrp->e_phentsize != s->sizeof_phdr)
    return wrong ();

  if (i_ehdrp->e_shoff != 0 && i_ehdrp->e_phnum == PN_XNUM)
    {
      if (i_ehdrp->e_shoff < s->sizeof_ehdr)
	return wrong ();
      unsigned char sbuf[sizeof (Elf64_External_Shdr)];
      Elf_Internal_Shdr i_shdr;
      if (mirt_seek (abfd, (int64_t) i_ehdrp->e_shoff, SEEK_SET) != 0
	  || mirt_read (sbuf, s->sizeof_shdr, abfd) != s->sizeof_shdr)
	return nullptr;
      _mirt_elf_swap_shdr_in (abfd, s, sbuf, &i_shdr);
      if (i_shdr.sh_info != 0)
	i_ehdrp->e_phnum = i_shdr.sh_info;
    }

  uint64_t filesize = mirt_get_file_size (abfd);
  if (i_ehdrp->e_phnum > 1)
    {
      if (i_ehdrp->e_phnum > 0x3ffffff)
	return wrong ();
      uint64_t where = i_ehdrp->e_phoff
		       + (uint64_t) (i_ehdrp->e_phnum - 1) * s->sizeof_phdr;
      if (where < i_ehdrp->e_phoff)
	return wrong ();
      unsigned char pbuf[sizeof (Elf64_External_Phdr)];
      if (filesize != 0 && where + s->sizeof_phdr > filesize)
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return nullptr;
	}
      if (mirt_seek (abfd, (int64_t) where, SEEK_SET) != 0
	  || mirt_read (pbuf, s->sizeof_phdr, abfd) != s->sizeof_phdr)
	return nullptr;
    }

  if (mirt_seek (abfd, (int64_t) i_ehdrp->e_phoff, SEEK_SET) != 0)
    return nullptr;
  unsigned int phnum = i_ehdrp->e_phnum;
  Elf_Internal_Phdr *phdrs = nullptr;
  if (phnum != 0)
    {
      phdrs = (Elf_Internal_Phdr *) mirt_alloc (abfd, sizeof (*phdrs) * phnum);
      if (phdrs == nullptr)
	return nullptr;
    }
  elf_tdata (abfd)->phdr = phdrs;
  for (unsigned int i = 0; i < phnum; i++)
    {
      unsigned char pbuf[sizeof (Elf64_External_Phdr)];
      if (mirt_read (pbuf, s->sizeof_phdr, abfd) != s->sizeof_phdr)
	return nullptr;
      _mirt_elf_swap_phdr_in (abfd, s, pbuf, &phdrs[i]);
    }

  if (!mirt_default_set_arch_mach (abfd, bed->arch, 0) && !is_generic (bed))
    return nullptr;
  if (bed->elf_backend_object_p != nullptr && !bed->elf_backend_object_p (abfd))
    return wrong ();

  for (unsigned int i = 0; i < phnum; i++)
    if (!mirt_section_from_phdr (abfd, &phdrs[i], (int) i))
      return nullptr;

  if (filesize != 0)
    for (unsigned int i = 0; i < phnum; i++)
      if (phdrs[i].p_filesz != 0
	  && (phdrs[i].p_offset >= filesize
	      || phdrs[i].p_filesz > filesize - phdrs[i].p_offset))
	{
	  _mirt_error_handler ("warning: %pB has a segment extending past "
			       "end of file", abfd);
	  abfd->read_only = 1;
	  break;
	}

  abfd->start_address = i_ehdrp->e_entry;
  return _mirt_elf_no_cleanup;
}

mirt_cleanup
mirt_elf64_object_p (mirt *abfd)
{
  return _mirt_elf_object_p_for_class (abfd, &_mirt_elf64_size_info);
}

mirt_cleanup
mirt_elf64_core_file_p (mirt *abfd)
{
  return _mirt_elf_core_file_p_for_class (abfd, &_mirt_elf64_size_info);
}
