/* Dynamic symbols of ELF files that have no section headers: found
   through the dynamic segment, its hash tables and the load segments
   alone.  */

#include "mirt/elf-mirt.h"

#include <cstdlib>
#include <cstring>

namespace {

/* The file offset of the address range [VMA, VMA + SIZE) through the
   first PT_LOAD segment holding it, and in *AVAIL the bytes from there to
   the end of the segment's file image.  */
bool
offset_from_vma (Elf_Internal_Phdr *phdrs, size_t phnum, uint64_t vma,
		 uint64_t size, uint64_t *offset, uint64_t *avail)
{
  for (size_t i = 0; i < phnum; i++)
    {
      const Elf_Internal_Phdr *p = &phdrs[i];
      if (p->p_type != PT_LOAD)
	continue;
      uint64_t low = p->p_vaddr & -p->p_align;
      if (vma < low || vma + size < vma)
	continue;
      if (vma < p->p_vaddr || vma - p->p_vaddr > p->p_filesz
	  || size > p->p_filesz - (vma - p->p_vaddr))
	continue;
      *offset = p->p_offset + (vma - p->p_vaddr);
      if (avail != nullptr)
	*avail = p->p_filesz - (vma - p->p_vaddr);
      return true;
    }
  mirt_set_error (mirt_error_invalid_operation);
  return false;
}

/* SIZE bytes at OFFSET in the handle's pool; SIZE is checked against the
   file first.  */
unsigned char *
read_persistent (mirt *abfd, uint64_t offset, uint64_t size,
		 uint64_t filesize)
{
  if (filesize != 0 && (offset > filesize || size > filesize - offset))
    {
      mirt_set_error (mirt_error_file_truncated);
      return nullptr;
    }
  if (mirt_seek (abfd, (int64_t) offset, SEEK_SET) != 0)
    return nullptr;
  return (unsigned char *) _mirt_alloc_and_read (abfd, size ? size : 1,
						 size);
}

struct heap_buf
{
  unsigned char *p = nullptr;
  ~heap_buf () { free (p); }
};

bool
read_heap (mirt *abfd, uint64_t offset, uint64_t size, uint64_t filesize,
	   heap_buf *out)
{
  if (filesize != 0 && (offset > filesize || size > filesize - offset))
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  if (size > SIZE_MAX / 2)
    {
      mirt_set_error (mirt_error_file_too_big);
      return false;
    }
  if (mirt_seek (abfd, (int64_t) offset, SEEK_SET) != 0)
    return false;
  out->p = (unsigned char *) _mirt_checked_malloc (size ? size : 1);
  if (out->p == nullptr)
    return false;
  if (mirt_read (out->p, (int64_t) size, abfd) != (int64_t) size)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  return true;
}

bool
get_dynamic_symbols_1 (mirt *abfd, Elf_Internal_Phdr *phdr,
		       Elf_Internal_Phdr *phdrs, size_t phnum,
		       uint64_t filesize)
{
  const elf_backend_data *bed = get_elf_backend_data (abfd);
  const elf_size_info *s = bed->s;
  elf_obj_tdata *t = elf_tdata (abfd);
  bool is64 = s->elfclass == ELFCLASS64;
  bool mips = bed->elf_machine_code == EM_MIPS
	      || bed->elf_machine_code == EM_MIPS_RS3_LE;

  heap_buf dyn;
  if (!read_heap (abfd, phdr->p_offset, phdr->p_filesz, filesize, &dyn)
      || phdr->p_filesz < s->sizeof_dyn)
    {
      if (phdr->p_filesz < s->sizeof_dyn)
	mirt_set_error (mirt_error_bad_value);
      return false;
    }

  uint64_t dt_hash = 0, dt_gnu_hash = 0, dt_strtab = 0, dt_symtab = 0;
  uint64_t dt_strsz = 0, dt_versym = 0, dt_verdef = 0, dt_verneed = 0;
  bool have_hash = false, have_gnu_hash = false, have_strtab = false;
  bool have_symtab = false, have_strsz = false;
  for (uint64_t off = 0; off + s->sizeof_dyn <= phdr->p_filesz;
       off += s->sizeof_dyn)
    {
      Elf_Internal_Dyn d;
      s->swap_dyn_in (abfd, dyn.p + off, &d);
      if (d.d_tag == DT_NULL)
	break;
      switch (d.d_tag)
	{
	case DT_HASH:
	  dt_hash = d.d_val, have_hash = true;
	  break;
	case DT_STRTAB:
	  dt_strtab = d.d_val, have_strtab = true;
	  break;
	case DT_SYMTAB:
	  dt_symtab = d.d_val, have_symtab = true;
	  break;
	case DT_STRSZ:
	  dt_strsz = d.d_val, have_strsz = true;
	  break;
	case DT_SYMENT:
	  if (d.d_val != s->sizeof_sym)
	    {
	      mirt_set_error (mirt_error_bad_value);
	      return false;
	    }
	  break;
	case DT_VERSYM:
	  dt_versym = d.d_val;
	  break;
	case DT_VERDEF:
	  dt_verdef = d.d_val;
	  break;
	case DT_VERNEED:
	  dt_verneed = d.d_val;
	  break;
	case DT_GNU_HASH:
	  if (!mips)
	    dt_gnu_hash = d.d_val, have_gnu_hash = true;
	  break;
	case DT_MIPS_XHASH:
	  if (mips)
	    dt_gnu_hash = d.d_val, have_gnu_hash = true;
	  break;
	default:
	  break;
	}
    }
  if ((!have_hash && !have_gnu_hash) || !have_strtab || !have_symtab
      || !have_strsz)
    {
      mirt_set_error (mirt_error_bad_value);
      return false;
    }

  uint64_t off;
  if (!offset_from_vma (phdrs, phnum, dt_strtab, dt_strsz, &off, nullptr))
    return false;
  char *strbuf = (char *) read_persistent (abfd, off, dt_strsz, filesize);
  if (strbuf == nullptr)
    return false;
  if (dt_strsz == 0 || strbuf[dt_strsz - 1] != 0)
    {
      _mirt_error_handler ("%pB: DT_STRTAB table is corrupt", abfd);
      mirt_set_error (mirt_error_bad_value);
      return false;
    }

  /* The symbol count comes from a hash table.  */
  uint64_t count = 0;
  if (have_hash)
    {
      bool wide = is64 && (bed->elf_machine_code == EM_S390
			   || bed->elf_machine_code == EM_ALPHA
			   || bed->elf_machine_code == EM_S390_OLD);
      unsigned int ent = wide ? 8 : 4;
      if (!offset_from_vma (phdrs, phnum, dt_hash, 2 * ent, &off, nullptr))
	return false;
      heap_buf h;
      if (!read_heap (abfd, off, 2 * ent, filesize, &h))
	return false;
      count = wide ? abfd->target->get_64 (h.p + 8)
		   : abfd->target->get_32 (h.p + 4);
    }
  else
    {
      if (!offset_from_vma (phdrs, phnum, dt_gnu_hash, 16, &off, nullptr))
	return false;
      heap_buf h;
      if (!read_heap (abfd, off, 16, filesize, &h))
	return false;
      uint64_t nbuckets = abfd->target->get_32 (h.p);
      uint64_t symoffset = abfd->target->get_32 (h.p + 4);
      uint64_t maskwords = abfd->target->get_32 (h.p + 8);
      uint64_t buckets_off = off + 16 + maskwords * (is64 ? 8 : 4);
      if (filesize != 0 && nbuckets * 4 > filesize)
	{
	  mirt_set_error (mirt_error_file_too_big);
	  return false;
	}
      heap_buf b;
      if (!read_heap (abfd, buckets_off, nbuckets * 4, filesize, &b))
	return false;
      uint64_t maxbucket = 0;
      for (uint64_t i = 0; i < nbuckets; i++)
	{
	  uint64_t v = abfd->target->get_32 (b.p + 4 * i);
	  if (v != 0 && v < symoffset)
	    {
	      mirt_set_error (mirt_error_bad_value);
	      return false;
	    }
	  if (v > maxbucket)
	    maxbucket = v;
	}
      if (maxbucket != 0)
	{
	  uint64_t chain_off = buckets_off + nbuckets * 4;
	  /* Walk the last chain to find where the chain array ends.  */
	  uint64_t n = maxbucket - symoffset;
	  uint64_t pos = chain_off + 4 * n;
	  if (pos < chain_off)
	    {
	      mirt_set_error (mirt_error_file_too_big);
	      return false;
	    }
	  if (mirt_seek (abfd, (int64_t) pos, SEEK_SET) != 0)
	    return false;
	  for (;;)
	    {
	      unsigned char w[4];
	      if (mirt_read (w, 4, abfd) != 4)
		{
		  if (mirt_get_error () == mirt_error_no_error)
		    mirt_set_error (mirt_error_file_truncated);
		  return false;
		}
	      n++;
	      if ((abfd->target->get_32 (w) & 1) != 0)
		break;
	    }
	  heap_buf chain;
	  if (!read_heap (abfd, chain_off, n * 4, filesize, &chain))
	    return false;
	  uint64_t maxsym = 0;
	  for (uint64_t i = 0; i < nbuckets; i++)
	    {
	      uint64_t si = abfd->target->get_32 (b.p + 4 * i);
	      if (si == 0)
		continue;
	      for (;;)
		{
		  uint64_t ci = si - symoffset;
		  if (ci >= n)
		    break;
		  if (si > maxsym)
		    maxsym = si;
		  if ((abfd->target->get_32 (chain.p + 4 * ci) & 1) != 0)
		    break;
		  si++;
		}
	    }
	  count = maxsym + 1;
	}
    }

  Elf_Internal_Sym *isyms = nullptr;
  if (count != 0)
    {
      uint64_t amt = count * s->sizeof_sym;
      if (amt / s->sizeof_sym != count
	  || count > SIZE_MAX / sizeof (Elf_Internal_Sym))
	{
	  mirt_set_error (mirt_error_file_too_big);
	  return false;
	}
      if (!offset_from_vma (phdrs, phnum, dt_symtab, amt, &off, nullptr))
	return false;
      heap_buf raw;
      if (!read_heap (abfd, off, amt, filesize, &raw))
	return false;
      isyms = (Elf_Internal_Sym *) mirt_alloc (abfd, count * sizeof (*isyms));
      if (isyms == nullptr)
	return false;
      for (uint64_t i = 0; i < count; i++)
	if (!s->swap_symbol_in (abfd, raw.p + i * s->sizeof_sym, nullptr,
				&isyms[i])
	    || isyms[i].st_name >= dt_strsz)
	  {
	    mirt_set_error (mirt_error_invalid_operation);
	    return false;
	  }
    }

  unsigned char *versym = nullptr, *verdef = nullptr, *verneed = nullptr;
  uint64_t verdef_avail = 0, verneed_avail = 0;
  if (dt_versym != 0 && count != 0)
    {
      if (!offset_from_vma (phdrs, phnum, dt_versym, count * 2, &off,
			    nullptr))
	return false;
      versym = read_persistent (abfd, off, count * 2, filesize);
      if (versym == nullptr)
	return false;
    }
  if (dt_verdef != 0)
    {
      if (!offset_from_vma (phdrs, phnum, dt_verdef, 0, &off, &verdef_avail))
	return false;
      verdef = read_persistent (abfd, off, verdef_avail, filesize);
      if (verdef == nullptr)
	return false;
    }
  if (dt_verneed != 0)
    {
      if (!offset_from_vma (phdrs, phnum, dt_verneed, 0, &off,
			    &verneed_avail))
	return false;
      verneed = read_persistent (abfd, off, verneed_avail, filesize);
      if (verneed == nullptr)
	return false;
    }

  t->dt_strtab = strbuf;
  t->dt_strsz = dt_strsz;
  t->dt_symtab = isyms;
  t->dt_symtab_count = count;
  t->dt_versym = versym;
  t->dt_verdef = verdef;
  t->dt_verneed = verneed;
  t->dt_verdef_count = verdef_avail / sizeof (Elf_External_Verdef);
  t->dt_verneed_count = verneed_avail / sizeof (Elf_External_Verneed);
  return true;
}

} // namespace

bool
_mirt_elf_get_dynamic_symbols (mirt *abfd, Elf_Internal_Phdr *phdr,
			       Elf_Internal_Phdr *phdrs, size_t phnum,
			       uint64_t filesize)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  if (t->bad_symtab || t->dt_strtab != nullptr)
    return true;
  int64_t saved = mirt_tell (abfd);
  bool ok = get_dynamic_symbols_1 (abfd, phdr, phdrs, phnum, filesize);
  if (mirt_seek (abfd, saved, SEEK_SET) != 0)
    return false;
  return ok;
}
