/* The name and language of the program's main function, kept per
   program space, and a few small services of symbols.  */

#include <cstring>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/main-name.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/observable.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/registry.h"

namespace {

/* The main function of a program space.  */
struct main_info
{
  /* Empty until found.  */
  std::string name_of_main;

  enum language language_of_main = language_unknown;
};

const registry<program_space>::key<main_info> main_progspace_key;

} // namespace

static struct main_info *
get_main_info (program_space *pspace)
{
  struct main_info *info = main_progspace_key.get (pspace);

  if (info == nullptr)
    info = main_progspace_key.emplace (pspace);

  return info;
}

static void
store_main_name (program_space *pspace, const char *name,
		 enum language lang)
{
  struct main_info *info = get_main_info (pspace);

  info->name_of_main.clear ();
  info->language_of_main = language_unknown;

  if (name != nullptr)
    {
      info->name_of_main = name;
      info->language_of_main = lang;
    }
}

/* Find the name of main for the current program space.  */

static void
locate_main_name ()
{
  /* A reader that knows main's name from the debugging information.  */
  for (objfile *objfile : current_program_space->objfiles ())
    {
      objfile->compute_main_name ();

      if (objfile->per_mirt->name_of_main != nullptr)
	{
	  store_main_name (current_program_space,
			   objfile->per_mirt->name_of_main,
			   objfile->per_mirt->language_of_main);
	  return;
	}
    }

  /* The languages with their own main (Ada, D, Go, Pascal) would be
     asked here; this build has none of them.  */

  /* The language of a global function named "main".  */
  bool symbol_found_p = false;
  iterate_over_objfiles_in_search_order
    (current_inferior_arch (),
     [&symbol_found_p] (objfile *obj)
       {
	 enum language lang
	   = obj->lookup_global_symbol_language ("main",
						 SEARCH_FUNCTION_DOMAIN,
						 &symbol_found_p);
	 if (symbol_found_p)
	   {
	     store_main_name (current_program_space, "main", lang);
	     return true;
	   }

	 return false;
       }, nullptr);

  if (symbol_found_p)
    return;

  /* The last possibility: "main" of an unknown language.  */
  store_main_name (current_program_space, "main", language_unknown);
}

const char *
main_name ()
{
  struct main_info *info = get_main_info (current_program_space);

  if (info->name_of_main.empty ())
    locate_main_name ();

  return info->name_of_main.c_str ();
}

enum language
main_language ()
{
  struct main_info *info = get_main_info (current_program_space);

  if (info->name_of_main.empty ())
    locate_main_name ();

  return info->language_of_main;
}

bool
producer_is_realview (const char *producer)
{
  static const char *const arm_idents[] = {
    "ARM C Compiler, ADS",
    "Thumb C Compiler, ADS",
    "ARM C++ Compiler, ADS",
    "Thumb C++ Compiler, ADS",
    "ARM/Thumb C/C++ Compiler, RVCT",
    "ARM C/C++ Compiler, RVCT"
  };

  if (producer == nullptr)
    return false;

  for (const char *ident : arm_idents)
    if (startswith (producer, ident))
      return true;

  return false;
}

CORE_ADDR
symbol::get_maybe_copied_address () const
{
  kiv_assert (this->maybe_copied);
  kiv_assert (this->aclass () == LOC_STATIC);

  const char *linkage_name = this->linkage_name ();
  bound_minimal_symbol minsym
    = lookup_minimal_symbol_linkage (linkage_name, false);
  if (minsym.minsym != nullptr)
    return minsym.value_address ();
  return this->m_value.address;
}

void _initialize_main_name ();
void
_initialize_main_name ()
{
  /* The next program's main is found again.  */
  kiv::observers::all_objfiles_removed.attach
    ([] (program_space *pspace)
       {
	 store_main_name (pspace, nullptr, language_unknown);
       },
     "symtab");
}
