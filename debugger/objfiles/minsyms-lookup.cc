/* Lookups over the installed minimal symbols: by name through the two
   hash tables of each file, by address through a binary search of the
   sorted array and a short walk back with fixed preferences.  */

#include <cstring>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"
#include "zerulib/filenames.h"

/* Whether the two sections are the same, or the same section of a file
   and its separate debug file.  */
static bool
matching_minsym_sections (struct obj_section *obj_first,
			  struct obj_section *obj_second)
{
  if (obj_first == obj_second)
    return true;
  if (obj_first == nullptr || obj_second == nullptr)
    return false;

  asection *first = obj_first->the_mirt_section;
  asection *second = obj_second->the_mirt_section;
  if (first->owner == nullptr || second->owner == nullptr)
    return false;
  if (first->owner == second->owner)
    return first == second;

  /* A separate debug file repeats its file's sections by name, size
     and address.  */
  if (first->size != second->size || first->vma != second->vma
      || first->name == nullptr || second->name == nullptr
      || strcmp (first->name, second->name) != 0)
    return false;

  struct objfile *a = obj_first->objfile;
  struct objfile *b = obj_second->objfile;
  return (a->separate_debug_objfile_backlink == b
	  || b->separate_debug_objfile_backlink == a
	  || (a->separate_debug_objfile_backlink != nullptr
	      && a->separate_debug_objfile_backlink
		   == b->separate_debug_objfile_backlink));
}

/* Whether OBJF is PARENT or one of its separate debug objfiles.  */
static bool
objfile_is_or_serves (struct objfile *objf, struct objfile *parent)
{
  return objf == parent || objf->separate_debug_objfile_backlink == parent;
}

/* The three candidates of a lookup by name.  */
struct found_minimal_symbols
{
  bound_minimal_symbol external_symbol;
  bound_minimal_symbol file_symbol;
  bound_minimal_symbol trampoline_symbol;

  /* Note MSYMBOL of OBJFILE; true when the search may stop.  */
  bool maybe_collect (const char *sfile, struct objfile *objfile,
		      minimal_symbol *msymbol)
  {
    switch (msymbol->type ())
      {
      case mst_file_text:
      case mst_file_data:
      case mst_file_bss:
	if (sfile == nullptr || filename_cmp (msymbol->filename, sfile) == 0)
	  {
	    file_symbol.minsym = msymbol;
	    file_symbol.objfile = objfile;
	  }
	break;

      case mst_solib_trampoline:
	if (trampoline_symbol.minsym == nullptr)
	  {
	    trampoline_symbol.minsym = msymbol;
	    trampoline_symbol.objfile = objfile;
	  }
	break;

      default:
	external_symbol.minsym = msymbol;
	external_symbol.objfile = objfile;
	return true;
      }
    return false;
  }
};

/* Compare names as the case-sensitivity setting says.  */
typedef int (*name_cmp_ftype) (const char *, const char *);

static name_cmp_ftype
name_comparison ()
{
  return case_sensitivity == 0 ? strcmp : strcasecmp;
}

/* Call CB on the symbols of OBJFILE whose linkage name is NAME, until
   it returns true; whether it did.  */
static bool
scan_mangled_bucket (struct objfile *objfile, const char *name,
		     kiv::function_view<bool (minimal_symbol *)> cb)
{
  name_cmp_ftype namecmp = name_comparison ();
  unsigned int hash = msymbol_hash (name) % MINIMAL_SYMBOL_HASH_SIZE;
  for (minimal_symbol *msym = objfile->per_mirt->mangled_hash[hash];
       msym != nullptr; msym = msym->hash_next)
    if (namecmp (msym->linkage_name (), name) == 0 && cb (msym))
      return true;
  return false;
}

/* Call CB on the symbols of OBJFILE whose search name matches
   LOOKUP_NAME by their language's rules, language by language, until it
   returns true; whether it did.  */
static bool
scan_demangled_buckets (struct objfile *objfile,
			const lookup_name_info &lookup_name,
			kiv::function_view<bool (minimal_symbol *)> cb)
{
  unsigned languages = objfile->per_mirt->demangled_hash_languages;
  for (unsigned l = 0; l < nr_languages; l++)
    {
      if ((languages & (1u << l)) == 0)
	continue;

      enum language lang = (enum language) l;
      symbol_name_matcher_ftype *name_match
	= language_def (lang)->get_symbol_name_matcher (lookup_name);
      unsigned int hash = (lookup_name.search_name_hash (lang)
			   % MINIMAL_SYMBOL_HASH_SIZE);

      for (minimal_symbol *msym = objfile->per_mirt->demangled_hash[hash];
	   msym != nullptr; msym = msym->demangled_hash_next)
	if (msym->language () == lang
	    && name_match (msym->search_name (), lookup_name, nullptr)
	    && cb (msym))
	  return true;
    }
  return false;
}

bound_minimal_symbol
lookup_minimal_symbol (const char *name, const char *sfile,
		       struct objfile *objf)
{
  found_minimal_symbols found;

  if (sfile != nullptr)
    sfile = lbasename (sfile);

  lookup_name_info lookup_name (name, symbol_name_match_type::FULL);

  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (found.external_symbol.minsym != nullptr)
	break;

      if (objf != nullptr && !objfile_is_or_serves (objfile, objf))
	continue;

      auto collect = [&] (minimal_symbol *msym)
	{
	  return found.maybe_collect (sfile, objfile, msym);
	};
      if (!scan_mangled_bucket (objfile, name, collect))
	scan_demangled_buckets (objfile, lookup_name, collect);
    }

  if (found.external_symbol.minsym != nullptr)
    return found.external_symbol;
  if (found.file_symbol.minsym != nullptr)
    return found.file_symbol;
  if (found.trampoline_symbol.minsym != nullptr)
    return found.trampoline_symbol;
  return {};
}

bound_minimal_symbol
lookup_bound_minimal_symbol (const char *name)
{
  return lookup_minimal_symbol (name, nullptr, nullptr);
}

bool
find_minimal_symbol_address (const char *name, CORE_ADDR *addr,
			     struct objfile *objfile)
{
  bound_minimal_symbol sym = lookup_minimal_symbol (name, nullptr, objfile);
  if (sym.minsym != nullptr)
    *addr = sym.value_address ();
  return sym.minsym == nullptr;
}

void
iterate_over_minimal_symbols
  (struct objfile *objf, const lookup_name_info &lookup_name,
   kiv::function_view<bool (struct minimal_symbol *)> callback)
{
  std::string name (lookup_name.name ());
  if (!scan_mangled_bucket (objf, name.c_str (), callback))
    scan_demangled_buckets (objf, lookup_name, callback);
}

bound_minimal_symbol
lookup_minimal_symbol_linkage (const char *name, struct objfile *objf)
{
  unsigned int hash = msymbol_hash (name) % MINIMAL_SYMBOL_HASH_SIZE;

  for (objfile *objfile : objf->separate_debug_objfiles ())
    for (minimal_symbol *msymbol = objfile->per_mirt->mangled_hash[hash];
	 msymbol != nullptr; msymbol = msymbol->hash_next)
      if (strcmp (msymbol->linkage_name (), name) == 0
	  && (msymbol->type () == mst_data || msymbol->type () == mst_bss))
	return { msymbol, objfile };

  return {};
}

bound_minimal_symbol
lookup_minimal_symbol_linkage (const char *name, bool only_main)
{
  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (objfile->separate_debug_objfile_backlink != nullptr)
	continue;
      if (only_main && (objfile->flags & OBJF_MAINLINE) == 0)
	continue;

      bound_minimal_symbol minsym = lookup_minimal_symbol_linkage (name,
								   objfile);
      if (minsym.minsym != nullptr)
	return minsym;
    }
  return {};
}

/* The text symbol NAME of OBJFILE's tables: a global one stops the
   search, a file-local one is remembered in *FOUND_FILE.  */
static bool
lookup_text_in_objfile (const char *name, unsigned int hash,
			struct objfile *objfile, bound_minimal_symbol *found,
			bound_minimal_symbol *found_file)
{
  for (minimal_symbol *msymbol = objfile->per_mirt->mangled_hash[hash];
       msymbol != nullptr; msymbol = msymbol->hash_next)
    if (strcmp (msymbol->linkage_name (), name) == 0)
      switch (msymbol->type ())
	{
	case mst_text:
	case mst_text_zeru_ifunc:
	  *found = { msymbol, objfile };
	  return true;
	case mst_file_text:
	  *found_file = { msymbol, objfile };
	  break;
	default:
	  break;
	}
  return false;
}

bound_minimal_symbol
lookup_minimal_symbol_text (const char *name, struct objfile *objf)
{
  bound_minimal_symbol found, found_file;
  unsigned int hash = msymbol_hash (name) % MINIMAL_SYMBOL_HASH_SIZE;

  if (objf != nullptr)
    {
      for (objfile *objfile : objf->separate_debug_objfiles ())
	if (lookup_text_in_objfile (name, hash, objfile, &found, &found_file))
	  return found;
    }
  else
    for (objfile *objfile : current_program_space->objfiles ())
      if (lookup_text_in_objfile (name, hash, objfile, &found, &found_file))
	return found;

  return found_file;
}

struct minimal_symbol *
lookup_minimal_symbol_by_pc_name (CORE_ADDR pc, const char *name,
				  struct objfile *objf)
{
  unsigned int hash = msymbol_hash (name) % MINIMAL_SYMBOL_HASH_SIZE;

  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (objf != nullptr && !objfile_is_or_serves (objfile, objf))
	continue;

      for (minimal_symbol *msymbol = objfile->per_mirt->mangled_hash[hash];
	   msymbol != nullptr; msymbol = msymbol->hash_next)
	if (msymbol->value_address (objfile) == pc
	    && strcmp (msymbol->linkage_name (), name) == 0)
	  return msymbol;
    }
  return nullptr;
}

/* The first section of OBJFILE that holds PC, or null.  */
static obj_section *
first_section_containing (struct objfile *objfile, CORE_ADDR pc)
{
  for (obj_section *s : objfile->sections ())
    if (s->contains (pc))
      return s;
  return nullptr;
}

bound_minimal_symbol
lookup_minimal_symbol_by_pc_section (CORE_ADDR pc_in,
				     struct obj_section *section,
				     lookup_msym_prefer prefer,
				     bound_minimal_symbol *previous)
{
  if (previous != nullptr)
    {
      previous->minsym = nullptr;
      previous->objfile = nullptr;
    }

  if (section == nullptr)
    {
      section = find_pc_section (pc_in);
      if (section == nullptr)
	return {};
    }

  minimal_symbol_type want_type = msym_prefer_to_msym_type (prefer);

  minimal_symbol *best_symbol = nullptr;
  struct objfile *best_objfile = nullptr;

  for (objfile *objfile : section->objfile->separate_debug_objfiles ())
    {
      minimal_symbol *msymbol = objfile->msymbols_begin ();
      int count = objfile->per_mirt->minimal_symbol_count;
      if (msymbol == nullptr || count <= 0)
	continue;

      obj_section *containing = first_section_containing (objfile, pc_in);
      if (containing == nullptr)
	continue;
      CORE_ADDR pc = pc_in - containing->offset ();

      if (pc < (CORE_ADDR) msymbol[0].unrelocated_address ())
	continue;

      int lo = 0;
      int hi = count - 1;

      /* The last symbol at or below PC.  */
      while ((CORE_ADDR) msymbol[hi].unrelocated_address () > pc)
	{
	  int mid = (lo + hi) / 2;
	  if ((CORE_ADDR) msymbol[mid].unrelocated_address () >= pc
	      || lo == mid)
	    hi = mid;
	  else
	    lo = mid;
	}

      /* The last symbol of that address.  */
      while (hi < count - 1
	     && (msymbol[hi].unrelocated_address ()
		 == msymbol[hi + 1].unrelocated_address ()))
	hi++;

      int best_zero_sized = -1;

      while (hi >= 0)
	{
	  if (msymbol[hi].type () == mst_abs)
	    {
	      hi--;
	      continue;
	    }

	  if (msymbol[hi].obj_section (objfile) != nullptr
	      && !matching_minsym_sections (msymbol[hi].obj_section (objfile),
					    section))
	    {
	      hi--;
	      continue;
	    }

	  /* At one address and size, the preferred kind wins.  */
	  if (msymbol[hi].type () != want_type
	      && hi > 0
	      && msymbol[hi - 1].type () == want_type
	      && msymbol[hi].size () == msymbol[hi - 1].size ()
	      && (msymbol[hi].unrelocated_address ()
		  == msymbol[hi - 1].unrelocated_address ())
	      && (msymbol[hi].obj_section (objfile)
		  == msymbol[hi - 1].obj_section (objfile)))
	    {
	      hi--;
	      continue;
	    }

	  if (msymbol[hi].size () == 0)
	    {
	      if (best_zero_sized == -1)
		best_zero_sized = hi;
	      hi--;
	      continue;
	    }

	  /* A larger symbol before this one that encloses PC.  */
	  if (hi > 0
	      && msymbol[hi].size () != 0
	      && pc >= ((CORE_ADDR) msymbol[hi].unrelocated_address ()
			+ msymbol[hi].size ())
	      && pc < ((CORE_ADDR) msymbol[hi - 1].unrelocated_address ()
		       + msymbol[hi - 1].size ()))
	    {
	      hi--;
	      continue;
	    }

	  break;
	}

      if (best_zero_sized != -1
	  && (hi < 0 || msymbol[hi].size () == 0))
	hi = best_zero_sized;

      if (hi >= 0
	  && msymbol[hi].size () != 0
	  && pc >= ((CORE_ADDR) msymbol[hi].unrelocated_address ()
		    + msymbol[hi].size ()))
	{
	  if (best_zero_sized != -1)
	    hi = best_zero_sized;
	  else
	    {
	      if (previous != nullptr
		  && (previous->minsym == nullptr
		      || (previous->minsym->unrelocated_address ()
			  < msymbol[hi].unrelocated_address ())))
		{
		  previous->minsym = &msymbol[hi];
		  previous->objfile = objfile;
		}
	      continue;
	    }
	}

      if (hi >= 0
	  && (best_symbol == nullptr
	      || (best_symbol->unrelocated_address ()
		  < msymbol[hi].unrelocated_address ())))
	{
	  best_symbol = &msymbol[hi];
	  best_objfile = objfile;
	}
    }

  return { best_symbol, best_objfile };
}

bound_minimal_symbol
lookup_minimal_symbol_by_pc (CORE_ADDR pc)
{
  return lookup_minimal_symbol_by_pc_section (pc, nullptr);
}

bool
in_zeru_ifunc_stub (CORE_ADDR pc)
{
  bound_minimal_symbol msymbol
    = lookup_minimal_symbol_by_pc_section (pc, nullptr,
					   lookup_msym_prefer::ifunc);
  return (msymbol.minsym != nullptr
	  && msymbol.minsym->type () == mst_text_zeru_ifunc);
}

CORE_ADDR
find_solib_trampoline_target (const frame_info_ptr &frame, CORE_ADDR pc)
{
  bound_minimal_symbol tsymbol
    = lookup_minimal_symbol_by_pc_section (pc, nullptr,
					   lookup_msym_prefer::trampoline);
  if (tsymbol.minsym == nullptr
      || tsymbol.minsym->type () != mst_solib_trampoline)
    return 0;

  for (objfile *objfile : current_program_space->objfiles ())
    for (minimal_symbol *msymbol = objfile->msymbols_begin ();
	 msymbol != objfile->msymbols_end (); ++msymbol)
      {
	switch (msymbol->type ())
	  {
	  case mst_text:
	  case mst_text_zeru_ifunc:
	  case mst_data_zeru_ifunc:
	  case mst_data:
	    break;
	  default:
	    continue;
	  }
	if (strcmp (msymbol->linkage_name (),
		    tsymbol.minsym->linkage_name ()) != 0)
	  continue;

	CORE_ADDR func;
	if (msymbol_is_function (objfile, msymbol, &func))
	  return func;
      }
  return 0;
}

CORE_ADDR
minimal_symbol_upper_bound (bound_minimal_symbol minsym)
{
  kiv_assert (minsym.minsym != nullptr);

  if (minsym.minsym->size () != 0)
    return minsym.value_address () + minsym.minsym->size ();

  /* The next symbol of another address in the same section, or the end
     of the section.  */
  minimal_symbol *msymbol = minsym.minsym;
  int section = msymbol->section_index ();
  minimal_symbol *past_the_end = minsym.objfile->msymbols_end ();
  minimal_symbol *iter;
  for (iter = msymbol + 1; iter != past_the_end; ++iter)
    if (iter->unrelocated_address () != msymbol->unrelocated_address ()
	&& iter->section_index () == section)
      break;

  obj_section *obj_section = minsym.obj_section ();
  /* A symbol of no section ends where the next one begins, or at
     itself.  */
  if (obj_section == nullptr)
    return (iter != past_the_end ? iter->value_address (minsym.objfile)
	    : minsym.value_address ());
  if (iter != past_the_end
      && (iter->value_address (minsym.objfile)
	  < obj_section->endaddr ()))
    return iter->value_address (minsym.objfile);
  return obj_section->endaddr ();
}

/* Whether NAME ends in a cold-clone suffix: " [clone .cold]" or
   " [clone .cold.N]".  */
static bool
is_cold_clone_name (const char *name)
{
  size_t len = strlen (name);
  if (len == 0 || name[len - 1] != ']')
    return false;

  const char *p = strstr (name, " [clone .cold");
  if (p == nullptr)
    return false;
  p += strlen (" [clone .cold");
  if (*p == ']')
    return p == name + len - 1;
  if (*p != '.')
    return false;
  ++p;
  while (ISDIGIT (*p))
    ++p;
  return *p == ']' && p == name + len - 1;
}

bool
msymbol_is_function (struct objfile *objfile, minimal_symbol *minsym,
		     CORE_ADDR *func_address_p)
{
  CORE_ADDR msym_addr = minsym->value_address (objfile);

  switch (minsym->type ())
    {
    case mst_slot_got_plt:
    case mst_data:
    case mst_bss:
    case mst_abs:
    case mst_file_data:
    case mst_file_bss:
    case mst_data_zeru_ifunc:
      {
	struct kivarch *arch = objfile->arch ();
	if (arch == nullptr)
	  return false;
	CORE_ADDR pc = kivarch_convert_from_func_ptr_addr
	  (arch, msym_addr, current_inferior ()->top_target ());
	if (pc != msym_addr)
	  {
	    if (func_address_p != nullptr)
	      *func_address_p = pc;
	    return true;
	  }
	return false;
      }
    case mst_file_text:
      if (is_cold_clone_name (minsym->natural_name ()))
	return false;
      [[fallthrough]];
    default:
      if (func_address_p != nullptr)
	*func_address_p = msym_addr;
      return true;
    }
}

struct type *
find_minsym_type_and_address (minimal_symbol *msymbol, struct objfile *objfile,
			      CORE_ADDR *address_p)
{
  bound_minimal_symbol bound_msym = { msymbol, objfile };
  obj_section *section = msymbol->obj_section (objfile);
  minimal_symbol_type type = msymbol->type ();

  bool is_tls = (section != nullptr
		 && (section->the_mirt_section->flags & SEC_THREAD_LOCAL) != 0);

  CORE_ADDR addr;
  if (is_tls)
    addr = (CORE_ADDR) msymbol->unrelocated_address ();
  else if (msymbol_is_function (objfile, msymbol, &addr))
    {
      if (addr != bound_msym.value_address ())
	{
	  type = (type == mst_data_zeru_ifunc ? mst_text_zeru_ifunc
		  : mst_text);
	  section = nullptr;
	}
    }
  else
    addr = bound_msym.value_address ();

  const struct builtin_type *types = builtin_type (objfile);
  if (is_tls)
    {
      /* Thread-local addresses need the thread's storage; until the
	 target translates them, the offset is the address.  */
      if (address_p != nullptr)
	*address_p = addr;
      return types->nodebug_tls_symbol;
    }

  if (address_p != nullptr)
    *address_p = addr;

  switch (type)
    {
    case mst_text:
    case mst_file_text:
    case mst_solib_trampoline:
      return types->nodebug_text_symbol;
    case mst_text_zeru_ifunc:
      return types->nodebug_text_gnu_ifunc_symbol;
    case mst_data:
    case mst_file_data:
    case mst_bss:
    case mst_file_bss:
      return types->nodebug_data_symbol;
    case mst_slot_got_plt:
      return types->nodebug_got_plt_symbol;
    default:
      return types->nodebug_unknown_symbol;
    }
}
