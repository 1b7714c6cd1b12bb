/* Symbol-file loading: the readers of each object-file flavour, and the
   steps every symbol file goes through to become an objfile with
   symbols.  */

#include "debugger/symtab/symfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-style.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/objfiles/solib.h"
#include "debugger/target/target.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/complaints.h"
#include "debugger/objfiles/minidebug.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/main-name.h"
#include "debugger/symtab/source.h"
#include "debugger/top/main.h"
#include "debugger/top/observable.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/tilde-expand.h"
#include "mirt/mirt.h"

/* Nesting of symbol tables being read.  */
int currently_reading_symtab = 0;

/* "set print symbol-loading".  */
static const char print_symbol_loading_off[] = "off";
static const char print_symbol_loading_brief[] = "brief";
static const char print_symbol_loading_full[] = "full";
static const char *print_symbol_loading_enums[] =
{
  print_symbol_loading_off,
  print_symbol_loading_brief,
  print_symbol_loading_full,
  nullptr
};
static const char *print_symbol_loading = print_symbol_loading_full;

/* The readers of each flavour, in registration order.  */

struct registered_sym_fns
{
  registered_sym_fns (enum mirt_flavour sym_flavour_,
		      const struct sym_fns *sym_fns_)
    : sym_flavour (sym_flavour_), sym_fns (sym_fns_)
  {}

  enum mirt_flavour sym_flavour;
  const struct sym_fns *sym_fns;
};

static std::vector<registered_sym_fns> symtab_fns;

void
add_symtab_fns (enum mirt_flavour flavour, const struct sym_fns *sf)
{
  symtab_fns.emplace_back (flavour, sf);
}

/* The readers of ABFD's flavour; null for the flavours that carry no
   symbols.  */

const struct sym_fns *
find_sym_fns (mirt *abfd)
{
  enum mirt_flavour our_flavour = abfd->target->flavour;

  if (our_flavour == mirt_target_srec_flavour
      || our_flavour == mirt_target_ihex_flavour
      || our_flavour == mirt_target_tekhex_flavour)
    return nullptr;

  for (const registered_sym_fns &rsf : symtab_fns)
    if (our_flavour == rsf.sym_flavour)
      return rsf.sym_fns;

  error ("I'm sorry, Dave, I can't do that.  Symbol format `%s' unknown.",
	 abfd->target->name);
}

bool
print_symbol_loading_p (int from_tty, int exec, int full)
{
  if (!from_tty && !info_verbose)
    return false;

  if (exec)
    {
      /* The executable's messages are few: "brief" shows them all.  */
      return print_symbol_loading != print_symbol_loading_off;
    }
  if (full)
    return print_symbol_loading == print_symbol_loading_full;
  return print_symbol_loading == print_symbol_loading_brief;
}

scoped_restore_tmpl<int>
increment_reading_symtab ()
{
  kiv_assert (currently_reading_symtab >= 0);
  return make_scoped_restore (&currently_reading_symtab,
			      currently_reading_symtab + 1);
}

int
get_section_index (struct objfile *objfile, const char *section_name)
{
  asection *sect = mirt_get_section_by_name (objfile->obfd.get (),
					     section_name);

  if (sect != nullptr)
    return sect->index;
  else
    return -1;
}

/* Opening files.  */

kiv_mirt_ref_ptr
symfile_mirt_open (const char *name)
{
  int desc = -1;

  std::string absolute_name;
  if (!is_target_filename (name))
    {
      std::string expanded_name = kiv_tilde_expand (name);

      /* The current directory first, then PATH.  */
      kiv::unique_xmalloc_ptr<char> found;
      const char *path = getenv ("PATH");
      desc = openp (path, OPENP_CWD_FIRST | OPENP_REALPATH,
		    expanded_name.c_str (), O_RDONLY, &found);
      if (desc < 0)
	perror_with_name (expanded_name.c_str ());

      absolute_name = found.get ();
      name = absolute_name.c_str ();
    }

  kiv_mirt_ref_ptr sym_mirt (kiv_mirt_open (name, nullptr, desc, true));
  if (sym_mirt == nullptr)
    error ("`%s': can't open to read symbols: %s.", name,
	   mirt_errmsg (mirt_get_error ()));

  if (!mirt_check_format (sym_mirt.get (), mirt_object))
    error ("`%s': can't read symbols: %s.", name,
	   mirt_errmsg (mirt_get_error ()));

  return sym_mirt;
}

kiv_mirt_ref_ptr
symfile_mirt_open_no_error (const char *name)
{
  try
    {
      return symfile_mirt_open (name);
    }
  catch (const kiv_exception_error &err)
    {
      warning ("%s", err.what ());
    }

  return nullptr;
}

/* The entry point of OBJFILE's file, once per shared storage.  */

void
init_entry_point_info (struct objfile *objfile)
{
  auto *ei = &objfile->per_mirt->entry_info;

  if (ei->initialized)
    return;
  ei->initialized = true;

  mirt *abfd = objfile->obfd.get ();

  if ((abfd->flags & MIRT_EXEC_P) != 0)
    {
      ei->entry_point_p = true;
      ei->entry_point = unrelocated_addr (abfd->start_address);
    }
  else if ((abfd->flags & MIRT_DYNAMIC) != 0
	   && abfd->start_address != 0)
    {
      /* A shared object with a start address can be run too.  */
      ei->entry_point_p = true;
      ei->entry_point = unrelocated_addr (abfd->start_address);
    }
  else
    ei->entry_point_p = false;

  if (ei->entry_point_p)
    {
      CORE_ADDR entry_point = CORE_ADDR (ei->entry_point);
      struct kivarch *arch = objfile->arch ();

      /* A function descriptor holds the code address; then drop the
	 bits that are not part of the address.  A file that no back end
	 claims has no architecture to ask.  */
      if (arch != nullptr)
	{
	  entry_point
	    = kivarch_convert_from_func_ptr_addr
		(arch, entry_point, current_inferior ()->top_target ());
	  entry_point = kivarch_addr_bits_remove (arch, entry_point);
	}
      ei->entry_point = unrelocated_addr (entry_point);

      /* The section that holds it, by unrelocated range.  */
      bool found = false;
      for (obj_section *osect : objfile->sections ())
	{
	  asection *sect = osect->the_mirt_section;

	  if (entry_point >= sect->vma
	      && entry_point < sect->vma + sect->size)
	    {
	      ei->the_mirt_section_index = kiv_mirt_section_index (abfd, sect);
	      found = true;
	      break;
	    }
	}

      if (!found)
	{
	  if (objfile->sect_index_text == -1)
	    internal_error ("sect_index_text not initialized");
	  ei->the_mirt_section_index = objfile->sect_index_text;
	}
    }
}

/* Read the minimal and partial symbols of OBJFILE, and an embedded
   compressed symbol table when there is nothing better.  */

static void
read_objfile_symbols (struct objfile *objfile, symfile_add_flags add_flags)
{
  (*objfile->sf->sym_read) (objfile, add_flags);
  objfile->per_mirt->minsyms_read = true;

  /* The symbol table embedded in ".gnu_debugdata" stands in for
     debugging information only where there is none at all.  */
  if (!objfile->has_partial_symbols ()
      && objfile->separate_debug_objfile == nullptr
      && objfile->separate_debug_objfile_backlink == nullptr)
    {
      kiv_mirt_ref_ptr abfd (find_separate_debug_file_in_section (objfile));

      if (abfd != nullptr)
	{
	  /* The handle's name describes the section, not a file.  */
	  symbol_file_add_separate (abfd, abfd->filename,
				    add_flags | SYMFILE_NOT_FILENAME,
				    objfile);
	}
    }
}

/* Run the readers' start-up on OBJFILE and compute its section
   offsets from ADDRS.  */

static void
syms_from_objfile_1 (struct objfile *objfile,
		     section_addr_info *addrs,
		     symfile_add_flags add_flags)
{
  section_addr_info local_addr;
  const bool mainline = (add_flags & SYMFILE_MAINLINE) != 0;

  objfile_set_sym_fns (objfile, find_sym_fns (objfile->obfd.get ()));
  objfile->qf.clear ();

  if (objfile->sf == nullptr)
    {
      /* No reader: every section stays where the file says.  */
      int num_sections = kiv_mirt_count_sections (objfile->obfd.get ());

      objfile->section_offsets.assign (num_sections, 0);
      return;
    }

  /* An error from here on removes the objfile, and for a main symbol
     file clears what used the old symbols.  */
  struct objfile_remover
  {
    objfile_remover (struct objfile *o, bool mainline)
      : m_objfile (o), m_mainline (mainline)
    {}

    ~objfile_remover ()
    {
      if (m_objfile != nullptr)
	{
	  m_objfile->unlink ();
	  if (m_mainline)
	    clear_symtab_users (0);
	}
    }

    void release ()
    { m_objfile = nullptr; }

    struct objfile *m_objfile;
    bool m_mainline;
  } remover (objfile, mainline);

  if (addrs == nullptr)
    addrs = &local_addr;

  /* A new main symbol file replaces the old one.  */
  if (mainline)
    {
      if (current_program_space->symfile_object_file != nullptr)
	{
	  current_program_space->symfile_object_file->unlink ();
	  kiv_assert (current_program_space->symfile_object_file == nullptr);
	}

      /* Readers keep state across files of one program.  */
      (*objfile->sf->sym_new_init) (objfile);
    }

  if (!addrs->empty ())
    addr_info_make_relative (addrs, objfile->obfd.get ());

  (*objfile->sf->sym_init) (objfile);
  clear_complaints ();

  (*objfile->sf->sym_offsets) (objfile, *addrs);

  read_objfile_symbols (objfile, add_flags);

  remover.release ();
}

/* Tell the objfile's readers that it is complete.  */

static void
finish_new_objfile (struct objfile *objfile, symfile_add_flags add_flags)
{
  if ((add_flags & SYMFILE_MAINLINE) != 0)
    {
      /* The main symbol file: what used the old symbols starts again.  */
      current_program_space->symfile_object_file = objfile;

      clear_symtab_users (add_flags);
    }
  else if ((add_flags & SYMFILE_DEFER_BP_RESET) == 0)
    {
      /* Breakpoints are set again by the breakpoint module when it
	 hears of the new objfile.  */
    }

  clear_complaints ();
}

struct objfile *
symbol_file_add_with_addrs (const kiv_mirt_ref_ptr &abfd, const char *name,
			    symfile_add_flags add_flags,
			    section_addr_info *addrs,
			    objfile_flags flags, struct objfile *parent)
{
  struct objfile *objfile;
  const int from_tty = (add_flags & SYMFILE_VERBOSE) != 0;
  const int mainline = (add_flags & SYMFILE_MAINLINE) != 0;
  const int always_confirm = (add_flags & SYMFILE_ALWAYS_CONFIRM) != 0;
  const int should_print = (print_symbol_loading_p (from_tty, mainline, 1)
			    && (readnow_symbol_files
				|| (add_flags & SYMFILE_NO_READ) == 0));

  if (readnow_symbol_files)
    {
      flags |= OBJF_READNOW;
      add_flags &= ~SYMFILE_NO_READ;
    }
  else if (readnever_symbol_files
	   || (parent != nullptr && (parent->flags & OBJF_READNEVER)))
    {
      flags |= OBJF_READNEVER;
      add_flags |= SYMFILE_NO_READ;
    }
  if ((add_flags & SYMFILE_NOT_FILENAME) != 0)
    flags |= OBJF_NOT_FILENAME;

  /* Replacing symbols the program already has is asked first.  */
  if (from_tty
      && (always_confirm
	  || ((have_full_symbols () || have_partial_symbols ())
	      && mainline))
      && !query ("Load new symbol table from \"%s\"? ", name))
    error ("Not confirmed.");

  if (mainline)
    flags |= OBJF_MAINLINE;
  objfile = objfile::make (abfd, name, flags, parent);

  if (should_print)
    {
      kiv_printf ("Reading symbols from %ps...\n",
		  styled_string (file_name_style.style (), name));
    }
  syms_from_objfile_1 (objfile, addrs, add_flags);

  init_entry_point_info (objfile);

  /* A read-now objfile is expanded at once.  */
  if ((flags & OBJF_READNOW))
    {
      if (should_print)
	kiv_printf ("Expanding full symbols from %ps...\n",
		    styled_string (file_name_style.style (), name));

      objfile->expand_all_symtabs ();
    }

  /* No debugging information at all, not even through a separate debug
     file.  */
  if (should_print && !objfile_has_symbols (objfile)
      && objfile->separate_debug_objfile == nullptr)
    kiv_printf ("(No debugging symbols found in %ps)\n",
		styled_string (file_name_style.style (), name));

  kiv_flush (kiv_stdout);

  if (objfile->sf != nullptr)
    finish_new_objfile (objfile, add_flags);

  kiv::observers::new_objfile.notify (objfile);

  return objfile;
}

struct objfile *
symbol_file_add_from_mirt (const kiv_mirt_ref_ptr &abfd, const char *name,
			   symfile_add_flags add_flags,
			   section_addr_info *addrs,
			   objfile_flags flags, struct objfile *parent)
{
  return symbol_file_add_with_addrs (abfd, name, add_flags, addrs, flags,
				     parent);
}

struct objfile *
symbol_file_add (const char *name, symfile_add_flags add_flags,
		 section_addr_info *addrs, objfile_flags flags)
{
  kiv_mirt_ref_ptr abfd (symfile_mirt_open (name));

  return symbol_file_add_from_mirt (abfd, name, add_flags, addrs,
				    flags, nullptr);
}

void
symbol_file_add_separate (const kiv_mirt_ref_ptr &abfd, const char *name,
			  symfile_add_flags symfile_flags,
			  struct objfile *objfile)
{
  /* The separate debug file sits where the objfile it serves sits.  */
  section_addr_info sap = build_section_addr_info_from_objfile (objfile);

  symbol_file_add_with_addrs
    (abfd, name, symfile_flags, &sap,
     objfile->flags & (OBJF_SHARED | OBJF_READNOW
		       | OBJF_USERLOADED | OBJF_MAINLINE),
     objfile);
}

void
symbol_file_add_main (const char *args, symfile_add_flags add_flags)
{
  symbol_file_add_main_1 (args, add_flags, 0, 0);
}

void
symbol_file_add_main_1 (const char *args, symfile_add_flags add_flags,
			objfile_flags flags, CORE_ADDR reloff)
{
  add_flags |= SYMFILE_MAINLINE;

  struct objfile *objfile = symbol_file_add (args, add_flags, nullptr,
					     flags);
  if (reloff != 0)
    objfile_rebase (objfile, reloff);

  /* The frames built on the old symbols are gone.  */
  kivarch_reinit_frame_cache ();

  if ((add_flags & SYMFILE_NO_READ) == 0)
    set_initial_language ();
}

void
symbol_file_clear (int from_tty)
{
  if ((have_full_symbols () || have_partial_symbols ())
      && from_tty
      && (current_program_space->symfile_object_file
	  ? !query ("Discard symbol table from `%s'? ",
		    objfile_name (current_program_space->symfile_object_file))
	  : !query ("Discard symbol table? ")))
    error ("Not confirmed.");

  /* The libraries refer to their objfiles: they go first.  */
  no_shared_libraries (nullptr, from_tty);

  current_program_space->free_all_objfiles ();

  clear_symtab_users (0);

  kiv_assert (current_program_space->symfile_object_file == nullptr);
  if (from_tty)
    kiv_printf ("No symbol file now.\n");
}

void
clear_symtab_users (symfile_add_flags add_flags)
{
  /* Everything that caches positions or symbols forgets them.  */
  clear_pc_function_cache ();
  kiv::observers::all_objfiles_removed.notify (current_program_space);
}

/* Choose the language of "main", when it is first needed.  */

static void
set_initial_language_callback ()
{
  enum language lang = main_language ();
  enum language default_lang = language_c;

  if (lang == language_unknown)
    {
      const char *name = main_name ();
      struct symbol *sym
	= lookup_symbol_in_language (name, nullptr, SEARCH_FUNCTION_DOMAIN,
				     default_lang, nullptr).symbol;

      if (sym != nullptr)
	lang = sym->language ();
    }

  if (lang == language_unknown)
    lang = default_lang;

  set_language (lang);
  expected_language = current_language;
}

void
set_initial_language ()
{
  if (language_mode == 1)
    return;

  lazily_set_language (set_initial_language_callback);
}

/* Relocating debug sections.  */

kiv_byte *
default_symfile_relocate (struct objfile *objfile, asection *sectp,
			  kiv_byte *buf)
{
  /* Only sections with relocations need relocating.  */
  if ((sectp->flags & SEC_RELOC) == 0)
    return nullptr;

  /* Applying a relocatable file's relocations to its debug sections
     needs the object-file library's generic linker, which it does not
     have.  */
  error ("`%s': relocating debugging information of relocatable files "
	 "is not supported", objfile_name (objfile));
}

kiv_byte *
symfile_relocate_debug_section (struct objfile *objfile,
				asection *sectp, kiv_byte *buf)
{
  kiv_assert (objfile->sf->sym_relocate);

  return (*objfile->sf->sym_relocate) (objfile, sectp, buf);
}

static void
show_print_symbol_loading (struct ui_file *file, int from_tty,
			   struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Printing of symbol loading messages is \"%s\".\n",
	      value);
}

void _initialize_symfile ();
void
_initialize_symfile ()
{
  add_setshow_enum_cmd ("symbol-loading", no_class,
			print_symbol_loading_enums, &print_symbol_loading,
			"Set printing of symbol loading messages.",
			"Show printing of symbol loading messages.",
			"off   == turn all messages off\n"
			"brief == print messages for the executable,\n"
			"\t and brief messages for shared libraries\n"
			"full  == print messages for the executable,\n"
			"\t and messages for each shared library.",
			nullptr,
			show_print_symbol_loading,
			&setprintlist, &showprintlist);

  /* The objfile's sections leave the program space's section table with
     it.  */
  kiv::observers::free_objfile.attach
    ([] (struct objfile *objfile)
       {
	 objfile->pspace ()->remove_target_sections (objfile);
       },
     "symfile");
}
