/* Library sections from ELF section headers: symbol, string and version
   tables are remembered in the per-object record, relocation sections
   are attached to the sections they relocate, and every other header
   becomes a section with flags derived from the header and its name.  */

#include "mirt/elf-mirt.h"
#include "mirt/compress.h"

#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace {

/* The type given to a second relocation section aimed at one section.  */
const unsigned int SHT_SECONDARY_RELOC = 0x60000004u;

bool
starts_with (const char *s, const char *prefix)
{
  return strncmp (s, prefix, strlen (prefix)) == 0;
}

unsigned int
log2_of_lowest_bit (uint64_t v)
{
  if (v == 0)
    return 0;
  v &= -v;
  unsigned int p = 0;
  while (v > 1)
    {
      v >>= 1;
      p++;
    }
  return p;
}

bool setup_group (mirt *abfd, Elf_Internal_Shdr *hdr, asection *newsect);

/* Reads and converts the SHT_GROUP sections on first use.  */
bool
read_groups (mirt *abfd)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  unsigned int shnum = elf_numsections (abfd);
  unsigned int num_group = 0;
  for (unsigned int i = 0; i < shnum; i++)
    {
      Elf_Internal_Shdr *s = elf_elfsections (abfd)[i];
      if (s->sh_type == SHT_GROUP && s->sh_size >= 8 && s->sh_size % 4 == 0
	  && s->sh_entsize == 4)
	num_group++;
    }
  if (num_group == 0)
    {
      t->num_group = -1;
      return true;
    }
  t->group_sect_ptr = (Elf_Internal_Shdr **)
    mirt_zalloc (abfd, num_group * sizeof (Elf_Internal_Shdr *));
  if (t->group_sect_ptr == nullptr)
    return false;
  t->num_group = (int) num_group;

  unsigned int n = 0;
  for (unsigned int i = 0; i < shnum && n < num_group; i++)
    {
      Elf_Internal_Shdr *shdr = elf_elfsections (abfd)[i];
      if (!(shdr->sh_type == SHT_GROUP && shdr->sh_size >= 8
	    && shdr->sh_size % 4 == 0 && shdr->sh_entsize == 4))
	continue;
      if (!mirt_section_from_shdr (abfd, i))
	return false;
      /* Processing may have re-pointed the table entry.  */
      shdr = elf_elfsections (abfd)[i];

      uint64_t filesize = mirt_get_file_size (abfd);
      /* A heap buffer: releasing a pool block would release everything
	 allocated after it too.  */
      unsigned char *raw = nullptr;
      if ((filesize == 0 || (shdr->sh_offset <= filesize
			     && shdr->sh_size <= filesize - shdr->sh_offset))
	  && mirt_seek (abfd, (int64_t) shdr->sh_offset, SEEK_SET) == 0)
	{
	  raw = (unsigned char *) _mirt_checked_malloc (shdr->sh_size);
	  if (raw != nullptr
	      && mirt_read (raw, (int64_t) shdr->sh_size, abfd)
		 != (int64_t) shdr->sh_size)
	    {
	      free (raw);
	      raw = nullptr;
	    }
	}
      if (raw == nullptr)
	{
	  _mirt_error_handler ("%pB: invalid size field in group section "
			       "header: %#lx", abfd,
			       (unsigned long) shdr->sh_size);
	  mirt_set_error (mirt_error_bad_value);
	  t->num_group--;
	  continue;
	}
      size_t count = shdr->sh_size / 4;
      Elf_Internal_Shdr **dest = (Elf_Internal_Shdr **)
	mirt_zalloc (abfd, count * sizeof (Elf_Internal_Shdr *));
      if (dest == nullptr)
	{
	  free (raw);
	  return false;
	}
      /* Entries from the last to the first; entry 0 keeps the flag
	 word.  */
      for (size_t j = count; j-- > 1;)
	{
	  unsigned int idx = (unsigned int) abfd->target->h_get_32 (raw + 4 * j);
	  Elf_Internal_Shdr *member
	    = idx < shnum ? elf_elfsections (abfd)[idx] : nullptr;
	  if (member == nullptr || member->sh_type == SHT_GROUP)
	    {
	      _mirt_error_handler ("%pB: invalid entry in SHT_GROUP section "
				   "[%u]", abfd, i);
	      dest[j] = nullptr;
	      continue;
	    }
	  member->sh_flags |= SHF_GROUP;
	  dest[j] = member;
	}
      uint32_t flagword = (uint32_t) abfd->target->h_get_32 (raw);
      dest[0] = (Elf_Internal_Shdr *) (uintptr_t) flagword;
      free (raw);
      shdr->contents = (unsigned char *) dest;
      if ((flagword & GRP_COMDAT) != 0 && shdr->mirt_section != nullptr)
	shdr->mirt_section->flags |= SEC_LINK_ONCE | SEC_LINK_DUPLICATES_DISCARD;
      t->group_sect_ptr[n++] = shdr;
    }
  if (t->num_group != (int) num_group)
    {
      t->num_group = (int) n;
      if (n == 0)
	{
	  t->group_sect_ptr = nullptr;
	  t->num_group = -1;
	  _mirt_error_handler ("%pB: no valid group sections found", abfd);
	  mirt_set_error (mirt_error_bad_value);
	}
    }
  return true;
}

/* The name of a group: the name of its signature symbol.  */
const char *
group_signature (mirt *abfd, Elf_Internal_Shdr *ghdr)
{
  if (ghdr->sh_link >= elf_numsections (abfd))
    return nullptr;
  Elf_Internal_Shdr *hdr = elf_elfsections (abfd)[ghdr->sh_link];
  if (hdr->sh_type != SHT_SYMTAB
      || !mirt_section_from_shdr (abfd, ghdr->sh_link))
    return nullptr;
  hdr = &elf_tdata (abfd)->symtab_hdr;
  Elf_Internal_Sym isym;
  unsigned char esym[sizeof (Elf64_External_Sym)];
  Elf_External_Sym_Shndx eshndx;
  if (mirt_elf_get_elf_syms (abfd, hdr, 1, ghdr->sh_info, &isym, esym,
			     &eshndx) == nullptr)
    return nullptr;
  if (isym.st_name == 0 && ELF_ST_TYPE (isym.st_info) == STT_SECTION)
    {
      if (isym.st_shndx < elf_numsections (abfd))
	return mirt_elf_string_from_elf_section
	  (abfd, elf_elfheader (abfd)->e_shstrndx,
	   elf_elfsections (abfd)[isym.st_shndx]->sh_name);
      return "(null)";
    }
  return mirt_elf_string_from_elf_section (abfd, hdr->sh_link, isym.st_name);
}

bool
setup_group (mirt *abfd, Elf_Internal_Shdr *hdr, asection *newsect)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  if (t->num_group == 0 && !read_groups (abfd))
    return false;

  int num_group = t->num_group;
  if (num_group > 0)
    {
      unsigned int search_offset = t->group_search_offset;
      unsigned int i = search_offset;
      do
	{
	  Elf_Internal_Shdr *shdr = t->group_sect_ptr[i];
	  if (shdr != nullptr)
	    {
	      if (shdr->contents == nullptr || shdr->sh_size < 4)
		{
		  if (shdr->mirt_section != nullptr)
		    _mirt_error_handler ("%pB: group section '%pA' has no "
					 "contents", abfd, shdr->mirt_section);
		  else
		    _mirt_error_handler ("%pB: group section has no contents",
					 abfd);
		  t->group_sect_ptr[i] = nullptr;
		  mirt_set_error (mirt_error_bad_value);
		  return false;
		}
	      Elf_Internal_Shdr **idx = (Elf_Internal_Shdr **) shdr->contents;
	      size_t n_elt = shdr->sh_size / 4;
	      for (size_t j = 1; j < n_elt; j++)
		if (idx[j] == hdr)
		  {
		    /* Join the list of a member that already has one.  */
		    asection *s = nullptr;
		    for (size_t k = 1; k < n_elt; k++)
		      if (idx[k] != nullptr && idx[k]->mirt_section != nullptr
			  && idx[k] != hdr
			  && elf_section_data (idx[k]->mirt_section)
			       ->next_in_group != nullptr)
			{
			  s = idx[k]->mirt_section;
			  break;
			}
		    mirt_elf_section_data *nd = elf_section_data (newsect);
		    if (s != nullptr)
		      {
			mirt_elf_section_data *sd = elf_section_data (s);
			nd->next_in_group = sd->next_in_group;
			sd->next_in_group = newsect;
			nd->group.name = sd->group.name;
		      }
		    else
		      {
			const char *gname = group_signature (abfd, shdr);
			if (gname == nullptr)
			  return false;
			nd->group.name = gname;
			/* A circular list of one.  */
			nd->next_in_group = newsect;
		      }
		    nd->sec_group = shdr->mirt_section;
		    if (shdr->mirt_section != nullptr
			&& elf_section_data (shdr->mirt_section)->next_in_group
			   == nullptr)
		      elf_section_data (shdr->mirt_section)->next_in_group
			= newsect;
		    t->group_search_offset = i;
		    return true;
		  }
	    }
	  if (++i >= (unsigned int) num_group)
	    i = 0;
	}
      while (i != search_offset);
    }

  _mirt_error_handler ("%pB: no group info for section '%pA'", abfd,
		       newsect);
  return true;
}

/* The load address of an allocated section from the program headers.  */
void
set_lma_from_phdrs (mirt *abfd, Elf_Internal_Shdr *hdr, asection *newsect,
		    unsigned int opb)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  Elf_Internal_Phdr *phdr = t->phdr;
  unsigned int phnum = elf_elfheader (abfd)->e_phnum;
  if (phdr == nullptr || phnum == 0)
    return;
  bool all_zero_paddr = true;
  unsigned int nload = 0;
  for (unsigned int i = 0; i < phnum; i++)
    {
      if (phdr[i].p_paddr != 0)
	all_zero_paddr = false;
      if (phdr[i].p_type == PT_LOAD && phdr[i].p_memsz != 0)
	nload++;
    }
  if (all_zero_paddr && nload > 1)
    return;
  for (unsigned int i = 0; i < phnum; i++)
    {
      const Elf_Internal_Phdr *p = &phdr[i];
      unsigned long want = (hdr->sh_flags & SHF_TLS) != 0 ? PT_TLS : PT_LOAD;
      if (p->p_type != want)
	continue;
      if (hdr->sh_type != SHT_NOBITS
	  && !(hdr->sh_offset >= p->p_offset
	       && hdr->sh_offset - p->p_offset <= p->p_filesz
	       && hdr->sh_size <= p->p_filesz - (hdr->sh_offset - p->p_offset)))
	continue;
      if (!(hdr->sh_addr >= p->p_vaddr
	    && hdr->sh_addr - p->p_vaddr <= p->p_memsz
	    && hdr->sh_size <= p->p_memsz - (hdr->sh_addr - p->p_vaddr)))
	continue;
      if ((newsect->flags & SEC_LOAD) != 0)
	newsect->lma = (p->p_paddr + (hdr->sh_offset - p->p_offset)) / opb;
      else
	newsect->lma = (p->p_paddr + (hdr->sh_addr - p->p_vaddr)) / opb;
      break;
    }
}

/* Prepares compression or decompression as the handle asks.  */
bool
set_compression (mirt *abfd, asection *newsect, const char *name)
{
  int ch_size;
  mirt_size_type usize;
  unsigned int apower, ch_type;
  bool compressed = mirt_is_section_compressed_info (abfd, newsect, &ch_size,
						     &usize, &apower,
						     &ch_type);
  if ((abfd->flags & MIRT_DECOMPRESS) != 0)
    {
      if (!compressed)
	return true;
      if (!mirt_init_section_decompress_status (abfd, newsect))
	{
	  _mirt_error_handler ("%pB: unable to decompress section %s", abfd,
			       name);
	  return false;
	}
      if (abfd->is_linker_input && name[1] == 'z')
	{
	  /* ".zdebug_x" becomes ".debug_x".  */
	  size_t len = strlen (name);
	  char *new_name = (char *) mirt_alloc (abfd, len);
	  if (new_name == nullptr)
	    return false;
	  new_name[0] = '.';
	  memcpy (new_name + 1, name + 2, len - 1);
	  mirt_rename_section (newsect, new_name);
	}
      return true;
    }
  if ((abfd->flags & MIRT_COMPRESS) != 0 && newsect->size != 0
      && ch_size >= 0 && usize != 0)
    {
      enum compression_type want
	= (abfd->flags & MIRT_COMPRESS_GABI) == 0 ? ch_compress_zlib
	  : (abfd->flags & MIRT_COMPRESS_ZSTD) != 0 ? ch_compress_zstd
	  : ch_compress_gabi_zlib;
      enum compression_type have
	= !compressed ? ch_none
	  : ch_size == 0 ? ch_compress_zlib
	  : ch_type == ELFCOMPRESS_ZSTD ? ch_compress_zstd
	  : ch_compress_gabi_zlib;
      if (!compressed || have != want)
	if (!mirt_init_section_compress_status (abfd, newsect))
	  {
	    _mirt_error_handler ("%pB: unable to compress section %s", abfd,
				 name);
	    return false;
	  }
    }
  return true;
}

bool
section_from_shdr_1 (mirt *abfd, unsigned int shindex)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  Elf_Internal_Shdr *hdr = elf_elfsections (abfd)[shindex];
  unsigned int num_sec = elf_numsections (abfd);

  const char *name = mirt_elf_string_from_elf_section (abfd, ehdr->e_shstrndx,
						       hdr->sh_name);
  if (name == nullptr)
    return false;

  switch (hdr->sh_type)
    {
    case SHT_NULL:
    case SHT_SHLIB:
      return true;

    case SHT_PROGBITS:
    case SHT_NOTE:
    case SHT_NOBITS:
    case SHT_HASH:
    case SHT_INIT_ARRAY:
    case SHT_FINI_ARRAY:
    case SHT_PREINIT_ARRAY:
    case SHT_GNU_HASH:
    case SHT_GNU_LIBLIST:
      return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);

    case SHT_DYNAMIC:
      {
	if (!_mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex))
	  return false;
	if (hdr->sh_link >= num_sec)
	  {
	    mirt_architecture arch = bed->arch;
	    if ((arch == mirt_arch_i386 || arch == mirt_arch_iamcu
		 || arch == mirt_arch_sparc)
		&& (hdr->sh_link == FILE_SHN_BEFORE
		    || hdr->sh_link == FILE_SHN_AFTER))
	      return true;
	    return false;
	  }
	Elf_Internal_Shdr *link = elf_elfsections (abfd)[hdr->sh_link];
	if (link == nullptr)
	  return false;
	if (link->sh_type != SHT_STRTAB)
	  {
	    if (t->dynsymtab_section != 0)
	      hdr->sh_link = t->dynsymtab_hdr.sh_link;
	    else
	      for (unsigned int i = 1; i < num_sec; i++)
		if (elf_elfsections (abfd)[i]->sh_type == SHT_DYNSYM)
		  {
		    hdr->sh_link = elf_elfsections (abfd)[i]->sh_link;
		    break;
		  }
	    if (hdr->mirt_section != nullptr)
	      elf_section_data (hdr->mirt_section)->this_hdr.sh_link
		= hdr->sh_link;
	  }
	return true;
      }

    case SHT_SYMTAB:
    case SHT_DYNSYM:
      {
	bool dyn = hdr->sh_type == SHT_DYNSYM;
	unsigned int &which = dyn ? t->dynsymtab_section : t->symtab_section;
	Elf_Internal_Shdr &copy = dyn ? t->dynsymtab_hdr : t->symtab_hdr;
	if (which == shindex)
	  return true;
	if (hdr->sh_entsize != bed->s->sizeof_sym)
	  return false;
	if ((uint64_t) hdr->sh_info * hdr->sh_entsize > hdr->sh_size)
	  {
	    if (hdr->sh_size != 0)
	      return false;
	    hdr->sh_info = 0;
	    return true;
	  }
	if (which != 0)
	  {
	    _mirt_error_handler (dyn ? "%pB: warning: multiple dynamic symbol "
				       "tables detected - ignoring the table "
				       "in section %u"
				     : "%pB: warning: multiple symbol tables "
				       "detected - ignoring the table in "
				       "section %u", abfd, shindex);
	    return true;
	  }
	which = shindex;
	copy = *hdr;
	elf_elfsections (abfd)[shindex] = hdr = &copy;
	abfd->flags |= MIRT_HAS_SYMS;
	if (dyn || ((hdr->sh_flags & SHF_ALLOC) != 0
		    && (abfd->flags & MIRT_DYNAMIC) != 0))
	  if (!_mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex))
	    return false;

	/* Find the extended-index table of this symbol table.  */
	for (elf_section_list *e = t->symtab_shndx_list; e != nullptr;
	     e = e->next)
	  if (e->hdr.sh_link == shindex)
	    return true;
	for (unsigned int i = shindex + 1; i < num_sec; i++)
	  {
	    Elf_Internal_Shdr *h = elf_elfsections (abfd)[i];
	    if (h->sh_type == SHT_SYMTAB_SHNDX && h->sh_link == shindex)
	      return mirt_section_from_shdr (abfd, i);
	  }
	for (unsigned int i = 1; i < shindex; i++)
	  {
	    Elf_Internal_Shdr *h = elf_elfsections (abfd)[i];
	    if (h->sh_type == SHT_SYMTAB_SHNDX && h->sh_link == shindex)
	      return mirt_section_from_shdr (abfd, i);
	  }
	return true;
      }

    case SHT_SYMTAB_SHNDX:
      {
	for (elf_section_list *e = t->symtab_shndx_list; e != nullptr;
	     e = e->next)
	  if (e->ndx == shindex)
	    return true;
	elf_section_list *entry
	  = (elf_section_list *) mirt_alloc (abfd, sizeof (*entry));
	if (entry == nullptr)
	  return false;
	entry->ndx = shindex;
	entry->hdr = *hdr;
	entry->next = t->symtab_shndx_list;
	t->symtab_shndx_list = entry;
	elf_elfsections (abfd)[shindex] = &entry->hdr;
	return true;
      }

    case SHT_STRTAB:
      {
	if (hdr->mirt_section != nullptr)
	  return true;
	if (ehdr->e_shstrndx == shindex)
	  {
	    t->shstrtab_hdr = *hdr;
	    elf_elfsections (abfd)[shindex] = &t->shstrtab_hdr;
	    return true;
	  }
	for (int pass = 0; pass < 2; pass++)
	  {
	    if (t->symtab_section != 0
		&& t->symtab_hdr.sh_link == shindex)
	      {
		t->strtab_hdr = *hdr;
		elf_elfsections (abfd)[shindex] = &t->strtab_hdr;
		return true;
	      }
	    if (t->dynsymtab_section != 0
		&& t->dynsymtab_hdr.sh_link == shindex)
	      {
		t->dynstrtab_hdr = *hdr;
		elf_elfsections (abfd)[shindex] = hdr = &t->dynstrtab_hdr;
		return _mirt_elf_make_section_from_shdr (abfd, hdr, name,
							 shindex);
	      }
	    if (pass == 1 || (t->symtab_section != 0
			      && t->dynsymtab_section != 0))
	      break;
	    /* A symbol table that links here may come later.  */
	    for (unsigned int i = 1; i < num_sec; i++)
	      {
		Elf_Internal_Shdr *h = elf_elfsections (abfd)[i];
		if (h->sh_link != shindex)
		  continue;
		if (i == shindex)
		  return false;
		if (!mirt_section_from_shdr (abfd, i))
		  return false;
		if (t->symtab_section == i || t->dynsymtab_section == i)
		  break;
	      }
	  }
	return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
      }

    case SHT_REL:
    case SHT_RELA:
    case SHT_RELR:
      {
	unsigned int expected = (hdr->sh_type == SHT_REL ? bed->s->sizeof_rel
				 : hdr->sh_type == SHT_RELA
				 ? bed->s->sizeof_rela
				 : bed->s->arch_size / 8u);
	if (hdr->sh_entsize != expected)
	  return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
	if (hdr->sh_link >= num_sec)
	  {
	    _mirt_error_handler ("%pB: invalid link %u for reloc section %s "
				 "(index %u)", abfd, hdr->sh_link, name,
				 shindex);
	    return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
	  }
	unsigned int ltype = elf_elfsections (abfd)[hdr->sh_link]->sh_type;
	if ((ltype == SHT_SYMTAB || ltype == SHT_DYNSYM)
	    && !mirt_section_from_shdr (abfd, hdr->sh_link))
	  return false;
	if (((hdr->sh_flags & SHF_ALLOC) != 0
	     && (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0)
	    || (hdr->sh_flags & SHF_COMPRESSED) != 0
	    || hdr->sh_type == SHT_RELR
	    || hdr->sh_link == 0 || hdr->sh_link != t->symtab_section
	    || hdr->sh_info == 0 || hdr->sh_info >= num_sec
	    || elf_elfsections (abfd)[hdr->sh_info]->sh_type == SHT_REL
	    || elf_elfsections (abfd)[hdr->sh_info]->sh_type == SHT_RELA)
	  return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);

	if (!mirt_section_from_shdr (abfd, hdr->sh_info))
	  return false;
	asection *target_sect = mirt_section_from_elf_index (abfd,
							     hdr->sh_info);
	if (target_sect == nullptr)
	  return false;
	mirt_elf_section_data *esdt = elf_section_data (target_sect);
	mirt_elf_section_reloc_data &rd
	  = hdr->sh_type == SHT_RELA ? esdt->rela : esdt->rel;
	if (rd.hdr != nullptr)
	  {
	    if (bed->init_secondary_reloc_section != nullptr
		&& bed->init_secondary_reloc_section (abfd, hdr, name, shindex))
	      esdt->has_secondary_relocs = true;
	    else
	      _mirt_error_handler ("%pB: warning: secondary relocation "
				   "section '%s' for section %pA found - "
				   "ignoring", abfd, name, target_sect);
	    return true;
	  }
	Elf_Internal_Shdr *hdr2
	  = (Elf_Internal_Shdr *) mirt_alloc (abfd, sizeof (*hdr2));
	if (hdr2 == nullptr)
	  return false;
	*hdr2 = *hdr;
	rd.hdr = hdr2;
	elf_elfsections (abfd)[shindex] = hdr2;
	target_sect->reloc_count += (unsigned int) (hdr->sh_size
						    / hdr->sh_entsize
						    * bed->s->int_rels_per_ext_rel);
	target_sect->flags |= SEC_RELOC;
	target_sect->relocation = nullptr;
	target_sect->rel_filepos = (mirt_file_ptr) hdr->sh_offset;
	if (hdr->sh_type == SHT_RELA && hdr->sh_size != 0)
	  target_sect->use_rela_p = 1;
	abfd->flags |= MIRT_HAS_RELOC;
	return true;
      }

    case SHT_GNU_verdef:
    case SHT_GNU_verneed:
      {
	bool def = hdr->sh_type == SHT_GNU_verdef;
	if (!_mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex))
	  return false;
	if (hdr->sh_info != 0)
	  (def ? t->dynverdef_section : t->dynverref_section) = shindex;
	(def ? t->dynverdef_hdr : t->dynverref_hdr) = *hdr;
	return true;
      }

    case SHT_GNU_versym:
      if (hdr->sh_entsize != 2)
	return false;
      if (!_mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex))
	return false;
      t->dynversym_section = shindex;
      t->dynversym_hdr = *hdr;
      return true;

    case SHT_GROUP:
      if (hdr->sh_size < 4 || hdr->sh_size % 4 != 0 || hdr->sh_entsize != 4)
	return false;
      return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);

    default:
      if (hdr->sh_type == SHT_GNU_ATTRIBUTES
	  || hdr->sh_type == bed->obj_attrs_section_type)
	return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
      if (bed->elf_backend_section_from_shdr != nullptr
	  && bed->elf_backend_section_from_shdr (abfd, hdr, name,
						 (int) shindex))
	return true;
      if (hdr->sh_type >= SHT_LOUSER)
	{
	  if ((hdr->sh_flags & SHF_ALLOC) == 0)
	    return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
	}
      else if (hdr->sh_type >= SHT_LOOS && hdr->sh_type <= SHT_HIOS)
	{
	  if ((hdr->sh_flags & SHF_OS_NONCONFORMING) == 0)
	    return _mirt_elf_make_section_from_shdr (abfd, hdr, name, shindex);
	}
      _mirt_error_handler ("%pB: unknown type [%#x] section `%s'", abfd,
			   hdr->sh_type, name);
      mirt_set_error (mirt_error_wrong_format);
      return false;
    }
}

} // namespace

bool
mirt_section_from_shdr (mirt *abfd, unsigned int shindex)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  if (shindex >= elf_numsections (abfd))
    return false;
  if (t->being_created[shindex])
    {
      _mirt_error_handler ("%pB: warning: loop in section dependencies "
			   "detected", abfd);
      return false;
    }
  t->being_created[shindex] = 1;
  bool ret = section_from_shdr_1 (abfd, shindex);
  t->being_created[shindex] = 0;
  return ret;
}

bool
_mirt_elf_make_section_from_shdr (mirt *abfd, Elf_Internal_Shdr *hdr,
				  const char *name, int shindex)
{
  if (hdr->mirt_section != nullptr)
    return true;
  asection *newsect = mirt_make_section_anyway (abfd, name);
  if (newsect == nullptr)
    return false;
  hdr->mirt_section = newsect;
  mirt_elf_section_data *esd = elf_section_data (newsect);
  esd->this_hdr = *hdr;
  esd->this_idx = shindex;
  newsect->filepos = (mirt_file_ptr) hdr->sh_offset;

  uint32_t flags = SEC_NO_FLAGS;
  if (hdr->sh_type != SHT_NOBITS)
    flags |= SEC_HAS_CONTENTS;
  if (hdr->sh_type == SHT_GROUP)
    flags |= SEC_GROUP;
  if ((hdr->sh_flags & SHF_ALLOC) != 0)
    {
      flags |= SEC_ALLOC;
      if (hdr->sh_type != SHT_NOBITS)
	flags |= SEC_LOAD;
    }
  if ((hdr->sh_flags & SHF_WRITE) == 0)
    flags |= SEC_READONLY;
  if ((hdr->sh_flags & SHF_EXECINSTR) != 0)
    flags |= SEC_CODE;
  else if ((flags & SEC_LOAD) != 0)
    flags |= SEC_DATA;
  if ((hdr->sh_flags & SHF_MERGE) != 0)
    {
      flags |= SEC_MERGE;
      newsect->entsize = (unsigned int) hdr->sh_entsize;
    }
  if ((hdr->sh_flags & SHF_STRINGS) != 0)
    flags |= SEC_STRINGS;
  if ((hdr->sh_flags & SHF_TLS) != 0)
    flags |= SEC_THREAD_LOCAL;
  if ((hdr->sh_flags & SHF_EXCLUDE) != 0)
    flags |= SEC_EXCLUDE;

  if ((hdr->sh_flags & SHF_GROUP) != 0 && !setup_group (abfd, hdr, newsect))
    return false;

  unsigned char osabi = elf_elfheader (abfd)->e_ident[EI_OSABI];
  if ((osabi == ELFOSABI_GNU || osabi == ELFOSABI_FREEBSD)
      && (hdr->sh_flags & SHF_GNU_RETAIN) != 0)
    elf_tdata (abfd)->has_zeru_osabi |= elf_zeru_osabi_retain;
  if ((osabi == ELFOSABI_GNU || osabi == ELFOSABI_FREEBSD
       || osabi == ELFOSABI_NONE)
      && (hdr->sh_flags & SHF_GNU_MBIND) != 0)
    elf_tdata (abfd)->has_zeru_osabi |= elf_zeru_osabi_mbind;

  bool octets = false;
  if ((flags & SEC_ALLOC) == 0 && name[0] == '.')
    {
      if (starts_with (name, ".debug")
	  || starts_with (name, ".gnu.debuglto_.debug_")
	  || starts_with (name, ".gnu.linkonce.wi.")
	  || starts_with (name, ".zdebug"))
	{
	  flags |= SEC_DEBUGGING | SEC_ELF_OCTETS;
	  octets = true;
	}
      else if (starts_with (name, ".gnu.build.attributes")
	       || starts_with (name, ".note.gnu"))
	{
	  flags |= SEC_ELF_OCTETS;
	  octets = true;
	}
      else if (starts_with (name, ".line") || starts_with (name, ".stab")
	       || strcmp (name, ".kiv_index") == 0)
	flags |= SEC_DEBUGGING;
    }
  newsect->flags = flags;

  unsigned int opb = octets ? 1 : mirt_octets_per_byte (abfd, newsect);
  if (opb == 0)
    opb = 1;
  newsect->vma = hdr->sh_addr / opb;
  newsect->lma = newsect->vma;
  newsect->user_set_vma = 1;
  if (!mirt_set_section_size (newsect, hdr->sh_size))
    return false;
  unsigned int power = log2_of_lowest_bit (hdr->sh_addralign);
  if (power > 62)
    {
      mirt_set_error (mirt_error_bad_value);
      return false;
    }
  newsect->alignment_power = power;

  if (starts_with (name, ".gnu.linkonce")
      && elf_section_data (newsect)->group.name == nullptr)
    flags |= SEC_LINK_ONCE | SEC_LINK_DUPLICATES_DISCARD;

  if (!mirt_set_section_flags (newsect, flags))
    return false;
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (bed->elf_backend_section_flags != nullptr
      && !bed->elf_backend_section_flags (hdr))
    return false;

  if (hdr->sh_type == SHT_NOTE && hdr->sh_size != 0)
    {
      uint8_t *contents = nullptr;
      if (!_mirt_elf_mmap_section_contents (abfd, newsect, &contents))
	return false;
      if (_mirt_elf_parse_notes != nullptr)
	_mirt_elf_parse_notes (abfd, (char *) contents, hdr->sh_size,
			       (mirt_file_ptr) hdr->sh_offset,
			       (size_t) hdr->sh_addralign);
      _mirt_elf_munmap_section_contents (newsect, contents);
    }

  if ((flags & SEC_ALLOC) != 0)
    set_lma_from_phdrs (abfd, hdr, newsect, opb);

  if ((flags & (SEC_DEBUGGING | SEC_HAS_CONTENTS | SEC_ELF_OCTETS))
      == (SEC_DEBUGGING | SEC_HAS_CONTENTS | SEC_ELF_OCTETS))
    return set_compression (abfd, newsect, name);
  return true;
}

bool
_mirt_elf_setup_sections (mirt *abfd)
{
  bool result = true;
  elf_obj_tdata *t = elf_tdata (abfd);
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      mirt_elf_section_data *esd = elf_section_data (s);
      Elf_Internal_Shdr *this_hdr = &esd->this_hdr;
      if ((this_hdr->sh_flags & SHF_LINK_ORDER) != 0)
	{
	  unsigned int elfsec = this_hdr->sh_link;
	  if (elfsec != 0)
	    {
	      asection *linked = mirt_section_from_elf_index (abfd, elfsec);
	      if (linked == nullptr)
		{
		  _mirt_error_handler ("%pB: sh_link [%d] in section `%pA' is "
				       "incorrect", abfd, (int) elfsec, s);
		  result = false;
		}
	      esd->linked_to = linked;
	    }
	}
      else if (this_hdr->sh_type == SHT_GROUP && esd->next_in_group == nullptr)
	{
	  _mirt_error_handler ("%pB: SHT_GROUP section [index %d] has no "
			       "SHF_GROUP sections", abfd, esd->this_idx);
	  result = false;
	}
    }

  for (int i = 0; i < t->num_group; i++)
    {
      Elf_Internal_Shdr *shdr = t->group_sect_ptr[i];
      if (shdr == nullptr || shdr->mirt_section == nullptr
	  || shdr->contents == nullptr)
	{
	  _mirt_error_handler ("%pB: section group entry number %u is "
			       "corrupt", abfd, (unsigned int) i);
	  result = false;
	  continue;
	}
      Elf_Internal_Shdr **idx = (Elf_Internal_Shdr **) shdr->contents;
      size_t n_elt = shdr->sh_size / 4;
      for (size_t j = 1; j < n_elt; j++)
	{
	  Elf_Internal_Shdr *m = idx[j];
	  if (m == nullptr)
	    continue;
	  if (m->mirt_section != nullptr)
	    elf_section_data (m->mirt_section)->sec_group = shdr->mirt_section;
	  else if (m->sh_type == SHT_RELA || m->sh_type == SHT_REL)
	    continue;
	  else
	    {
	      const char *mname = mirt_elf_string_from_elf_section
		(abfd, elf_elfheader (abfd)->e_shstrndx, m->sh_name);
	      _mirt_error_handler ("%pB: unknown type [%#x] section `%s' in "
				   "group [%pA]", abfd, m->sh_type,
				   mname != nullptr ? mname : "",
				   shdr->mirt_section);
	      result = false;
	    }
	}
    }
  return result;
}

bool
mirt_elf_is_group_section (mirt *, const asection *sec)
{
  return elf_section_data (sec) != nullptr
	 && elf_section_data (sec)->next_in_group != nullptr;
}

const char *
mirt_elf_group_name (mirt *, const asection *sec)
{
  if (elf_section_data (sec) == nullptr
      || elf_section_data (sec)->sec_group == nullptr)
    return nullptr;
  return elf_section_data (sec)->group.name;
}

bool
_mirt_elf_new_section_hook (mirt *abfd, asection *sec)
{
  mirt_elf_section_data *sdata = elf_section_data (sec);
  if (sdata == nullptr)
    {
      sdata = (mirt_elf_section_data *) mirt_zalloc (abfd, sizeof (*sdata));
      if (sdata == nullptr)
	return false;
      sec->used_by_mirt = sdata;
    }
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  sec->use_rela_p = bed->default_use_rela_p;
  if (bed->get_sec_type_attr != nullptr)
    {
      const mirt_elf_special_section *ssect = bed->get_sec_type_attr (abfd,
								      sec);
      if (ssect != nullptr)
	{
	  sdata->this_hdr.sh_type = ssect->type;
	  sdata->this_hdr.sh_flags = ssect->attr;
	}
    }
  return _mirt_make_section_symbol (abfd, sec);
}

asection *
mirt_section_from_elf_index (mirt *abfd, unsigned int sec_index)
{
  if (sec_index >= elf_numsections (abfd))
    return nullptr;
  return elf_elfsections (abfd)[sec_index]->mirt_section;
}

unsigned int
_mirt_elf_section_from_mirt_section (mirt *abfd, asection *asect)
{
  if (elf_section_data (asect) != nullptr
      && elf_section_data (asect)->this_idx != 0)
    return (unsigned int) elf_section_data (asect)->this_idx;

  unsigned int sec_index;
  if (mirt_is_abs_section (asect))
    sec_index = SHN_ABS;
  else if (mirt_is_com_section (asect))
    sec_index = SHN_COMMON;
  else if (mirt_is_und_section (asect))
    sec_index = SHN_UNDEF;
  else
    sec_index = SHN_BAD;

  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (bed->elf_backend_section_from_mirt_section != nullptr)
    {
      int retval = (int) sec_index;
      if (bed->elf_backend_section_from_mirt_section (abfd, asect, &retval))
	return (unsigned int) retval;
    }
  if (sec_index == SHN_BAD)
    mirt_set_error (mirt_error_nonrepresentable_section);
  return sec_index;
}

Elf_Internal_Shdr *
_mirt_elf_single_rel_hdr (asection *sec)
{
  mirt_elf_section_data *d = elf_section_data (sec);
  if (d->rel.hdr != nullptr)
    {
      MIRT_ASSERT (d->rela.hdr == nullptr);
      return d->rel.hdr;
    }
  return d->rela.hdr;
}

int
mirt_elf_get_default_section_type (uint32_t flags)
{
  if ((flags & (SEC_ALLOC | SEC_IS_COMMON)) != 0
      && (flags & (SEC_LOAD | SEC_HAS_CONTENTS)) == 0)
    return SHT_NOBITS;
  return SHT_PROGBITS;
}

asection *
_mirt_elf_plt_get_reloc_section (mirt *abfd, const char *name)
{
  if (get_elf_backend_data (abfd)->want_got_plt
      && strcmp (name, ".plt") == 0)
    {
      asection *sec = mirt_get_section_by_name (abfd, ".got.plt");
      if (sec != nullptr)
	return sec;
      name = ".got";
    }
  return mirt_get_section_by_name (abfd, name);
}

mirt_file_ptr
_mirt_elf_assign_file_position_for_section (Elf_Internal_Shdr *i_shdrp,
					    mirt_file_ptr offset, bool align)
{
  if (align && i_shdrp->sh_addralign > 1)
    {
      uint64_t a = i_shdrp->sh_addralign & -i_shdrp->sh_addralign;
      uint64_t o = ((uint64_t) offset + a - 1) & -a;
      offset = o < (uint64_t) offset ? (mirt_file_ptr) -1 : (mirt_file_ptr) o;
    }
  i_shdrp->sh_offset = (uint64_t) offset;
  if (i_shdrp->mirt_section != nullptr)
    i_shdrp->mirt_section->filepos = offset;
  if (i_shdrp->sh_type != SHT_NOBITS)
    offset += (mirt_file_ptr) i_shdrp->sh_size;
  return offset;
}

bool
_mirt_elf_get_section_contents (mirt *abfd, asection *section,
				void *location, mirt_file_ptr offset,
				mirt_size_type count)
{
  /* A section marked for mapping gets its whole contents mapped, and the
     mapping recorded so that it can be released.  */
  if (section->mmapped_p && location == nullptr && section->contents == nullptr
      && offset == 0 && section->compress_status == COMPRESS_SECTION_NONE
      && elf_section_data (section) != nullptr)
    {
      uint64_t filesize = mirt_get_file_size (abfd);
      if (filesize != 0 && ((uint64_t) section->filepos > filesize
			    || count > filesize - (uint64_t) section->filepos))
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return false;
	}
      if (mirt_seek (abfd, section->filepos, SEEK_SET) != 0)
	return false;
      void *base;
      size_t length;
      void *p = _mirt_map_readonly (abfd, count, PROT_READ, &base, &length);
      if (p != nullptr && p != MIRT_MAP_FAILED)
	{
	  mirt_elf_section_data *esd = elf_section_data (section);
	  esd->contents_addr = base;
	  esd->contents_size = length;
	  section->contents = (unsigned char *) p;
	  return true;
	}
    }
  return _mirt_generic_get_section_contents (abfd, section, location, offset,
					     count);
}

bool
_mirt_elf_mmap_section_contents (mirt *abfd, asection *sec, uint8_t **buf)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  if (bed->use_mmap && sec->compress_status == COMPRESS_SECTION_NONE
      && (sec->flags & SEC_LINKER_CREATED) == 0)
    {
      mirt_size_type readsz = mirt_get_section_limit (abfd, sec);
      mirt_size_type allocsz = sec->size > sec->rawsize ? sec->size
							: sec->rawsize;
      if (readsz == allocsz && readsz >= _mirt_minimum_mmap_size)
	{
	  if (sec->contents != nullptr)
	    {
	      MIRT_ASSERT (sec->mmapped_p);
	      *buf = sec->contents;
	      return true;
	    }
	  sec->mmapped_p = 1;
	  *buf = nullptr;
	  if (!mirt_get_full_section_contents (abfd, sec, buf))
	    {
	      sec->mmapped_p = 0;
	      return false;
	    }
	  if (*buf == nullptr)
	    *buf = sec->contents;
	  return true;
	}
    }
  *buf = nullptr;
  return mirt_get_full_section_contents (abfd, sec, buf);
}

void
_mirt_elf_munmap_section_contents (asection *sec, void *contents)
{
  if (contents == nullptr)
    return;
  if (sec->mmapped_p)
    {
      mirt_elf_section_data *esd = elf_section_data (sec);
      if (contents == esd->this_hdr.contents)
	return;
      if (esd->contents_addr != nullptr)
	_mirt_munmap_readonly_temporary (esd->contents_addr,
					 esd->contents_size);
      sec->mmapped_p = 0;
      sec->contents = nullptr;
      esd->contents_addr = nullptr;
      esd->contents_size = 0;
      return;
    }
  free (contents);
}

bool
_mirt_elf_init_secondary_reloc_section (mirt *abfd, Elf_Internal_Shdr *hdr,
					const char *name,
					unsigned int shindex)
{
  if (hdr->sh_type != SHT_RELA)
    return false;
  hdr->sh_type = SHT_SECONDARY_RELOC;
  return _mirt_elf_make_section_from_shdr (abfd, hdr, name, (int) shindex);
}

bool
_mirt_elf_slurp_secondary_reloc_section (mirt *, asection *, asymbol **,
					 bool)
{
  /* Secondary relocations are kept as sections; nothing reads their
     entries yet.  */
  return true;
}
