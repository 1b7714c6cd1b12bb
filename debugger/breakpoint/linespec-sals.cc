/* Source-and-line results from what a linespec found: labels,
   functions, minimal symbols and lines.  */

#include <algorithm>
#include <set>
#include <utility>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/ifunc.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/overlay.h"
#include "debugger/symtab/prologue.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"

/* The (program space, address) pairs already in a result list, so that
   one location found through two names is listed once.  */
typedef std::set<std::pair<program_space *, CORE_ADDR>> address_set;

static bool
address_set_insert (address_set *set, program_space *pspace, CORE_ADDR addr)
{
  return set->insert ({ pspace, addr }).second;
}

/* Fills *RESULT for SYM; false when it has no location.  */

static bool
sal_for_symbol (symtab_and_line *result, bool skip_prologue, symbol *sym)
{
  if (sym->aclass () == LOC_BLOCK)
    {
      *result = find_function_start_sal (sym, skip_prologue);
      return true;
    }

  if (sym->aclass () == LOC_LABEL && sym->value_address () != 0)
    {
      *result = {};
      result->symtab = sym->symtab ();
      result->symbol = sym;
      result->line = sym->line ();
      result->pc = sym->value_address ();
      result->pspace = result->symtab->compunit ()->objfile ()->pspace ();
      result->explicit_pc = true;
      return true;
    }

  if (skip_prologue || sym->line () == 0)
    return false;

  *result = {};
  result->symtab = sym->symtab ();
  result->symbol = sym;
  result->line = sym->line ();
  result->pc = sym->value_address ();
  result->pspace = result->symtab->compunit ()->objfile ()->pspace ();
  return true;
}

static void
sal_for_minimal_symbol (linespec_decode_state *state, address_set *seen,
			const bound_minimal_symbol &msym,
			std::vector<symtab_and_line> *result)
{
  CORE_ADDR func_addr;
  bool is_function = msymbol_is_function (msym.objfile, msym.minsym,
					  &func_addr);
  minimal_symbol_type t = msym.minsym->type ();
  bool is_ifunc = t == mst_text_zeru_ifunc || t == mst_data_zeru_ifunc;

  /* An indirect function is wanted at its target when that is known.  */
  bool want_start = is_function && !is_ifunc;
  if (is_function && is_ifunc && zeru_ifunc_fns_p != nullptr
      && zeru_ifunc_resolve_name (msym.minsym->linkage_name (), &func_addr))
    want_start = true;

  symtab_and_line sal;
  if (want_start)
    sal = find_function_start_sal (func_addr, nullptr,
				   state->skip_prologue);
  else
    {
      /* Data, or an indirect function whose target is not resolved
	 here: its resolver's address.  */
      sal.objfile = msym.objfile;
      sal.msymbol = msym.minsym;
      sal.pc = is_function ? func_addr : msym.value_address ();
      sal.pspace = current_program_space;
    }

  sal.section = msym.obj_section ();
  if (address_set_insert (seen, msym.objfile->pspace (), sal.pc))
    result->push_back (sal);
}

/* The results of a record that holds only a line.  */

static std::vector<symtab_and_line>
sals_for_line_offset (linespec_decode_state *state, struct linespec *ls)
{
  int line = ls->location.line_offset.offset;
  bool relative = false;

  if (ls->symtabs.size () == 1 && ls->symtabs[0] == nullptr)
    {
      set_current_program_space (state->program_space);
      set_default_source_symtab_and_line ();
      if (state->default_symtab == nullptr)
	{
	  symtab_and_line cursal = get_current_source_symtab_and_line ();
	  state->default_symtab = cursal.symtab;
	  state->default_line = cursal.line;
	}
      if (state->default_symtab == nullptr)
	throw_error (ERROR_NOT_FOUND,
		     "No symbol table is loaded.  Use the \"file\" command.");
      ls->symtabs = collect_file_symtabs (state->default_symtab->filename,
					  state->search_pspace);
      relative = true;
    }

  switch (ls->location.line_offset.sign)
    {
    case LINE_OFFSET_PLUS:
      if (line == 0)
	line = 5;
      if (relative)
	line = state->default_line + line;
      break;
    case LINE_OFFSET_MINUS:
      if (line == 0)
	line = 15;
      if (relative)
	line = state->default_line - line;
      else
	line = -line;
      break;
    default:
      break;
    }

  std::vector<symtab_and_line> values;

  if (state->list_mode)
    {
      for (struct symtab *elt : ls->symtabs)
	{
	  kiv_assert (elt != NULL);
	  program_space *pspace = symtab_objfile (elt)->pspace ();
	  set_current_program_space (pspace);

	  symtab_and_line val;
	  int index;
	  bool exact;
	  struct symtab *best = find_line_symtab (elt, line, &index, &exact);
	  val.symtab = best != nullptr ? best : elt;
	  val.line = line;
	  val.pc = 0;
	  val.explicit_line = true;
	  val.pspace = pspace;
	  values.push_back (val);
	}
      return values;
    }

  auto decode = [&] (int which_line, const linetable_entry **best)
    {
      std::vector<symtab_and_line> found;
      for (struct symtab *elt : ls->symtabs)
	{
	  kiv_assert (elt != NULL);
	  program_space *pspace = symtab_objfile (elt)->pspace ();
	  set_current_program_space (pspace);
	  for (CORE_ADDR pc : find_pcs_for_symtab_line (elt, which_line, best))
	    {
	      symtab_and_line sal;
	      sal.pspace = pspace;
	      sal.symtab = elt;
	      sal.line = which_line;
	      sal.explicit_line = true;
	      sal.pc = pc;
	      found.push_back (sal);
	    }
	}
      return found;
    };

  const linetable_entry *best_entry = nullptr;
  std::vector<symtab_and_line> intermediate = decode (line, &best_entry);
  if (intermediate.empty () && best_entry != nullptr)
    {
      const linetable_entry *unused = nullptr;
      intermediate = decode (best_entry->line, &unused);
    }

  /* A line split into several ranges of one block is one location.  */
  std::vector<const block *> blocks (intermediate.size ());
  std::vector<bool> filter (intermediate.size (), true);
  for (size_t i = 0; i < intermediate.size (); ++i)
    {
      set_current_program_space (intermediate[i].pspace);
      blocks[i] = block_for_pc_sect (intermediate[i].pc,
				     intermediate[i].section);
    }
  for (size_t i = 0; i < intermediate.size (); ++i)
    {
      if (blocks[i] == nullptr)
	continue;
      for (size_t j = i + 1; j < intermediate.size (); ++j)
	if (blocks[j] == blocks[i])
	  {
	    filter[j] = false;
	    break;
	  }
    }

  for (size_t i = 0; i < intermediate.size (); ++i)
    {
      if (!filter[i])
	continue;
      struct symbol *sym = (blocks[i] != nullptr
			    ? blocks[i]->containing_function () : nullptr);
      if (state->skip_prologue)
	skip_prologue_sal (&intermediate[i]);
      intermediate[i].symbol = sym;
      values.push_back (intermediate[i]);
    }

  if (values.empty ())
    {
      if (ls->location.source_filename != nullptr)
	throw_error (ERROR_NOT_FOUND, "No line %d in file \"%s\".",
		     line, ls->location.source_filename.get ());
      throw_error (ERROR_NOT_FOUND, "No line %d in the current file.", line);
    }

  return values;
}

std::vector<symtab_and_line>
linespec_to_sals (linespec_decode_state *state, struct linespec *ls)
{
  std::vector<symtab_and_line> sals;
  address_set seen;

  if (!ls->labels.symbols.empty ())
    {
      for (const block_symbol &label : ls->labels.symbols)
	{
	  symtab_and_line sal;
	  program_space *pspace = label.symbol->objfile ()->pspace ();
	  if (sal_for_symbol (&sal, state->skip_prologue, label.symbol)
	      && address_set_insert (&seen, pspace, sal.pc))
	    sals.push_back (sal);
	}
    }
  else if (!ls->function_symbols.empty () || !ls->minsyms.empty ())
    {
      /* A stable order within a run.  */
      std::sort (ls->function_symbols.begin (), ls->function_symbols.end (),
		 [] (const block_symbol &a, const block_symbol &b)
		 {
		   program_space *pa = a.symbol->objfile ()->pspace ();
		   program_space *pb = b.symbol->objfile ()->pspace ();
		   if (pa != pb)
		     return pa < pb;
		   return a.symbol < b.symbol;
		 });

      for (const block_symbol &sym : ls->function_symbols)
	{
	  program_space *pspace = sym.symbol->objfile ()->pspace ();
	  set_current_program_space (pspace);

	  /* An indirect-function resolver of the same name as the
	     indirect function itself is skipped.  */
	  bool found_ifunc = false;
	  if (state->skip_prologue && !ls->minsyms.empty ()
	      && sym.symbol->aclass () == LOC_BLOCK)
	    {
	      CORE_ADDR entry = sym.symbol->value_block ()->entry_pc ();
	      for (const bound_minimal_symbol &m : ls->minsyms)
		if (m.minsym->type () == mst_text_zeru_ifunc
		    && m.value_address () == entry)
		  {
		    found_ifunc = true;
		    break;
		  }
	    }
	  if (found_ifunc)
	    continue;

	  symtab_and_line sal;
	  if (sal_for_symbol (&sal, state->skip_prologue, sym.symbol)
	      && address_set_insert (&seen, pspace, sal.pc))
	    sals.push_back (sal);
	}

      std::sort (ls->minsyms.begin (), ls->minsyms.end (),
		 [] (const bound_minimal_symbol &a,
		     const bound_minimal_symbol &b)
		 { return a.minsym < b.minsym; });
      for (const bound_minimal_symbol &m : ls->minsyms)
	{
	  set_current_program_space (m.objfile->pspace ());
	  sal_for_minimal_symbol (state, &seen, m, &sals);
	}
    }
  else if (ls->location.line_offset.sign != LINE_OFFSET_UNKNOWN)
    {
      sals = sals_for_line_offset (state, ls);
      if (ls->location.source_filename == nullptr)
	ls->location.source_filename.reset
	  (xstrdup (state->default_symtab->filename));
    }

  return sals;
}

/* The single result for ADDRESS.  */

static std::vector<symtab_and_line>
address_to_sals (CORE_ADDR address)
{
  symtab_and_line sal = find_pc_line (address, 0);
  sal.pc = address;
  sal.section = find_pc_overlay (address);
  sal.explicit_pc = true;
  sal.symbol = find_pc_sect_containing_function (sal.pc, sal.section);
  return { sal };
}

std::vector<symtab_and_line>
location_spec_to_sals (linespec_parser *parser, const location_spec *locspec)
{
  switch (locspec->type ())
    {
    case LINESPEC_LOCATION_SPEC:
      {
	const linespec_location_spec *ls
	  = as_linespec_location_spec (locspec);
	parser->state.from_linespec = true;
	/* An empty linespec has no text; the parser reports it.  */
	return parse_linespec (parser,
			       ls->text != nullptr ? ls->text.get () : "",
			       ls->match_type);
      }

    case ADDRESS_LOCATION_SPEC:
      {
	const char *text = locspec->to_string ();
	CORE_ADDR addr;
	if (text != nullptr && text[0] == '*')
	  addr = linespec_expression_to_pc (&text);
	else
	  addr = as_address_location_spec (locspec)->address;
	return address_to_sals (addr);
      }

    case EXPLICIT_LOCATION_SPEC:
      {
	const explicit_location_spec *e
	  = as_explicit_location_spec (locspec);
	fill_linespec_from_explicit (&parser->state, &parser->result,
				     e->source_filename.get (),
				     e->function_name.get (),
				     e->function_match_type,
				     e->label_name.get (), e->line_offset);
	return linespec_to_sals (&parser->state, &parser->result);
      }

    case PROBE_LOCATION_SPEC:
      internal_error ("%s: attempt to decode probe location", __func__);

    default:
      internal_error ("%s: unhandled location spec type", __func__);
    }
}
