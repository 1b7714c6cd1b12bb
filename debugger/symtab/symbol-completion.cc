/* Completion of symbol and source file names.  */

#include "debugger/cli/quit-flag.h"
#include "debugger/symtab/symbol-completion.h"

#include <cstring>
#include <string>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/filename-seen-cache.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/quick-symbol.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"
#include "zerulib/filenames.h"

bool
completion_list_add_name (completion_tracker &tracker,
			  enum language symbol_language,
			  const char *symname,
			  const lookup_name_info &lookup_name,
			  const char *text, const char *word)
{
  const language_defn *lang = language_def (symbol_language);
  symbol_name_matcher_ftype *name_match
    = lang->get_symbol_name_matcher (lookup_name);

  completion_match_result &match_res = tracker.reset_completion_match_result ();
  if (!name_match (symname, lookup_name, &match_res))
    return false;

  /* The matcher may offer another form of the name than the one
     tested.  */
  const char *match = match_res.match.match ();
  kiv_assert (match != nullptr);
  kiv::unique_xmalloc_ptr<char> completion
    = make_completion_match_str (match, text, word);
  tracker.add_completion (std::move (completion), &match_res.match_for_lcd,
			  text, word);
  return true;
}

bool
symbol_is_function_or_method (struct symbol *sym)
{
  switch (sym->type ()->code ())
    {
    case TYPE_CODE_FUNC:
    case TYPE_CODE_METHOD:
      return true;
    default:
      return false;
    }
}

bool
symbol_is_function_or_method (struct minimal_symbol *msymbol)
{
  switch (msymbol->type ())
    {
    case mst_text:
    case mst_text_zeru_ifunc:
    case mst_solib_trampoline:
    case mst_file_text:
      return true;
    default:
      return false;
    }
}

namespace {

/* One completion request over symbol names.  */

struct symbol_collector
{
  completion_tracker &tracker;
  complete_symbol_mode mode;
  const lookup_name_info &lookup_name;
  const char *text;
  const char *word;

  void add_name (enum language lang, const char *name)
  {
    completion_list_add_name (tracker, lang, name, lookup_name, text, word);
  }

  void add_symbol (struct symbol *sym)
  {
    add_name (sym->language (), sym->natural_name ());
  }

  /* Objective-C method names give their selector forms too.  */
  void add_objc_forms (const char *method_name)
  {
    if (method_name[0] != '-' && method_name[0] != '+')
      return;

    if (text[0] == '[')
      add_name (language_objective_c, method_name + 1);

    const char *selector = strchr (method_name, ' ');
    if (selector != nullptr)
      selector++;
    const char *category = strchr (method_name, '(');
    if (category != nullptr && selector != nullptr)
      {
	std::string tmp (method_name, category - method_name);
	tmp += ' ';
	tmp += selector;
	add_name (language_objective_c, tmp.c_str ());
	if (text[0] == '[')
	  add_name (language_objective_c, tmp.c_str () + 1);
      }
    if (selector != nullptr)
      {
	const char *end = strchr (selector, ']');
	std::string tmp (selector, end != nullptr ? end - selector
						  : strlen (selector));
	add_name (language_objective_c, tmp.c_str ());
      }
  }

  /* The global and static symbols of CUST that fit CODE.  */
  void add_compunit (struct compunit_symtab *cust, enum type_code code)
  {
    if (cust == nullptr || cust->blockvector () == nullptr)
      return;

    for (block_enum i : { GLOBAL_BLOCK, STATIC_BLOCK })
      {
	maybe_quit ();
	const struct block *b = cust->blockvector ()->block (i);
	for (struct symbol *sym : block_iterator_range (b))
	  {
	    if (mode == complete_symbol_mode::LINESPEC
		&& !symbol_is_function_or_method (sym))
	      continue;

	    if (code == TYPE_CODE_UNDEF
		|| (sym->domain () == STRUCT_DOMAIN
		    && sym->type ()->code () == code))
	      add_symbol (sym);
	  }
      }
  }
};

/* Scan TEXT's quotes: the start of the symbol when TEXT ends inside a
   single-quoted name; null when it ends inside a double-quoted string,
   where nothing completes; else TEXT's end, from where the caller walks
   back over the symbol's characters.  */

const char *
scan_quotes (const char *text, bool *quoted)
{
  const char *quote_pos = nullptr;
  char quote_found = '\0';

  for (const char *p = text; *p != '\0'; ++p)
    {
      if (quote_found != '\0')
	{
	  if (*p == quote_found)
	    quote_found = '\0';
	  else if (*p == '\\' && p[1] == quote_found)
	    /* A quote quoted by a backslash does not end the string.  */
	    p++;
	}
      else if (*p == '\'' || *p == '"')
	{
	  quote_found = *p;
	  quote_pos = p;
	}
    }

  *quoted = quote_found == '\'';
  if (quote_found == '"')
    return nullptr;
  if (quote_found == '\'')
    return quote_pos + 1;
  return text + strlen (text);
}

/* Where the symbol to complete starts in TEXT; null when TEXT ends
   inside a double-quoted string.  BREAK_ON holds extra characters of a
   symbol.  */

const char *
symbol_text_start (const char *text, const char *break_on)
{
  bool quoted;
  const char *p = scan_quotes (text, &quoted);
  if (p == nullptr || quoted)
    return p;

  while (p > text
	 && (ISALNUM (p[-1]) || p[-1] == '_' || p[-1] == ':'
	     || strchr (break_on, p[-1]) != nullptr))
    --p;
  return p;
}

} /* anonymous namespace */

void
default_collect_symbol_completion_matches_break_on
  (completion_tracker &tracker, complete_symbol_mode mode,
   symbol_name_match_type name_match_type, const char *text,
   const char *word, const char *break_on, enum type_code code)
{
  const char *sym_text;
  if (mode == complete_symbol_mode::LINESPEC)
    sym_text = text;
  else
    {
      sym_text = symbol_text_start (text, break_on);
      if (sym_text == nullptr)
	return;
    }

  lookup_name_info lookup_name (sym_text, name_match_type, true);
  symbol_collector collector { tracker, mode, lookup_name, sym_text, word };

  /* The linker's names first.  */
  if (code == TYPE_CODE_UNDEF)
    for (objfile *objfile : current_program_space->objfiles ())
      for (minimal_symbol *msymbol = objfile->msymbols_begin ();
	   msymbol != objfile->msymbols_end (); ++msymbol)
	{
	  maybe_quit ();
	  if (mode == complete_symbol_mode::LINESPEC
	      && !symbol_is_function_or_method (msymbol))
	    continue;

	  if (completion_list_add_name (tracker, msymbol->language (),
					msymbol->natural_name (),
					lookup_name, sym_text, word))
	    collector.add_objc_forms (msymbol->natural_name ());
	}

  /* The units read already, then those the readers expand for the
     name.  */
  for (objfile *objfile : current_program_space->objfiles ())
    for (compunit_symtab *cust = objfile->compunit_symtabs; cust != nullptr;
	 cust = cust->next)
      collector.add_compunit (cust, code);

  for (objfile *objfile : current_program_space->objfiles ())
    objfile->expand_symtabs_matching
      (nullptr, &lookup_name, nullptr,
       [&] (compunit_symtab *cust)
	 {
	   collector.add_compunit (cust, code);
	   return true;
	 },
       SEARCH_GLOBAL_BLOCK | SEARCH_STATIC_BLOCK, SEARCH_ALL_DOMAINS);

  /* Local scopes and macros come with frames and macro tables.  */
}

void
collect_symbol_completion_matches (completion_tracker &tracker,
				   complete_symbol_mode mode,
				   symbol_name_match_type name_match_type,
				   const char *text, const char *word)
{
  current_language->collect_symbol_completion_matches (tracker, mode,
						       name_match_type,
						       text, word,
						       TYPE_CODE_UNDEF);
}

void
collect_symbol_completion_matches_type (completion_tracker &tracker,
					const char *text, const char *word,
					enum type_code code)
{
  kiv_assert (code == TYPE_CODE_UNION || code == TYPE_CODE_STRUCT
	      || code == TYPE_CODE_ENUM);
  current_language->collect_symbol_completion_matches
    (tracker, complete_symbol_mode::EXPRESSION,
     symbol_name_match_type::EXPRESSION, text, word, code);
}

void
collect_file_symbol_completion_matches (completion_tracker &tracker,
					complete_symbol_mode mode,
					symbol_name_match_type name_match_type,
					const char *text, const char *word,
					const char *srcfile)
{
  const char *sym_text;
  if (mode == complete_symbol_mode::LINESPEC)
    sym_text = text;
  else
    {
      bool quoted;
      sym_text = scan_quotes (text, &quoted);
      if (sym_text == nullptr)
	return;
      if (!quoted)
	while (sym_text > text && (ISALNUM (sym_text[-1])
				   || sym_text[-1] == '_'))
	  --sym_text;
    }

  lookup_name_info lookup_name (sym_text, name_match_type, true);
  symbol_collector collector { tracker, mode, lookup_name, sym_text, word };

  iterate_over_symtabs (srcfile, [&] (symtab *s)
    {
      collector.add_compunit (s->compunit (), TYPE_CODE_UNDEF);
      return false;
    });
}

/* Add NAME, a source file name, to LIST when it completes TEXT; or its
   base name when that does.  */

static void
maybe_add_source_file (const char *name, filename_seen_cache &seen,
		       const char *text, size_t text_len, const char *word,
		       completion_list *list)
{
  if (strcmp (name, "_globals_") == 0)
    return;

  if (!seen.seen (name) && filename_ncmp (name, text, text_len) == 0)
    {
      list->push_back (make_completion_match_str (name, text, word));
      return;
    }

  /* A base name may complete a name recorded with directories.  */
  const char *base_name = lbasename (name);
  if (base_name != name && !seen.seen (base_name)
      && filename_ncmp (base_name, text, text_len) == 0)
    list->push_back (make_completion_match_str (base_name, text, word));
}

completion_list
make_source_files_completion_list (const char *text, const char *word)
{
  completion_list list;
  if (!have_full_symbols () && !have_partial_symbols ())
    return list;

  filename_seen_cache seen;
  size_t text_len = strlen (text);

  for (objfile *objfile : current_program_space->objfiles ())
    for (compunit_symtab *cu = objfile->compunit_symtabs; cu != nullptr;
	 cu = cu->next)
      for (symtab *s = cu->filetabs (); s != nullptr; s = s->next)
	maybe_add_source_file (s->filename, seen, text, text_len, word,
			       &list);

  for (objfile *objfile : current_program_space->objfiles ())
    objfile->map_symbol_filenames
      ([&] (const char *filename, const char *fullname)
	 {
	   maybe_add_source_file (filename, seen, text, text_len, word,
				  &list);
	 },
       false);

  return list;
}
