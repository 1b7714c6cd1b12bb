/* From a pc to its innermost block and to the function that contains
   it, with a one-entry cache of the last function found.  */

#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/overlay.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"

const struct blockvector *
blockvector_for_pc_sect (CORE_ADDR pc, struct obj_section *section,
			 const struct block **pblock,
			 struct compunit_symtab *cust)
{
  const struct blockvector *bl;
  const struct block *b;

  if (cust == nullptr)
    {
      cust = find_pc_sect_compunit_symtab (pc, section);
      if (cust == nullptr)
	return nullptr;
    }

  bl = cust->blockvector ();

  b = bl->lookup (pc);
  if (b == nullptr)
    return nullptr;

  if (pblock != nullptr)
    *pblock = b;
  return bl;
}

const struct blockvector *
blockvector_for_pc (CORE_ADDR pc, const struct block **pblock)
{
  return blockvector_for_pc_sect (pc, find_pc_mapped_section (pc),
				  pblock, nullptr);
}

const struct block *
block_for_pc_sect (CORE_ADDR pc, struct obj_section *section)
{
  const struct block *b;

  if (blockvector_for_pc_sect (pc, section, &b, nullptr))
    return b;
  return nullptr;
}

const struct block *
block_for_pc (CORE_ADDR pc)
{
  return block_for_pc_sect (pc, find_pc_mapped_section (pc));
}

CORE_ADDR
get_pc_function_start (CORE_ADDR pc)
{
  const struct block *bl;

  bl = block_for_pc (pc);
  if (bl != nullptr)
    {
      struct symbol *symbol = bl->linkage_function ();

      if (symbol != nullptr)
	{
	  bl = symbol->value_block ();
	  return bl->entry_pc ();
	}
    }

  bound_minimal_symbol msymbol = lookup_minimal_symbol_by_pc (pc);
  if (msymbol.minsym != nullptr)
    {
      CORE_ADDR fstart = msymbol.value_address ();

      if (find_pc_section (fstart))
	return fstart;
    }

  return 0;
}

struct symbol *
find_pc_sect_function (CORE_ADDR pc, struct obj_section *section)
{
  const struct block *b = block_for_pc_sect (pc, section);

  if (b == nullptr)
    return nullptr;
  return b->linkage_function ();
}

struct symbol *
find_pc_function (CORE_ADDR pc)
{
  return find_pc_sect_function (pc, find_pc_mapped_section (pc));
}

struct symbol *
find_pc_sect_containing_function (CORE_ADDR pc, struct obj_section *section)
{
  const block *bl = block_for_pc_sect (pc, section);

  if (bl == nullptr)
    return nullptr;

  return bl->containing_function ();
}

/* The last function found by find_pc_partial_function_sym: its bounds,
   symbol, section and block.  */
static CORE_ADDR cache_pc_function_low = 0;
static CORE_ADDR cache_pc_function_high = 0;
static const general_symbol_info *cache_pc_function_sym = nullptr;
static struct obj_section *cache_pc_function_section = nullptr;
static const struct block *cache_pc_function_block = nullptr;

void
clear_pc_function_cache ()
{
  cache_pc_function_low = 0;
  cache_pc_function_high = 0;
  cache_pc_function_sym = nullptr;
  cache_pc_function_section = nullptr;
  cache_pc_function_block = nullptr;
}

bool
find_pc_partial_function_sym (CORE_ADDR pc,
			      const struct general_symbol_info **sym,
			      CORE_ADDR *address, CORE_ADDR *endaddr,
			      const struct block **block)
{
  struct obj_section *section;
  struct symbol *f;
  struct compunit_symtab *compunit_symtab = nullptr;
  CORE_ADDR mapped_pc;

  /* The overlay section when PC is in one, else its own section.  */
  section = find_pc_overlay (pc);
  if (section == nullptr)
    section = find_pc_section (pc);

  mapped_pc = overlay_mapped_address (pc, section);

  if (mapped_pc >= cache_pc_function_low
      && mapped_pc < cache_pc_function_high
      && section == cache_pc_function_section)
    goto return_cached_value;

  {
    bound_minimal_symbol msymbol
      = lookup_minimal_symbol_by_pc_section (mapped_pc, section);
    compunit_symtab = find_pc_sect_compunit_symtab (mapped_pc, section);

    /* A function of the debugging information wins, unless a minimal
       symbol between its start and PC says PC lies in another
       function.  */
    if (compunit_symtab != nullptr)
      {
	const struct block *b = block_for_pc_sect (mapped_pc, section);
	f = b != nullptr ? b->linkage_function () : nullptr;

	if (f != nullptr
	    && (msymbol.minsym == nullptr
		|| (f->value_block ()->entry_pc ()
		    >= msymbol.value_address ())))
	  {
	    const struct block *fb = f->value_block ();

	    cache_pc_function_sym = f;
	    cache_pc_function_section = section;
	    cache_pc_function_block = fb;

	    /* A function with several ranges: the bounds of the range
	       that holds PC.  */
	    if (fb->is_contiguous ())
	      {
		cache_pc_function_low = fb->start ();
		cache_pc_function_high = fb->end ();
	      }
	    else
	      {
		bool found = false;
		for (const blockrange &range : fb->ranges ())
		  {
		    if (range.start () <= mapped_pc
			&& mapped_pc < range.end ())
		      {
			cache_pc_function_low = range.start ();
			cache_pc_function_high = range.end ();
			found = true;
			break;
		      }
		  }
		kiv_assert (found);
	      }

	    goto return_cached_value;
	  }
      }

    /* Without section or minimal symbol, no function.  */
    if (section == nullptr || msymbol.minsym == nullptr)
      {
	if (sym != nullptr)
	  *sym = nullptr;
	if (address != nullptr)
	  *address = 0;
	if (endaddr != nullptr)
	  *endaddr = 0;
	if (block != nullptr)
	  *block = nullptr;
	return false;
      }

    cache_pc_function_low = msymbol.value_address ();
    cache_pc_function_sym = msymbol.minsym;
    cache_pc_function_section = section;
    cache_pc_function_high = minimal_symbol_upper_bound (msymbol);
    cache_pc_function_block = nullptr;
  }

 return_cached_value:

  if (address != nullptr)
    {
      if (pc_in_unmapped_range (pc, section))
	*address = overlay_unmapped_address (cache_pc_function_low, section);
      else
	*address = cache_pc_function_low;
    }

  if (sym != nullptr)
    *sym = cache_pc_function_sym;

  if (endaddr != nullptr)
    {
      if (pc_in_unmapped_range (pc, section))
	{
	  /* The end is one past the last byte, which is what gets
	     translated.  */
	  *endaddr = 1 + overlay_unmapped_address (cache_pc_function_high - 1,
						   section);
	}
      else
	*endaddr = cache_pc_function_high;
    }

  if (block != nullptr)
    *block = cache_pc_function_block;

  return true;
}

bool
find_pc_partial_function (CORE_ADDR pc, const char **name, CORE_ADDR *address,
			  CORE_ADDR *endaddr, const struct block **block)
{
  const general_symbol_info *gsi;
  bool r = find_pc_partial_function_sym (pc, &gsi, address, endaddr, block);
  if (name != nullptr)
    *name = r ? gsi->linkage_name () : nullptr;
  return r;
}

bool
find_function_entry_range_from_pc (CORE_ADDR pc, const char **name,
				   CORE_ADDR *address, CORE_ADDR *endaddr)
{
  const struct block *block;
  bool status = find_pc_partial_function (pc, name, address, endaddr, &block);

  if (status && block != nullptr && !block->is_contiguous ())
    {
      CORE_ADDR entry_pc = block->entry_pc ();

      for (const blockrange &range : block->ranges ())
	{
	  if (range.start () <= entry_pc && entry_pc < range.end ())
	    {
	      if (address != nullptr)
		*address = range.start ();

	      if (endaddr != nullptr)
		*endaddr = range.end ();

	      return status;
	    }
	}

      internal_error ("Entry block not found in "
		      "find_function_entry_range_from_pc");
    }

  return status;
}

struct type *
find_function_type (CORE_ADDR pc)
{
  struct symbol *sym = find_pc_function (pc);

  if (sym != nullptr && sym->value_block ()->entry_pc () == pc)
    return sym->type ();

  return nullptr;
}

struct type *
find_zeru_ifunc_target_type (CORE_ADDR resolver_funaddr)
{
  struct type *resolver_type = find_function_type (resolver_funaddr);
  if (resolver_type != nullptr)
    {
      struct type *resolver_ret_type
	= check_typedef (resolver_type->target_type ());

      /* A resolver returns a pointer to the function it chose.  */
      if (resolver_ret_type->code () == TYPE_CODE_PTR)
	{
	  struct type *resolved_type
	    = resolver_ret_type->target_type ();
	  if (check_typedef (resolved_type)->code () == TYPE_CODE_FUNC)
	    return resolved_type;
	}
    }

  return nullptr;
}
