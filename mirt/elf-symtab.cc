/* ELF symbol tables: raw ELF symbols, library symbols with flags from
   ELF binding and type, symbol printing, the single-symbol cache, and
   dynamic symbols of files that have no section headers.  */

#include "mirt/elf-mirt.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace {

/* The print styles of the symbol printer.  */
enum
{
  print_symbol_name = 0,
  print_symbol_more = 1,
  print_symbol_all = 2
};

/* The section of an ELF symbol of a handle with section headers.  */
asection *
section_of_symbol (mirt *abfd, const Elf_Internal_Sym *isym)
{
  unsigned int shndx = isym->st_shndx;
  if (shndx == SHN_UNDEF)
    return mirt_und_section_ptr;
  if (shndx == SHN_ABS)
    return mirt_abs_section_ptr;
  if (shndx == SHN_COMMON)
    {
      if ((abfd->flags & MIRT_PLUGIN) != 0)
	{
	  asection *c = mirt_get_section_by_name (abfd, "COMMON");
	  if (c == nullptr)
	    c = mirt_make_section_with_flags (abfd, "COMMON",
					      SEC_ALLOC | SEC_IS_COMMON
					      | SEC_KEEP | SEC_EXCLUDE);
	  if (c != nullptr)
	    return c;
	}
      return mirt_com_section_ptr;
    }
  if (shndx < SHN_LORESERVE)
    {
      asection *sec = mirt_section_from_elf_index (abfd, shndx);
      if (sec != nullptr)
	return sec;
    }
  return mirt_abs_section_ptr;
}

uint32_t
flags_of_symbol (const Elf_Internal_Sym *isym)
{
  uint32_t flags = 0;
  switch (ELF_ST_BIND (isym->st_info))
    {
    case STB_LOCAL:
      flags |= SYM_LOCAL;
      break;
    case STB_GLOBAL:
      if (isym->st_shndx != SHN_UNDEF && isym->st_shndx != SHN_COMMON)
	flags |= SYM_GLOBAL;
      break;
    case STB_WEAK:
      flags |= SYM_WEAK;
      break;
    case STB_GNU_UNIQUE:
      flags |= SYM_UNIQUE;
      break;
    default:
      break;
    }
  switch (ELF_ST_TYPE (isym->st_info))
    {
    case STT_OBJECT:
      flags |= SYM_OBJECT;
      break;
    case STT_FUNC:
      flags |= SYM_FUNCTION;
      break;
    case STT_SECTION:
      flags |= SYM_SECTION | SYM_DEBUGGING | SYM_SECTION_USED;
      break;
    case STT_FILE:
      flags |= SYM_FILE | SYM_DEBUGGING;
      break;
    case STT_COMMON:
      flags |= SYM_ELF_COMMON | SYM_OBJECT;
      break;
    case STT_TLS:
      flags |= SYM_THREAD_LOCAL;
      break;
    case STT_RELC:
      flags |= SYM_RELC;
      break;
    case STT_SRELC:
      flags |= SYM_SRELC;
      break;
    case STT_GNU_IFUNC:
      flags |= SYM_INDIRECT_FUNCTION;
      break;
    default:
      break;
    }
  return flags;
}

/* Reads SIZE bytes at OFFSET into a heap buffer, refusing sizes the file
   cannot hold.  */
unsigned char *
read_at (mirt *abfd, uint64_t offset, uint64_t size)
{
  uint64_t filesize = mirt_get_file_size (abfd);
  if (filesize != 0 && (offset > filesize || size > filesize - offset))
    {
      mirt_set_error (mirt_error_file_truncated);
      return nullptr;
    }
  if (size > SIZE_MAX / 2)
    {
      mirt_set_error (mirt_error_file_too_big);
      return nullptr;
    }
  if (mirt_seek (abfd, (int64_t) offset, SEEK_SET) != 0)
    return nullptr;
  unsigned char *buf = (unsigned char *) _mirt_checked_malloc (size ? size : 1);
  if (buf == nullptr)
    return nullptr;
  if (mirt_read (buf, (int64_t) size, abfd) != (int64_t) size)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      free (buf);
      return nullptr;
    }
  return buf;
}

} // namespace

Elf_Internal_Sym *
mirt_elf_get_elf_syms (mirt *ibfd, Elf_Internal_Shdr *symtab_hdr,
		       size_t symcount, size_t symoffset,
		       Elf_Internal_Sym *intsym_buf, void *extsym_buf,
		       Elf_External_Sym_Shndx *extshndx_buf)
{
  MIRT_ASSERT (is_elf_handle (ibfd));
  if (symcount == 0)
    return intsym_buf;
  elf_obj_tdata *t = elf_tdata (ibfd);
  if (elf_use_dt_symtab_p (ibfd))
    {
      if (symoffset < t->dt_symtab_count
	  && symcount == t->dt_symtab_count - symoffset)
	return t->dt_symtab + symoffset;
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }

  const elf_backend_data *bed = get_elf_backend_data (ibfd);
  const elf_size_info *s = bed->s;

  /* The extended-index table of this symbol table.  */
  Elf_Internal_Shdr *shndx_hdr = nullptr;
  unsigned int symtab_index = (unsigned int) -1;
  for (unsigned int i = 0; i < elf_numsections (ibfd); i++)
    if (elf_elfsections (ibfd)[i] == symtab_hdr)
      {
	symtab_index = i;
	break;
      }
  for (elf_section_list *e = t->symtab_shndx_list; e != nullptr; e = e->next)
    if (e->hdr.sh_link == symtab_index)
      {
	shndx_hdr = &e->hdr;
	break;
      }
  if (shndx_hdr == nullptr && symtab_hdr == &t->symtab_hdr
      && t->symtab_shndx_list != nullptr)
    shndx_hdr = &t->symtab_shndx_list->hdr;

  uint64_t amt = (uint64_t) symcount * s->sizeof_sym;
  if (amt / s->sizeof_sym != symcount || symoffset > UINT64_MAX / s->sizeof_sym)
    {
      mirt_set_error (mirt_error_file_too_big);
      return nullptr;
    }
  uint64_t pos = symtab_hdr->sh_offset + (uint64_t) symoffset * s->sizeof_sym;
  unsigned char *ext = nullptr, *alloc_ext = nullptr;
  if (extsym_buf != nullptr && symcount == 1)
    ext = (unsigned char *) extsym_buf;
  if (ext == nullptr)
    {
      alloc_ext = read_at (ibfd, pos, amt);
      if (alloc_ext == nullptr)
	return nullptr;
      ext = alloc_ext;
    }
  else if (mirt_seek (ibfd, (int64_t) pos, SEEK_SET) != 0
	   || mirt_read (ext, (int64_t) amt, ibfd) != (int64_t) amt)
    return nullptr;

  unsigned char *shndx = nullptr, *alloc_shndx = nullptr;
  if (shndx_hdr != nullptr && shndx_hdr->sh_size != 0)
    {
      uint64_t samt = (uint64_t) symcount * 4;
      uint64_t spos = shndx_hdr->sh_offset + (uint64_t) symoffset * 4;
      if (extshndx_buf != nullptr && symcount == 1)
	{
	  shndx = extshndx_buf->est_shndx;
	  if (mirt_seek (ibfd, (int64_t) spos, SEEK_SET) != 0
	      || mirt_read (shndx, 4, ibfd) != 4)
	    shndx = nullptr;
	}
      else
	{
	  alloc_shndx = read_at (ibfd, spos, samt);
	  shndx = alloc_shndx;
	}
      if (shndx == nullptr)
	{
	  free (alloc_ext);
	  return nullptr;
	}
    }

  Elf_Internal_Sym *out = intsym_buf;
  bool allocated = false;
  if (out == nullptr)
    {
      out = (Elf_Internal_Sym *) _mirt_checked_malloc (symcount
						       * sizeof (*out));
      if (out == nullptr)
	{
	  free (alloc_ext);
	  free (alloc_shndx);
	  return nullptr;
	}
      allocated = true;
    }
  for (size_t i = 0; i < symcount; i++)
    {
      const unsigned char *xs = shndx != nullptr ? shndx + 4 * i : nullptr;
      if (!s->swap_symbol_in (ibfd, ext + i * s->sizeof_sym, xs, &out[i]))
	{
	  _mirt_error_handler ("%pB symbol number %lu references nonexistent "
			       "SHT_SYMTAB_SHNDX section", ibfd,
			       (unsigned long) (symoffset + i));
	  mirt_set_error (mirt_error_bad_value);
	  if (allocated)
	    free (out);
	  out = nullptr;
	  break;
	}
    }
  free (alloc_ext);
  free (alloc_shndx);
  return out;
}

const char *
mirt_elf_sym_name (mirt *abfd, Elf_Internal_Shdr *symtab_hdr,
		   Elf_Internal_Sym *isym, asection *sym_sec)
{
  unsigned int iname = (unsigned int) isym->st_name;
  unsigned int shindex = symtab_hdr->sh_link;
  if (iname == 0 && ELF_ST_TYPE (isym->st_info) == STT_SECTION
      && isym->st_shndx < elf_numsections (abfd))
    {
      iname = elf_elfsections (abfd)[isym->st_shndx]->sh_name;
      shindex = elf_elfheader (abfd)->e_shstrndx;
    }
  const char *name = mirt_elf_string_from_elf_section (abfd, shindex, iname);
  if (name == nullptr)
    name = "(null)";
  else if (sym_sec != nullptr && *name == 0)
    name = sym_sec->name;
  return name;
}

long
_mirt_elf_slurp_symbol_table (mirt *abfd, asymbol **symptrs, bool dynamic)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  elf_obj_tdata *t = elf_tdata (abfd);
  Elf_Internal_Shdr *hdr;
  Elf_Internal_Shdr *verhdr = nullptr;
  size_t symcount;
  if (!dynamic)
    {
      hdr = &t->symtab_hdr;
      symcount = hdr->sh_size / bed->s->sizeof_sym;
    }
  else
    {
      hdr = &t->dynsymtab_hdr;
      if (t->dynversym_section != 0)
	verhdr = &t->dynversym_hdr;
      bool want_versions
	= ((t->dynverdef_section != 0 && t->verdef == nullptr)
	   || (t->dynverref_section != 0 && t->verref == nullptr)
	   || ((t->dt_verdef != nullptr || t->dt_verneed != nullptr)
	       && t->verdef == nullptr && t->verref == nullptr));
      if (want_versions && !_mirt_elf_slurp_version_tables (abfd, false))
	return -1;
      symcount = t->dt_symtab_count;
    }
  if (symcount == 0)
    symcount = hdr->sh_size / bed->s->sizeof_sym;

  Elf_Internal_Sym *isymbuf = nullptr;
  elf_symbol_type *symbase = nullptr;
  size_t count = 0;
  if (symcount != 0)
    {
      isymbuf = mirt_elf_get_elf_syms (abfd, hdr, symcount, 0, nullptr,
				       nullptr, nullptr);
      if (isymbuf == nullptr)
	return -1;
      if (symcount > SIZE_MAX / sizeof (elf_symbol_type))
	{
	  mirt_set_error (mirt_error_file_too_big);
	  goto fail;
	}
      symbase = (elf_symbol_type *) mirt_zalloc (abfd, symcount
						 * sizeof (elf_symbol_type));
      if (symbase == nullptr)
	goto fail;

      unsigned char *xver = nullptr;
      if (verhdr != nullptr && !elf_use_dt_symtab_p (abfd))
	{
	  if (verhdr->sh_size / 2 != symcount)
	    _mirt_error_handler ("%pB: version count (%ld) does not match "
				 "symbol count (%ld)", abfd,
				 (long) (verhdr->sh_size / 2),
				 (long) symcount);
	  else
	    {
	      xver = read_at (abfd, verhdr->sh_offset, verhdr->sh_size);
	      if (xver == nullptr && verhdr->sh_size != 0)
		goto fail;
	    }
	}

      bool exec_or_dyn = (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0;
      elf_symbol_type *sym = symbase;
      for (size_t i = 1; i < symcount; i++, sym++)
	{
	  Elf_Internal_Sym *isym = &isymbuf[i];
	  sym->internal_elf_sym = *isym;
	  sym->symbol.owner = abfd;
	  if (elf_use_dt_symtab_p (abfd))
	    sym->symbol.name = t->dt_strtab + isym->st_name;
	  else
	    sym->symbol.name = mirt_elf_sym_name (abfd, hdr, isym, nullptr);
	  sym->symbol.value = isym->st_value;

	  asection *sec;
	  if (elf_use_dt_symtab_p (abfd))
	    {
	      sec = _mirt_elf_get_section_from_dynamic_symbol (abfd, isym);
	      if (sec == nullptr)
		{
		  free (xver);
		  goto fail;
		}
	    }
	  else
	    sec = section_of_symbol (abfd, isym);
	  sym->symbol.section = sec;
	  if (isym->st_shndx == SHN_COMMON)
	    sym->symbol.value = isym->st_size;
	  else if (exec_or_dyn)
	    sym->symbol.value -= sec->vma;

	  sym->symbol.flags = flags_of_symbol (isym);
	  if (dynamic)
	    sym->symbol.flags |= SYM_DYNAMIC;

	  if (t->dt_versym != nullptr)
	    sym->version = (unsigned short) abfd->target->get_16 (t->dt_versym
								  + 2 * i);
	  else if (xver != nullptr)
	    sym->version = (unsigned short) abfd->target->h_get_16 (xver
								    + 2 * i);

	  if (bed->elf_backend_symbol_processing != nullptr)
	    bed->elf_backend_symbol_processing (abfd, &sym->symbol);
	}
      free (xver);
      count = symcount - 1;
    }

  if (bed->elf_backend_symbol_table_processing != nullptr
      && !bed->elf_backend_symbol_table_processing (abfd, symbase,
						    (unsigned int) symcount))
    goto fail;

  if (symptrs != nullptr)
    {
      for (size_t i = 0; i < count; i++)
	symptrs[i] = &symbase[i].symbol;
      symptrs[count] = nullptr;
    }
  if (isymbuf != nullptr && (unsigned char *) isymbuf != hdr->contents
      && !elf_use_dt_symtab_p (abfd))
    free (isymbuf);
  return (long) count;

 fail:
  if (isymbuf != nullptr && !elf_use_dt_symtab_p (abfd)
      && (unsigned char *) isymbuf != hdr->contents)
    free (isymbuf);
  return -1;
}

long
mirt_elf64_slurp_symbol_table (mirt *abfd, asymbol **symptrs, bool dynamic)
{
  return _mirt_elf_slurp_symbol_table (abfd, symptrs, dynamic);
}

namespace {

long
upper_bound_of (mirt *abfd, uint64_t symcount)
{
  uint64_t bytes = symcount * sizeof (asymbol *);
  if (symcount != 0 && bytes / symcount != sizeof (asymbol *))
    {
      mirt_set_error (mirt_error_file_too_big);
      return -1;
    }
  if (symcount == 0)
    bytes = sizeof (asymbol *);
  if (abfd->direction != write_direction)
    {
      uint64_t filesize = mirt_get_file_size (abfd);
      if (filesize != 0 && bytes > filesize)
	{
	  mirt_set_error (mirt_error_file_truncated);
	  return -1;
	}
    }
  return (long) bytes;
}

} // namespace

long
_mirt_elf_get_symtab_upper_bound (mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  /* The table's null symbol pays for the terminating null.  */
  return upper_bound_of (abfd, elf_tdata (abfd)->symtab_hdr.sh_size
			       / bed->s->sizeof_sym);
}

long
_mirt_elf_get_dynamic_symtab_upper_bound (mirt *abfd)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  elf_obj_tdata *t = elf_tdata (abfd);
  uint64_t symcount;
  if (t->dynsymtab_section == 0)
    {
      if (t->dt_symtab_count == 0)
	{
	  mirt_set_error (mirt_error_invalid_operation);
	  return -1;
	}
      symcount = t->dt_symtab_count;
    }
  else
    symcount = t->dynsymtab_hdr.sh_size / bed->s->sizeof_sym;
  return upper_bound_of (abfd, symcount);
}

long
_mirt_elf_canonicalize_symtab (mirt *abfd, asymbol **allocation)
{
  long n = get_elf_backend_data (abfd)->s->slurp_symbol_table (abfd,
							      allocation,
							      false);
  if (n >= 0)
    abfd->symcount = (unsigned int) n;
  return n;
}

long
_mirt_elf_canonicalize_dynamic_symtab (mirt *abfd, asymbol **allocation)
{
  long n = get_elf_backend_data (abfd)->s->slurp_symbol_table (abfd,
							      allocation,
							      true);
  if (n >= 0)
    abfd->dynsymcount = (unsigned int) n;
  return n;
}

asymbol *
_mirt_elf_make_empty_symbol (mirt *abfd)
{
  elf_symbol_type *sym = (elf_symbol_type *) mirt_zalloc (abfd, sizeof (*sym));
  if (sym == nullptr)
    return nullptr;
  sym->symbol.owner = abfd;
  return &sym->symbol;
}

void
_mirt_elf_get_symbol_info (mirt *, asymbol *symbol, symbol_info *ret)
{
  mirt_symbol_info (symbol, ret);
}

void
mirt_elf_print_symbol (mirt *abfd, void *filep, asymbol *symbol, int how)
{
  FILE *file = (FILE *) filep;
  const char *name = symbol->name != nullptr ? symbol->name : "";
  switch (how)
    {
    case print_symbol_name:
      fprintf (file, "%s", name);
      break;
    case print_symbol_more:
      fprintf (file, "elf ");
      mirt_fprintf_vma (abfd, file, symbol->value);
      fprintf (file, " %x", (unsigned int) symbol->flags);
      break;
    case print_symbol_all:
      {
	const elf_backend_data *bed = get_elf_backend_data (abfd);
	const char *alt = nullptr;
	if (bed->elf_backend_print_symbol_all != nullptr)
	  alt = bed->elf_backend_print_symbol_all (abfd, filep, symbol);
	if (alt != nullptr)
	  name = alt;
	else
	  mirt_print_symbol_vandf (abfd, file, symbol);

	fprintf (file, " %s\t", symbol->section != nullptr
				? symbol->section->name : "(*none*)");
	const elf_symbol_type *esym = (const elf_symbol_type *) symbol;
	bool elfsym = symbol->owner != nullptr
		      && mirt_get_flavour (symbol->owner)
			 == mirt_target_elf_flavour;
	mirt_vma val = 0;
	if (elfsym)
	  val = (symbol->section != nullptr
		 && mirt_is_com_section (symbol->section))
		? esym->internal_elf_sym.st_value
		: esym->internal_elf_sym.st_size;
	mirt_fprintf_vma (abfd, file, val);

	bool hidden = false;
	const char *version = nullptr;
	if (elfsym)
	  version = _mirt_elf_get_symbol_version_string (abfd, symbol, true,
							 &hidden);
	if (version != nullptr)
	  {
	    if (hidden)
	      {
		int pad = 10 - (int) strlen (version);
		fprintf (file, " (%s)", version);
		if (pad > 0)
		  fprintf (file, "%*s", pad, " ");
	      }
	    else
	      fprintf (file, "  %-11s", version);
	  }
	if (elfsym)
	  switch (esym->internal_elf_sym.st_other)
	    {
	    case 0:
	      break;
	    case STV_INTERNAL:
	      fprintf (file, " .internal");
	      break;
	    case STV_HIDDEN:
	      fprintf (file, " .hidden");
	      break;
	    case STV_PROTECTED:
	      fprintf (file, " .protected");
	      break;
	    default:
	      fprintf (file, " 0x%02x",
		       (unsigned int) esym->internal_elf_sym.st_other);
	      break;
	    }
	fprintf (file, " %s", name);
      }
      break;
    default:
      break;
    }
}

Elf_Internal_Sym *
mirt_sym_from_r_symndx (sym_cache *cache, mirt *abfd, unsigned long r_symndx)
{
  unsigned int ent = r_symndx % 32;
  if (cache->abfd != abfd)
    {
      memset (cache->indx, -1, sizeof (cache->indx));
      cache->abfd = abfd;
    }
  if (cache->indx[ent] == r_symndx)
    return &cache->sym[ent];
  unsigned char esym[sizeof (Elf64_External_Sym)];
  Elf_External_Sym_Shndx eshndx;
  if (mirt_elf_get_elf_syms (abfd, &elf_tdata (abfd)->symtab_hdr, 1, r_symndx,
			     &cache->sym[ent], esym, &eshndx) == nullptr)
    return nullptr;
  cache->indx[ent] = r_symndx;
  return &cache->sym[ent];
}

asection *
_mirt_elf_get_section_from_dynamic_symbol (mirt *abfd, Elf_Internal_Sym *isym)
{
  if (!elf_use_dt_symtab_p (abfd))
    return nullptr;
  const char *name;
  uint32_t flags;
  switch (ELF_ST_TYPE (isym->st_info))
    {
    case STT_OBJECT:
      name = ".data";
      flags = SEC_ALLOC | SEC_LOAD | SEC_DATA;
      break;
    case STT_FUNC:
    case STT_GNU_IFUNC:
      name = ".text";
      flags = SEC_ALLOC | SEC_LOAD | SEC_CODE;
      break;
    case STT_COMMON:
      return mirt_com_section_ptr;
    case STT_TLS:
      name = ".tdata";
      flags = SEC_ALLOC | SEC_LOAD | SEC_DATA | SEC_THREAD_LOCAL;
      break;
    default:
      return mirt_abs_section_ptr;
    }
  asection *sec = mirt_get_section_by_name (abfd, name);
  if (sec == nullptr)
    sec = mirt_make_section_with_flags (abfd, name, flags);
  return sec;
}
