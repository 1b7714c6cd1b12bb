/* The "list" command: source lines around the current position.  */

#include <algorithm>

#include "debugger/cli/command.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/symtab/source.h"
#include "debugger/target/target.h"
#include "debugger/top/top.h"
#include "kivsupport/errors.h"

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

  /* Lines, functions and files named as locations need the location
     decoder.  */
  error ("Listing a location is not supported yet; use \"list\", "
	 "\"list +\", \"list -\" or \"list .\".");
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
