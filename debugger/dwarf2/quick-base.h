/* The lazy symbol readers of DWARF objfiles: the operations that need
   no index, and the reader of objfiles read in full at once.  */

#ifndef DEBUGGER_DWARF2_QUICK_BASE_H
#define DEBUGGER_DWARF2_QUICK_BASE_H

#include "debugger/dwarf2/read.h"
#include "debugger/symtab/quick-symbol.h"

struct dwarf2_base_index_functions : public quick_symbol_functions
{
  bool has_symbols (struct objfile *objfile) override
  { return true; }

  bool has_unexpanded_symtabs (struct objfile *objfile) override;

  struct symtab *find_last_source_symtab (struct objfile *objfile) override;

  void forget_cached_source_info (struct objfile *objfile) override;

  enum language lookup_global_symbol_language (struct objfile *objfile,
					       const char *name,
					       domain_search_flags domain,
					       bool *symbol_found_p) override
  {
    *symbol_found_p = false;
    return language_unknown;
  }

  void print_stats (struct objfile *objfile, bool print_bcache) override;

  void expand_all_symtabs (struct objfile *objfile) override;

  struct compunit_symtab *find_pc_sect_compunit_symtab
    (struct objfile *objfile, bound_minimal_symbol msymbol, CORE_ADDR pc,
     struct obj_section *section, int warn_if_readin) override;

  void map_symbol_filenames (struct objfile *objfile,
			     symbol_filename_ftype fun,
			     bool need_fullname) override;

  /* The unit whose range holds ADDRESS, or null.  */
  virtual dwarf2_per_cu_data *find_per_cu (dwarf2_per_mirt *per_mirt,
					   unrelocated_addr address);
};

/* The reader of objfiles whose units are all expanded.  */

struct readnow_functions : public dwarf2_base_index_functions
{
  void dump (struct objfile *objfile) override
  {
  }

  bool expand_symtabs_matching
    (struct objfile *objfile,
     expand_symtabs_file_matcher_ftype file_matcher,
     const lookup_name_info *lookup_name,
     expand_symtabs_symbol_matcher_ftype symbol_matcher,
     expand_symtabs_exp_notify_ftype expansion_notify,
     block_search_flags search_flags,
     domain_search_flags domain,
     expand_symtabs_lang_matcher_ftype lang_matcher) override
  { return true; }
};

#endif /* DEBUGGER_DWARF2_QUICK_BASE_H */
