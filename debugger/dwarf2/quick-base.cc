/* The operations of the DWARF lazy readers that need no index.  */

#include "debugger/dwarf2/quick-base.h"

#include "debugger/dwarf2/full-symbols.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/addrmap.h"
#include "debugger/symtab/block.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

bool
dwarf2_base_index_functions::has_unexpanded_symtabs (struct objfile *objfile)
{
  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);

  for (const auto &per_cu : per_objfile->per_mirt->all_units)
    if (!per_objfile->symtab_set_p (per_cu.get ()))
      return true;
  return false;
}

struct symtab *
dwarf2_base_index_functions::find_last_source_symtab (struct objfile *objfile)
{
  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);
  if (per_objfile->per_mirt->all_units.empty ())
    return nullptr;

  dwarf2_per_cu_data *dwarf_cu = per_objfile->per_mirt->all_units.back ().get ();
  compunit_symtab *cust = expand_unit_symtab (dwarf_cu, per_objfile, false);
  if (cust == nullptr)
    return nullptr;
  return cust->primary_filetab ();
}

void
dwarf2_base_index_functions::forget_cached_source_info
  (struct objfile *objfile)
{
  /* No file-name tables are cached yet.  */
}

void
dwarf2_base_index_functions::print_stats (struct objfile *objfile,
					  bool print_bcache)
{
  if (print_bcache)
    return;

  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);
  int total = per_objfile->per_mirt->all_units.size ();
  int count = 0;

  for (int i = 0; i < total; ++i)
    {
      dwarf2_per_cu_data *per_cu = per_objfile->per_mirt->get_cu (i);
      if (!per_objfile->symtab_set_p (per_cu))
	++count;
    }
  kiv_printf ("  Number of read CUs: %d\n", total - count);
  kiv_printf ("  Number of unread CUs: %d\n", count);
}

void
dwarf2_base_index_functions::expand_all_symtabs (struct objfile *objfile)
{
  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);
  int total_units = per_objfile->per_mirt->all_units.size ();

  for (int i = 0; i < total_units; ++i)
    {
      dwarf2_per_cu_data *per_cu = per_objfile->per_mirt->get_cu (i);

      /* Partial units are read through the units that import them.  */
      expand_unit_symtab (per_cu, per_objfile, true);
    }
}

dwarf2_per_cu_data *
dwarf2_base_index_functions::find_per_cu (dwarf2_per_mirt *per_mirt,
					  unrelocated_addr address)
{
  if (per_mirt->index_addrmap == nullptr)
    return nullptr;
  return (dwarf2_per_cu_data *) per_mirt->index_addrmap->find
    ((CORE_ADDR) address);
}

/* The compunit of CUST or of its includes, depth first, whose blocks
   hold PC.  */

static struct compunit_symtab *
recursively_find_pc_sect_compunit_symtab (struct compunit_symtab *cust,
					  CORE_ADDR pc)
{
  if (cust->blockvector () != nullptr
      && blockvector_contains_pc (cust->blockvector (), pc))
    return cust;

  if (cust->includes == nullptr)
    return nullptr;

  for (int i = 0; cust->includes[i] != nullptr; ++i)
    {
      struct compunit_symtab *s
	= recursively_find_pc_sect_compunit_symtab (cust->includes[i], pc);
      if (s != nullptr)
	return s;
    }

  return nullptr;
}

struct compunit_symtab *
dwarf2_base_index_functions::find_pc_sect_compunit_symtab
  (struct objfile *objfile, bound_minimal_symbol msymbol, CORE_ADDR pc,
   struct obj_section *section, int warn_if_readin)
{
  dwarf2_per_objfile *per_objfile = get_dwarf2_per_objfile (objfile);

  if (objfile->sect_index_text == -1)
    internal_error ("sect_index_text not initialized");

  CORE_ADDR baseaddr = objfile->text_section_offset ();
  dwarf2_per_cu_data *data
    = find_per_cu (per_objfile->per_mirt, (unrelocated_addr) (pc - baseaddr));
  if (data == nullptr)
    return nullptr;

  if (warn_if_readin && per_objfile->symtab_set_p (data))
    warning ("(Internal error: pc %s in read in CU, but not in symtab.)",
	     (objfile->arch () != nullptr ? paddress (objfile->arch (), pc)
	      : hex_string (pc)));

  compunit_symtab *result = expand_unit_symtab (data, per_objfile, false);
  if (result != nullptr)
    result = recursively_find_pc_sect_compunit_symtab (result, pc);

  if (warn_if_readin && result == nullptr)
    warning ("(Error: pc %s in address map, but not in symtab.)",
	     (objfile->arch () != nullptr ? paddress (objfile->arch (), pc)
	      : hex_string (pc)));

  return result;
}

void
dwarf2_base_index_functions::map_symbol_filenames
  (struct objfile *objfile, symbol_filename_ftype fun, bool need_fullname)
{
  /* Unexpanded units report their files through their file-name
     tables, which come with the indexes; with every unit expanded the
     symtabs report them.  */
}
