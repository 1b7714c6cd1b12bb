/* Shared libraries of a program space: bringing the list up to date
   against the inferior through the scheme of its architecture, reading
   the libraries' symbols, and the commands and settings.  */

#include "debugger/objfiles/solib.h"

#include <cstring>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/event-top.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/debuginfod.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/solib-search.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/symfile.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "kivsupport/rsp-low.h"
#include "kivsupport/tilde-expand.h"
#include "libtorv/libtorv.h"
#include "libtorv/xregex.h"
#include "zerulib/filenames.h"

bool auto_solib_add = true;
std::string solib_search_path;
bool debug_solib = false;

solib_list &
program_space_solibs (program_space *pspace)
{
  return pspace->solibs ();
}

/* The scheme of the current inferior's architecture, looked up anew at
   every call.  */
static const solib_ops *
current_solib_ops ()
{
  kivarch *arch = current_inferior ()->arch ();
  /* Before any architecture is selected no scheme has been chosen: the
     target-supplied list, the default of every architecture, stands in.  */
  if (arch == nullptr)
    return &solib_target_so_ops;
  return kivarch_so_ops (arch);
}

bool
libpthread_name_p (const char *path)
{
  return (strstr (path, "/libpthread") != nullptr
	  || strstr (path, "/libc.") != nullptr);
}

void
free_solib_list (solib_list &list)
{
  while (!list.empty ())
    {
      solib *so = &list.front ();
      list.pop_front ();
      delete so;
    }
}

void
solib::clear ()
{
  sections.clear ();
  handle = nullptr;
  symbols_loaded = false;
  objfile = nullptr;
  addr_low = addr_high = 0;
  host_name = target_name;

  const solib_ops *ops = current_solib_ops ();
  if (ops->clear_library != nullptr)
    ops->clear_library (*this);
}

/* The sections of ABFD as a section table: each allocated section of
   non-zero size, at its file address.  */
static target_section_table
library_section_table (mirt *abfd)
{
  target_section_table table;
  for (asection *sect = abfd->sections; sect != nullptr; sect = sect->next)
    if ((sect->flags & SEC_ALLOC) != 0 && sect->size != 0)
      table.emplace_back (sect->vma, sect->vma + sect->size, sect);
  return table;
}

/* Open SO's file and map its sections; whether the file was found.  */
static bool
map_library_sections (solib &so)
{
  const solib_ops *ops = current_solib_ops ();

  std::string filename = kiv_tilde_expand (so.host_name.c_str ());
  kiv_mirt_ref_ptr abfd = ops->mirt_open (filename.c_str ());

  /* A core file names the build ID each library had; a file found with
     another one is the wrong file.  */
  kiv::unique_xmalloc_ptr<char> build_id_hexstr
    = find_core_library_build_id (current_program_space->core_mirt (),
				  so.host_name.c_str ());
  if (build_id_hexstr != nullptr)
    {
      bool mismatch = false;
      if (abfd != nullptr && abfd->build_id != nullptr)
	{
	  std::string found = bin2hex (abfd->build_id->data,
				       (int) abfd->build_id->size);
	  mismatch = found != build_id_hexstr.get ();
	}
      if (abfd == nullptr || mismatch)
	{
	  /* No debuginfod client: the query never finds the file.  */
	  kiv::unique_xmalloc_ptr<char> name;
	  scoped_fd fd = debuginfod_exec_query
	    ((const unsigned char *) build_id_hexstr.get (), 0,
	     so.host_name.c_str (), &name);
	  if (fd.get () >= 0)
	    abfd = ops->mirt_open (name.get ());
	  else if (mismatch)
	    warning ("Build-id of %ps does not match core file.",
		     styled_string (file_name_style.style (),
				    filename.c_str ()));
	}
    }

  if (abfd == nullptr)
    return false;

  so.handle = std::move (abfd);
  so.host_name = so.handle->filename;
  so.sections = library_section_table (so.handle.get ());

  for (target_section &p : so.sections)
    {
      ops->relocate_section_addresses (so, &p);
      if (so.addr_low == 0 && so.addr_high == 0
	  && strcmp (p.the_mirt_section->name, ".text") == 0)
	{
	  so.addr_low = p.start_addr;
	  so.addr_high = p.end_addr;
	}
    }

  /* Later libraries of the same update may need to read this one's
     memory.  */
  current_program_space->add_target_sections (&so, so.sections);
  return true;
}

/* Unlink SO's objfile unless the user loaded it or another library uses
   it.  */
static void
remove_library_objfile (program_space *pspace, solib &so)
{
  if (so.objfile == nullptr || (so.objfile->flags & OBJF_USERLOADED) != 0)
    return;
  for (const solib &other : program_space_solibs (pspace))
    if (&other != &so && other.objfile == so.objfile)
      return;
  so.objfile->unlink ();
}

void
update_solib_list (int from_tty)
{
  const solib_ops *ops = current_solib_ops ();
  program_space *pspace = current_program_space;

  /* An attached process whose program is not loaded yet: its
     executable comes from the scheme.  Inferiors say whether they were
     attached once run control has them; until then none was.  */
  bool attached = false;
  if (attached && target_has_execution () && inferior_ptid != null_ptid
      && pspace->symfile_object_file == nullptr)
    {
      try
	{
	  ops->open_executable_symbols (from_tty);
	}
      catch (const kiv_exception_error &ex)
	{
	  exception_fprintf (kiv_stderr, ex,
			     "Error reading attached process's symbol "
			     "file.\n");
	}
    }

  solib_list inferior = ops->current_sos ();

  /* Known libraries that the inferior still has stay; the others are
     gone.  */
  for (auto it = program_space_solibs (pspace).begin (); it != program_space_solibs (pspace).end ();)
    {
      solib &known = *it;
      solib *match = nullptr;
      for (solib &listed : inferior)
	if (ops->same_library != nullptr
	    ? ops->same_library (known, listed)
	    : filename_cmp (known.target_name.c_str (),
			    listed.target_name.c_str ()) == 0)
	  {
	    match = &listed;
	    break;
	  }

      if (match != nullptr)
	{
	  inferior.erase (*match);
	  delete match;
	  ++it;
	  continue;
	}

      interps_notify_solib_unloaded (known);
      kiv::observers::solib_unloaded.notify (pspace, known);
      pspace->removed_solib_names.push_back (known.host_name);
      it = program_space_solibs (pspace).erase (it);
      remove_library_objfile (pspace, known);
      pspace->remove_target_sections (&known);
      delete &known;
    }

  if (inferior.empty ())
    return;

  int not_found = 0;
  const char *not_found_filename = nullptr;
  for (solib &so : inferior)
    {
      pspace->new_solibs.push_back (&so);

      try
	{
	  if (!map_library_sections (so))
	    {
	      if (not_found == 0)
		not_found_filename = so.target_name.c_str ();
	      not_found++;
	    }
	}
      catch (const kiv_exception_error &e)
	{
	  exception_fprintf (kiv_stderr, e,
			     "Error while mapping shared library "
			     "sections:\n");
	}

      interps_notify_solib_loaded (so);
      kiv::observers::solib_loaded.notify (so);
    }

  std::string first_missing
    = not_found_filename != nullptr ? not_found_filename : "";
  program_space_solibs (pspace).splice (std::move (inferior));

  if (not_found == 1)
    warning ("Could not load shared library symbols for %ps.\n"
	     "Do you need \"set solib-search-path\" or \"set sysroot\"?",
	     styled_string (file_name_style.style (), first_missing.c_str ()));
  else if (not_found > 1)
    warning ("Could not load shared library symbols for %d libraries, "
	     "e.g. %ps.\nUse the \"info sharedlibrary\" command to see the "
	     "complete listing.\nDo you need \"set solib-search-path\" or "
	     "\"set sysroot\"?",
	     not_found,
	     styled_string (file_name_style.style (), first_missing.c_str ()));
}

bool
solib_read_symbols (solib &so, unsigned flags)
{
  if (so.symbols_loaded || so.handle == nullptr)
    return false;

  try
    {
      so.objfile = nullptr;
      for (objfile *objfile : current_program_space->objfiles ())
	if (filename_cmp (objfile_name (objfile), so.host_name.c_str ()) == 0
	    && objfile->addr_low == so.addr_low)
	  {
	    so.objfile = objfile;
	    break;
	  }

      if (so.objfile == nullptr)
	{
	  section_addr_info sap;
	  for (const target_section &p : so.sections)
	    sap.emplace_back (p.start_addr, p.the_mirt_section->name,
			      p.the_mirt_section->index);
	  so.objfile = symbol_file_add_from_mirt (so.handle,
						  so.host_name.c_str (),
						  symfile_add_flags ((symfile_add_flag) flags),
						  &sap, OBJF_SHARED, nullptr);
	  so.objfile->addr_low = so.addr_low;
	}
      so.symbols_loaded = true;
    }
  catch (const kiv_exception_error &e)
    {
      exception_fprintf (kiv_stderr, e, "Error while reading shared library "
			 "symbols for %s:\n", so.host_name.c_str ());
    }
  return true;
}

void
solib_add (const char *pattern, int from_tty, int readsyms)
{
  if (print_symbol_loading_p (from_tty, 0, 0))
    {
      if (pattern != nullptr)
	kiv_printf ("Loading symbols for shared libraries: %s\n", pattern);
      else
	kiv_printf ("Loading symbols for shared libraries.\n");
    }

  current_program_space->solib_add_count++;

  if (pattern != nullptr)
    {
      const char *re_err = xre_comp (pattern);
      if (re_err != nullptr)
	error ("Invalid regexp: %s", re_err);
    }

  update_solib_list (from_tty);

  unsigned add_flags = SYMFILE_DEFER_BP_RESET;
  if (from_tty)
    add_flags |= SYMFILE_VERBOSE;

  bool any_matches = false;
  bool loaded_any_symbols = false;
  for (solib &so : program_space_solibs (current_program_space))
    if (pattern == nullptr || xre_exec (so.host_name.c_str ()))
      {
	any_matches = true;
	if (readsyms || libpthread_name_p (so.host_name.c_str ()))
	  {
	    if (so.symbols_loaded)
	      {
		if (pattern != nullptr && (from_tty || info_verbose))
		  kiv_printf ("Symbols already loaded for %ps\n",
			      styled_string (file_name_style.style (),
					     so.host_name.c_str ()));
	      }
	    else if (solib_read_symbols (so, add_flags))
	      loaded_any_symbols = true;
	  }
      }

  /* Breakpoints are re-set, once they exist, for the new symbols.  */
  if (from_tty && pattern != nullptr && !any_matches)
    kiv_printf ("No loaded shared libraries match the pattern `%s'.\n",
		pattern);

  if (loaded_any_symbols)
    kivarch_reinit_frame_cache ();
}

/* "info sharedlibrary".  */
static void
info_sharedlibrary_command (const char *pattern, int from_tty)
{
  bool so_missing_debug_info = false;
  ui_out *uiout = current_uiout;

  if (pattern != nullptr)
    {
      const char *re_err = xre_comp (pattern);
      if (re_err != nullptr)
	error ("Invalid regexp: %s", re_err);
    }

  kivarch *arch = current_inferior ()->arch ();
  int ptr_bit = arch != nullptr ? kivarch_ptr_bit (arch) : 64;
  int addr_width = 4 + (ptr_bit / 4);

  update_solib_list (from_tty);

  int nr_libs = 0;
  for (const solib &so : program_space_solibs (current_program_space))
    if (!so.host_name.empty ()
	&& (pattern == nullptr || xre_exec (so.host_name.c_str ())))
      ++nr_libs;

  {
    ui_out_emit_table table_emitter (uiout, 4, nr_libs, "SharedLibraryTable");
    uiout->table_header (addr_width - 1, ui_left, "from", "From");
    uiout->table_header (addr_width - 1, ui_left, "to", "To");
    uiout->table_header (12 - 1, ui_left, "syms-read", "Syms Read");
    uiout->table_header (0, ui_noalign, "name", "Shared Object Library");
    uiout->table_body ();

    for (const solib &so : program_space_solibs (current_program_space))
      {
	if (so.host_name.empty ())
	  continue;
	if (pattern != nullptr && !xre_exec (so.host_name.c_str ()))
	  continue;

	ui_out_emit_tuple tuple_emitter (uiout, "lib");
	if (so.addr_high != 0)
	  {
	    uiout->field_core_addr ("from", arch, so.addr_low);
	    uiout->field_core_addr ("to", arch, so.addr_high);
	  }
	else
	  {
	    uiout->field_skip ("from");
	    uiout->field_skip ("to");
	  }

	if (!top_level_interpreter ()->interp_ui_out ()->is_mi_like_p ()
	    && so.symbols_loaded && so.objfile != nullptr
	    && !objfile_has_full_symbols (so.objfile)
	    && !so.objfile->has_partial_symbols ())
	  {
	    so_missing_debug_info = true;
	    uiout->field_string ("syms-read", "Yes (*)");
	  }
	else
	  uiout->field_string ("syms-read", so.symbols_loaded ? "Yes" : "No");

	uiout->field_string ("name", so.host_name, file_name_style.style ());
	uiout->text ("\n");
      }
  }

  if (nr_libs == 0)
    {
      if (pattern != nullptr)
	uiout->message ("No shared libraries matched.\n");
      else
	uiout->message ("No shared libraries loaded at this time.\n");
    }
  else if (so_missing_debug_info)
    uiout->message ("(*): Shared library is missing debugging "
		    "information.\n");
}

bool
solib_contains_address_p (const solib &solib, CORE_ADDR address)
{
  for (const target_section &p : solib.sections)
    if (p.start_addr <= address && address < p.end_addr)
      return true;
  return false;
}

const char *
solib_name_from_address (program_space *pspace, CORE_ADDR address)
{
  for (const solib &so : program_space_solibs (pspace))
    if (solib_contains_address_p (so, address))
      return so.host_name.c_str ();
  return nullptr;
}

bool
solib_keep_data_in_core (CORE_ADDR vaddr, unsigned long size)
{
  const solib_ops *ops = current_solib_ops ();
  if (ops->keep_data_in_core != nullptr)
    return ops->keep_data_in_core (vaddr, size);
  return false;
}

void
clear_solib (program_space *pspace)
{
  const solib_ops *ops = current_solib_ops ();

  while (!program_space_solibs (pspace).empty ())
    {
      solib &so = program_space_solibs (pspace).front ();
      program_space_solibs (pspace).pop_front ();
      interps_notify_solib_unloaded (so);
      kiv::observers::solib_unloaded.notify (pspace, so);
      pspace->remove_target_sections (&so);
      delete &so;
    }

  if (ops->clear_solib != nullptr)
    ops->clear_solib (pspace);
}

void
no_shared_libraries (const char *ignored, int from_tty)
{
  clear_solib (current_program_space);
  objfile_purge_solibs ();
}

void
solib_create_inferior_hook (int from_tty)
{
  current_solib_ops ()->solib_create_inferior_hook (from_tty);
}

bool
in_solib_dynsym_resolve_code (CORE_ADDR pc)
{
  return current_solib_ops ()->in_dynsym_resolve_code (pc);
}

void
update_solib_breakpoints ()
{
  const solib_ops *ops = current_solib_ops ();
  if (ops->update_breakpoints != nullptr)
    ops->update_breakpoints ();
}

void
handle_solib_event ()
{
  const solib_ops *ops = current_solib_ops ();
  if (ops->handle_event != nullptr)
    ops->handle_event ();

  current_inferior ()->pspace->clear_solib_cache ();
  solib_add (nullptr, 0, auto_solib_add);
}

static void
sharedlibrary_command (const char *args, int from_tty)
{
  dont_repeat ();
  solib_add (args, from_tty, 1);
}

/* A library the user loaded by hand and then removed leaves the list of
   libraries.  */
static void
forget_user_loaded_objfile (struct objfile *objfile)
{
  if ((objfile->flags & OBJF_USERLOADED) == 0)
    return;
  for (solib &so : program_space_solibs (objfile->pspace ()))
    if (so.objfile == objfile)
      so.objfile = nullptr;
}

static void
show_auto_solib_add (ui_file *file, int from_tty, cmd_list_element *c,
		     const char *value)
{
  kiv_printf (file, "Autoloading of shared library symbols is %s.\n", value);
}

static void
show_solib_search_path (ui_file *file, int from_tty, cmd_list_element *c,
			const char *value)
{
  kiv_printf (file, "The search path for loading non-absolute shared library "
	      "symbol files is %s.\n", value);
}

void _initialize_solib ();
void
_initialize_solib ()
{
  kiv::observers::free_objfile.attach (forget_user_loaded_objfile, "solib");
  kiv::observers::inferior_execd.attach
    ([] (inferior *exec_inf, inferior *follow_inf)
       {
	 solib_create_inferior_hook (0);
       }, "solib");

  add_com ("sharedlibrary", class_files, sharedlibrary_command,
	   "Load shared object library symbols for files matching REGEXP.\n"
	   "Usage: sharedlibrary [REGEXP]");
  cmd_list_element *info_sharedlibrary_cmd
    = add_info ("sharedlibrary", info_sharedlibrary_command,
		"Status of loaded shared object libraries.");
  add_info_alias ("dll", info_sharedlibrary_cmd, 1);
  add_com ("nosharedlibrary", class_files, no_shared_libraries,
	   "Unload all shared object library symbols.");

  add_setshow_boolean_cmd ("auto-solib-add", class_support, &auto_solib_add,
			   "Set autoloading of shared library symbols.",
			   "Show autoloading of shared library symbols.",
			   "If \"on\", symbols from all shared object libraries "
			   "will be loaded\nautomatically when the inferior "
			   "begins execution, when the dynamic linker\ninforms "
			   "kiv that a new library has been loaded, or when "
			   "attaching to the\ninferior.  Otherwise, symbols "
			   "must be loaded manually, using `sharedlibrary'.",
			   nullptr, show_auto_solib_add, &setlist, &showlist);

  add_setshow_optional_filename_cmd ("solib-search-path", class_support,
				     &solib_search_path,
				     "Set the search path for loading "
				     "non-absolute shared library symbol "
				     "files.",
				     "Show the search path for loading "
				     "non-absolute shared library symbol "
				     "files.",
				     "This takes precedence over the "
				     "environment variables PATH and "
				     "LD_LIBRARY_PATH.",
				     nullptr, show_solib_search_path,
				     &setlist, &showlist);

  add_setshow_boolean_cmd ("solib", class_maintenance, &debug_solib,
			   "Set solib debugging.",
			   "Show solib debugging.",
			   "When true, solib-related debugging output is "
			   "enabled.",
			   nullptr, nullptr, &setdebuglist, &showdebuglist);
}
