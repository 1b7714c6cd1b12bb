/* ELF relocation sections read into canonical relocations, for one
   section or for the whole dynamic relocation set.  */

#include "mirt/elf-mirt.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

/* Fills RELENTS from one relocation header.  */
bool
slurp_one (mirt *abfd, asection *asect, Elf_Internal_Shdr *rel_hdr,
	   uint64_t reloc_count, arelent *relents, asymbol **symbols,
	   bool dynamic)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  const elf_size_info *s = bed->s;
  if (reloc_count == 0)
    return true;
  uint64_t filesize = mirt_get_file_size (abfd);
  if (filesize != 0 && (rel_hdr->sh_offset > filesize
			|| rel_hdr->sh_size > filesize - rel_hdr->sh_offset))
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  unsigned int entsize = (unsigned int) rel_hdr->sh_entsize;
  if (entsize != s->sizeof_rel && entsize != s->sizeof_rela)
    {
      MIRT_ASSERT (false);
      mirt_set_error (mirt_error_bad_value);
      return false;
    }
  uint64_t need = reloc_count * entsize;
  if (need / entsize != reloc_count || need > rel_hdr->sh_size)
    {
      mirt_set_error (mirt_error_bad_value);
      return false;
    }
  if (mirt_seek (abfd, (int64_t) rel_hdr->sh_offset, SEEK_SET) != 0)
    return false;
  unsigned char *buf = (unsigned char *) _mirt_checked_malloc (need);
  if (buf == nullptr)
    return false;
  if (mirt_read (buf, (int64_t) need, abfd) != (int64_t) need)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      free (buf);
      return false;
    }

  uint64_t symcount = dynamic ? abfd->dynsymcount : abfd->symcount;
  bool exec_or_dyn = (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0;
  bool is64 = s->elfclass == ELFCLASS64;
  bool ok = true;
  for (uint64_t i = 0; i < reloc_count; i++)
    {
      Elf_Internal_Rela rela;
      if (entsize == s->sizeof_rela)
	s->swap_reloca_in (abfd, buf + i * entsize, &rela);
      else
	s->swap_reloc_in (abfd, buf + i * entsize, &rela);
      arelent *relent = &relents[i];
      relent->address = rela.r_offset;
      if (!dynamic && exec_or_dyn)
	relent->address -= asect->vma;
      uint64_t r_sym = is64 ? ELF64_R_SYM (rela.r_info)
			    : ELF32_R_SYM (rela.r_info);
      if (r_sym == STN_UNDEF)
	relent->sym_slot = mirt_abs_section_ptr->symbol_ptr_ptr;
      else if (r_sym <= symcount && symbols != nullptr)
	relent->sym_slot = &symbols[r_sym - 1];
      else
	{
	  _mirt_error_handler ("%pB(%pA): relocation %d has invalid symbol "
			       "index %ld", abfd, asect, (int) i,
			       (long) r_sym);
	  mirt_set_error (mirt_error_bad_value);
	  relent->sym_slot = mirt_abs_section_ptr->symbol_ptr_ptr;
	}
      relent->addend = (uint64_t) rela.r_addend;
      relent->howto = nullptr;
      bool mapped;
      if (entsize == s->sizeof_rela && bed->elf_info_to_howto != nullptr)
	mapped = bed->elf_info_to_howto (abfd, relent, &rela);
      else if (bed->elf_info_to_howto_rel != nullptr)
	mapped = bed->elf_info_to_howto_rel (abfd, relent, &rela);
      else if (bed->elf_info_to_howto != nullptr)
	mapped = bed->elf_info_to_howto (abfd, relent, &rela);
      else
	mapped = false;
      if (!mapped || relent->howto == nullptr)
	{
	  ok = false;
	  break;
	}
    }
  free (buf);
  return ok;
}

uint64_t
entries_of (const Elf_Internal_Shdr *hdr)
{
  return hdr == nullptr || hdr->sh_entsize == 0
	 ? 0 : hdr->sh_size / hdr->sh_entsize;
}

/* Sections whose relocations are dynamic relocations.  */
bool
is_dynamic_reloc_section (mirt *abfd, asection *sec)
{
  const Elf_Internal_Shdr *h = &elf_section_data (sec)->this_hdr;
  return (h->sh_type == SHT_REL || h->sh_type == SHT_RELA)
	 && h->sh_link == elf_tdata (abfd)->dynsymtab_section
	 && (h->sh_flags & SHF_COMPRESSED) == 0;
}

} // namespace

bool
_mirt_elf_slurp_reloc_table (mirt *abfd, asection *asect, asymbol **symbols,
			     bool dynamic)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (asect->relocation != nullptr)
    return true;
  mirt_elf_section_data *d = elf_section_data (asect);
  Elf_Internal_Shdr *rel_hdr, *rela_hdr;
  uint64_t rel_count, rela_count;
  if (!dynamic)
    {
      if ((asect->flags & SEC_RELOC) == 0 || asect->reloc_count == 0)
	return true;
      rel_hdr = d->rel.hdr;
      rela_hdr = d->rela.hdr;
      rel_count = entries_of (rel_hdr);
      rela_count = entries_of (rela_hdr);
      if (rel_count + rela_count != asect->reloc_count)
	return false;
      MIRT_ASSERT ((rel_hdr != nullptr
		    && (mirt_file_ptr) rel_hdr->sh_offset == asect->rel_filepos)
		   || (rela_hdr != nullptr
		       && (mirt_file_ptr) rela_hdr->sh_offset
			  == asect->rel_filepos));
    }
  else
    {
      if (asect->size == 0)
	return true;
      rel_hdr = &d->this_hdr;
      rel_count = entries_of (rel_hdr);
      rela_hdr = nullptr;
      rela_count = 0;
    }
  uint64_t total = rel_count + rela_count;
  if (total == 0)
    return true;
  if (total > SIZE_MAX / sizeof (arelent))
    {
      mirt_set_error (mirt_error_file_too_big);
      return false;
    }
  arelent *relents = (arelent *) mirt_zalloc (abfd, total * sizeof (arelent));
  if (relents == nullptr)
    return false;
  if (!slurp_one (abfd, asect, rel_hdr, rel_count, relents, symbols, dynamic)
      || !slurp_one (abfd, asect, rela_hdr, rela_count, relents + rel_count,
		     symbols, dynamic))
    return false;
  if (bed->slurp_secondary_relocs != nullptr
      && !bed->slurp_secondary_relocs (abfd, asect, symbols, dynamic))
    return false;
  asect->relocation = relents;
  return true;
}

bool
mirt_elf64_slurp_reloc_table (mirt *abfd, asection *asect, asymbol **symbols,
			      bool dynamic)
{
  return _mirt_elf_slurp_reloc_table (abfd, asect, symbols, dynamic);
}

long
_mirt_elf_get_reloc_upper_bound (mirt *abfd, asection *sec)
{
  if (abfd->direction != write_direction)
    {
      uint64_t filesize = mirt_get_file_size (abfd);
      mirt_elf_section_data *d = elf_section_data (sec);
      uint64_t a = d->rel.hdr != nullptr ? d->rel.hdr->sh_size : 0;
      uint64_t b = d->rela.hdr != nullptr ? d->rela.hdr->sh_size : 0;
      if (filesize != 0 && (a + b < a || a + b > filesize))
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return -1;
	}
    }
  return (long) (((uint64_t) sec->reloc_count + 1) * sizeof (arelent *));
}

long
_mirt_elf_canonicalize_reloc (mirt *abfd, asection *section,
			      arelent **relptr, asymbol **symbols)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (!bed->s->slurp_reloc_table (abfd, section, symbols, false))
    return -1;
  arelent *tblptr = section->relocation;
  unsigned int i;
  for (i = 0; i < section->reloc_count && tblptr != nullptr; i++)
    *relptr++ = tblptr++;
  *relptr = nullptr;
  return (long) i;
}

long
_mirt_elf_get_dynamic_reloc_upper_bound (mirt *abfd)
{
  if (elf_tdata (abfd)->dynsymtab_section == 0)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  uint64_t count = 0, size = 0;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (is_dynamic_reloc_section (abfd, s))
      {
	const Elf_Internal_Shdr *h = &elf_section_data (s)->this_hdr;
	if (size + h->sh_size < size)
	  {
	    mirt_set_error (mirt_error_file_truncated);
	    return -1;
	  }
	size += h->sh_size;
	count += entries_of (h);
	if (count > (uint64_t) LONG_MAX / sizeof (arelent *) - 1)
	  {
	    mirt_set_error (mirt_error_file_too_big);
	    return -1;
	  }
      }
  if (count > 0 && abfd->direction != write_direction)
    {
      uint64_t filesize = mirt_get_file_size (abfd);
      if (filesize != 0 && filesize < size)
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return -1;
	}
    }
  return (long) ((count + 1) * sizeof (arelent *));
}

long
_mirt_elf_canonicalize_dynamic_reloc (mirt *abfd, arelent **storage,
				      asymbol **syms)
{
  if (elf_tdata (abfd)->dynsymtab_section == 0)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  long ret = 0;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if (is_dynamic_reloc_section (abfd, s))
      {
	if (!bed->s->slurp_reloc_table (abfd, s, syms, true))
	  return -1;
	uint64_t count = entries_of (&elf_section_data (s)->this_hdr);
	arelent *p = s->relocation;
	for (uint64_t i = 0; i < count && p != nullptr; i++)
	  *storage++ = p++, ret++;
      }
  *storage = nullptr;
  return ret;
}

mirt_reloc_status_type
mirt_elf_generic_reloc (mirt *, arelent *reloc_entry, asymbol *symbol,
			void *, asection *input_section, mirt *output_mirt,
			char **)
{
  if (output_mirt != nullptr)
    {
      if ((symbol->flags & SYM_SECTION) != 0
	  || (reloc_entry->howto->addend_in_place
	      && reloc_entry->addend != 0))
	return mirt_reloc_continue;
      reloc_entry->address += input_section->output_offset;
      return mirt_reloc_ok;
    }
  if (!reloc_entry->howto->pc_relative && symbol->section != nullptr
      && (symbol->section->flags & SEC_DEBUGGING) != 0
      && (input_section->flags & SEC_DEBUGGING) != 0
      && symbol->section->output_section != nullptr)
    reloc_entry->addend -= symbol->section->output_section->vma;
  return mirt_reloc_continue;
}

bool
_mirt_elf_no_info_to_howto (mirt *, arelent *, Elf_Internal_Rela *)
{
  MIRT_FAIL ();
}

bool
_mirt_elf_generic_info_to_howto (mirt *, arelent *cache_ptr,
				 Elf_Internal_Rela *)
{
  cache_ptr->howto = &mirt_none_howto;
  return true;
}

mirt_reloc_status_type
_mirt_elf_rel_vtable_reloc_fn (mirt *, arelent *, asymbol *, void *,
			       asection *, mirt *, char **)
{
  return mirt_reloc_ok;
}
