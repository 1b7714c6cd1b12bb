/* What the names of a linespec stand for: the symbol tables of a file,
   the functions and minimal symbols of a name, the labels of a
   function; and the not-found errors users see.  */

#include <cstring>
#include <string>
#include <unordered_set>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"

void
throw_no_source_file (const char *filename)
{
  throw_error (ERROR_NOT_FOUND, "No source file named %s.", filename);
}

void
throw_symbol_not_found (const char *name, const char *filename)
{
  if (name == nullptr)
    name = "";

  if (name[0] == '$')
    {
      if (filename != nullptr)
	throw_error (ERROR_NOT_FOUND,
		     "Undefined convenience variable or function \"%s\" "
		     "not defined in \"%s\".", name, filename);
      throw_error (ERROR_NOT_FOUND,
		   "Undefined convenience variable or function \"%s\" "
		   "not defined.", name);
    }

  if (filename != nullptr)
    throw_error (ERROR_NOT_FOUND, "Function \"%s\" not defined in \"%s\".",
		 name, filename);
  throw_error (ERROR_NOT_FOUND, "Function \"%s\" not defined.", name);
}

void
throw_label_not_found (const char *function, const char *label)
{
  if (function != nullptr)
    throw_error (ERROR_NOT_FOUND,
		 "No label \"%s\" defined in function \"%s\".",
		 label, function);
  throw_error (ERROR_NOT_FOUND, "No label \"%s\" defined in current function.",
	       label);
}

/* Symbol tables.  */

std::vector<symtab *>
collect_file_symtabs (const char *name, struct program_space *search_pspace)
{
  std::vector<symtab *> result;
  std::unordered_set<symtab *> seen;

  auto collect = [&] (symtab *s)
    {
      if (seen.insert (s).second)
	result.push_back (s);
      return false;
    };

  if (search_pspace != nullptr)
    {
      set_current_program_space (search_pspace);
      iterate_over_symtabs (name, collect);
      return result;
    }

  for (program_space *pspace : program_spaces)
    {
      if (pspace->executing_startup)
	continue;
      set_current_program_space (pspace);
      iterate_over_symtabs (name, collect);
    }
  return result;
}

std::vector<symtab *>
symtabs_for_file_name (const char *name, struct program_space *search_pspace)
{
  std::vector<symtab *> result = collect_file_symtabs (name, search_pspace);
  if (result.empty ())
    {
      if (have_full_symbols () || have_partial_symbols ())
	throw_no_source_file (name);
      throw_error (ERROR_NOT_FOUND,
		   "No symbol table is loaded.  Use the \"file\" command.");
    }
  return result;
}

/* Functions.  */

/* Collects the symbols a search finds.  */

struct collect_info
{
  linespec_decode_state *state;
  const std::vector<symtab *> *symtabs;
  std::vector<block_symbol> *symbols;
  std::vector<bound_minimal_symbol> *minsyms;

  bool add_symbol (block_symbol *bsym)
  {
    if (bsym->symbol->aclass () == LOC_BLOCK || state->list_mode)
      symbols->push_back (*bsym);
    return true;
  }
};

/* Calls CALLBACK with the symbols of NAME in SYMTAB's static block and
   the global block around it.  */

static void
for_each_file_block_symbol
  (struct symtab *symtab, const lookup_name_info &name,
   domain_search_flags domain,
   kiv::function_view<bool (block_symbol *)> callback)
{
  const struct blockvector *bv = symtab->compunit ()->blockvector ();
  if (bv == nullptr)
    return;
  for (const struct block *block = bv->static_block (); block != nullptr;
       block = block->superblock ())
    if (!iterate_over_symbols (block, name, domain, callback))
      return;
}

/* Calls CALLBACK with each symbol of NAME in every loaded unit of every
   program space (or of SEARCH_PSPACE); with INCLUDE_INLINE also the
   inlined functions of local blocks.  */

static void
for_each_symtab_symbol
  (linespec_decode_state *state, const lookup_name_info &name,
   domain_search_flags domain, struct program_space *search_pspace,
   bool include_inline,
   kiv::function_view<bool (block_symbol *)> callback)
{
  for (program_space *pspace : program_spaces)
    {
      if (pspace->executing_startup)
	continue;
      if (search_pspace != nullptr && pspace != search_pspace)
	continue;
      set_current_program_space (pspace);

      for (objfile *objfile : pspace->objfiles ())
	{
	  objfile->expand_symtabs_matching (nullptr, &name, nullptr, nullptr,
					    (SEARCH_GLOBAL_BLOCK
					     | SEARCH_STATIC_BLOCK),
					    domain);

	  for (compunit_symtab *cu = objfile->compunit_symtabs; cu != nullptr;
	       cu = cu->next)
	    {
	      struct symtab *symtab = cu->primary_filetab ();
	      if (symtab == nullptr)
		continue;
	      for_each_file_block_symbol (symtab, name, domain, callback);

	      if (!include_inline)
		continue;
	      const struct blockvector *bv = cu->blockvector ();
	      if (bv == nullptr)
		continue;
	      for (int i = FIRST_LOCAL_BLOCK; i < bv->num_blocks (); ++i)
		{
		  const struct block *block = bv->block (i);
		  state->language->iterate_over_symbols
		    (block, name, domain,
		     [&] (block_symbol *bsym)
		     {
		       if (!bsym->symbol->is_inlined ())
			 return true;
		       return callback (bsym);
		     });
		}
	    }
	}
    }
}

/* Whether a minimal symbol of this type is local to its file.  */

static bool
is_file_local_minsym_type (minimal_symbol_type t)
{
  return t == mst_file_text || t == mst_file_data || t == mst_file_bss;
}

/* Collects the minimal symbols of NAME; with SYMTAB only those of its
   objfile that are not functions of another table.  */

static void
search_minimal_symbols (collect_info *info, const lookup_name_info &name,
			struct program_space *search_pspace,
			struct symtab *symtab)
{
  std::vector<bound_minimal_symbol> found;

  auto keep = [&] (struct objfile *objfile, minimal_symbol *msym)
    {
      CORE_ADDR func_addr;
      bool is_function = msymbol_is_function (objfile, msym, &func_addr);
      if (symtab != nullptr && is_function)
	{
	  symtab_and_line sal = find_pc_sect_line (func_addr, nullptr, 0);
	  if (sal.symtab != symtab)
	    return;
	}
      if (!info->state->list_mode && !is_function)
	return;
      found.emplace_back (msym, objfile);
    };

  if (symtab == nullptr)
    {
      for (program_space *pspace : program_spaces)
	{
	  if (pspace->executing_startup)
	    continue;
	  if (search_pspace != nullptr && pspace != search_pspace)
	    continue;
	  set_current_program_space (pspace);
	  for (objfile *objfile : pspace->objfiles ())
	    iterate_over_minimal_symbols (objfile, name,
					  [&] (minimal_symbol *msym)
					  {
					    keep (objfile, msym);
					    return false;
					  });
	}
    }
  else
    {
      struct objfile *objfile = symtab_objfile (symtab);
      if (search_pspace == nullptr || objfile->pspace () == search_pspace)
	{
	  set_current_program_space (objfile->pspace ());
	  iterate_over_minimal_symbols (objfile, name,
					[&] (minimal_symbol *msym)
					{
					  keep (objfile, msym);
					  return false;
					});
	}
    }

  /* A trampoline is dropped when the real function is found too.  */
  for (const bound_minimal_symbol &m : found)
    {
      if (m.minsym->type () == mst_solib_trampoline)
	{
	  bool real_found = false;
	  for (const bound_minimal_symbol &other : found)
	    if (other.minsym->type () != mst_solib_trampoline
		&& !is_file_local_minsym_type (other.minsym->type ())
		&& strcmp (other.minsym->linkage_name (),
			   m.minsym->linkage_name ()) == 0)
	      {
		real_found = true;
		break;
	      }
	  if (real_found)
	    continue;
	}
      info->minsyms->push_back (m);
    }
}

/* The basic search of NAME over the symbol tables of INFO.  */

static void
add_matching_symbols_to_info (const char *name,
			      symbol_name_match_type match_type,
			      domain_search_flags domain,
			      collect_info *info,
			      struct program_space *search_pspace)
{
  lookup_name_info lookup_name (name, match_type);

  for (struct symtab *elt : *info->symtabs)
    {
      if (elt == nullptr)
	{
	  for_each_symtab_symbol (info->state, lookup_name, domain,
				  search_pspace, true,
				  [&] (block_symbol *bsym)
				  { return info->add_symbol (bsym); });
	  search_minimal_symbols (info, lookup_name, search_pspace, nullptr);
	  continue;
	}

      struct program_space *elt_pspace = symtab_objfile (elt)->pspace ();
      if (search_pspace != nullptr && elt_pspace != search_pspace)
	continue;
      kiv_assert (!elt_pspace->executing_startup);
      set_current_program_space (elt_pspace);

      size_t prev_len = info->symbols->size ();
      for_each_file_block_symbol (elt, lookup_name,
				  (SEARCH_VAR_DOMAIN | SEARCH_TYPE_DOMAIN
				   | SEARCH_FUNCTION_DOMAIN),
				  [&] (block_symbol *bsym)
				  { return info->add_symbol (bsym); });

      /* Assembly sources have no debug symbols of their functions.  */
      if (info->symbols->size () == prev_len
	  && elt->language () == language_asm)
	search_minimal_symbols (info, lookup_name, search_pspace, elt);
    }
}

void
search_linespec_symbols (linespec_decode_state *state,
			 const std::vector<symtab *> &symtabs,
			 const char *name, symbol_name_match_type match_type,
			 std::vector<block_symbol> *symbols,
			 std::vector<bound_minimal_symbol> *minsyms)
{
  /* C++ names are looked up as written: no canonical spelling is
     available yet, and Objective-C selectors are not supported.  */
  collect_info info { state, &symtabs, symbols, minsyms };
  domain_search_flags domain
    = (state->list_mode
       ? (SEARCH_VAR_DOMAIN | SEARCH_TYPE_DOMAIN | SEARCH_FUNCTION_DOMAIN)
       : domain_search_flags (SEARCH_FUNCTION_DOMAIN));
  add_matching_symbols_to_info (name, match_type, domain, &info,
				state->search_pspace);
}

/* Labels.  */

std::vector<block_symbol>
search_label_symbols (linespec_decode_state *state,
		      const std::vector<block_symbol> *function_symbols,
		      std::vector<block_symbol> *label_funcs_ret,
		      const char *name, bool completion_mode)
{
  std::vector<block_symbol> result;

  auto search_block = [&] (const block_symbol &func,
			   const struct block *block)
    {
      if (!completion_mode)
	{
	  block_symbol label = lookup_symbol (name, block,
					      SEARCH_LABEL_DOMAIN, nullptr);
	  if (label.symbol != nullptr)
	    {
	      result.push_back ({ label.symbol, label.block });
	      label_funcs_ret->push_back ({ func.symbol, block });
	    }
	  return;
	}

      size_t len = strlen (name);
      iterate_over_symbols (block, lookup_name_info::match_any (),
			    SEARCH_LABEL_DOMAIN,
			    [&] (block_symbol *bsym)
			    {
			      const char *sname = bsym->symbol->search_name ();
			      int cmp = (case_sensitivity == 1
					 ? strncasecmp (sname, name, len)
					 : strncmp (sname, name, len));
			      if (cmp == 0)
				{
				  result.push_back ({ bsym->symbol, block });
				  label_funcs_ret->push_back ({ func.symbol,
								block });
				}
			      return true;
			    });
    };

  if (function_symbols == nullptr)
    {
      /* The function of the selected frame: there are no frames yet,
	 so there is none.  */
      return result;
    }

  for (const block_symbol &func : *function_symbols)
    {
      set_current_program_space (func.symbol->objfile ()->pspace ());
      search_block (func, func.symbol->value_block ());
    }

  return result;
}

void
fill_linespec_from_explicit (linespec_decode_state *state,
			     struct linespec *result,
			     const char *source_filename,
			     const char *function_name,
			     symbol_name_match_type match_type,
			     const char *label_name,
			     struct line_offset line_offset)
{
  result->location.function_match_type = match_type;

  if (source_filename != nullptr)
    {
      try
	{
	  result->symtabs = symtabs_for_file_name (source_filename,
						   state->search_pspace);
	}
      catch (const kiv_exception_error &)
	{
	  throw_no_source_file (source_filename);
	}
      result->location.source_filename.reset (xstrdup (source_filename));
    }
  else
    result->symtabs.push_back (nullptr);

  if (function_name != nullptr)
    {
      std::vector<block_symbol> symbols;
      std::vector<bound_minimal_symbol> minsyms;
      search_linespec_symbols (state, result->symtabs, function_name,
			       match_type, &symbols, &minsyms);
      if (symbols.empty () && minsyms.empty ())
	throw_symbol_not_found (function_name,
				result->location.source_filename.get ());
      result->location.function_name.reset (xstrdup (function_name));
      result->function_symbols = std::move (symbols);
      result->minsyms = std::move (minsyms);
    }

  if (label_name != nullptr)
    {
      std::vector<block_symbol> label_funcs;
      std::vector<block_symbol> labels
	= search_label_symbols (state, &result->function_symbols,
				&label_funcs, label_name);
      if (labels.empty ())
	throw_label_not_found (result->location.function_name.get (),
			       label_name);
      result->location.label_name.reset (xstrdup (label_name));
      result->labels.symbols = std::move (labels);
      result->labels.function_symbols = std::move (label_funcs);
    }

  if (line_offset.sign != LINE_OFFSET_UNKNOWN)
    result->location.line_offset = line_offset;
}
