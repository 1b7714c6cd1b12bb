/* The "list" command: source lines around the current position.  */

#include <algorithm>
#include <vector>

#include "debugger/breakpoint/linespec.h"
#include "debugger/breakpoint/location.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/symtab/source.h"
#include "debugger/target/target.h"
#include "debugger/top/top.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "zerulib/filenames.h"

/* List the lines around LINE of the current source file.  */

static void
list_around_line (int line, bool one_earlier)
{
  symtab_and_line cursal = get_current_source_symtab_and_line ();
  int first = std::max (line - get_lines_to_list () / 2, 1);

  /* A listing of one line going backwards starts one line earlier.  */
  if (one_earlier && get_lines_to_list () == 1 && first > 1)
    first -= 1;

  print_source_lines (cursal.symtab, source_lines_range (first),
		      print_source_lines_flags ());
}

/* Keep the results of the current program space that have a file, in
   order of compilation directory, file name and line, without
   duplicates.  */

static void
prune_list_locations (std::vector<symtab_and_line> &sals)
{
  auto removed = std::remove_if (sals.begin (), sals.end (),
				 [] (const symtab_and_line &sal)
				 {
				   return (sal.pspace != current_program_space
					   || sal.symtab == nullptr);
				 });
  sals.erase (removed, sals.end ());

  /* The directory (none first), the file name, the line.  */
  auto compare = [] (const symtab_and_line &a, const symtab_and_line &b)
    {
      const char *dira = a.symtab->dirname ();
      const char *dirb = b.symtab->dirname ();
      if (dira == nullptr || dirb == nullptr)
	{
	  if ((dira == nullptr) != (dirb == nullptr))
	    return dira == nullptr ? -1 : 1;
	}
      else if (int r = filename_cmp (dira, dirb))
	return r;
      if (int r = filename_cmp (a.symtab->filename, b.symtab->filename))
	return r;
      return a.line - b.line;
    };
  std::sort (sals.begin (), sals.end (),
	     [&] (const symtab_and_line &a, const symtab_and_line &b)
	     {
	       return compare (a, b) < 0;
	     });
  sals.erase (std::unique (sals.begin (), sals.end (),
			   [&] (const symtab_and_line &a,
				const symtab_and_line &b)
			   {
			     return compare (a, b) == 0;
			   }),
	      sals.end ());
}

/* One entry of an ambiguity report.  */

static void
print_location_entry (const symtab_and_line &sal)
{
  scoped_restore_current_program_space restore_pspace;
  set_current_program_space (sal.pspace);
  const char *name = sal.symbol != nullptr ? sal.symbol->print_name ()
					   : "???";
  kiv_printf ("file: \"%s\", line number: %d, symbol: \"%s\"\n",
	      symtab_to_filename_for_display (sal.symtab), sal.line, name);
}

static void
print_ambiguous_locations (const char *heading,
			   const std::vector<symtab_and_line> &sals)
{
  kiv_printf ("%s", heading);
  for (const symtab_and_line &sal : sals)
    print_location_entry (sal);
}

/* Say where the address of a "*ADDRESS" location is.  */

static void
announce_address (const symtab_and_line &sal)
{
  if (sal.symtab == nullptr)
    error ("No source file for address %s.",
	   paddress (get_current_arch (), sal.pc));

  struct kivarch *arch = sal.symtab->compunit ()->objfile ()->arch ();
  struct symbol *sym = find_pc_function (sal.pc);
  if (sym != nullptr)
    kiv_printf ("%s is in %s (%s:%d).\n", paddress (arch, sal.pc),
		sym->print_name (), symtab_to_filename_for_display (sal.symtab),
		sal.line);
  else
    kiv_printf ("%s is at %s:%d.\n", paddress (arch, sal.pc),
		symtab_to_filename_for_display (sal.symtab), sal.line);
}

static void
list_command (const char *arg, int from_tty)
{
  if (arg == nullptr || ((arg[0] == '+' || arg[0] == '-' || arg[0] == '.')
			 && arg[1] == '\0'))
    {
      /* The first listing since the position was set lists around
	 it.  */
      if (get_first_line_listed () == 0
	  && (arg == nullptr || arg[0] != '.'))
	{
	  set_default_source_symtab_and_line ();
	  symtab_and_line cursal = get_current_source_symtab_and_line ();
	  list_around_line (cursal.line, arg != nullptr && arg[0] == '-');
	}
      else if (arg == nullptr || arg[0] == '+')
	{
	  symtab_and_line cursal = get_current_source_symtab_and_line ();
	  if (last_symtab_line (cursal.symtab) >= cursal.line)
	    print_source_lines (cursal.symtab,
				source_lines_range (cursal.line),
				print_source_lines_flags ());
	  else
	    error ("End of the file was already reached, use \"list .\" to "
		   "list the current location again");
	}
      else if (arg[0] == '-')
	{
	  symtab_and_line cursal = get_current_source_symtab_and_line ();
	  if (get_first_line_listed () == 1)
	    error ("Already at the start of %s.",
		   symtab_to_filename_for_display (cursal.symtab));
	  source_lines_range range (get_first_line_listed (),
				    source_lines_range::BACKWARD);
	  print_source_lines (cursal.symtab, range,
			      print_source_lines_flags ());
	}
      else
	{
	  /* "list .": the point of execution, or the default position
	     when there is no program.  */
	  if (target_has_stack ())
	    error ("Listing the lines of the selected frame is not "
		   "supported yet.");
	  clear_current_source_symtab_and_line ();
	  set_default_source_symtab_and_line ();
	  symtab_and_line cursal = get_current_source_symtab_and_line ();
	  list_around_line (cursal.line, false);

	  if (from_tty)
	    set_repeat_arguments ("");
	}
      return;
    }

  if (!have_full_symbols () && !have_partial_symbols ())
    error ("No symbol table is loaded.  Use the \"file\" command.");

  const char *arg1 = arg;
  std::vector<symtab_and_line> sals;
  bool dummy_beg = false;
  bool linenum_beg = false;
  const char *beg_text = arg1;

  if (*arg1 == ',')
    dummy_beg = true;
  else
    {
      location_spec_up locspec
	= string_to_location_spec (&arg1, current_language);
      if (arg1 == arg)
	error ("Junk at end of line specification.");
      sals = decode_line_1 (locspec.get (), DECODE_LINE_LIST_MODE, nullptr,
			    nullptr, 0);

      /* A plain line number has no symbol to name.  */
      const char *p = arg;
      while (*p >= '0' && *p <= '9')
	p++;
      linenum_beg = p == arg1;

      /* What was found has no source at all: say so, rather than list
	 nothing.  */
      if (!sals.empty () && !linenum_beg
	  && std::all_of (sals.begin (), sals.end (),
			  [] (const symtab_and_line &sal)
			  {
			    return sal.symtab == nullptr;
			  }))
	{
	  if (*arg == '*')
	    announce_address (sals[0]);
	  error ("No line number known for %s.", arg);
	}

      prune_list_locations (sals);
      if (sals.empty ())
	return;
    }
  int beg_len = arg1 - beg_text;

  /* An optional comma and the end of the range.  */
  while (*arg1 == ' ' || *arg1 == '\t')
    arg1++;

  std::vector<symtab_and_line> sals_end;
  bool dummy_end = false;
  if (*arg1 == ',')
    {
      if (sals.size () > 1)
	{
	  print_ambiguous_locations
	    (string_printf ("Specified first line '%.*s' is ambiguous:\n",
			    beg_len, beg_text).c_str (), sals);
	  return;
	}

      arg1++;
      while (*arg1 == ' ' || *arg1 == '\t')
	arg1++;
      if (*arg1 == '\0')
	dummy_end = true;
      else
	{
	  const char *end_text = arg1;
	  location_spec_up locspec
	    = string_to_location_spec (&arg1, current_language);
	  if (*arg1 != '\0')
	    error ("Junk at end of line specification.");

	  /* The end counts from the start, when there is one.  */
	  if (dummy_beg)
	    sals_end = decode_line_1 (locspec.get (), DECODE_LINE_LIST_MODE,
				      nullptr, nullptr, 0);
	  else
	    sals_end = decode_line_1 (locspec.get (), DECODE_LINE_LIST_MODE,
				      nullptr, sals[0].symtab, sals[0].line);
	  prune_list_locations (sals_end);
	  if (sals_end.empty ())
	    return;
	  if (sals_end.size () > 1)
	    {
	      print_ambiguous_locations
		(string_printf ("Specified last line '%s' is ambiguous:\n",
				end_text).c_str (), sals_end);
	      return;
	    }
	}
    }

  if (*arg1 != '\0')
    error ("Junk at end of line specification.");

  if (!dummy_beg && !dummy_end && !sals_end.empty ()
      && sals[0].symtab != sals_end[0].symtab)
    error ("Specified first and last lines are in different files.");
  if (dummy_beg && dummy_end)
    error ("Two empty args do not say what lines to list.");

  /* "*ADDRESS" says where the address is first.  */
  if (!dummy_beg && *arg == '*')
    announce_address (sals[0]);

  /* An empty line lists the next lines.  */
  if (from_tty)
    set_repeat_arguments ("");

  if (dummy_beg)
    {
      if (sals_end.empty () || sals_end[0].symtab == nullptr)
	error ("No default source file yet.  Do \"help list\".");
      print_source_lines (sals_end[0].symtab,
			  source_lines_range (sals_end[0].line + 1,
					      source_lines_range::BACKWARD),
			  print_source_lines_flags ());
    }
  else if (sals[0].symtab == nullptr)
    error ("No default source file yet.  Do \"help list\".");
  else if (sals_end.empty () && !dummy_end)
    {
      for (const symtab_and_line &sal : sals)
	{
	  if (sals.size () > 1)
	    print_location_entry (sal);
	  int first = std::max (sal.line - get_lines_to_list () / 2, 1);
	  print_source_lines (sal.symtab, source_lines_range (first),
			      print_source_lines_flags ());
	}
    }
  else if (dummy_end)
    print_source_lines (sals[0].symtab, source_lines_range (sals[0].line),
			print_source_lines_flags ());
  else
    print_source_lines (sals[0].symtab, sals[0].line, sals_end[0].line + 1,
			print_source_lines_flags ());
}

void _initialize_cli_list ();
void
_initialize_cli_list ()
{
  cmd_list_element *c
    = add_com ("list", class_files, list_command,
	       "List specified function or line.\n"
	       "With no argument, lists ten more lines after or around "
	       "previous listing.\n"
	       "\"list +\" lists the ten lines following a previous ten-line "
	       "listing.\n"
	       "\"list -\" lists the ten lines before a previous ten-line "
	       "listing.\n"
	       "\"list .\" lists ten lines around the point of execution in "
	       "the current frame.\n"
	       "One argument specifies a line, and ten lines are listed around "
	       "that line.\n"
	       "Two arguments with comma between specify starting and ending "
	       "lines to list.\n"
	       "Lines can be specified in these ways:\n"
	       "  LINENUM, to list around that line in current file,\n"
	       "  FILE:LINENUM, to list around that line in that file,\n"
	       "  FUNCTION, to list around beginning of that function,\n"
	       "  FILE:FUNCTION, to distinguish among like-named static "
	       "functions.\n"
	       "  *ADDRESS, to list around the line containing that address.\n"
	       "With two args, if one is empty, it stands for ten lines away "
	       "from\n"
	       "the other arg.\n"
	       "\n"
	       "By default, when a single location is given, display ten "
	       "lines.\n"
	       "This can be changed using \"set listsize\", and the current "
	       "value\n"
	       "can be shown using \"show listsize\".");
  add_com_alias ("l", c, class_files, 1);
}
