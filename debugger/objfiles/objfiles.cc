/* Objfiles, their sections and the storage shared per object file.  */

#include "debugger/objfiles/objfiles.h"

#include <algorithm>
#include <cstring>

#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/dictionary.h"
#include "debugger/symtab/addrmap.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/symtab/symfile.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/observable.h"
#include "debugger/values/type.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"

objfile_per_mirt_storage::~objfile_per_mirt_storage ()
{
  if (demangled_names_hash != nullptr)
    htab_delete (demangled_names_hash);
}

const char *
objfile_per_mirt_storage::intern (const char *str, int length)
{
  /* The cache keeps the terminating NUL with the string.  */
  std::string copy (str, length);
  return (const char *) string_cache.insert (copy.c_str (), length + 1);
}

const char *
objfile_per_mirt_storage::intern (const char *str)
{
  return (const char *) string_cache.insert (str, strlen (str) + 1);
}

/* The per-file storage of each unrelocated handle.  */
static const registry<mirt>::key<objfile_per_mirt_storage>
  objfiles_mirt_data;

/* Attach to OBJFILE the storage of its handle, creating it first.  */
static void
set_objfile_per_mirt (struct objfile *obj)
{
  if (obj->obfd != nullptr)
    obj->per_mirt = objfiles_mirt_data.get (obj->obfd.get ());
  if (obj->per_mirt != nullptr)
    return;

  auto storage = std::make_unique<objfile_per_mirt_storage>
    (obj->obfd.get ());
  if (obj->obfd != nullptr)
    storage->arch = kivarch_from_mirt (obj->obfd.get ());

  if (obj->obfd != nullptr
      && !kiv_mirt_requires_relocations (obj->obfd.get ()))
    {
      obj->per_mirt = storage.release ();
      objfiles_mirt_data.set (obj->obfd.get (), obj->per_mirt);
    }
  else
    {
      obj->per_mirt = storage.get ();
      obj->per_mirt_storage = std::move (storage);
    }
}

/* The section map of one program space.  */
struct objfile_pspace_info
{
  objfile_pspace_info () = default;
  ~objfile_pspace_info () = default;

  std::vector<obj_section *> sections;
  int new_objfiles_available = 0;
  int section_map_dirty = 0;
  int inhibit_updates = 0;
};

static const registry<program_space>::key<objfile_pspace_info>
  objfiles_pspace_data;

static objfile_pspace_info *
get_objfile_pspace_data (program_space *pspace)
{
  objfile_pspace_info *info = objfiles_pspace_data.get (pspace);
  if (info == nullptr)
    info = objfiles_pspace_data.emplace (pspace);
  return info;
}

CORE_ADDR
obj_section::offset () const
{
  return objfile->section_offset (the_mirt_section);
}

CORE_ADDR
obj_section::addr () const
{
  return the_mirt_section->vma + offset ();
}

CORE_ADDR
obj_section::endaddr () const
{
  return addr () + the_mirt_section->size;
}

CORE_ADDR
objfile::section_offset (asection *section) const
{
  kiv_assert (section->owner == nullptr || section->owner == obfd.get ());
  int idx = kiv_mirt_section_index (obfd.get (), section);
  return section_offsets[idx];
}

CORE_ADDR
objfile::text_section_offset () const
{
  if (sect_index_text == -1)
    internal_error ("sect_index_text not initialized");
  return section_offsets[sect_index_text];
}

CORE_ADDR
objfile::data_section_offset () const
{
  if (sect_index_data == -1)
    internal_error ("sect_index_data not initialized");
  return section_offsets[sect_index_data];
}

/* Fill the entry of SECT in OBJFILE's section table.  */
static void
add_to_objfile_sections (struct objfile *objfile, asection *sect,
			 bool force)
{
  if (!force && (sect->flags & SEC_ALLOC) == 0)
    return;
  int idx = kiv_mirt_section_index (objfile->obfd.get (), sect);
  obj_section *section = &objfile->sections_start[idx];
  section->objfile = objfile;
  section->the_mirt_section = sect;
  section->ovly_mapped = 0;
}

/* Build OBJFILE's section table from its handle.  */
static void
build_objfile_section_table (struct objfile *objfile)
{
  mirt *abfd = objfile->obfd.get ();
  int count = kiv_mirt_count_sections (abfd);

  objfile->sections_start = obstack_calloc<obj_section>
    (&objfile->objfile_obstack, count);
  objfile->sections_end = objfile->sections_start + count;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    add_to_objfile_sections (objfile, sect, false);

  /* The library's special sections always get their entries, so that
     symbols in them have a section.  */
  add_to_objfile_sections (objfile, mirt_com_section_ptr, true);
  add_to_objfile_sections (objfile, mirt_und_section_ptr, true);
  add_to_objfile_sections (objfile, mirt_abs_section_ptr, true);
  add_to_objfile_sections (objfile, mirt_ind_section_ptr, true);
}

objfile::objfile (kiv_mirt_ref_ptr abfd, const char *name,
		  objfile_flags flags_)
  : flags (flags_),
    m_pspace (current_program_space),
    obfd (std::move (abfd))
{
  const char *expanded_name;
  std::string name_holder;
  if (name == nullptr)
    {
      kiv_assert (obfd == nullptr);
      kiv_assert ((flags & OBJF_NOT_FILENAME) != 0);
      expanded_name = "<<anonymous objfile>>";
    }
  else if ((flags & OBJF_NOT_FILENAME) != 0 || is_target_filename (name))
    expanded_name = name;
  else
    {
      name_holder = kiv_abspath (name);
      expanded_name = name_holder.c_str ();
    }
  given_name = obstack_strdup (&objfile_obstack, expanded_name);

  if (obfd != nullptr)
    {
      mtime = mirt_get_mtime (obfd.get ());
      build_objfile_section_table (this);
      section_offsets.assign (kiv_mirt_count_sections (obfd.get ()), 0);
    }

  set_objfile_per_mirt (this);
}

objfile *
objfile::make (kiv_mirt_ref_ptr mirt_, const char *name_,
	       objfile_flags flags_, objfile *parent)
{
  objfile *result = new objfile (std::move (mirt_), name_, flags_);
  if (parent != nullptr)
    {
      kiv_assert (result->separate_debug_objfile_backlink == nullptr);
      kiv_assert (result->separate_debug_objfile_link == nullptr);
      kiv_assert (result->separate_debug_objfile == nullptr);
      kiv_assert (parent->separate_debug_objfile_backlink == nullptr);
      kiv_assert (parent->separate_debug_objfile_link == nullptr);

      result->separate_debug_objfile_backlink = parent;
      result->separate_debug_objfile_link = parent->separate_debug_objfile;
      parent->separate_debug_objfile = result;
    }

  current_program_space->add_objfile (std::unique_ptr<objfile> (result),
				      parent);
  get_objfile_pspace_data (current_program_space)->new_objfiles_available
    = 1;
  return result;
}

void
objfile::unlink ()
{
  m_pspace->remove_objfile (this);
}

void
free_objfile_separate_debug (struct objfile *objfile)
{
  struct objfile *child, *next;
  for (child = objfile->separate_debug_objfile; child != nullptr; child = next)
    {
      next = child->separate_debug_objfile_link;
      child->unlink ();
    }
}

objfile::~objfile ()
{
  kiv::observers::free_objfile.notify (this);

  free_objfile_separate_debug (this);

  if (separate_debug_objfile_backlink != nullptr)
    {
      struct objfile *parent = separate_debug_objfile_backlink;
      if (parent->separate_debug_objfile == this)
	parent->separate_debug_objfile = separate_debug_objfile_link;
      else
	{
	  struct objfile *child = parent->separate_debug_objfile;
	  while (child != nullptr
		 && child->separate_debug_objfile_link != this)
	    child = child->separate_debug_objfile_link;
	  kiv_assert (child != nullptr);
	  child->separate_debug_objfile_link = separate_debug_objfile_link;
	}
    }

  /* Values of the history and convenience variables keep copies of the
     types this objfile owns; the source listing forgets its files.  */
  preserve_values (this);
  forget_cached_source_info ();
  forget_source_position_of (this);

  get_objfile_pspace_data (m_pspace)->section_map_dirty = 1;

  if (static_links != nullptr)
    htab_delete (static_links);

  /* The registry goes before the handle, whose last reference may
     free the shared storage that registry users point into.  */
  registry_fields.clear_registry ();
}

separate_debug_iterator &
separate_debug_iterator::operator++ ()
{
  kiv_assert (m_objfile != nullptr);

  objfile *res = m_objfile->separate_debug_objfile;
  if (res != nullptr)
    {
      m_objfile = res;
      return *this;
    }

  if (m_objfile == m_parent)
    {
      m_objfile = nullptr;
      return *this;
    }

  for (res = m_objfile; ; )
    {
      if (res->separate_debug_objfile_link != nullptr)
	{
	  m_objfile = res->separate_debug_objfile_link;
	  return *this;
	}
      res = res->separate_debug_objfile_backlink;
      kiv_assert (res != nullptr);
      if (res == m_parent)
	{
	  m_objfile = nullptr;
	  return *this;
	}
    }
}

const char *
objfile_name (const struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return objfile->obfd->filename;
  return objfile->given_name;
}

const char *
objfile_filename (const struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return objfile->obfd->filename;
  return nullptr;
}

const char *
objfile_debug_name (const struct objfile *objfile)
{
  return lbasename (objfile->given_name);
}

const char *
objfile_flavour_name (struct objfile *objfile)
{
  if (objfile->obfd != nullptr)
    return mirt_flavour_name (mirt_get_flavour (objfile->obfd.get ()));
  return nullptr;
}

bool
objfile_has_full_symbols (struct objfile *objfile)
{
  return objfile->compunit_symtabs != nullptr;
}

bool
objfile_has_symbols (struct objfile *objfile)
{
  for (::objfile *o : objfile->separate_debug_objfiles ())
    if (o->has_partial_symbols () || objfile_has_full_symbols (o))
      return true;
  return false;
}

bool
have_partial_symbols ()
{
  for (objfile *ofp : current_program_space->objfiles ())
    if (ofp->has_partial_symbols ())
      return true;
  return false;
}

bool
have_full_symbols ()
{
  for (objfile *ofp : current_program_space->objfiles ())
    if (objfile_has_full_symbols (ofp))
      return true;
  return false;
}

bool
have_minimal_symbols ()
{
  for (objfile *ofp : current_program_space->objfiles ())
    if (ofp->per_mirt->minimal_symbol_count > 0)
      return true;
  return false;
}

void
objfile_purge_solibs ()
{
  std::vector<objfile *> doomed;
  for (objfile *objf : current_program_space->objfiles ())
    if ((objf->flags & OBJF_SHARED) != 0
	&& (objf->flags & OBJF_USERLOADED) == 0)
      doomed.push_back (objf);
  /* Separate debug objfiles go with their parents.  */
  for (objfile *objf : doomed)
    if (objf->separate_debug_objfile_backlink == nullptr)
      objf->unlink ();
}

/* Move SYM by the difference of its own section, when it has an
   address.  */
static void
relocate_one_symbol (struct symbol *sym, struct objfile *objfile,
		     const std::vector<CORE_ADDR> &delta)
{
  if ((sym->aclass () == LOC_LABEL || sym->aclass () == LOC_STATIC)
      && sym->section_index () >= 0)
    sym->set_value_address (sym->value_address ()
			    + delta[sym->section_index ()]);
}

bool
objfile_relocate1 (struct objfile *objfile,
		   const std::vector<CORE_ADDR> &new_offsets)
{
  std::vector<CORE_ADDR> delta (objfile->section_offsets.size ());
  bool something_changed = false;
  for (size_t i = 0; i < objfile->section_offsets.size (); ++i)
    {
      delta[i] = new_offsets[i] - objfile->section_offsets[i];
      if (delta[i] != 0)
	something_changed = true;
    }
  if (!something_changed)
    return false;

  /* Code moves with the text section.  */
  if (objfile->sect_index_text == -1)
    internal_error ("sect_index_text not initialized");
  CORE_ADDR text_delta = delta[objfile->sect_index_text];

  for (compunit_symtab *cust = objfile->compunit_symtabs; cust != nullptr;
       cust = cust->next)
    {
      struct blockvector *bv = cust->blockvector ();
      if (bv == nullptr)
	continue;
      if (bv->map () != nullptr)
	bv->map ()->relocate (text_delta);

      for (struct block *b : bv->blocks ())
	{
	  b->set_start (b->start () + text_delta);
	  b->set_end (b->end () + text_delta);
	  for (blockrange &r : b->ranges ())
	    {
	      r.set_start (r.start () + text_delta);
	      r.set_end (r.end () + text_delta);
	    }

	  /* Symbols of the block's own dictionary, not its
	     superblocks'.  */
	  mdict_iterator miter;
	  for (struct symbol *sym = mdict_iterator_first (b->multidict (),
							  &miter);
	       sym != nullptr; sym = mdict_iterator_next (&miter))
	    relocate_one_symbol (sym, objfile, delta);
	}
    }

  for (struct symbol *sym : objfile->template_symbols)
    relocate_one_symbol (sym, objfile, delta);

  objfile->section_offsets = new_offsets;
  get_objfile_pspace_data (objfile->pspace ())->section_map_dirty = 1;
  return true;
}

void
objfile_relocate (struct objfile *objfile,
		  const std::vector<CORE_ADDR> &new_offsets)
{
  objfile_relocate1 (objfile, new_offsets);

  /* The separate debug objfiles follow by section name and address.  */
  for (::objfile *debug_objfile : objfile->separate_debug_objfiles ())
    {
      if (debug_objfile == objfile)
	continue;

      section_addr_info objfile_addrs
	= build_section_addr_info_from_objfile (objfile);
      addr_info_make_relative (&objfile_addrs, debug_objfile->obfd.get ());

      kiv_assert (debug_objfile->section_offsets.size ()
		  == (size_t) kiv_mirt_count_sections
				(debug_objfile->obfd.get ()));
      std::vector<CORE_ADDR> new_debug_offsets
	(debug_objfile->section_offsets.size ());
      relative_addr_info_to_section_offsets (new_debug_offsets,
					     objfile_addrs);
      objfile_relocate1 (debug_objfile, new_debug_offsets);
    }

  /* Breakpoints are re-set, once they exist, by whoever relocated.  */
}

void
objfile_rebase (struct objfile *objfile, CORE_ADDR slide)
{
  for (::objfile *debug_objfile : objfile->separate_debug_objfiles ())
    {
      std::vector<CORE_ADDR> new_offsets
	(debug_objfile->section_offsets.size (), slide);
      objfile_relocate1 (debug_objfile, new_offsets);
    }
}

/* Whether SECTION is left out of the section map.  */
static bool
insert_section_p (const asection *section)
{
  if ((section->flags & SEC_THREAD_LOCAL) != 0)
    return false;
  return section->size != 0;
}

/* Strict order of the section map.  */
static bool
sort_cmp (const obj_section *sect1, const obj_section *sect2)
{
  CORE_ADDR sect1_addr = sect1->addr ();
  CORE_ADDR sect2_addr = sect2->addr ();
  if (sect1_addr < sect2_addr)
    return true;
  if (sect1_addr > sect2_addr)
    return false;

  const struct objfile *objfile1 = sect1->objfile;
  const struct objfile *objfile2 = sect2->objfile;
  if (objfile1->separate_debug_objfile == objfile2
      || objfile2->separate_debug_objfile == objfile1)
    return false;

  if (objfile1 == objfile2)
    {
      for (const obj_section *osect : objfile1->sections ())
	if (osect == sect1)
	  return true;
	else if (osect == sect2)
	  return false;
      internal_error ("%s: section not found", __func__);
    }

  for (objfile *objfile : current_program_space->objfiles ())
    if (objfile == objfile1)
      return true;
    else if (objfile == objfile2)
      return false;
  internal_error ("%s: objfile not found", __func__);
}

/* Keep one of each pair of a file and its separate debug file at one
   address: the real file's.  */
static void
filter_debuginfo_sections (std::vector<obj_section *> &map)
{
  size_t i, j;
  for (i = 0, j = 0; i + 1 < map.size (); i++)
    {
      obj_section *sect1 = map[i];
      obj_section *sect2 = map[i + 1];
      struct objfile *objfile1 = sect1->objfile;
      struct objfile *objfile2 = sect2->objfile;

      if (sect1->addr () == sect2->addr ()
	  && (objfile1->separate_debug_objfile == objfile2
	      || objfile2->separate_debug_objfile == objfile1))
	{
	  map[j++] = objfile1->separate_debug_objfile != nullptr
		     ? sect1 : sect2;
	  ++i;
	}
      else
	map[j++] = sect1;
    }
  if (i < map.size ())
    map[j++] = map[i];

  kiv_assert (j >= map.size () / 2);
  map.resize (j);
}

/* Drop sections that overlap an earlier one, complaining.  */
static void
filter_overlapping_sections (std::vector<obj_section *> &map)
{
  size_t i, j;
  for (i = 0, j = 0; i + 1 < map.size (); )
    {
      size_t k;
      map[j++] = map[i];
      for (k = i + 1; k < map.size (); k++)
	{
	  obj_section *sect1 = map[i];
	  obj_section *sect2 = map[k];
	  CORE_ADDR sect1_endaddr = sect1->endaddr ();
	  if (sect2->addr () >= sect1_endaddr)
	    break;

	  if (stop_whining > 0)
	    {
	      std::string a_start = hex_string ((LONGEST) sect1->addr ());
	      std::string a_end = hex_string ((LONGEST) sect1_endaddr);
	      std::string b_start = hex_string ((LONGEST) sect2->addr ());
	      complaint ("unexpected overlap between:\n"
			 " (A) section `%s' from `%s' [%s, %s)\n"
			 " (B) section `%s' from `%s' [%s, %s).\n"
			 "Will ignore section B",
			 sect1->the_mirt_section->name,
			 objfile_name (sect1->objfile),
			 a_start.c_str (), a_end.c_str (),
			 sect2->the_mirt_section->name,
			 objfile_name (sect2->objfile),
			 b_start.c_str (),
			 hex_string ((LONGEST) sect2->endaddr ()));
	    }
	}
      i = k;
    }
  if (i < map.size ())
    map[j++] = map[i];
  map.resize (j);
}

static void
update_section_map (program_space *pspace, objfile_pspace_info *info)
{
  kiv_assert (info->section_map_dirty != 0 || info->new_objfiles_available);

  std::vector<obj_section *> map;
  for (objfile *objfile : pspace->objfiles ())
    for (obj_section *s : objfile->sections ())
      if (insert_section_p (s->the_mirt_section))
	map.push_back (s);

  if (!map.empty ())
    {
      std::sort (map.begin (), map.end (), sort_cmp);
      filter_debuginfo_sections (map);
      filter_overlapping_sections (map);
    }
  info->sections = std::move (map);
}

struct obj_section *
find_pc_section (CORE_ADDR pc)
{
  objfile_pspace_info *info = get_objfile_pspace_data (current_program_space);
  if (info->section_map_dirty
      || (info->new_objfiles_available && !info->inhibit_updates))
    {
      update_section_map (current_program_space, info);
      info->new_objfiles_available = 0;
      info->section_map_dirty = 0;
    }

  auto it = std::upper_bound (info->sections.begin (), info->sections.end (),
			      pc, [] (CORE_ADDR addr, const obj_section *s)
			      { return addr < s->addr (); });
  if (it == info->sections.begin ())
    return nullptr;
  --it;
  if ((*it)->contains (pc))
    return *it;
  return nullptr;
}

bool
pc_in_section (CORE_ADDR pc, const char *name)
{
  struct obj_section *s = find_pc_section (pc);
  return (s != nullptr && s->the_mirt_section->name != nullptr
	  && strcmp (s->the_mirt_section->name, name) == 0);
}

void
objfiles_changed ()
{
  get_objfile_pspace_data (current_program_space)->section_map_dirty = 1;
}

scoped_restore_inhibit_section_map_updates::
scoped_restore_inhibit_section_map_updates (program_space *pspace)
  : m_pspace (pspace)
{
  objfile_pspace_info *info = get_objfile_pspace_data (pspace);
  m_saved = info->inhibit_updates;
  info->inhibit_updates = 1;
}

scoped_restore_inhibit_section_map_updates::
~scoped_restore_inhibit_section_map_updates ()
{
  get_objfile_pspace_data (m_pspace)->inhibit_updates = m_saved;
}

bool
is_addr_in_objfile (CORE_ADDR addr, const struct objfile *objfile)
{
  if (objfile == nullptr)
    return false;
  for (obj_section *osect : objfile->sections ())
    if (osect->contains (addr))
      return true;
  return false;
}

bool
shared_objfile_contains_address_p (program_space *pspace, CORE_ADDR address)
{
  for (objfile *objfile : pspace->objfiles ())
    if ((objfile->flags & OBJF_SHARED) != 0
	&& is_addr_in_objfile (address, objfile))
      return true;
  return false;
}

void
default_iterate_over_objfiles_in_search_order
  (struct kivarch *arch, kiv::function_view<bool (struct objfile *)> cb,
   struct objfile *current_objfile)
{
  for (objfile *objfile : current_program_space->objfiles ())
    if (cb (objfile))
      return;
}

bool
entry_point_address_query (CORE_ADDR *entry_p)
{
  objfile *objf = current_program_space->symfile_object_file;
  if (objf == nullptr)
    return false;
  init_entry_point_info (objf);
  if (!objf->per_mirt->entry_info.entry_point_p)
    return false;

  int idx = objf->per_mirt->entry_info.the_mirt_section_index;
  *entry_p = ((CORE_ADDR) objf->per_mirt->entry_info.entry_point
	      + (idx >= 0 ? objf->section_offsets[idx] : 0));
  return true;
}

CORE_ADDR
entry_point_address ()
{
  CORE_ADDR retval;
  if (!entry_point_address_query (&retval))
    error ("Entry point address is not known.");
  return retval;
}

void
set_objfile_main_name (struct objfile *objfile, const char *name,
		       enum language lang)
{
  objfile_per_mirt_storage *per_mirt = objfile->per_mirt;
  if (per_mirt->name_of_main == nullptr
      || strcmp (per_mirt->name_of_main, name) != 0)
    per_mirt->name_of_main = obstack_strdup (&per_mirt->storage_obstack,
					     name);
  per_mirt->language_of_main = lang;
}

/* The static link of a block, in the objfile's side table.  */
struct static_link_htab_entry
{
  const struct block *block;
  const struct dynamic_prop *static_link;
};

static hashval_t
static_link_htab_entry_hash (const void *p)
{
  auto *e = static_cast<const static_link_htab_entry *> (p);
  return htab_hash_pointer (e->block);
}

static int
static_link_htab_entry_eq (const void *p1, const void *p2)
{
  auto *e1 = static_cast<const static_link_htab_entry *> (p1);
  auto *e2 = static_cast<const static_link_htab_entry *> (p2);
  return e1->block == e2->block;
}

void
objfile_register_static_link (struct objfile *objfile,
			      const struct block *block,
			      const struct dynamic_prop *static_link)
{
  if (objfile->static_links == nullptr)
    objfile->static_links
      = htab_create_alloc (1, static_link_htab_entry_hash,
			   static_link_htab_entry_eq, nullptr, xcalloc, free);

  static_link_htab_entry lookup_entry { block, nullptr };
  void **slot = htab_find_slot (objfile->static_links, &lookup_entry,
				HTAB_INSERT);
  kiv_assert (*slot == HTAB_SLOT_EMPTY);

  auto *entry = obstack_zalloc<static_link_htab_entry>
    (&objfile->objfile_obstack);
  entry->block = block;
  entry->static_link = static_link;
  *slot = entry;
}

const struct dynamic_prop *
objfile_lookup_static_link (struct objfile *objfile,
			    const struct block *block)
{
  if (objfile->static_links == nullptr)
    return nullptr;
  static_link_htab_entry lookup_entry { block, nullptr };
  auto *entry = static_cast<static_link_htab_entry *>
    (htab_find (objfile->static_links, &lookup_entry));
  return entry != nullptr ? entry->static_link : nullptr;
}

struct type *
objfile_int_type (struct objfile *of, int size, bool unsigned_p)
{
  const struct builtin_type *bt = builtin_type (of);
  struct type *candidates[] = {
    unsigned_p ? bt->builtin_unsigned_char : bt->builtin_char,
    unsigned_p ? bt->builtin_unsigned_short : bt->builtin_short,
    unsigned_p ? bt->builtin_unsigned_int : bt->builtin_int,
    unsigned_p ? bt->builtin_unsigned_long : bt->builtin_long,
    unsigned_p ? bt->builtin_unsigned_long_long : bt->builtin_long_long,
  };
  for (struct type *t : candidates)
    if (t != nullptr && t->length () == (ULONGEST) size)
      return t;
  internal_error ("%s: unable to find suitable integer type", __func__);
}

/* The hooks of the type allocator for types owned by an objfile.  */

struct obstack *
objfile_type_obstack (objfile *objfile)
{
  return &objfile->objfile_obstack;
}

kivarch *
objfile_type_arch (objfile *objfile)
{
  return objfile->arch ();
}

void
objfile_note_new_type (objfile *objfile)
{
  ++objfile->stats.n_types;
}
