/* Overlays: sections that share one memory region in turn.  Which
   sections are overlays, which are mapped, and the conversion between
   their mapped and load addresses.  */

#ifndef DEBUGGER_SYMTAB_OVERLAY_H
#define DEBUGGER_SYMTAB_OVERLAY_H

#include "kivsupport/print-utils.h"

struct obj_section;

enum overlay_debugging_state
{
  ovly_off,
  ovly_on,
  ovly_auto
};

/* Whether and how overlays are debugged; off at first.  */
extern enum overlay_debugging_state overlay_debugging;

/* Set when the inferior may have remapped its overlays.  */
extern int overlay_cache_invalid;

extern bool section_is_overlay (struct obj_section *section);
extern bool section_is_mapped (struct obj_section *section);
extern bool pc_in_unmapped_range (CORE_ADDR pc, struct obj_section *section);
extern bool pc_in_mapped_range (CORE_ADDR pc, struct obj_section *section);
extern CORE_ADDR overlay_unmapped_address (CORE_ADDR pc,
					   struct obj_section *section);
extern CORE_ADDR overlay_mapped_address (CORE_ADDR pc,
					 struct obj_section *section);
extern CORE_ADDR symbol_overlayed_address (CORE_ADDR address,
					   struct obj_section *section);
extern struct obj_section *find_pc_overlay (CORE_ADDR pc);
extern struct obj_section *find_pc_mapped_section (CORE_ADDR pc);

#endif /* DEBUGGER_SYMTAB_OVERLAY_H */
