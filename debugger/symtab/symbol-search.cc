/* Searching the global and file-static symbols of the program by
   regular expression.  */

#include "debugger/cli/quit-flag.h"
#include "debugger/symtab/symbol-search.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/quick-symbol.h"
#include "debugger/symtab/source.h"
#include "debugger/values/type.h"
#include "debugger/values/typeprint.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "libtorv/xregex.h"
#include "zerulib/filenames.h"

int
symbol_search::compare_search_syms (const symbol_search &sym_a,
				    const symbol_search &sym_b)
{
  kiv_assert (sym_a.symbol->is_objfile_owned ());
  kiv_assert (sym_b.symbol->is_objfile_owned ());

  int c = filename_cmp (sym_a.symbol->symtab ()->filename,
			sym_b.symbol->symtab ()->filename);
  if (c != 0)
    return c;

  if (sym_a.block != sym_b.block)
    return sym_a.block - sym_b.block;

  return strcmp (sym_a.symbol->print_name (), sym_b.symbol->print_name ());
}

bool
global_symbol_searcher::is_suitable_msymbol (domain_search_flags kind,
					     const minimal_symbol *msymbol)
{
  switch (msymbol->type ())
    {
    case mst_data:
    case mst_bss:
    case mst_file_data:
    case mst_file_bss:
      return (kind & SEARCH_VAR_DOMAIN) != 0;
    case mst_text:
    case mst_file_text:
    case mst_solib_trampoline:
    case mst_text_zeru_ifunc:
      return (kind & SEARCH_FUNCTION_DOMAIN) != 0;
    default:
      return false;
    }
}

/* The symbol of linkage name NAME in OBJFILE, or in the objfile it
   holds debugging information for, and their separate debug files.  */

static struct symbol *
lookup_linkage_name_in_objfile (struct objfile *objf, const char *name,
				domain_search_flags domain)
{
  demangle_result_storage storage;
  const char *modified_name
    = demangle_for_lookup (name, current_language->la_language, storage);

  struct objfile *main_objfile = objf;
  if (main_objfile->separate_debug_objfile_backlink != nullptr)
    main_objfile = main_objfile->separate_debug_objfile_backlink;

  for (struct objfile *cur : main_objfile->separate_debug_objfiles ())
    for (block_enum block : { GLOBAL_BLOCK, STATIC_BLOCK })
      {
	block_symbol found = lookup_symbol_in_objfile_symtabs
	  (cur, block, modified_name, domain);
	if (found.symbol != nullptr)
	  return found.symbol;
      }
  return nullptr;
}

/* Whether some unit covers the address of MSYMBOL of OBJFILE.  */

static bool
msymbol_has_compunit (struct objfile *objfile, minimal_symbol *msymbol)
{
  CORE_ADDR addr = msymbol->value_address (objfile);
  return find_pc_sect_compunit_symtab (addr, find_pc_section (addr))
	 != nullptr;
}

static const domain_search_flags linkage_lookup_domains
  = SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN | SEARCH_TYPE_DOMAIN;

/* Whether FILENAME matches one of the names of FILENAMES, each reduced
   to its base name when BASENAMES.  */

static bool
file_matches (const char *filename,
	      const std::vector<const char *> &filenames, bool basenames)
{
  for (const char *name : filenames)
    if (compare_filenames_for_search
	  (filename, basenames ? lbasename (name) : name))
      return true;
  return false;
}

bool
global_symbol_searcher::expand_symtabs
  (objfile *objfile, const std::optional<compiled_regex> &preg) const
{
  domain_search_flags kind = m_kind;
  bool found_msymbol = false;

  auto do_file_match = [&] (const char *filename, bool basenames)
    {
      return file_matches (filename, filenames, basenames);
    };
  expand_symtabs_file_matcher_ftype file_matcher = nullptr;
  if (!filenames.empty ())
    file_matcher = do_file_match;

  static const lookup_name_info lookup_name ("", symbol_name_match_type::FULL,
					     true);
  objfile->expand_symtabs_matching
    (file_matcher, &lookup_name,
     [&] (const char *symname)
       {
	 return !preg.has_value ()
		|| preg->exec (symname, 0, nullptr, 0) == 0;
       },
     nullptr, SEARCH_GLOBAL_BLOCK | SEARCH_STATIC_BLOCK, kind);

  /* Minimal symbols without a full symbol are listed too: find whether
     there are any.  The lookups expand the units that do define them,
     which the full-symbol pass then sees.  */
  if (filenames.empty ()
      && (kind & (SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN)) != 0)
    {
      for (minimal_symbol *msymbol = objfile->msymbols_begin ();
	   msymbol != objfile->msymbols_end (); ++msymbol)
	{
	  maybe_quit ();
	  if (msymbol->created_by_kiv ())
	    continue;
	  if (!is_suitable_msymbol (kind, msymbol))
	    continue;
	  if (preg.has_value ()
	      && preg->exec (msymbol->natural_name (), 0, nullptr, 0) != 0)
	    continue;

	  if ((kind & SEARCH_FUNCTION_DOMAIN) != 0)
	    {
	      if (!msymbol_has_compunit (objfile, msymbol))
		found_msymbol = true;
	    }
	  else if (lookup_linkage_name_in_objfile
		     (objfile, msymbol->linkage_name (),
		      linkage_lookup_domains) == nullptr)
	    found_msymbol = true;
	}
    }

  return found_msymbol;
}

bool
global_symbol_searcher::add_matching_symbols
  (objfile *objfile, const std::optional<compiled_regex> &preg,
   const std::optional<compiled_regex> &treg,
   std::set<symbol_search> *result_set) const
{
  domain_search_flags kind = m_kind;

  for (compunit_symtab *cust = objfile->compunit_symtabs; cust != nullptr;
       cust = cust->next)
    {
      const struct blockvector *bv = cust->blockvector ();
      if (bv == nullptr)
	continue;

      for (block_enum block : { GLOBAL_BLOCK, STATIC_BLOCK })
	{
	  const struct block *b = bv->block (block);

	  for (struct symbol *sym : block_iterator_range (b))
	    {
	      maybe_quit ();
	      struct symtab *real_symtab = sym->symtab ();

	      /* The file list names files as the debug information does,
		 or by their full names.  */
	      if (!filenames.empty ())
		{
		  bool match = file_matches (real_symtab->filename,
					     filenames, false);
		  if (!match
		      && (basenames_may_differ
			  || file_matches (lbasename (real_symtab->filename),
					   filenames, true)))
		    match = file_matches (symtab_to_fullname (real_symtab),
					  filenames, false);
		  if (!match)
		    continue;
		}

	      domain_search_flags sym_domains = kind;
	      if ((kind & SEARCH_TYPE_DOMAIN) != 0
		  && sym->language () == language_cplus)
		sym_domains |= SEARCH_STRUCT_DOMAIN;
	      if (!sym->matches (sym_domains))
		continue;

	      if (preg.has_value ()
		  && preg->exec (sym->natural_name (), 0, nullptr, 0) != 0)
		continue;

	      if ((sym->domain () == FUNCTION_DOMAIN
		   || sym->domain () == VAR_DOMAIN)
		  && treg.has_value ()
		  && !treg_matches_sym_type_name (*treg, sym))
		continue;

	      if ((kind & SEARCH_VAR_DOMAIN) != 0)
		{
		  if (sym->aclass () == LOC_UNRESOLVED)
		    continue;
		  /* Enumerators are constants, but not variables.  */
		  if (sym->aclass () == LOC_CONST
		      && sym->type ()->code () == TYPE_CODE_ENUM)
		    continue;
		}

	      if (sym->domain () == MODULE_DOMAIN && sym->line () == 0)
		continue;

	      if (result_set->size () >= m_max_search_results)
		return false;

	      result_set->insert (symbol_search (block, sym));
	    }
	}
    }

  return true;
}

bool
global_symbol_searcher::add_matching_msymbols
  (objfile *objfile, const std::optional<compiled_regex> &preg,
   std::vector<symbol_search> *results) const
{
  domain_search_flags kind = m_kind;

  for (minimal_symbol *msymbol = objfile->msymbols_begin ();
       msymbol != objfile->msymbols_end (); ++msymbol)
    {
      maybe_quit ();
      if (msymbol->created_by_kiv ())
	continue;
      if (!is_suitable_msymbol (kind, msymbol))
	continue;
      if (preg.has_value ()
	  && preg->exec (msymbol->natural_name (), 0, nullptr, 0) != 0)
	continue;

      /* Functions that a unit covers are listed with their debugging
	 information.  */
      if ((kind & SEARCH_FUNCTION_DOMAIN) != 0
	  && msymbol_has_compunit (objfile, msymbol))
	continue;

      if (lookup_linkage_name_in_objfile (objfile, msymbol->linkage_name (),
					  linkage_lookup_domains) != nullptr)
	continue;

      if (results->size () >= m_max_search_results)
	return false;

      results->emplace_back (GLOBAL_BLOCK, msymbol, objfile);
    }

  return true;
}

/* Whether C may start an identifier.  */

static bool
identifier_start_p (char c)
{
  return isalpha ((unsigned char) c) || c == '_' || c == '$';
}

/* REGEXP with the spacing of a C++ operator name after "operator"
   normalised; REGEXP itself when it names no operator.  */

static std::string
normalize_operator_regexp (const char *regexp)
{
  if (strncmp (regexp, "operator", 8) != 0)
    return regexp;

  const char *p = regexp + 8;
  if (identifier_start_p (*p) || *p == '\0')
    return regexp;

  const char *opname = nullptr;
  const char *q = p;
  while (*q == ' ' || *q == '\t')
    ++q;

  if (identifier_start_p (*q))
    opname = q;
  else
    {
      const char *c = p;
      while (opname == nullptr)
	{
	  switch (*c)
	    {
	    case '!': case '=': case '*': case '/': case '%': case '^':
	    case '<': case '>': case '+': case '-': case '&': case '|':
	    case '~': case ',':
	      opname = c;
	      break;
	    case '(':
	      if (c[1] != ')')
		error ("`operator ()' must be specified "
		       "without whitespace in `()'");
	      opname = c;
	      break;
	    case '?':
	      if (c[1] != ':')
		error ("`operator ?:' must be specified "
		       "without whitespace in `?:'");
	      opname = c;
	      break;
	    case '[':
	      if (c[1] != ']')
		error ("`operator []' must be specified "
		       "without whitespace in `[]'");
	      opname = c;
	      break;
	    case '\\':
	      if (c[1] == '*')
		opname = c;
	      else if (c[1] == '[')
		{
		  if (c[2] == '\\' && c[3] == ']')
		    opname = c;
		  else if (c[2] == ']')
		    error ("mismatched quoting on brackets, "
			   "try 'operator\\[\\]'");
		  else
		    error ("nothing is allowed between '[' and ']'");
		}
	      else
		{
		  /* A quoted character: look at what it quotes.  */
		  ++c;
		  continue;
		}
	      break;
	    case '\0':
	      return regexp;
	    case ' ': case '\t':
	      /* Blanks before a symbolic operator.  */
	      ++c;
	      continue;
	    default:
	      error ("`operator %s' not supported", c);
	    }
	}
    }

  /* A named operator (a conversion) wants one space, a symbolic one
     none.  */
  int fix = -1;
  if (identifier_start_p (*opname))
    {
      if (opname[-1] != ' ' || opname[-2] == ' ')
	fix = 1;
    }
  else if (opname[-1] == ' ')
    fix = 0;

  if (fix < 0)
    return regexp;
  return string_printf ("operator%.*s%s", fix, " ", opname);
}

std::vector<symbol_search>
global_symbol_searcher::search () const
{
  std::optional<compiled_regex> preg;
  std::optional<compiled_regex> treg;

  if (m_symbol_name_regexp != nullptr)
    {
      std::string symbol_name_regexp
	= normalize_operator_regexp (m_symbol_name_regexp);

      int cflags = REG_NOSUB;
      if (case_sensitivity == 1)
	cflags |= REG_ICASE;
      preg.emplace (symbol_name_regexp.c_str (), cflags, "Invalid regexp");
    }

  if (m_symbol_type_regexp != nullptr)
    {
      int cflags = REG_NOSUB;
      if (case_sensitivity == 1)
	cflags |= REG_ICASE;
      treg.emplace (m_symbol_type_regexp, cflags, "Invalid regexp");
    }

  bool found_msymbol = false;
  std::set<symbol_search> result_set;
  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (expand_symtabs (objfile, preg))
	found_msymbol = true;
      if (!add_matching_symbols (objfile, preg, treg, &result_set))
	break;
    }

  std::vector<symbol_search> result (result_set.begin (), result_set.end ());

  if ((found_msymbol
       || (filenames.empty () && (m_kind & SEARCH_VAR_DOMAIN) != 0))
      && !m_exclude_minsyms
      && !treg.has_value ())
    {
      kiv_assert ((m_kind & (SEARCH_VAR_DOMAIN | SEARCH_FUNCTION_DOMAIN))
		  != 0);
      for (objfile *objfile : current_program_space->objfiles ())
	if (!add_matching_msymbols (objfile, preg, &result))
	  break;
    }

  return result;
}

bool
treg_matches_sym_type_name (const compiled_regex &treg,
			    const struct symbol *sym)
{
  symbol_lookup_debug_printf_v ("treg_matches_sym_type_name, sym %s",
				sym->natural_name ());

  struct type *sym_type = sym->type ();
  if (sym_type == nullptr)
    return false;

  std::string printed_sym_type_name;
  {
    std::optional<scoped_restore_current_language> restore;
    if (language_mode == 0)
      restore.emplace (sym->language ());
    printed_sym_type_name = type_to_string (sym_type);
  }

  symbol_lookup_debug_printf_v ("sym_type_name %s",
				printed_sym_type_name.c_str ());

  if (printed_sym_type_name.empty ())
    return false;

  return treg.exec (printed_sym_type_name.c_str (), 0, nullptr, 0) == 0;
}

std::vector<std::pair<symbol_search, symbol_search>>
search_module_symbols (const char *module_regexp, const char *regexp,
		       const char *type_regexp, domain_search_flags kind)
{
  std::vector<std::pair<symbol_search, symbol_search>> results;

  global_symbol_searcher spec1 (SEARCH_MODULE_DOMAIN, module_regexp);
  spec1.set_exclude_minsyms (true);
  std::vector<symbol_search> modules = spec1.search ();

  global_symbol_searcher spec2 (kind, regexp);
  spec2.set_symbol_type_regexp (type_regexp);
  spec2.set_exclude_minsyms (true);
  std::vector<symbol_search> symbols = spec2.search ();

  for (const symbol_search &p : modules)
    {
      maybe_quit ();
      kiv_assert (p.symbol != nullptr);
      std::string prefix = p.symbol->print_name ();
      prefix += "::";

      for (const symbol_search &q : symbols)
	{
	  if (q.symbol == nullptr)
	    continue;
	  if (strncmp (q.symbol->print_name (), prefix.c_str (),
		       prefix.size ()) != 0)
	    continue;
	  results.emplace_back (p, q);
	}
    }

  return results;
}

std::string
symbol_to_info_string (struct symbol *sym, block_enum block)
{
  kiv_assert (block == GLOBAL_BLOCK || block == STATIC_BLOCK);

  std::string str;
  if (block == STATIC_BLOCK
      && (sym->domain () == VAR_DOMAIN || sym->domain () == FUNCTION_DOMAIN))
    str += "static ";

  switch (sym->domain ())
    {
    case TYPE_DOMAIN:
      {
	string_file tmp_stream;
	if (sym->type ()->code () == TYPE_CODE_TYPEDEF)
	  typedef_print (sym->type (), sym, &tmp_stream);
	else
	  type_print (sym->type (), "", &tmp_stream, -1);
	str += tmp_stream.string ();
      }
      break;

    case VAR_DOMAIN:
    case STRUCT_DOMAIN:
    case FUNCTION_DOMAIN:
      {
	string_file tmp_stream;
	type_print (sym->type (),
		    sym->aclass () == LOC_TYPEDEF ? "" : sym->print_name (),
		    &tmp_stream, 0);
	str += tmp_stream.string ();
	str += ";";
      }
      break;

    case MODULE_DOMAIN:
      str += sym->print_name ();
      break;

    default:
      break;
    }

  return str;
}
