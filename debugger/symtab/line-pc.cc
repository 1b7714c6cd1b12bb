/* From a source line to its code addresses.  */

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "zerulib/filenames.h"

int
find_line_index (const struct linetable *l, int lineno, int *exact_match,
		 int start)
{
  int i;
  int len;

  /* The nearest following line seen so far.  */
  int best_index = -1;
  int best = 0;

  *exact_match = 0;

  if (lineno <= 0)
    return -1;
  if (l == nullptr)
    return -1;

  len = l->nitems;
  for (i = start; i < len; i++)
    {
      const linetable_entry *item = &(l->item[i]);

      /* Only statement entries are places for a line.  */
      if (!item->is_stmt)
	continue;

      if (item->line == lineno)
	{
	  /* The lowest address of the line comes first in the table.  */
	  *exact_match = 1;
	  return i;
	}

      if (item->line > lineno && (best == 0 || item->line < best))
	{
	  best = item->line;
	  best_index = i;
	}
    }

  return best_index;
}

struct symtab *
find_line_symtab (struct symtab *sym_tab, int line,
		  int *index, bool *exact_match)
{
  int exact = 0;

  /* The best symtab and index found so far, and the line of that
     index.  */
  int best_index;
  const struct linetable *best_linetable;
  struct symtab *best_symtab;

  best_linetable = sym_tab->linetable ();
  best_index = find_line_index (best_linetable, line, &exact, 0);
  best_symtab = sym_tab;

  if (best_index < 0 || !exact)
    {
      /* Not exact in this file: other parts of the same file (in other
	 units or objfiles) may have the line.  */
      int best;

      if (best_index >= 0)
	best = best_linetable->item[best_index].line;
      else
	best = 0;

      const char *fullname = symtab_to_fullname (sym_tab);
      for (objfile *objfile : current_program_space->objfiles ())
	objfile->expand_symtabs_with_fullname (fullname);

      for (objfile *objfile : current_program_space->objfiles ())
	{
	  for (compunit_symtab *cu = objfile->compunit_symtabs; cu != nullptr;
	       cu = cu->next)
	    {
	      for (symtab *s = cu->filetabs (); s != nullptr; s = s->next)
		{
		  const struct linetable *l;
		  int ind;

		  if (filename_cmp (sym_tab->filename, s->filename) != 0)
		    continue;
		  if (filename_cmp (symtab_to_fullname (sym_tab),
				    symtab_to_fullname (s)) != 0)
		    continue;
		  l = s->linetable ();
		  ind = find_line_index (l, line, &exact, 0);
		  if (ind >= 0)
		    {
		      if (exact)
			{
			  best_index = ind;
			  best_linetable = l;
			  best_symtab = s;
			  goto done;
			}
		      if (best == 0 || l->item[ind].line < best)
			{
			  best = l->item[ind].line;
			  best_index = ind;
			  best_linetable = l;
			  best_symtab = s;
			}
		    }
		}
	    }
	}
    }
done:
  if (best_index < 0)
    return nullptr;

  if (index)
    *index = best_index;
  if (exact_match)
    *exact_match = (exact != 0);

  return best_symtab;
}

std::vector<CORE_ADDR>
find_pcs_for_symtab_line (struct symtab *symtab, int line,
			  const linetable_entry **best_item)
{
  int start = 0;
  std::vector<CORE_ADDR> result;
  struct objfile *objfile = symtab->compunit ()->objfile ();

  while (1)
    {
      int was_exact;
      int idx;

      idx = find_line_index (symtab->linetable (), line, &was_exact,
			     start);
      if (idx < 0)
	break;

      if (!was_exact)
	{
	  const linetable_entry *item = &symtab->linetable ()->item[idx];

	  if (*best_item == nullptr
	      || (item->line < (*best_item)->line && item->is_stmt))
	    *best_item = item;

	  break;
	}

      result.push_back (symtab->linetable ()->item[idx].pc (objfile));
      start = idx + 1;
    }

  return result;
}

bool
find_line_pc (struct symtab *symtab, int line, CORE_ADDR *pc)
{
  const struct linetable *l;
  int ind;

  *pc = 0;
  if (symtab == nullptr)
    return false;

  symtab = find_line_symtab (symtab, line, &ind, nullptr);
  if (symtab != nullptr)
    {
      l = symtab->linetable ();
      *pc = l->item[ind].pc (symtab->compunit ()->objfile ());
      return true;
    }
  else
    return false;
}

bool
find_line_pc_range (struct symtab_and_line sal, CORE_ADDR *startptr,
		    CORE_ADDR *endptr)
{
  CORE_ADDR startaddr;
  struct symtab_and_line found_sal;

  startaddr = sal.pc;
  if (startaddr == 0 && !find_line_pc (sal.symtab, sal.line, &startaddr))
    return false;

  /* The line may have no code of its own at that address: then the
     range is empty.  */
  found_sal = find_pc_sect_line (startaddr, sal.section, 0);
  if (found_sal.line != sal.line)
    {
      *startptr = found_sal.pc;
      *endptr = found_sal.pc;
    }
  else
    {
      *startptr = found_sal.pc;
      *endptr = found_sal.end;
    }
  return true;
}
