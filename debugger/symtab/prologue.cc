/* The first line of a function: its entry moved past the prologue by the
   line table's marks, the architecture's analyser or the line structure;
   and the epilogue found by the line table.  */

#include <algorithm>
#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/overlay.h"
#include "debugger/symtab/prologue.h"
#include "debugger/target/kivthread.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

/* "maintenance set ignore-prologue-end-flag".  */
static bool ignore_prologue_end_flag = false;

/* Where the function at FUNC_ADDR starts, with the line table's and the
   architecture's help when FUNFIRSTLINE.  */

static symtab_and_line
find_function_start_sal_1 (CORE_ADDR func_addr, obj_section *section,
			   bool funfirstline)
{
  symtab_and_line sal = find_pc_sect_line (func_addr, section, 0);

  /* Units whose locations are valid at entry need no skipping; nor does
     assembly.  */
  if (funfirstline && sal.symtab != nullptr
      && (sal.symtab->compunit ()->locations_valid ()
	  || sal.symtab->language () == language_asm))
    {
      struct kivarch *arch = sal.symtab->compunit ()->objfile ()->arch ();

      sal.pc = func_addr;
      if (kivarch_skip_entrypoint_p (arch))
	sal.pc = kivarch_skip_entrypoint (arch, sal.pc);
      return sal;
    }

  /* The address has no line entry of its own: only the address is
     known.  */
  if (sal.pc < func_addr)
    {
      sal = {};
      sal.pspace = current_program_space;
      sal.pc = func_addr;
      sal.section = section;
    }

  if (funfirstline)
    skip_prologue_sal (&sal);

  return sal;
}

symtab_and_line
find_function_start_sal (CORE_ADDR func_addr, obj_section *section,
			 bool funfirstline)
{
  symtab_and_line sal
    = find_function_start_sal_1 (func_addr, section, funfirstline);

  sal.symbol = find_pc_sect_containing_function (sal.pc, sal.section);
  return sal;
}

symtab_and_line
find_function_start_sal (symbol *sym, bool funfirstline)
{
  symtab_and_line sal
    = find_function_start_sal_1 (sym->value_block ()->entry_pc (),
				 sym->obj_section (sym->objfile ()),
				 funfirstline);
  sal.symbol = sym;
  return sal;
}

/* The first prologue-end mark of the line table in the function at
   FUNC_ADDR.  */

static std::optional<CORE_ADDR>
skip_prologue_using_linetable (CORE_ADDR func_addr)
{
  CORE_ADDR start_pc, end_pc;

  if (!find_pc_partial_function (func_addr, nullptr, &start_pc, &end_pc))
    return {};

  const struct symtab_and_line prologue_sal = find_pc_line (start_pc, 0);
  if (prologue_sal.symtab != nullptr
      && prologue_sal.symtab->language () != language_asm)
    {
      const struct linetable *linetable = prologue_sal.symtab->linetable ();
      if (linetable == nullptr)
	return {};

      struct objfile *objfile = prologue_sal.symtab->compunit ()->objfile ();

      unrelocated_addr unrel_start
	= unrelocated_addr (start_pc - objfile->text_section_offset ());
      unrelocated_addr unrel_end
	= unrelocated_addr (end_pc - objfile->text_section_offset ());

      auto it = std::lower_bound
	(linetable->item, linetable->item + linetable->nitems, unrel_start,
	 [] (const linetable_entry &lte, unrelocated_addr pc)
	 {
	   return lte.unrelocated_pc () < pc;
	 });

      for (;
	   (it < linetable->item + linetable->nitems
	    && it->unrelocated_pc () < unrel_end);
	   it++)
	if (it->prologue_end)
	  return {it->pc (objfile)};
    }

  return {};
}

/* The first entry of SYMTAB's table with a line that lies in the
   function at FUNC_ADDR; FUNC_ADDR itself when none does.  */

static CORE_ADDR
first_line_in_function (struct symtab *symtab, CORE_ADDR func_addr)
{
  CORE_ADDR start, end;
  const struct linetable *l = symtab->linetable ();

  if (l == nullptr
      || !find_pc_partial_function (func_addr, nullptr, &start, &end))
    return func_addr;

  struct objfile *objfile = symtab->compunit ()->objfile ();
  for (int i = 0; i < l->nitems; i++)
    {
      const linetable_entry *item = &l->item[i];
      CORE_ADDR item_pc = item->pc (objfile);

      if (item->line > 0 && start <= item_pc && item_pc < end)
	return item_pc;
    }

  return func_addr;
}

void
skip_prologue_sal (struct symtab_and_line *sal)
{
  struct symtab_and_line start_sal;
  CORE_ADDR pc, saved_pc;
  struct obj_section *section;
  const char *name;
  struct objfile *objfile;
  struct kivarch *arch;
  const struct block *b, *function_block;
  int force_skip, skip;

  /* An explicit address, or an explicit line of assembly, is taken as
     it is.  */
  if (sal->explicit_pc)
    return;

  if (sal->symtab != nullptr
      && sal->explicit_line
      && sal->symtab->language () == language_asm)
    return;

  scoped_restore_current_program_space restore_pspace;
  scoped_restore_current_thread restore_thread;

  switch_to_program_space_and_thread (sal->pspace);

  symbol *sym = find_pc_sect_function (sal->pc, sal->section);
  if (sym != nullptr)
    {
      objfile = sym->objfile ();
      pc = sym->value_block ()->entry_pc ();
      section = sym->obj_section (objfile);
      name = sym->linkage_name ();
    }
  else
    {
      bound_minimal_symbol msymbol
	= lookup_minimal_symbol_by_pc_section (sal->pc, sal->section);

      if (msymbol.minsym == nullptr)
	return;

      objfile = msymbol.objfile;
      pc = msymbol.value_address ();
      section = msymbol.minsym->obj_section (objfile);
      name = msymbol.minsym->linkage_name ();
    }

  arch = objfile->arch ();

  /* A first pass with every means of skipping; a second without the
     analyser, when the first could not be trusted to stop at a line.  */
  skip = 1;
  force_skip = 1;

  /* Valid locations at entry make skipping a matter of the line table
     only.  */
  if (sym != nullptr
      && sym->symtab ()->compunit ()->locations_valid ())
    force_skip = 0;

  saved_pc = pc;
  do
    {
      pc = saved_pc;

      /* The compiler's own mark of the prologue's end.  */
      if (skip && !ignore_prologue_end_flag)
	{
	  std::optional<CORE_ADDR> linetable_pc
	    = skip_prologue_using_linetable (pc);
	  if (linetable_pc)
	    {
	      pc = *linetable_pc;
	      start_sal = find_pc_sect_line (pc, section, 0);
	      force_skip = 1;
	      continue;
	    }
	}

      /* An unmapped overlay's code is analysed at its load address.  */
      if (section_is_overlay (section) && !section_is_mapped (section))
	pc = overlay_unmapped_address (pc, section);

      pc += kivarch_deprecated_function_start_offset (arch);
      if (kivarch_skip_entrypoint_p (arch))
	pc = kivarch_skip_entrypoint (arch, pc);
      if (skip)
	pc = kivarch_skip_prologue_noexcept (arch, pc);

      pc = overlay_mapped_address (pc, section);

      start_sal = find_pc_sect_line (pc, section, 0);

      /* An analyser stopping inside a line moves on to the next line, if
	 that is still in the function.  */
      if (skip && start_sal.pc != pc
	  && (sym != nullptr
	      ? (sym->value_block ()->entry_pc () <= start_sal.end
		 && start_sal.end < sym->value_block ()->end ())
	      : (lookup_minimal_symbol_by_pc_section (start_sal.end,
						      section).minsym
		 == lookup_minimal_symbol_by_pc_section (pc,
							 section).minsym)))
	{
	  pc = start_sal.end;
	  start_sal = find_pc_sect_line (pc, section, 0);
	}

      /* "main" may have start-up code of its own to skip.  */
      if (kivarch_skip_main_prologue_p (arch)
	  && name != nullptr && strcmp_iw (name, "main") == 0)
	{
	  pc = kivarch_skip_main_prologue (arch, pc);
	  start_sal = find_pc_sect_line (pc, section, 0);
	  force_skip = 1;
	}
    }
  while (!force_skip && skip--);

  /* No line after the prologue: the function's first line in its own
     file, if the table has one inside the function.  */
  if (!force_skip && sym != nullptr && start_sal.symtab == nullptr)
    {
      pc = first_line_in_function (sym->symtab (), pc);
      start_sal = find_pc_sect_line (pc, section, 0);
    }

  /* A position already past the prologue stays.  */
  if (sal->pc >= pc)
    return;

  sal->pc = pc;
  sal->section = section;
  sal->symtab = start_sal.symtab;
  sal->line = start_sal.line;
  sal->end = start_sal.end;

  /* Code that starts inside an inlined function shows that function's
     line.  */
  b = block_for_pc_sect (sal->pc, sal->section);
  function_block = nullptr;
  while (b != nullptr)
    {
      if (b->function () != nullptr && b->inlined_p ())
	function_block = b;
      else if (b->function () != nullptr)
	break;
      b = b->superblock ();
    }
  if (function_block != nullptr
      && function_block->function ()->line () != 0)
    {
      sal->line = function_block->function ()->line ();
      sal->symtab = function_block->function ()->symtab ();
    }
}

CORE_ADDR
skip_prologue_using_sal (struct kivarch *arch, CORE_ADDR func_addr)
{
  struct symtab_and_line prologue_sal;
  CORE_ADDR start_pc;
  CORE_ADDR end_pc;
  const struct block *bl;

  find_pc_partial_function (func_addr, nullptr, &start_pc, &end_pc);
  start_pc += kivarch_deprecated_function_start_offset (arch);

  prologue_sal = find_pc_line (start_pc, 0);
  if (prologue_sal.line != 0)
    {
      /* Two entries at the function's first address: the compiler marks
	 an empty prologue so.  */
      if (prologue_sal.symtab->language () != language_asm)
	{
	  struct objfile *objfile
	    = prologue_sal.symtab->compunit ()->objfile ();
	  const linetable *linetable = prologue_sal.symtab->linetable ();
	  kiv_assert (linetable->nitems > 0);
	  int idx = 0;

	  /* The first row (not the last) of a line at the prologue's
	     address.  */
	  while (idx + 1 < linetable->nitems
		 && (linetable->item[idx].pc (objfile) != prologue_sal.pc
		     || linetable->item[idx].line == 0))
	    idx++;

	  if (idx + 1 < linetable->nitems
	      && linetable->item[idx+1].line != 0
	      && linetable->item[idx+1].pc (objfile) == start_pc)
	    return start_pc;
	}

      /* A one-line function gives no answer.  */
      if (prologue_sal.end >= end_pc)
	return 0;

      /* Lines that go back up stay in the prologue; an inlined
	 function's code ends it.  */
      while (prologue_sal.end < end_pc)
	{
	  struct symtab_and_line sal;

	  sal = find_pc_line (prologue_sal.end, 0);
	  if (sal.line == 0)
	    break;
	  if (sal.line >= prologue_sal.line)
	    break;
	  if (sal.symtab != prologue_sal.symtab)
	    break;

	  bl = block_for_pc (prologue_sal.end);
	  while (bl != nullptr)
	    {
	      if (bl->inlined_p ())
		break;
	      if (bl->function () != nullptr)
		{
		  bl = nullptr;
		  break;
		}
	      bl = bl->superblock ();
	    }
	  if (bl != nullptr)
	    break;

	  prologue_sal = sal;
	}
    }

  if (prologue_sal.end < end_pc)
    return prologue_sal.end;
  else
    return prologue_sal.pc;
}

std::optional<CORE_ADDR>
find_epilogue_using_linetable (CORE_ADDR func_addr)
{
  CORE_ADDR start_pc, end_pc;

  if (!find_pc_partial_function (func_addr, nullptr, &start_pc, &end_pc))
    return {};

  const struct symtab_and_line sal = find_pc_line (end_pc - 1, 0);
  if (sal.symtab != nullptr && sal.symtab->language () != language_asm)
    {
      struct objfile *objfile = sal.symtab->compunit ()->objfile ();
      unrelocated_addr unrel_start
	= unrelocated_addr (start_pc - objfile->text_section_offset ());
      unrelocated_addr unrel_end
	= unrelocated_addr (end_pc - objfile->text_section_offset ());

      const linetable *linetable = sal.symtab->linetable ();
      if (linetable == nullptr || linetable->nitems == 0)
	return {};

      /* The entry at the function's end.  */
      auto it = std::lower_bound
	(linetable->item, &(linetable->item[linetable->nitems]), unrel_end,
	 [] (const linetable_entry &lte, unrelocated_addr pc)
	 {
	   return lte.unrelocated_pc () < pc;
	 });

      if (it == &(linetable->item[linetable->nitems]))
	return {};

      /* An entry past the end: the previous one runs past the
	 function.  */
      if (it->unrelocated_pc () > unrel_end)
	return {};

      kiv_assert (unrel_end == it->unrelocated_pc ());

      if (it == linetable->item)
	return {};
      --it;
      if (it->unrelocated_pc () < unrel_start)
	return {};
      kiv_assert (it->unrelocated_pc () < unrel_end);

      /* Walk back to the last epilogue mark of the function.  */
      while (it->unrelocated_pc () >= unrel_start)
	{
	  if (it->epilogue_begin)
	    return {it->pc (objfile)};

	  if (it == linetable->item)
	    break;
	  --it;
	}
    }

  return {};
}

struct symbol *
find_function_alias_target (bound_minimal_symbol msymbol)
{
  CORE_ADDR func_addr;
  if (!msymbol_is_function (msymbol.objfile, msymbol.minsym, &func_addr))
    return nullptr;

  symbol *sym = find_pc_function (func_addr);
  if (sym != nullptr
      && sym->aclass () == LOC_BLOCK
      && sym->value_block ()->entry_pc () == func_addr)
    return sym;

  return nullptr;
}

void _initialize_prologue ();
void
_initialize_prologue ()
{
  add_setshow_boolean_cmd ("ignore-prologue-end-flag", no_class,
			   &ignore_prologue_end_flag,
			   "Set if the PROLOGUE-END flag is ignored.",
			   "Show if the PROLOGUE-END flag is ignored.",
			   "The PROLOGUE-END flag from the line-table entries "
			   "is used to place breakpoints past the prologue of "
			   "functions.  Disabling its use forces the use of "
			   "prologue scanners.",
			   nullptr, nullptr,
			   &maintenance_set_cmdlist,
			   &maintenance_show_cmdlist);
}
