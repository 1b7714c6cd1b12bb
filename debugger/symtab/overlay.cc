/* Overlays.  */

#include "debugger/symtab/overlay.h"

#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "mirt/mirt.h"

enum overlay_debugging_state overlay_debugging = ovly_off;
int overlay_cache_invalid = 0;

bool
section_is_overlay (struct obj_section *section)
{
  if (overlay_debugging && section != nullptr)
    {
      asection *sect_data = section->the_mirt_section;

      if (sect_data->lma != 0 && sect_data->lma != sect_data->vma)
	return true;
    }

  return false;
}

/* Forget the mapped state of every overlay section.  */

static void
overlay_invalidate_all ()
{
  for (struct program_space *pspace : program_spaces)
    for (objfile *objfile : pspace->objfiles ())
      for (obj_section *sect : objfile->sections ())
	if (section_is_overlay (sect))
	  sect->ovly_mapped = -1;
}

bool
section_is_mapped (struct obj_section *osect)
{
  struct kivarch *arch;

  if (osect == nullptr || !section_is_overlay (osect))
    return false;

  switch (overlay_debugging)
    {
    default:
    case ovly_off:
      return false;
    case ovly_auto:
      arch = osect->objfile->arch ();
      if (kivarch_overlay_update_p (arch))
	{
	  if (overlay_cache_invalid)
	    {
	      overlay_invalidate_all ();
	      overlay_cache_invalid = 0;
	    }
	  if (osect->ovly_mapped == -1)
	    kivarch_overlay_update (arch, osect);
	}
      /* Fall through.  */
    case ovly_on:
      return osect->ovly_mapped == 1;
    }
}

bool
pc_in_unmapped_range (CORE_ADDR pc, struct obj_section *section)
{
  if (section_is_overlay (section))
    {
      asection *sect_data = section->the_mirt_section;

      /* The load range moves with the same offset as the virtual one.  */
      mirt_vma size = sect_data->size;
      CORE_ADDR offset = section->offset ();

      if (sect_data->lma + offset <= pc
	  && pc < sect_data->lma + offset + size)
	return true;
    }

  return false;
}

bool
pc_in_mapped_range (CORE_ADDR pc, struct obj_section *section)
{
  if (section_is_overlay (section))
    {
      if (section->addr () <= pc
	  && pc < section->endaddr ())
	return true;
    }

  return false;
}

CORE_ADDR
overlay_unmapped_address (CORE_ADDR pc, struct obj_section *section)
{
  if (section_is_overlay (section) && pc_in_mapped_range (pc, section))
    {
      asection *sect_data = section->the_mirt_section;

      return (pc + sect_data->lma - sect_data->vma);
    }

  return pc;
}

CORE_ADDR
overlay_mapped_address (CORE_ADDR pc, struct obj_section *section)
{
  if (section_is_overlay (section) && pc_in_unmapped_range (pc, section))
    {
      asection *sect_data = section->the_mirt_section;

      return (pc + sect_data->vma - sect_data->lma);
    }

  return pc;
}

CORE_ADDR
symbol_overlayed_address (CORE_ADDR address, struct obj_section *section)
{
  if (overlay_debugging)
    {
      /* Only a symbol of an unmapped overlay lives at its load
	 address.  */
      if (section == nullptr
	  || !section_is_overlay (section)
	  || section_is_mapped (section))
	return address;
      return overlay_unmapped_address (address, section);
    }
  return address;
}

struct obj_section *
find_pc_overlay (CORE_ADDR pc)
{
  struct obj_section *best_match = nullptr;

  if (overlay_debugging)
    {
      for (struct program_space *pspace : program_spaces)
	for (objfile *objfile : pspace->objfiles ())
	  for (obj_section *osect : objfile->sections ())
	    if (section_is_overlay (osect))
	      {
		if (pc_in_mapped_range (pc, osect))
		  {
		    if (section_is_mapped (osect))
		      return osect;
		    else
		      best_match = osect;
		  }
		else if (pc_in_unmapped_range (pc, osect))
		  best_match = osect;
	      }
    }
  return best_match;
}

struct obj_section *
find_pc_mapped_section (CORE_ADDR pc)
{
  if (overlay_debugging)
    {
      for (struct program_space *pspace : program_spaces)
	for (objfile *objfile : pspace->objfiles ())
	  for (obj_section *osect : objfile->sections ())
	    if (pc_in_mapped_range (pc, osect) && section_is_mapped (osect))
	      return osect;
    }

  return nullptr;
}
