/* Symbol versions: the version definition and requirement tables read
   into linked host records, and the version name of a symbol.  */

#include "mirt/elf-mirt.h"

#include <cstdlib>
#include <cstring>

namespace {

const size_t VERNEED_SIZE = sizeof (Elf_External_Verneed);
const size_t VERNAUX_SIZE = sizeof (Elf_External_Vernaux);
const size_t VERDEF_SIZE = sizeof (Elf_External_Verdef);
const size_t VERDAUX_SIZE = sizeof (Elf_External_Verdaux);

/* The bytes of one version table: from the dynamic segment (kept) or
   read from its section (released).  */
struct table_bytes
{
  unsigned char *p = nullptr;
  size_t size = 0;
  bool owned = false;
  ~table_bytes ()
  {
    if (owned)
      free (p);
  }
};

bool
read_section (mirt *abfd, const Elf_Internal_Shdr *hdr, table_bytes *out)
{
  uint64_t filesize = mirt_get_file_size (abfd);
  if (filesize != 0 && (hdr->sh_offset > filesize
			|| hdr->sh_size > filesize - hdr->sh_offset))
    {
      mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  if (mirt_seek (abfd, (int64_t) hdr->sh_offset, SEEK_SET) != 0)
    return false;
  out->p = (unsigned char *) _mirt_checked_malloc (hdr->sh_size
						   ? hdr->sh_size : 1);
  if (out->p == nullptr)
    return false;
  out->owned = true;
  out->size = hdr->sh_size;
  if (mirt_read (out->p, (int64_t) hdr->sh_size, abfd)
      != (int64_t) hdr->sh_size)
    {
      if (mirt_get_error () == mirt_error_no_error)
	mirt_set_error (mirt_error_file_truncated);
      return false;
    }
  return true;
}

/* A string of the dynamic string table or of section SHINDEX.  */
const char *
version_string (mirt *abfd, unsigned int shindex, unsigned long offset)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  if (elf_use_dt_symtab_p (abfd))
    {
      if (offset >= t->dt_strsz)
	return nullptr;
      return t->dt_strtab + offset;
    }
  return mirt_elf_string_from_elf_section (abfd, shindex,
					   (unsigned int) offset);
}

bool
invalid (const char *msg, mirt *abfd)
{
  _mirt_error_handler (msg, abfd);
  mirt_set_error (mirt_error_bad_value);
  return false;
}

bool
read_verneed (mirt *abfd, unsigned int *freeidx)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  const char *msg = "%pB: .gnu.version_r invalid entry";
  table_bytes bytes;
  size_t count;
  bool from_section = !elf_use_dt_symtab_p (abfd) || t->dt_verneed == nullptr;
  unsigned int strndx = 0;
  if (!from_section)
    {
      count = t->dt_verneed_count;
      if (count > SIZE_MAX / VERNEED_SIZE)
	{
	  mirt_set_error (mirt_error_file_too_big);
	  return false;
	}
      bytes.p = t->dt_verneed;
      bytes.size = count * VERNEED_SIZE;
    }
  else
    {
      Elf_Internal_Shdr *hdr = &t->dynverref_hdr;
      if (hdr->sh_info > hdr->sh_size / VERNEED_SIZE)
	return invalid (msg, abfd);
      if (!read_section (abfd, hdr, &bytes))
	return false;
      count = hdr->sh_info;
      strndx = hdr->sh_link;
    }
  if (count == 0)
    return false;
  Elf_Internal_Verneed *verref
    = (Elf_Internal_Verneed *) mirt_zalloc (abfd, count * sizeof (*verref));
  if (verref == nullptr)
    return false;
  t->verref = verref;
  t->cverrefs = 0;
  if (bytes.size < VERNEED_SIZE)
    {
      t->verref = nullptr;
      return invalid (msg, abfd);
    }
  size_t end = bytes.size - VERNEED_SIZE;
  size_t pos = 0;
  size_t i;
  for (i = 0; i < count; i++)
    {
      Elf_Internal_Verneed *iverneed = &verref[i];
      _mirt_elf_swap_verneed_in (abfd,
				 (const Elf_External_Verneed *) (bytes.p + pos),
				 iverneed);
      iverneed->vn_mirt = abfd;
      iverneed->vn_filename = version_string (abfd, strndx,
					      iverneed->vn_file);
      if (iverneed->vn_filename == nullptr)
	goto bad;
      if (iverneed->vn_cnt != 0)
	{
	  iverneed->vn_auxptr = (Elf_Internal_Vernaux *)
	    mirt_zalloc (abfd, iverneed->vn_cnt * sizeof (Elf_Internal_Vernaux));
	  if (iverneed->vn_auxptr == nullptr)
	    return false;
	}
      if (iverneed->vn_aux > end - pos)
	goto bad;
      {
	size_t apos = pos + iverneed->vn_aux;
	for (unsigned int j = 0; j < iverneed->vn_cnt; j++)
	  {
	    if (apos > bytes.size - VERNAUX_SIZE || bytes.size < VERNAUX_SIZE)
	      goto bad;
	    Elf_Internal_Vernaux *ivernaux = &iverneed->vn_auxptr[j];
	    _mirt_elf_swap_vernaux_in
	      (abfd, (const Elf_External_Vernaux *) (bytes.p + apos), ivernaux);
	    ivernaux->vna_nodename = version_string (abfd, strndx,
						     ivernaux->vna_name);
	    if (ivernaux->vna_nodename == nullptr)
	      goto bad;
	    if (ivernaux->vna_other > *freeidx)
	      *freeidx = ivernaux->vna_other;
	    ivernaux->vna_nextptr = nullptr;
	    if (ivernaux->vna_next == 0)
	      {
		iverneed->vn_cnt = (unsigned short) (j + 1);
		break;
	      }
	    if (j + 1 < iverneed->vn_cnt)
	      ivernaux->vna_nextptr = ivernaux + 1;
	    if (ivernaux->vna_next > end - apos)
	      goto bad;
	    apos += ivernaux->vna_next;
	  }
      }
      if (iverneed->vn_next == 0)
	{
	  i++;
	  break;
	}
      if (i + 1 < count)
	iverneed->vn_nextref = iverneed + 1;
      if (iverneed->vn_next > end - pos)
	goto bad;
      pos += iverneed->vn_next;
    }
  t->cverrefs = (unsigned int) i;
  return true;

 bad:
  t->verref = nullptr;
  t->cverrefs = 0;
  return invalid (msg, abfd);
}

bool
read_verdef (mirt *abfd, unsigned int *freeidx, bool default_imported_symver,
	     bool *have_defs)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  const char *msg = "%pB: .gnu.version_d invalid entry";
  table_bytes bytes;
  size_t count;
  unsigned int strndx = 0;
  bool from_section = !elf_use_dt_symtab_p (abfd) || t->dt_verdef == nullptr;
  if (!from_section)
    {
      count = t->dt_verdef_count;
      if (count > SIZE_MAX / VERDEF_SIZE)
	{
	  mirt_set_error (mirt_error_file_too_big);
	  return false;
	}
      bytes.p = t->dt_verdef;
      bytes.size = count * VERDEF_SIZE;
    }
  else
    {
      Elf_Internal_Shdr *hdr = &t->dynverdef_hdr;
      if (hdr->sh_size < VERDEF_SIZE)
	return invalid (msg, abfd);
      if (!read_section (abfd, hdr, &bytes))
	return false;
      count = hdr->sh_info;
      strndx = hdr->sh_link;
    }
  if (bytes.size < VERDEF_SIZE)
    return invalid (msg, abfd);

  /* First pass: the largest index.  */
  unsigned int maxidx = 0;
  size_t pos = 0;
  for (size_t i = 0; i < count; i++)
    {
      Elf_Internal_Verdef iverdef;
      _mirt_elf_swap_verdef_in (abfd,
				(const Elf_External_Verdef *) (bytes.p + pos),
				&iverdef);
      if ((iverdef.vd_ndx & VERSYM_VERSION) == 0)
	return invalid (msg, abfd);
      if ((iverdef.vd_ndx & VERSYM_VERSION) > maxidx)
	maxidx = iverdef.vd_ndx & VERSYM_VERSION;
      if (iverdef.vd_next == 0)
	break;
      if (iverdef.vd_next > bytes.size - VERDEF_SIZE - pos)
	return invalid (msg, abfd);
      pos += iverdef.vd_next;
    }
  if (default_imported_symver)
    {
      if (*freeidx > maxidx)
	maxidx = ++*freeidx;
      else
	*freeidx = ++maxidx;
    }
  else if (maxidx == 0)
    return false;

  Elf_Internal_Verdef *verdef
    = (Elf_Internal_Verdef *) mirt_zalloc (abfd, maxidx * sizeof (*verdef));
  if (verdef == nullptr)
    return false;
  t->verdef = verdef;
  t->cverdefs = maxidx;

  pos = 0;
  for (size_t i = 0; i < count; i++)
    {
      Elf_Internal_Verdef iverdefmem;
      _mirt_elf_swap_verdef_in (abfd,
				(const Elf_External_Verdef *) (bytes.p + pos),
				&iverdefmem);
      unsigned int idx = iverdefmem.vd_ndx & VERSYM_VERSION;
      if (idx == 0)
	goto bad;
      {
	Elf_Internal_Verdef *iverdef = &verdef[idx - 1];
	*iverdef = iverdefmem;
	iverdef->vd_mirt = abfd;
	iverdef->vd_nextdef = nullptr;
	iverdef->vd_auxptr = nullptr;
	iverdef->vd_nodename = nullptr;
	if (iverdef->vd_cnt != 0)
	  {
	    iverdef->vd_auxptr = (Elf_Internal_Verdaux *)
	      mirt_zalloc (abfd, iverdef->vd_cnt * sizeof (Elf_Internal_Verdaux));
	    if (iverdef->vd_auxptr == nullptr)
	      return false;
	  }
	if (iverdef->vd_aux > bytes.size - VERDAUX_SIZE - pos)
	  goto bad;
	size_t apos = pos + iverdef->vd_aux;
	for (unsigned int j = 0; j < iverdef->vd_cnt; j++)
	  {
	    Elf_Internal_Verdaux *iverdaux = &iverdef->vd_auxptr[j];
	    _mirt_elf_swap_verdaux_in
	      (abfd, (const Elf_External_Verdaux *) (bytes.p + apos), iverdaux);
	    iverdaux->vda_nodename = version_string (abfd, strndx,
						     iverdaux->vda_name);
	    if (iverdaux->vda_nodename == nullptr)
	      goto bad;
	    iverdaux->vda_nextptr = nullptr;
	    if (iverdaux->vda_next == 0)
	      {
		iverdef->vd_cnt = (unsigned short) (j + 1);
		break;
	      }
	    if (j + 1 < iverdef->vd_cnt)
	      iverdaux->vda_nextptr = iverdaux + 1;
	    if (iverdaux->vda_next > bytes.size - VERDAUX_SIZE - apos)
	      goto bad;
	    apos += iverdaux->vda_next;
	  }
	if (iverdef->vd_cnt != 0)
	  iverdef->vd_nodename = iverdef->vd_auxptr->vda_nodename;
	if (iverdef->vd_next == 0)
	  break;
	if (idx < maxidx)
	  iverdef->vd_nextdef = iverdef + 1;
	if (iverdef->vd_next > bytes.size - VERDEF_SIZE - pos)
	  goto bad;
	pos += iverdef->vd_next;
      }
    }
  *have_defs = true;
  return true;

 bad:
  t->verdef = nullptr;
  t->cverdefs = 0;
  return invalid (msg, abfd);
}

} // namespace

bool
_mirt_elf_slurp_version_tables (mirt *abfd, bool default_imported_symver)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  unsigned int freeidx = 0;

  if (t->dynverref_section != 0 || t->dt_verneed != nullptr)
    if (!read_verneed (abfd, &freeidx))
      return false;

  bool have_defs = false;
  if (t->dynverdef_section != 0 || t->dt_verdef != nullptr)
    {
      if (!read_verdef (abfd, &freeidx, default_imported_symver, &have_defs))
	return false;
    }
  else if (default_imported_symver)
    {
      freeidx = freeidx < 3 ? 3 : freeidx + 1;
      t->verdef = (Elf_Internal_Verdef *)
	mirt_zalloc (abfd, freeidx * sizeof (Elf_Internal_Verdef));
      if (t->verdef == nullptr)
	return false;
      t->cverdefs = freeidx;
    }

  if (default_imported_symver)
    {
      Elf_Internal_Verdef *iverdef = &t->verdef[freeidx - 1];
      iverdef->vd_version = VER_DEF_CURRENT;
      iverdef->vd_flags = 0;
      iverdef->vd_ndx = (unsigned short) freeidx;
      iverdef->vd_cnt = 1;
      iverdef->vd_mirt = abfd;
      iverdef->vd_nodename = t->dt_name;
      if (iverdef->vd_nodename == nullptr)
	{
	  t->verdef = nullptr;
	  t->cverdefs = 0;
	  return false;
	}
      iverdef->vd_nextdef = nullptr;
      iverdef->vd_auxptr = (Elf_Internal_Verdaux *)
	mirt_zalloc (abfd, sizeof (Elf_Internal_Verdaux));
      if (iverdef->vd_auxptr == nullptr)
	return false;
      iverdef->vd_auxptr->vda_nodename = iverdef->vd_nodename;
    }
  return true;
}

const char *
_mirt_elf_get_symbol_version_string (mirt *abfd, asymbol *symbol,
				     bool base_p, bool *hidden)
{
  if (!is_elf_handle (abfd) || symbol->owner != abfd)
    return nullptr;
  elf_obj_tdata *t = elf_tdata (abfd);
  if (!((t->dynversym_section != 0
	 && (t->dynverdef_section != 0 || t->dynverref_section != 0))
	|| (t->dt_versym != nullptr
	    && (t->dt_verdef != nullptr || t->dt_verneed != nullptr))))
    return nullptr;

  unsigned int version = ((elf_symbol_type *) symbol)->version;
  *hidden = (version & VERSYM_HIDDEN) != 0;
  unsigned int vernum = version & VERSYM_VERSION;

  if (vernum == 0)
    return "";
  if (vernum == 1
      && (vernum > t->cverdefs || t->verdef == nullptr
	  || t->verdef[0].vd_flags == VER_FLG_BASE))
    return base_p ? "Base" : "";
  if (vernum <= t->cverdefs && t->verdef != nullptr)
    {
      const char *name = t->verdef[vernum - 1].vd_nodename;
      if (!base_p && name != nullptr && symbol->name != nullptr
	  && strcmp (name, symbol->name) == 0)
	return "";
      return name;
    }

  const char *result = nullptr;
  for (Elf_Internal_Verneed *t_ = t->verref; t_ != nullptr;
       t_ = t_->vn_nextref)
    for (Elf_Internal_Vernaux *a = t_->vn_auxptr; a != nullptr;
	 a = a->vna_nextptr)
      if (a->vna_other == vernum)
	{
	  *hidden = true;
	  result = a->vna_nodename;
	  break;
	}
  return result != nullptr ? result : "<corrupt>";
}
