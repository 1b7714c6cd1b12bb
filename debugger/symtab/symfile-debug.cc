/* The objfile's questions to its lazy symbol readers, asked of each
   reader in order, and the optional logging of every such call and of
   every call into the symbol-file functions ("set debug symfile").  */

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/quick-symbol.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "zerulib/filenames.h"

bool debug_symfile = false;

/* Print a "symfile" debug line on the log stream.  */

static void ATTRIBUTE_PRINTF (1, 2)
symfile_debug_printf (const char *fmt, ...)
{
  va_list args;
  va_start (args, fmt);
  kiv_vprintf (kiv_stdlog, fmt, args);
  va_end (args);
}

/* The name of a result symtab for the log, or "NULL".  */

static const char *
debug_symtab_name (struct symtab *symtab)
{
  return symtab != nullptr ? symtab_to_filename_for_display (symtab) : "NULL";
}

static const char *
debug_compunit_name (struct compunit_symtab *cust)
{
  return (cust != nullptr
	  ? debug_symtab_name (cust->primary_filetab ())
	  : "NULL");
}

bool
objfile::has_partial_symbols ()
{
  bool retval = false;

  /* The first reader with symbols decides.  */
  for (const auto &iter : qf)
    {
      retval = iter->has_symbols (this);
      if (retval)
	break;
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->has_symbols (%s) = %d\n",
			  objfile_debug_name (this), retval);

  return retval;
}

bool
objfile::has_unexpanded_symtabs ()
{
  if (debug_symfile)
    symfile_debug_printf ("qf->has_unexpanded_symtabs (%s)\n",
			  objfile_debug_name (this));

  bool result = false;
  for (const auto &iter : qf)
    {
      if (iter->has_unexpanded_symtabs (this))
	{
	  result = true;
	  break;
	}
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->has_unexpanded_symtabs (%s) = %d\n",
			  objfile_debug_name (this), (result ? 1 : 0));

  return result;
}

struct symtab *
objfile::find_last_source_symtab ()
{
  struct symtab *retval = nullptr;

  if (debug_symfile)
    symfile_debug_printf ("qf->find_last_source_symtab (%s)\n",
			  objfile_debug_name (this));

  for (const auto &iter : qf)
    {
      retval = iter->find_last_source_symtab (this);
      if (retval != nullptr)
	break;
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->find_last_source_symtab (...) = %s\n",
			  debug_symtab_name (retval));

  return retval;
}

void
objfile::forget_cached_source_info ()
{
  if (debug_symfile)
    symfile_debug_printf ("qf->forget_cached_source_info (%s)\n",
			  objfile_debug_name (this));

  for (compunit_symtab *cu = compunit_symtabs; cu != nullptr; cu = cu->next)
    {
      for (symtab *s = cu->filetabs (); s != nullptr; s = s->next)
	{
	  if (s->fullname != nullptr)
	    {
	      rpl_free (s->fullname);
	      s->fullname = nullptr;
	    }
	}
    }

  for (const auto &iter : qf)
    iter->forget_cached_source_info (this);
}

bool
objfile::map_symtabs_matching_filename
  (const char *name, const char *real_path,
   kiv::function_view<bool (symtab *)> callback)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->map_symtabs_matching_filename (%s, \"%s\", "
			  "\"%s\", %s)\n",
			  objfile_debug_name (this), name,
			  real_path ? real_path : nullptr,
			  host_address_to_string (&callback));

  bool retval = true;
  const char *name_basename = lbasename (name);

  auto match_one_filename = [&] (const char *filename, bool basenames)
  {
    if (compare_filenames_for_search (filename, name))
      return true;
    if (basenames && filename_cmp (name_basename, filename) == 0)
      return true;
    if (real_path != nullptr && filename[0] == '/' && real_path[0] == '/'
	&& filename_cmp (filename, real_path) == 0)
      return true;
    return false;
  };

  compunit_symtab *last_made = this->compunit_symtabs;

  auto on_expansion = [&] (compunit_symtab *symtab)
  {
    /* The callback is offered the file symtabs of the compunits made
       since the last expansion.  */
    bool result = !iterate_over_some_symtabs (name, real_path,
					      this->compunit_symtabs,
					      last_made,
					      callback);
    last_made = this->compunit_symtabs;
    return result;
  };

  for (const auto &iter : qf)
    {
      if (!iter->expand_symtabs_matching (this,
					  match_one_filename,
					  nullptr,
					  nullptr,
					  on_expansion,
					  (SEARCH_GLOBAL_BLOCK
					   | SEARCH_STATIC_BLOCK),
					  SEARCH_ALL_DOMAINS,
					  nullptr))
	{
	  retval = false;
	  break;
	}
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->map_symtabs_matching_filename (...) = %d\n",
			  retval);

  /* The callback asked to stop when an expansion said false.  */
  return !retval;
}

struct compunit_symtab *
objfile::lookup_symbol (block_enum kind, const lookup_name_info &name,
			domain_search_flags domain)
{
  struct compunit_symtab *retval = nullptr;

  if (debug_symfile)
    symfile_debug_printf ("qf->lookup_symbol (%s, %d, \"%s\", %s)\n",
			  objfile_debug_name (this), kind,
			  std::string (name.name ()).c_str (),
			  domain_name (domain).c_str ());

  auto search_one_symtab = [&] (compunit_symtab *stab)
  {
    struct symbol *sym, *with_opaque = nullptr;
    const struct blockvector *bv = stab->blockvector ();
    const struct block *block = bv->block (kind);

    sym = block_find_symbol (block, name, domain, &with_opaque);

    /* A complete definition ends the search; an opaque one is kept as
       the answer unless a later unit has the definition.  */
    if (sym != nullptr)
      {
	retval = stab;
	return false;
      }
    if (with_opaque != nullptr)
      retval = stab;

    return true;
  };

  for (const auto &iter : qf)
    {
      if (!iter->expand_symtabs_matching (this,
					  nullptr,
					  &name,
					  nullptr,
					  search_one_symtab,
					  kind == GLOBAL_BLOCK
					  ? SEARCH_GLOBAL_BLOCK
					  : SEARCH_STATIC_BLOCK,
					  domain,
					  nullptr))
	break;
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->lookup_symbol (...) = %s\n",
			  debug_compunit_name (retval));

  return retval;
}

void
objfile::print_stats (bool print_bcache)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->print_stats (%s, %d)\n",
			  objfile_debug_name (this), print_bcache);

  for (const auto &iter : qf)
    iter->print_stats (this, print_bcache);
}

void
objfile::dump ()
{
  if (debug_symfile)
    symfile_debug_printf ("qf->dump (%s)\n", objfile_debug_name (this));

  for (const auto &iter : qf)
    iter->dump (this);
}

void
objfile::expand_symtabs_for_function (const char *func_name)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->expand_symtabs_for_function (%s, \"%s\")\n",
			  objfile_debug_name (this), func_name);

  lookup_name_info base_lookup (func_name, symbol_name_match_type::FULL);
  lookup_name_info lookup_name = base_lookup.make_ignore_params ();

  for (const auto &iter : qf)
    iter->expand_symtabs_matching (this,
				   nullptr,
				   &lookup_name,
				   nullptr,
				   nullptr,
				   (SEARCH_GLOBAL_BLOCK
				    | SEARCH_STATIC_BLOCK),
				   SEARCH_FUNCTION_DOMAIN,
				   nullptr);
}

void
objfile::expand_all_symtabs ()
{
  if (debug_symfile)
    symfile_debug_printf ("qf->expand_all_symtabs (%s)\n",
			  objfile_debug_name (this));

  for (const auto &iter : qf)
    iter->expand_all_symtabs (this);
}

void
objfile::expand_symtabs_with_fullname (const char *fullname)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->expand_symtabs_with_fullname (%s, \"%s\")\n",
			  objfile_debug_name (this), fullname);

  const char *basename = lbasename (fullname);
  auto file_matcher = [&] (const char *filename, bool basenames)
  {
    return filename_cmp (basenames ? basename : fullname, filename) == 0;
  };

  for (const auto &iter : qf)
    iter->expand_symtabs_matching (this,
				   file_matcher,
				   nullptr,
				   nullptr,
				   nullptr,
				   (SEARCH_GLOBAL_BLOCK
				    | SEARCH_STATIC_BLOCK),
				   SEARCH_ALL_DOMAINS,
				   nullptr);
}

bool
objfile::expand_symtabs_matching
  (expand_symtabs_file_matcher_ftype file_matcher,
   const lookup_name_info *lookup_name,
   expand_symtabs_symbol_matcher_ftype symbol_matcher,
   expand_symtabs_exp_notify_ftype expansion_notify,
   block_search_flags search_flags,
   domain_search_flags domain,
   expand_symtabs_lang_matcher_ftype lang_matcher)
{
  /* A symbol matcher needs a name to match.  */
  kiv_assert (lookup_name != nullptr || symbol_matcher == nullptr);

  if (debug_symfile)
    symfile_debug_printf ("qf->expand_symtabs_matching (%s, %s, %s, %s, %s)\n",
			  objfile_debug_name (this),
			  host_address_to_string (&file_matcher),
			  host_address_to_string (&symbol_matcher),
			  host_address_to_string (&expansion_notify),
			  domain_name (domain).c_str ());

  for (const auto &iter : qf)
    if (!iter->expand_symtabs_matching (this, file_matcher, lookup_name,
					symbol_matcher, expansion_notify,
					search_flags, domain, lang_matcher))
      return false;
  return true;
}

struct compunit_symtab *
objfile::find_pc_sect_compunit_symtab (bound_minimal_symbol msymbol,
				       CORE_ADDR pc,
				       struct obj_section *section,
				       bool warn_if_readin)
{
  struct compunit_symtab *retval = nullptr;

  if (debug_symfile)
    symfile_debug_printf ("qf->find_pc_sect_compunit_symtab (%s, %s, %s, "
			  "%s, %d)\n",
			  objfile_debug_name (this),
			  host_address_to_string (msymbol.minsym),
			  hex_string (pc),
			  host_address_to_string (section),
			  warn_if_readin);

  for (const auto &iter : qf)
    {
      retval = iter->find_pc_sect_compunit_symtab (this, msymbol, pc, section,
						   warn_if_readin);
      if (retval != nullptr)
	break;
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->find_pc_sect_compunit_symtab (...) = %s\n",
			  debug_compunit_name (retval));

  return retval;
}

void
objfile::map_symbol_filenames (symbol_filename_ftype fun, bool need_fullname)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->map_symbol_filenames (%s, ..., %d)\n",
			  objfile_debug_name (this), need_fullname);

  for (const auto &iter : qf)
    iter->map_symbol_filenames (this, fun, need_fullname);
}

void
objfile::compute_main_name ()
{
  if (debug_symfile)
    symfile_debug_printf ("qf->compute_main_name (%s)\n",
			  objfile_debug_name (this));

  for (const auto &iter : qf)
    iter->compute_main_name (this);
}

struct compunit_symtab *
objfile::find_compunit_symtab_by_address (CORE_ADDR address)
{
  if (debug_symfile)
    symfile_debug_printf ("qf->find_compunit_symtab_by_address (%s, %s)\n",
			  objfile_debug_name (this), hex_string (address));

  struct compunit_symtab *result = nullptr;
  for (const auto &qf_ : qf)
    {
      result = qf_->find_compunit_symtab_by_address (this, address);
      if (result != nullptr)
	break;
    }

  if (debug_symfile)
    symfile_debug_printf ("qf->find_compunit_symtab_by_address (...) = %s\n",
			  debug_compunit_name (result));

  return result;
}

enum language
objfile::lookup_global_symbol_language (const char *name,
					domain_search_flags domain,
					bool *symbol_found_p)
{
  enum language result = language_unknown;
  *symbol_found_p = false;

  for (const auto &iter : qf)
    {
      result = iter->lookup_global_symbol_language (this, name, domain,
						    symbol_found_p);
      if (*symbol_found_p)
	break;
    }

  return result;
}

/* Logging of the symbol-file functions.  */

namespace {

/* The real functions of an objfile and the logging copy that stands in
   for them.  */
struct debug_sym_fns_data
{
  const struct sym_fns *real_sf = nullptr;
  struct sym_fns debug_sf {};
  struct sym_probe_fns debug_probe_fns {};
};

const registry<objfile>::key<debug_sym_fns_data>
  symfile_debug_objfile_data_key;

} // namespace

static bool
symfile_debug_installed (struct objfile *objfile)
{
  return (objfile->sf != nullptr
	  && symfile_debug_objfile_data_key.get (objfile) != nullptr);
}

/* The real functions behind OBJFILE's logging copy.  */

static const struct sym_fns *
real_sym_fns (struct objfile *objfile)
{
  return symfile_debug_objfile_data_key.get (objfile)->real_sf;
}

static void
debug_sym_new_init (struct objfile *objfile)
{
  symfile_debug_printf ("sf->sym_new_init (%s)\n",
			objfile_debug_name (objfile));
  real_sym_fns (objfile)->sym_new_init (objfile);
}

static void
debug_sym_init (struct objfile *objfile)
{
  symfile_debug_printf ("sf->sym_init (%s)\n", objfile_debug_name (objfile));
  real_sym_fns (objfile)->sym_init (objfile);
}

static void
debug_sym_read (struct objfile *objfile, symfile_add_flags symfile_flags)
{
  symfile_debug_printf ("sf->sym_read (%s, 0x%x)\n",
			objfile_debug_name (objfile),
			(unsigned) symfile_flags.raw ());
  real_sym_fns (objfile)->sym_read (objfile, symfile_flags);
}

static void
debug_sym_finish (struct objfile *objfile)
{
  symfile_debug_printf ("sf->sym_finish (%s)\n",
			objfile_debug_name (objfile));
  real_sym_fns (objfile)->sym_finish (objfile);
}

static void
debug_sym_offsets (struct objfile *objfile, const section_addr_info &info)
{
  symfile_debug_printf ("sf->sym_offsets (%s, %s)\n",
			objfile_debug_name (objfile),
			host_address_to_string (&info));
  real_sym_fns (objfile)->sym_offsets (objfile, info);
}

static symfile_segment_data_up
debug_sym_segments (mirt *abfd)
{
  /* Segments are asked of the flavour's own functions, never through an
     objfile's copy.  */
  kiv_assert_not_reached ("debug_sym_segments called");
}

static void
debug_sym_read_linetable (struct objfile *objfile)
{
  symfile_debug_printf ("sf->sym_read_linetable (%s)\n",
			objfile_debug_name (objfile));
  real_sym_fns (objfile)->sym_read_linetable (objfile);
}

static kiv_byte *
debug_sym_relocate (struct objfile *objfile, mirt_section *sectp,
		    kiv_byte *buf)
{
  kiv_byte *retval
    = real_sym_fns (objfile)->sym_relocate (objfile, sectp, buf);

  symfile_debug_printf ("sf->sym_relocate (%s, %s, %s) = %s\n",
			objfile_debug_name (objfile),
			host_address_to_string (sectp),
			host_address_to_string (buf),
			host_address_to_string (retval));

  return retval;
}

static const std::vector<std::unique_ptr<probe>> &
debug_sym_get_probes (struct objfile *objfile)
{
  const std::vector<std::unique_ptr<probe>> &retval
    = real_sym_fns (objfile)->sym_probe_fns->sym_get_probes (objfile);

  symfile_debug_printf ("probes->sym_get_probes (%s) = %s\n",
			objfile_debug_name (objfile),
			host_address_to_string (retval.data ()));

  return retval;
}

static void
install_symfile_debug_logging (struct objfile *objfile)
{
  const struct sym_fns *real_sf;
  struct debug_sym_fns_data *debug_data;

  kiv_assert (!symfile_debug_installed (objfile));

  real_sf = objfile->sf;

  debug_data = symfile_debug_objfile_data_key.emplace (objfile);
  debug_data->real_sf = real_sf;

#define COPY_SF_PTR(from, to, name, func)	\
  do {						\
    if ((from)->name)				\
      (to)->debug_sf.name = func;		\
  } while (0)

  COPY_SF_PTR (real_sf, debug_data, sym_new_init, debug_sym_new_init);
  COPY_SF_PTR (real_sf, debug_data, sym_init, debug_sym_init);
  COPY_SF_PTR (real_sf, debug_data, sym_read, debug_sym_read);
  COPY_SF_PTR (real_sf, debug_data, sym_finish, debug_sym_finish);
  COPY_SF_PTR (real_sf, debug_data, sym_offsets, debug_sym_offsets);
  COPY_SF_PTR (real_sf, debug_data, sym_segments, debug_sym_segments);
  COPY_SF_PTR (real_sf, debug_data, sym_read_linetable,
	       debug_sym_read_linetable);
  COPY_SF_PTR (real_sf, debug_data, sym_relocate, debug_sym_relocate);
  if (real_sf->sym_probe_fns != nullptr)
    {
      debug_data->debug_probe_fns.sym_get_probes = debug_sym_get_probes;
      debug_data->debug_sf.sym_probe_fns = &debug_data->debug_probe_fns;
    }

#undef COPY_SF_PTR

  objfile->sf = &debug_data->debug_sf;
}

static void
uninstall_symfile_debug_logging (struct objfile *objfile)
{
  struct debug_sym_fns_data *debug_data;

  kiv_assert (symfile_debug_installed (objfile));

  debug_data = symfile_debug_objfile_data_key.get (objfile);

  objfile->sf = debug_data->real_sf;
  symfile_debug_objfile_data_key.clear (objfile);
}

void
objfile_set_sym_fns (struct objfile *objfile, const struct sym_fns *sf)
{
  if (symfile_debug_installed (objfile))
    {
      kiv_assert (debug_symfile);
      uninstall_symfile_debug_logging (objfile);
    }

  objfile->sf = sf;

  if (debug_symfile && sf != nullptr)
    install_symfile_debug_logging (objfile);
}

static void
set_debug_symfile (const char *args, int from_tty, struct cmd_list_element *c)
{
  for (struct program_space *pspace : program_spaces)
    for (objfile *objfile : pspace->objfiles ())
      {
	if (debug_symfile)
	  {
	    if (!symfile_debug_installed (objfile) && objfile->sf != nullptr)
	      install_symfile_debug_logging (objfile);
	  }
	else
	  {
	    if (symfile_debug_installed (objfile))
	      uninstall_symfile_debug_logging (objfile);
	  }
      }
}

static void
show_debug_symfile (struct ui_file *file, int from_tty,
		    struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Symfile debugging is %s.\n", value);
}

void _initialize_symfile_debug ();
void
_initialize_symfile_debug ()
{
  add_setshow_boolean_cmd ("symfile", no_class, &debug_symfile,
			   "Set debugging of the symfile functions.",
			   "Show debugging of the symfile functions.",
			   "When enabled, all calls to the symfile functions "
			   "are logged.",
			   set_debug_symfile, show_debug_symfile,
			   &setdebuglist, &showdebuglist);
}
