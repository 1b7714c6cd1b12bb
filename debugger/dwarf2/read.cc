/* The DWARF reader's entry and its per-file and per-objfile state.  */

#include "debugger/dwarf2/read.h"

#include "debugger/dwarf2/die.h"
#include "debugger/dwarf2/quick-base.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/objfiles.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "kivsupport/registry.h"
#include "libtorv/libtorv.h"

unsigned int dwarf_read_debug = 0;

/* The registry slots of the DWARF state.  */
static const registry<objfile>::key<dwarf2_per_objfile>
  dwarf2_objfile_data_key;
static const registry<mirt>::key<dwarf2_per_mirt>
  dwarf2_per_mirt_mirt_data_key;
static const registry<objfile>::key<dwarf2_per_mirt>
  dwarf2_per_mirt_objfile_data_key;

dwarf2_per_objfile *
get_dwarf2_per_objfile (struct objfile *objfile)
{
  return dwarf2_objfile_data_key.get (objfile);
}

/* Units.  */

void
dwarf2_per_cu_data_deleter::operator() (dwarf2_per_cu_data *data)
{
  if (data->is_debug_types)
    delete static_cast<signatured_type *> (data);
  else
    delete data;
}

const struct comp_unit_head *
dwarf2_per_cu_data::get_header ()
{
  if (!m_header_read_in)
    {
      const kiv_byte *info_ptr = this->section->buffer
				 + to_underlying (this->sect_off);

      read_comp_unit_head (&m_header, info_ptr, this->section,
			   rcuh_kind::COMPILE);

      m_header_read_in = true;
    }

  return &m_header;
}

int
dwarf2_per_cu_data::addr_size ()
{
  return this->get_header ()->addr_size;
}

int
dwarf2_per_cu_data::offset_size ()
{
  return this->get_header ()->offset_size;
}

int
dwarf2_per_cu_data::ref_addr_size ()
{
  const comp_unit_head *header = this->get_header ();

  if (header->version == 2)
    return header->addr_size;
  else
    return header->offset_size;
}

void
dwarf2_per_cu_data::set_lang (enum language lang, unsigned short dw_lang)
{
  /* Set once; a second, different answer would be a reader error.  */
  enum language expected = language_unknown;
  m_lang.compare_exchange_strong (expected, lang);
  unsigned short expected_dw = 0;
  m_dw_lang.compare_exchange_strong (expected_dw, dw_lang);
}

/* The per-file data.  */

dwarf2_per_mirt::dwarf2_per_mirt (mirt *obfd,
				  const dwarf2_debug_sections *names,
				  bool can_copy_)
  : omirt (obfd),
    can_copy (can_copy_)
{
  if (names == nullptr)
    names = &dwarf2_elf_names;

  for (asection *sec = obfd->sections; sec != nullptr; sec = sec->next)
    locate_sections (obfd, sec, *names);
}

dwarf2_per_mirt::~dwarf2_per_mirt ()
{
  if (signatured_types != nullptr)
    htab_delete (signatured_types);
}

dwarf2_per_cu_data_up
dwarf2_per_mirt::allocate_per_cu ()
{
  dwarf2_per_cu_data_up result (new dwarf2_per_cu_data);
  result->per_mirt = this;
  result->index = all_units.size ();
  return result;
}

signatured_type_up
dwarf2_per_mirt::allocate_signatured_type (uint64_t signature)
{
  signatured_type_up result (new signatured_type (signature));
  result->per_mirt = this;
  result->index = all_units.size ();
  result->is_debug_types = true;
  tu_stats.nr_tus++;
  return result;
}

void
dwarf2_per_mirt::locate_sections (mirt *abfd, asection *sectp,
				  const dwarf2_debug_sections &names)
{
  /* The size the file gives, before any decompression.  */
  uint64_t file_size_of_section
    = (sectp->compress_status >= DECOMPRESS_SECTION_ZLIB
       && sectp->rawsize != 0) ? sectp->rawsize : sectp->size;

  /* Only sections with contents.  */
  if ((sectp->flags & SEC_HAS_CONTENTS) == 0)
    ;
  else if (abfd->size != 0 && file_size_of_section > abfd->size)
    {
      warning ("Discarding section %s which has a section size (%s"
	       ") larger than the file size [in module %s]",
	       sectp->name,
	       phex_nz (file_size_of_section, sizeof (file_size_of_section)),
	       abfd->filename);
    }
  else
    {
      struct { const dwarf2_section_names *names; dwarf2_section_info *info; }
      table[] = {
	{ &names.info, &this->info },
	{ &names.abbrev, &this->abbrev },
	{ &names.line, &this->line },
	{ &names.loc, &this->loc },
	{ &names.loclists, &this->loclists },
	{ &names.macinfo, &this->macinfo },
	{ &names.macro, &this->macro },
	{ &names.str, &this->str },
	{ &names.str_offsets, &this->str_offsets },
	{ &names.line_str, &this->line_str },
	{ &names.addr, &this->addr },
	{ &names.frame, &this->frame },
	{ &names.eh_frame, &this->eh_frame },
	{ &names.ranges, &this->ranges },
	{ &names.rnglists, &this->rnglists },
	{ &names.kiv_index, &this->kiv_index },
	{ &names.debug_names, &this->debug_names },
	{ &names.debug_aranges, &this->debug_aranges },
      };

      bool done = false;
      for (const auto &entry : table)
	if (entry.names->matches (sectp->name))
	  {
	    *entry.info = {};
	    entry.info->s.section = sectp;
	    entry.info->size = sectp->size;
	    done = true;
	    break;
	  }

      if (!done && names.types.matches (sectp->name))
	{
	  struct dwarf2_section_info type_section {};
	  type_section.s.section = sectp;
	  type_section.size = sectp->size;

	  this->types.push_back (type_section);
	}
    }

  if ((sectp->flags & (SEC_LOAD | SEC_ALLOC)) != 0
      && sectp->vma == 0)
    this->has_section_at_zero = true;
}

/* The per-objfile data.  */

dwarf2_per_objfile::dwarf2_per_objfile (struct objfile *objfile_,
					dwarf2_per_mirt *per_mirt_)
  : objfile (objfile_), per_mirt (per_mirt_)
{
}

dwarf2_per_objfile::~dwarf2_per_objfile ()
{
  remove_all_cus ();
}

CORE_ADDR
dwarf2_per_objfile::relocate (unrelocated_addr addr)
{
  CORE_ADDR baseaddr = objfile->text_section_offset ();
  CORE_ADDR tem = (CORE_ADDR) addr + baseaddr;
  /* Files of a processor no back end claims have no architecture.  */
  if (objfile->arch () == nullptr)
    return tem;
  return kivarch_adjust_dwarf2_addr (objfile->arch (), tem);
}

bool
dwarf2_per_objfile::symtab_set_p (const dwarf2_per_cu_data *per_cu) const
{
  if (per_cu->index < this->m_symtabs.size ())
    return this->m_symtabs[per_cu->index] != nullptr;
  return false;
}

compunit_symtab *
dwarf2_per_objfile::get_symtab (const dwarf2_per_cu_data *per_cu) const
{
  if (per_cu->index < this->m_symtabs.size ())
    return this->m_symtabs[per_cu->index];
  return nullptr;
}

void
dwarf2_per_objfile::set_symtab (const dwarf2_per_cu_data *per_cu,
				compunit_symtab *symtab)
{
  if (per_cu->index >= this->m_symtabs.size ())
    this->m_symtabs.resize (per_cu->index + 1);
  kiv_assert (this->m_symtabs[per_cu->index] == nullptr);
  this->m_symtabs[per_cu->index] = symtab;
}

dwarf2_cu *
dwarf2_per_objfile::get_cu (dwarf2_per_cu_data *per_cu)
{
  auto it = m_dwarf2_cus.find (per_cu);
  if (it == m_dwarf2_cus.end ())
    return nullptr;

  return it->second.get ();
}

void
dwarf2_per_objfile::set_cu (dwarf2_per_cu_data *per_cu,
			    std::unique_ptr<dwarf2_cu> cu)
{
  kiv_assert (this->get_cu (per_cu) == nullptr);

  m_dwarf2_cus[per_cu] = std::move (cu);
}

void
dwarf2_per_objfile::remove_cu (dwarf2_per_cu_data *per_cu)
{
  m_dwarf2_cus.erase (per_cu);
}

void
dwarf2_per_objfile::remove_all_cus ()
{
  m_dwarf2_cus.clear ();
}

void
dwarf2_per_objfile::age_comp_units ()
{
  dwarf_read_debug_printf_v ("running");

  /* A queued unit's DIEs must stay.  */
  kiv_assert (!queue.has_value ());

  for (auto &pair : m_dwarf2_cus)
    pair.second->mark = false;

  std::vector<dwarf2_cu *> to_mark;
  for (auto &pair : m_dwarf2_cus)
    {
      dwarf2_cu *cu = pair.second.get ();
      if (cu->last_used++ < dwarf_max_cache_age)
	to_mark.push_back (cu);
    }

  /* Marking a unit marks the held units it depends on.  */
  while (!to_mark.empty ())
    {
      dwarf2_cu *cu = to_mark.back ();
      to_mark.pop_back ();
      if (cu->mark)
	continue;
      cu->mark = true;
      for (dwarf2_per_cu_data *dep : cu->dependencies)
	{
	  dwarf2_cu *dep_cu = get_cu (dep);
	  if (dep_cu != nullptr && !dep_cu->mark)
	    to_mark.push_back (dep_cu);
	}
    }

  for (auto it = m_dwarf2_cus.begin (); it != m_dwarf2_cus.end (); )
    {
      if (!it->second->mark)
	{
	  dwarf_read_debug_printf_v ("deleting old CU %s",
				     sect_offset_str (it->first->sect_off));
	  it = m_dwarf2_cus.erase (it);
	}
      else
	++it;
    }
}

/* Units of a section.  */

static hashval_t
hash_signatured_type (const void *item)
{
  const struct signatured_type *sig_type
    = (const struct signatured_type *) item;

  /* The low bits of a signature are as good a hash as any.  */
  return sig_type->signature;
}

static int
eq_signatured_type (const void *item_lhs, const void *item_rhs)
{
  const struct signatured_type *lhs = (const struct signatured_type *) item_lhs;
  const struct signatured_type *rhs = (const struct signatured_type *) item_rhs;

  return lhs->signature == rhs->signature;
}

static htab_t
allocate_signatured_type_table ()
{
  return htab_create_alloc (41, hash_signatured_type, eq_signatured_type,
			    nullptr, xcalloc, rpl_free);
}

static void
read_comp_units_from_section (dwarf2_per_objfile *per_objfile,
			      struct dwarf2_section_info *section,
			      struct dwarf2_section_info *abbrev_section,
			      unsigned int is_dwz,
			      htab_t *types_htab,
			      rcuh_kind section_kind)
{
  const kiv_byte *info_ptr;
  struct objfile *objfile = per_objfile->objfile;

  dwarf_read_debug_printf ("Reading %s for %s",
			   section->get_name (),
			   section->get_file_name ());

  section->read (objfile);

  info_ptr = section->buffer;

  while (info_ptr < section->buffer + section->size)
    {
      std::unique_ptr<dwarf2_per_cu_data, dwarf2_per_cu_data_deleter> this_cu;

      sect_offset sect_off = (sect_offset) (info_ptr - section->buffer);

      comp_unit_head cu_header {};
      read_and_check_comp_unit_head (objfile, &cu_header, section,
				     abbrev_section, info_ptr,
				     section_kind);

      unsigned int length = cu_header.get_length_with_initial ();

      if (cu_header.unit_type != DW_UT_type)
	this_cu = per_objfile->per_mirt->allocate_per_cu ();
      else
	{
	  if (*types_htab == nullptr)
	    *types_htab = allocate_signatured_type_table ();

	  auto sig_type = per_objfile->per_mirt->allocate_signatured_type
	    (cu_header.signature);
	  signatured_type *sig_ptr = sig_type.get ();
	  sig_type->type_offset_in_tu = cu_header.type_cu_offset_in_tu;
	  this_cu.reset (sig_type.release ());

	  void **slot = htab_find_slot (*types_htab, sig_ptr, HTAB_INSERT);
	  kiv_assert (slot != nullptr);
	  if (*slot != nullptr)
	    complaint ("debug type entry at offset %s is duplicate to"
		       " the entry at offset %s, signature %s",
		       sect_offset_str (sect_off),
		       sect_offset_str (sig_ptr->sect_off),
		       hex_string ((LONGEST) sig_ptr->signature));
	  *slot = sig_ptr;
	}
      this_cu->sect_off = sect_off;
      this_cu->set_length (length);
      kiv_assert (this_cu->length () != 0);
      this_cu->is_dwz = is_dwz;
      this_cu->section = section;
      /* Set before any reader can run on another thread.  */
      this_cu->set_version (cu_header.version);

      info_ptr = info_ptr + this_cu->length ();
      per_objfile->per_mirt->all_units.push_back (std::move (this_cu));
    }
}

/* Split all_units into compilation and type units.  */

static void
finalize_all_units (dwarf2_per_mirt *per_mirt)
{
  size_t nr_tus = per_mirt->tu_stats.nr_tus;
  size_t nr_cus = per_mirt->all_units.size () - nr_tus;
  kiv::array_view<dwarf2_per_cu_data_up> tmp = per_mirt->all_units;
  per_mirt->all_comp_units = tmp.slice (0, nr_cus);
  per_mirt->all_type_units = tmp.slice (nr_cus, nr_tus);
}

void
create_all_units (dwarf2_per_objfile *per_objfile)
{
  htab_t types_htab = nullptr;

  kiv_assert (per_objfile->per_mirt->all_units.empty ());

  read_comp_units_from_section (per_objfile, &per_objfile->per_mirt->info,
				&per_objfile->per_mirt->abbrev, 0,
				&types_htab, rcuh_kind::COMPILE);
  for (dwarf2_section_info &section : per_objfile->per_mirt->types)
    read_comp_units_from_section (per_objfile, &section,
				  &per_objfile->per_mirt->abbrev, 0,
				  &types_htab, rcuh_kind::TYPE);

  /* Supplementary (DWZ) files are not read by this reader yet.  */

  if (per_objfile->per_mirt->signatured_types != nullptr)
    htab_delete (per_objfile->per_mirt->signatured_types);
  per_objfile->per_mirt->signatured_types = types_htab;

  finalize_all_units (per_objfile->per_mirt);
}

bool
dwarf2_initialize_objfile (struct objfile *objfile,
			   const dwarf2_debug_sections *names,
			   bool can_copy)
{
  if ((objfile->flags & OBJF_READNEVER) != 0)
    return false;

  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);

  if (per_objfile == nullptr)
    {
      dwarf2_per_mirt *per_mirt;
      mirt *abfd = objfile->obfd.get ();

      /* A file that needs relocating, or one read at once, has state of
	 its own; otherwise the state is shared through the handle.  */
      if (kiv_mirt_requires_relocations (abfd)
	  || (objfile->flags & OBJF_READNOW) != 0)
	{
	  per_mirt = new dwarf2_per_mirt (abfd, names, can_copy);
	  dwarf2_per_mirt_objfile_data_key.set (objfile, per_mirt);
	}
      else
	{
	  per_mirt = dwarf2_per_mirt_mirt_data_key.get (abfd);
	  if (per_mirt == nullptr)
	    {
	      per_mirt = new dwarf2_per_mirt (abfd, names, can_copy);
	      dwarf2_per_mirt_mirt_data_key.set (abfd, per_mirt);
	    }
	}

      per_objfile = new dwarf2_per_objfile (objfile, per_mirt);
      dwarf2_objfile_data_key.set (objfile, per_objfile);
    }

  dwarf2_per_mirt *per_mirt = per_objfile->per_mirt;
  /* Without .debug_info and .debug_abbrev there is nothing to read.  */
  if (per_mirt->info.is_virtual
      || per_mirt->info.s.section == nullptr
      || per_mirt->abbrev.is_virtual
      || per_mirt->abbrev.s.section == nullptr)
    return false;

  dwarf_read_debug_printf ("called");

  if (per_mirt->all_units.empty ())
    create_all_units (per_objfile);

  /* Until the indexes exist, every objfile is read in full at once and
     served by the read-now reader.  */
  if ((objfile->flags & OBJF_READNOW) != 0)
    dwarf_read_debug_printf ("readnow requested");
  objfile->qf.emplace_front (new readnow_functions);

  /* Expansion needs the section offsets, which symbol-file loading has
     set by now; an objfile made without them is not expanded here.  */
  if ((objfile->flags & OBJF_READNOW) == 0 && objfile->sect_index_text != -1)
    {
      objfile->flags |= OBJF_READNOW;
      /* A unit that cannot be read leaves the others usable.  */
      for (int i = 0; i < per_mirt->num_units (); ++i)
	{
	  /* Type units are read through the units that use them.  */
	  if (per_mirt->get_cu (i)->is_debug_types)
	    continue;
	  try
	    {
	      expand_unit_symtab (per_mirt->get_cu (i), per_objfile, true);
	    }
	  catch (const kiv_exception_error &except)
	    {
	      warning ("%s", except.what ());
	    }
	}
    }

  return true;
}
