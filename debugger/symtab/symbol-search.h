/* Searching the global and file-static symbols of the program by
   regular expression.  */

#ifndef DEBUGGER_SYMTAB_SYMBOL_SEARCH_H
#define DEBUGGER_SYMTAB_SYMBOL_SEARCH_H

#include <cstddef>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "debugger/objfiles/minsyms.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/symtab.h"

class compiled_regex;

/* One result: a full symbol with its block, or a minimal symbol that
   has no debugging information.  */

struct symbol_search
{
  symbol_search (block_enum block_, struct symbol *symbol_)
    : block (block_), symbol (symbol_)
  {
  }

  symbol_search (block_enum block_, struct minimal_symbol *minsym,
		 struct objfile *objfile)
    : block (block_), symbol (nullptr), msymbol (minsym, objfile)
  {
  }

  bool operator< (const symbol_search &other) const
  {
    return compare_search_syms (*this, other) < 0;
  }

  bool operator== (const symbol_search &other) const
  {
    return compare_search_syms (*this, other) == 0;
  }

  /* GLOBAL_BLOCK or STATIC_BLOCK.  */
  block_enum block;

  struct symbol *symbol;
  bound_minimal_symbol msymbol;

private:
  /* By file name, then block, then print name.  */
  static int compare_search_syms (const symbol_search &sym_a,
				  const symbol_search &sym_b);
};

/* A search request: fill it, then call search.  */

class global_symbol_searcher
{
public:
  global_symbol_searcher (domain_search_flags kind,
			  const char *symbol_name_regexp)
    : m_kind (kind), m_symbol_name_regexp (symbol_name_regexp)
  {
  }

  void set_symbol_type_regexp (const char *regexp)
  { m_symbol_type_regexp = regexp; }

  void set_exclude_minsyms (bool exclude_minsyms)
  { m_exclude_minsyms = exclude_minsyms; }

  void set_max_search_results (size_t max_search_results)
  { m_max_search_results = max_search_results; }

  /* The matches, full symbols sorted, minimal symbols after them.  */
  std::vector<symbol_search> search () const;

  /* Only symbols of these files; empty for all.  The names are
     borrowed.  */
  std::vector<const char *> filenames;

  /* Whether MSYMBOL is of a kind listed for the domains KIND.  */
  static bool is_suitable_msymbol (domain_search_flags kind,
				   const minimal_symbol *msymbol);

private:
  bool expand_symtabs (objfile *objfile,
		       const std::optional<compiled_regex> &preg) const;

  bool add_matching_symbols
    (objfile *objfile, const std::optional<compiled_regex> &preg,
     const std::optional<compiled_regex> &treg,
     std::set<symbol_search> *result_set) const;

  bool add_matching_msymbols (objfile *objfile,
			      const std::optional<compiled_regex> &preg,
			      std::vector<symbol_search> *results) const;

  domain_search_flags m_kind;
  const char *m_symbol_name_regexp = nullptr;
  const char *m_symbol_type_regexp = nullptr;
  bool m_exclude_minsyms = false;
  size_t m_max_search_results = std::numeric_limits<size_t>::max ();
};

/* Pairs of a module and a symbol defined in it, for the symbols of KIND
   (functions or variables) matching REGEXP and TYPE_REGEXP in modules
   matching MODULE_REGEXP.  */
extern std::vector<std::pair<symbol_search, symbol_search>>
  search_module_symbols (const char *module_regexp, const char *regexp,
			 const char *type_regexp, domain_search_flags kind);

/* The one-line description of SYM found in BLOCK, as "info functions"
   shows it.  */
extern std::string symbol_to_info_string (struct symbol *sym,
					  block_enum block);

/* Whether the printed type of SYM matches TREG.  */
extern bool treg_matches_sym_type_name (const compiled_regex &treg,
					const struct symbol *sym);

#endif /* DEBUGGER_SYMTAB_SYMBOL_SEARCH_H */
