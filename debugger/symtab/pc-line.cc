/* From a code address to its compilation unit, source line and line
   range.  */

#include <algorithm>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/addrmap.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/overlay.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/errors.h"

struct compunit_symtab *
find_pc_sect_compunit_symtab (CORE_ADDR pc, struct obj_section *section)
{
  struct compunit_symtab *best_cust = nullptr;
  CORE_ADDR best_cust_range = 0;

  /* A data address belongs to no unit, whatever the units' ranges
     say.  */
  bound_minimal_symbol msymbol
    = lookup_minimal_symbol_by_pc_section (pc, section);
  if (msymbol.minsym != nullptr && msymbol.minsym->data_p ())
    return nullptr;

  /* The smallest unit that encloses PC wins; an address map decides
     alone.  */
  for (objfile *obj_file : current_program_space->objfiles ())
    {
      for (compunit_symtab *cust = obj_file->compunit_symtabs;
	   cust != nullptr; cust = cust->next)
	{
	  const struct blockvector *bv = cust->blockvector ();
	  const struct block *global_block = bv->global_block ();
	  CORE_ADDR start = global_block->start ();
	  CORE_ADDR end = global_block->end ();
	  bool in_range_p = start <= pc && pc < end;
	  if (!in_range_p)
	    continue;

	  if (bv->map () != nullptr)
	    {
	      if (bv->map ()->find (pc) == nullptr)
		continue;

	      return cust;
	    }

	  CORE_ADDR range = end - start;
	  if (best_cust != nullptr
	      && range >= best_cust_range)
	    continue;

	  /* An index may know better which unit holds PC (units may
	     overlap); it names one only when it has one.  */
	  struct compunit_symtab *result
	    = obj_file->find_pc_sect_compunit_symtab (msymbol, pc, section,
						      false);
	  if (result != nullptr)
	    return result;

	  if (section != nullptr)
	    {
	      struct symbol *found_sym = nullptr;

	      for (int i = GLOBAL_BLOCK; i <= STATIC_BLOCK; ++i)
		{
		  const struct block *b = bv->block (i);

		  for (struct symbol *sym : block_iterator_range (b))
		    {
		      if (matching_obj_sections (sym->obj_section (obj_file),
						 section))
			{
			  found_sym = sym;
			  break;
			}
		    }
		  if (found_sym != nullptr)
		    break;
		}
	      /* The unit must have a symbol in SECTION.  */
	      if (found_sym == nullptr)
		continue;
	    }

	  best_cust = cust;
	  best_cust_range = range;
	}
    }

  if (best_cust != nullptr)
    return best_cust;

  /* No expanded unit holds PC: ask the lazy readers, which may expand
     one.  */

  for (objfile *objf : current_program_space->objfiles ())
    {
      struct compunit_symtab *result
	= objf->find_pc_sect_compunit_symtab (msymbol, pc, section, true);
      if (result != nullptr)
	return result;
    }

  return nullptr;
}

struct compunit_symtab *
find_pc_compunit_symtab (CORE_ADDR pc)
{
  return find_pc_sect_compunit_symtab (pc, find_pc_mapped_section (pc));
}

/* The LOC_STATIC symbol of CUST's global or static block at ADDRESS.  */

static struct symbol *
find_symbol_at_address_in_unit (struct compunit_symtab *symtab,
				CORE_ADDR address)
{
  const struct blockvector *bv = symtab->blockvector ();

  for (int i = GLOBAL_BLOCK; i <= STATIC_BLOCK; ++i)
    {
      const struct block *b = bv->block (i);

      for (struct symbol *sym : block_iterator_range (b))
	{
	  if (sym->aclass () == LOC_STATIC
	      && sym->value_address () == address)
	    return sym;
	}
    }
  return nullptr;
}

struct symbol *
find_symbol_at_address (CORE_ADDR address)
{
  for (objfile *objfile : current_program_space->objfiles ())
    {
      /* An objfile read in full at load time has no index to ask.  */
      if ((objfile->flags & OBJF_READNOW) != 0)
	{
	  for (compunit_symtab *symtab = objfile->compunit_symtabs;
	       symtab != nullptr; symtab = symtab->next)
	    {
	      struct symbol *result
		= find_symbol_at_address_in_unit (symtab, address);
	      if (result != nullptr)
		return result;
	    }
	}
      else
	{
	  struct compunit_symtab *symtab
	    = objfile->find_compunit_symtab_by_address (address);
	  if (symtab != nullptr)
	    {
	      struct symbol *result
		= find_symbol_at_address_in_unit (symtab, address);
	      if (result != nullptr)
		return result;
	    }
	}
    }

  return nullptr;
}

struct symtab_and_line
find_pc_sect_line (CORE_ADDR pc, struct obj_section *section, int notcurrent)
{
  /* Info on best line seen so far, and where it starts, and its file.  */
  const linetable_entry *best = nullptr;
  CORE_ADDR best_end = 0;
  struct symtab *best_symtab = nullptr;

  /* The earliest first entry of a line table that starts after PC: the
     line's range never reaches past it.  */
  const linetable_entry *alt = nullptr;

  /* A return address lies after the call: the call's line is the line
     of the byte before it.  */
  if (notcurrent)
    pc -= 1;

  /* A trampoline of a shared-library function: the line is that of the
     real function.  */
  bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc (pc);
  if (msymbol.minsym != nullptr)
    if (msymbol.minsym->type () == mst_solib_trampoline)
      {
	bound_minimal_symbol mfunsym
	  = lookup_minimal_symbol_text (msymbol.minsym->linkage_name (),
					nullptr);

	if (mfunsym.minsym != nullptr
	    && mfunsym.value_address () != msymbol.value_address ())
	  {
	    if (mfunsym.value_address () == pc)
	      internal_error ("Infinite recursion detected in "
			      "find_pc_sect_line;please file a bug report");

	    return find_pc_line (mfunsym.value_address (), 0);
	  }
      }

  symtab_and_line val;
  val.pspace = current_program_space;

  compunit_symtab *cust = find_pc_sect_compunit_symtab (pc, section);
  if (cust == nullptr)
    {
      /* No unit: only the pc, as given.  */
      if (notcurrent)
	pc++;
      val.pc = pc;
      return val;
    }

  const struct blockvector *bv = cust->blockvector ();
  struct objfile *objfile = cust->objfile ();

  /* The highest entry at or below PC over every file of the unit.  */
  for (symtab *iter_s = cust->filetabs (); iter_s != nullptr;
       iter_s = iter_s->next)
    {
      const struct linetable *l = iter_s->linetable ();
      if (l == nullptr)
	continue;
      int len = l->nitems;
      if (len <= 0)
	continue;

      const linetable_entry *first = &l->item[0];

      if (first->pc (objfile) > pc
	  && (alt == nullptr
	      || first->unrelocated_pc () < alt->unrelocated_pc ()))
	alt = first;

      const linetable_entry *last = first + len;
      unrelocated_addr unrel_pc
	= unrelocated_addr (pc - objfile->text_section_offset ());
      const linetable_entry *item
	= std::upper_bound (first, last, unrel_pc,
			    [] (unrelocated_addr p, const linetable_entry &e)
			    {
			      return p < e.unrelocated_pc ();
			    });
      if (item == first)
	continue;

      const linetable_entry *prev = item - 1;

      /* The line's range reaches over the non-statement entries of the
	 same line that follow.  */
      while (item != last && prev->line == item->line && !item->is_stmt)
	++item;

      /* A line further into the table than the best so far wins: it is
	 the closest line at or below PC.  */
      if (prev->line && (best == nullptr
			 || prev->unrelocated_pc () > best->unrelocated_pc ()))
	{
	  best = prev;
	  best_symtab = iter_s;

	  /* At one address, prefer an earlier statement entry to a
	     non-statement one.  */
	  if (!best->is_stmt)
	    {
	      const linetable_entry *tmp = best;
	      while (tmp > first
		     && (tmp - 1)->unrelocated_pc () == tmp->unrelocated_pc ()
		     && (tmp - 1)->line != 0 && !tmp->is_stmt)
		--tmp;
	      if (tmp->is_stmt)
		best = tmp;
	    }

	  /* An end found for an earlier best no longer applies.  */
	  if (best_end <= best->pc (objfile))
	    best_end = 0;
	}

      /* The next entry of another line ends the best line's range.  */
      if (best != nullptr && item != last
	  && item->unrelocated_pc () > best->unrelocated_pc ()
	  && (best_end == 0 || best_end > item->pc (objfile)))
	best_end = item->pc (objfile);
    }

  if (best_symtab == nullptr || best->line == 0)
    {
      /* No line, or only an end-of-sequence marker.  */
      val.pc = pc;
    }
  else
    {
      val.is_stmt = best->is_stmt;
      val.symtab = best_symtab;
      val.line = best->line;
      val.pc = best->pc (objfile);
      if (best_end && (alt == nullptr || best_end < alt->pc (objfile)))
	val.end = best_end;
      else if (alt != nullptr)
	val.end = alt->pc (objfile);
      else
	val.end = bv->global_block ()->end ();
    }
  val.section = section;
  return val;
}

struct symtab_and_line
find_pc_line (CORE_ADDR pc, int notcurrent)
{
  struct obj_section *section;

  section = find_pc_overlay (pc);
  if (!pc_in_unmapped_range (pc, section))
    return find_pc_sect_line (pc, section, notcurrent);

  /* PC lies in the load copy of an overlay: look the line up at the
     mapped address, and answer in load addresses again.  */
  pc = overlay_mapped_address (pc, section);
  symtab_and_line sal = find_pc_sect_line (pc, section, notcurrent);
  sal.pc = overlay_unmapped_address (sal.pc, section);
  sal.end = overlay_unmapped_address (sal.end, section);
  return sal;
}

struct symtab *
find_pc_line_symtab (CORE_ADDR pc)
{
  struct symtab_and_line sal;

  sal = find_pc_line (pc, 0);
  return sal.symtab;
}

bool
find_pc_line_pc_range (CORE_ADDR pc, CORE_ADDR *startptr, CORE_ADDR *endptr)
{
  struct symtab_and_line sal;

  sal = find_pc_line (pc, 0);
  *startptr = sal.pc;
  *endptr = sal.end;
  return sal.symtab != nullptr;
}

std::optional<CORE_ADDR>
find_line_range_start (CORE_ADDR pc)
{
  struct symtab_and_line current_sal = find_pc_line (pc, 0);

  if (current_sal.line == 0)
    return {};

  struct symtab_and_line prev_sal = find_pc_line (current_sal.pc - 1, 0);

  /* Another line just before: this range is the first.  */
  if (prev_sal.line != current_sal.line
      || prev_sal.symtab != current_sal.symtab)
    return current_sal.pc;

  /* Walk back over the ranges of the same line and file.  */
  CORE_ADDR prev_pc;
  do
    {
      prev_pc = prev_sal.pc;
      prev_sal = find_pc_line (prev_pc - 1, 0);
    }
  while (prev_sal.line == current_sal.line
	 && prev_sal.symtab == current_sal.symtab);

  return prev_pc;
}
