/* The interface of an objfile's lazy symbol readers: objects that answer
   questions about the objfile's symbols from an index or from partial
   symbol tables, and expand compilation units into full symbol tables on
   demand.  */

#ifndef DEBUGGER_SYMTAB_QUICK_SYMBOL_H
#define DEBUGGER_SYMTAB_QUICK_SYMBOL_H

#include <memory>

#include "debugger/symtab/symtab.h"
#include "kivsupport/function-view.h"

struct objfile;
struct obj_section;
struct bound_minimal_symbol;

/* Which blocks a search looks in.  */
enum block_search_flag_values
{
  SEARCH_GLOBAL_BLOCK = 1,
  SEARCH_STATIC_BLOCK = 2
};
DEF_ENUM_FLAGS_TYPE (enum block_search_flag_values, block_search_flags);

/* Whether a file name passes; BASENAMES says that only base names are
   being offered.  */
typedef kiv::function_view<bool (const char *filename, bool basenames)>
  expand_symtabs_file_matcher_ftype;

/* Whether a symbol's search name passes.  */
typedef kiv::function_view<bool (const char *name)>
  expand_symtabs_symbol_matcher_ftype;

/* Told of each compunit made or found; false stops the expansion.  */
typedef kiv::function_view<bool (compunit_symtab *symtab)>
  expand_symtabs_exp_notify_ftype;

/* Whether a unit of this language is wanted.  */
typedef kiv::function_view<bool (enum language lang)>
  expand_symtabs_lang_matcher_ftype;

/* Called for every source file name of unexpanded units.  */
typedef kiv::function_view<void (const char *filename, const char *fullname)>
  symbol_filename_ftype;

/* One lazy symbol reader of an objfile.  The objfile is always passed,
   so that one reader may serve several objfiles.  */

struct quick_symbol_functions
{
  virtual ~quick_symbol_functions ()
  {
  }

  /* Whether the reader has any symbols for OBJFILE.  */
  virtual bool has_symbols (struct objfile *objfile) = 0;

  /* Whether some unit is not yet expanded.  */
  virtual bool has_unexpanded_symtabs (struct objfile *objfile) = 0;

  /* A default source file for listing, or null.  */
  virtual struct symtab *find_last_source_symtab (struct objfile *objfile) = 0;

  /* Drop cached full source names.  */
  virtual void forget_cached_source_info (struct objfile *objfile) = 0;

  /* The language of a global symbol NAME; *SYMBOL_FOUND_P says whether
     one was found.  */
  virtual enum language lookup_global_symbol_language
    (struct objfile *objfile, const char *name, domain_search_flags domain,
     bool *symbol_found_p) = 0;

  virtual void print_stats (struct objfile *objfile, bool print_bcache) = 0;

  virtual void dump (struct objfile *objfile) = 0;

  virtual void expand_all_symtabs (struct objfile *objfile) = 0;

  /* Expand every unit that passes FILE_MATCHER (when given) and holds a
     symbol matching LOOKUP_NAME, DOMAIN and SYMBOL_MATCHER (when a name
     is given); tell EXPANSION_NOTIFY of each compunit made or found.
     False means the notifier asked to stop.  */
  virtual bool expand_symtabs_matching
    (struct objfile *objfile,
     expand_symtabs_file_matcher_ftype file_matcher,
     const lookup_name_info *lookup_name,
     expand_symtabs_symbol_matcher_ftype symbol_matcher,
     expand_symtabs_exp_notify_ftype expansion_notify,
     block_search_flags search_flags,
     domain_search_flags domain,
     expand_symtabs_lang_matcher_ftype lang_matcher) = 0;

  /* The compunit covering PC in SECTION, or null.  */
  virtual struct compunit_symtab *find_pc_sect_compunit_symtab
    (struct objfile *objfile, bound_minimal_symbol msymbol,
     CORE_ADDR pc, struct obj_section *section, int warn_if_readin) = 0;

  /* A compunit for the data ADDRESS, or null.  */
  virtual struct compunit_symtab *find_compunit_symtab_by_address
    (struct objfile *, CORE_ADDR)
  {
    return nullptr;
  }

  /* Call FUN for every source file name of unexpanded units.  */
  virtual void map_symbol_filenames (struct objfile *objfile,
				     symbol_filename_ftype fun,
				     bool need_fullname) = 0;

  /* Record the name of the program's main function.  */
  virtual void compute_main_name (struct objfile *)
  {
  }
};

typedef std::unique_ptr<quick_symbol_functions> quick_symbol_functions_up;

/* The "symfile" debug setting.  */
extern bool debug_symfile;

#endif /* DEBUGGER_SYMTAB_QUICK_SYMBOL_H */
