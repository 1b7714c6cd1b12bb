/* "symbol-file", "add-symbol-file" and "remove-symbol-file".  */

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/kivarch/frame-links.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/kivarch/target-section.h"
#include "debugger/lang/expression.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/objfiles/solib.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/symfile.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/kiv-argv.h"
#include "kivsupport/tilde-expand.h"
#include "zerulib/filenames.h"

/* Handle the option ARGV[*IDX] that both symbol-file commands take:
   "-readnow", "-readnever" or "-o OFF"; false for any other word.  */

static bool
parse_symfile_read_option (kiv_argv &argv, int *idx, objfile_flags *flags,
			   CORE_ADDR *offset, bool *seen_offset)
{
  const char *arg = argv[*idx];
  if (strcmp (arg, "-readnow") == 0)
    *flags |= OBJF_READNOW;
  else if (strcmp (arg, "-readnever") == 0)
    *flags |= OBJF_READNEVER;
  else if (strcmp (arg, "-o") == 0)
    {
      arg = argv[++*idx];
      if (arg == nullptr)
	error ("Missing argument to -o");
      *offset = parse_and_eval_address (arg);
      *seen_offset = true;
    }
  else
    return false;
  return true;
}

/* "symbol-file [-readnow | -readnever] [-o OFF] [--] FILE".  */

static void
symbol_file_command (const char *args, int from_tty)
{
  dont_repeat ();

  if (args == nullptr)
    {
      symbol_file_clear (from_tty);
      return;
    }

  objfile_flags flags = OBJF_USERLOADED;
  symfile_add_flags add_flags = SYMFILE_DEFER_BP_RESET;
  if (from_tty)
    add_flags |= SYMFILE_VERBOSE;

  kiv_argv built_argv (args);
  const char *name = nullptr;
  bool stop_processing_options = false;
  CORE_ADDR offset = 0;
  bool seen_offset = false;

  for (int idx = 0; idx < built_argv.count (); ++idx)
    {
      const char *arg = built_argv[idx];
      if (stop_processing_options || *arg != '-')
	{
	  if (name == nullptr)
	    name = arg;
	  else
	    error ("Unrecognized argument \"%s\"", arg);
	}
      else if (parse_symfile_read_option (built_argv, &idx, &flags, &offset,
					  &seen_offset))
	continue;
      else if (strcmp (arg, "--") == 0)
	stop_processing_options = true;
      else
	error ("Unrecognized argument \"%s\"", arg);
    }

  if (name == nullptr)
    error ("no symbol file name was specified");

  if ((flags & OBJF_READNOW) && (flags & OBJF_READNEVER))
    error ("-readnow and -readnever cannot be used simultaneously");

  symbol_file_add_main_1 (name, add_flags, flags, offset);
  solib_create_inferior_hook (from_tty);

  /* Breakpoints and variable objects would be re-set here once they
     exist.  */
}

/* Add OFFSET to every section of OBJF that SECTION_ADDRS does not
   place.  */

static void
offset_unplaced_sections (struct objfile *objf,
			  const section_addr_info &section_addrs,
			  CORE_ADDR offset)
{
  std::vector<CORE_ADDR> new_offsets (objf->section_offsets.size (), offset);
  section_addr_info objf_addrs = build_section_addr_info_from_objfile (objf);

  std::vector<const other_sections *> objf_sorted = addrs_section_sort (objf_addrs);
  std::vector<const other_sections *> user_sorted
    = addrs_section_sort (section_addrs);

  size_t cursor = 0;
  for (const other_sections *sect : objf_sorted)
    {
      const char *sect_name = addr_section_name (sect->name.c_str ());
      while (cursor < user_sorted.size ()
	     && strcmp (addr_section_name (user_sorted[cursor]->name.c_str ()),
			sect_name) < 0)
	++cursor;

      if (cursor < user_sorted.size ()
	  && strcmp (addr_section_name (user_sorted[cursor]->name.c_str ()),
		     sect_name) == 0)
	{
	  /* Placed by the user: no offset.  Each placement counts
	     once.  */
	  ++cursor;
	  if (sect->sectindex >= 0
	      && (size_t) sect->sectindex < new_offsets.size ())
	    new_offsets[sect->sectindex] = 0;
	}
    }

  objfile_relocate (objf, new_offsets);
}

/* "add-symbol-file FILE [-readnow | -readnever] [-o OFF] [ADDR]
   [-s SECT-NAME SECT-ADDR]...".  */

static void
add_symbol_file_command (const char *args, int from_tty)
{
  struct kivarch *arch = get_current_arch ();
  std::string filename;
  objfile_flags flags = OBJF_USERLOADED | OBJF_SHARED;
  symfile_add_flags add_flags = 0;
  if (from_tty)
    add_flags |= SYMFILE_VERBOSE;

  struct sect_opt
  {
    const char *name;
    const char *value;
  };

  dont_repeat ();

  if (args == nullptr)
    error ("add-symbol-file takes a file name and an address");

  kiv_argv argv (args);

  /* The address of .text comes first, when given.  */
  std::vector<sect_opt> sect_opts = { { ".text", nullptr } };
  bool stop_processing_options = false;
  CORE_ADDR offset = 0;
  bool seen_offset = false;
  bool seen_addr = false;

  for (int i = 0; i < argv.count (); ++i)
    {
      const char *arg = argv[i];

      if (stop_processing_options || *arg != '-')
	{
	  if (filename.empty ())
	    filename = kiv_tilde_expand (arg);
	  else if (!seen_addr)
	    {
	      sect_opts[0].value = arg;
	      seen_addr = true;
	    }
	  else
	    error ("Unrecognized argument \"%s\"", arg);
	}
      else if (parse_symfile_read_option (argv, &i, &flags, &offset,
					  &seen_offset))
	continue;
      else if (strcmp (arg, "-s") == 0)
	{
	  if (argv[i + 1] == nullptr)
	    error ("Missing section name after \"-s\"");
	  else if (argv[i + 2] == nullptr)
	    error ("Missing section address after \"-s\"");

	  sect_opts.push_back ({ argv[i + 1], argv[i + 2] });
	  i += 2;
	}
      else if (strcmp (arg, "--") == 0)
	stop_processing_options = true;
      else
	error ("Unrecognized argument \"%s\"", arg);
    }

  if (filename.empty ())
    error ("You must provide a filename to be loaded.");

  if ((flags & OBJF_READNOW) && (flags & OBJF_READNEVER))
    error ("-readnow and -readnever cannot be used simultaneously");

  /* Show what the file will be loaded as, and ask.  */
  kiv_printf ("add symbol table from file \"%ps\"",
	      styled_string (file_name_style.style (), filename.c_str ()));
  section_addr_info section_addrs;
  bool first = true;
  for (sect_opt &sect : sect_opts)
    {
      const char *val = sect.value;
      const char *sec = sect.name;

      if (val == nullptr)
	continue;

      CORE_ADDR addr = parse_and_eval_address (val);
      section_addrs.emplace_back (addr, sec, section_addrs.size ());
      if (first)
	kiv_printf (" at\n");
      first = false;
      kiv_printf ("\t%s_addr = %s\n", sec,
		  arch != nullptr ? paddress (arch, addr)
				  : hex_string (addr));
    }
  if (seen_offset)
    kiv_printf ("%s offset by %s\n",
		section_addrs.empty () ? " with all sections"
				       : "with other sections",
		arch != nullptr ? paddress (arch, offset) : hex_string (offset));
  else if (section_addrs.empty ())
    kiv_printf ("\n");

  if (from_tty && !query ("%s", ""))
    error ("Not confirmed.");

  struct objfile *objf = symbol_file_add (filename.c_str (), add_flags,
					  &section_addrs, flags);
  if (!objfile_has_symbols (objf) && objf->per_mirt->minimal_symbol_count <= 0)
    warning ("newly-added symbol file \"%ps\" does not provide any symbols",
	     styled_string (file_name_style.style (), filename.c_str ()));

  if (seen_offset)
    offset_unplaced_sections (objf, section_addrs, offset);

  target_section_table sections;
  for (obj_section *osect : objf->sections ())
    sections.emplace_back (osect->addr (), osect->endaddr (),
			   osect->the_mirt_section, objf);
  current_program_space->add_target_sections (objf, sections);

  /* Frames computed from the old symbols are stale.  */
  kivarch_reinit_frame_cache ();
}

/* "remove-symbol-file FILENAME" or "remove-symbol-file -a ADDRESS".  */

static void
remove_symbol_file_command (const char *args, int from_tty)
{
  struct objfile *objf = nullptr;
  struct program_space *pspace = current_program_space;

  dont_repeat ();

  if (args == nullptr)
    error ("remove-symbol-file: no symbol file provided");

  kiv_argv argv (args);

  if (strcmp (argv[0], "-a") == 0)
    {
      /* Interpret the next argument as an address.  */
      if (argv[1] == nullptr)
	error ("Missing address argument");
      if (argv[2] != nullptr)
	error ("Junk after %s", argv[1]);

      CORE_ADDR addr = parse_and_eval_address (argv[1]);

      for (objfile *objfile : current_program_space->objfiles ())
	if ((objfile->flags & OBJF_USERLOADED) != 0
	    && (objfile->flags & OBJF_SHARED) != 0
	    && objfile->pspace () == pspace
	    && is_addr_in_objfile (addr, objfile))
	  {
	    objf = objfile;
	    break;
	  }
    }
  else if (argv[0] != nullptr)
    {
      /* Interpret the current argument as a file name.  */
      if (argv[1] != nullptr)
	error ("Junk after %s", argv[0]);

      std::string filename = kiv_tilde_expand (argv[0]);

      for (objfile *objfile : current_program_space->objfiles ())
	if ((objfile->flags & OBJF_USERLOADED) != 0
	    && (objfile->flags & OBJF_SHARED) != 0
	    && objfile->pspace () == pspace
	    && filename_cmp (filename.c_str (), objfile_name (objfile)) == 0)
	  {
	    objf = objfile;
	    break;
	  }
    }

  if (objf == nullptr)
    error ("No symbol file found");

  if (from_tty
      && !query ("Remove symbol table from file \"%s\"? ",
		 objfile_name (objf)))
    error ("Not confirmed.");

  objf->unlink ();
  clear_symtab_users (0);
}

void _initialize_symfile_cmds ();
void
_initialize_symfile_cmds ()
{
  cmd_list_element *c;

  c = add_cmd ("symbol-file", class_files, symbol_file_command,
	       "Load symbol table from executable file FILE.\n"
	       "Usage: symbol-file [-readnow | -readnever] [-o OFF] FILE\n"
	       "OFF is an optional offset which is added to each section "
	       "address.\n"
	       "The `file' command can also load symbol tables, as well as "
	       "setting the file\n"
	       "to execute.\n"
	       "The '-readnow' option will cause KIV to read the entire "
	       "symbol file\n"
	       "on its first use.\n"
	       "The '-readnever' option will prevent KIV from reading the "
	       "symbol file's\n"
	       "symbolic debug information.",
	       &cmdlist);
  set_cmd_completer (c, filename_completer);

  c = add_cmd ("add-symbol-file", class_files, add_symbol_file_command,
	       "Load symbols from FILE, assuming FILE has been dynamically "
	       "loaded.\n"
	       "Usage: add-symbol-file FILE [-readnow | -readnever] "
	       "[-o OFF] [ADDR] [-s SECT-NAME SECT-ADDR]...\n"
	       "ADDR is the starting address of the file's text.\n"
	       "Each '-s' argument provides a section name and address, and\n"
	       "should be specified if the data and bss segments are not\n"
	       "contiguous with the text.  SECT-NAME is a section name to be "
	       "loaded at SECT-ADDR.\n"
	       "OFF is an optional offset which is added to the default load "
	       "addresses\n"
	       "of all sections for which no other address was specified.\n"
	       "The '-readnow' option will cause KIV to read the entire "
	       "symbol file\n"
	       "on its first use.\n"
	       "The '-readnever' option will prevent KIV from reading the "
	       "symbol file's\n"
	       "symbolic debug information.",
	       &cmdlist);
  set_cmd_completer (c, filename_completer);

  add_cmd ("remove-symbol-file", class_files, remove_symbol_file_command,
	   "Remove a symbol file added via the add-symbol-file command.\n"
	   "Usage: remove-symbol-file FILENAME\n"
	   "       remove-symbol-file -a ADDRESS\n"
	   "The file to remove can be identified by its filename or by an "
	   "address\n"
	   "that lies within the boundaries of this symbol file in memory.",
	   &cmdlist);
}
