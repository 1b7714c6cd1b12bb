/* The current source position, the printing of source lines, and the
   commands "info source", "info line", "forward-search" and
   "reverse-search".  */

#include "debugger/symtab/source-lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "debugger/breakpoint/linespec.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/output/ui-style.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/main-name.h"
#include "debugger/symtab/prologue.h"
#include "debugger/symtab/source-cache.h"
#include "debugger/symtab/source.h"
#include "debugger/top/observable.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/values/printcmd.h"
#include "debugger/values/valprint.h"
#include "debugger/values/value.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/scoped-fd.h"
#include "libtorv/xregex.h"

/* The source position of one program space.  */

struct current_source_location
{
  struct symtab *symtab () const { return m_symtab; }
  int line () const { return m_line; }

  /* Both at once; observers hear of it even when nothing changes.  */
  void set (struct symtab *s, int l)
  {
    m_symtab = s;
    m_line = l;
    kiv::observers::current_source_symtab_and_line_changed.notify ();
  }

private:
  struct symtab *m_symtab = nullptr;
  int m_line = 0;
};

static const registry<program_space>::key<current_source_location>
  current_source_key;

static current_source_location *
get_source_location (program_space *pspace)
{
  current_source_location *loc = current_source_key.get (pspace);
  if (loc == nullptr)
    loc = current_source_key.emplace (pspace);
  return loc;
}

/* "set listsize".  */
static int lines_to_list = 10;

/* The range of the last listing; 0 after a new position was set.  */
static int first_line_listed;
static int last_line_listed;

/* The symtab the printer last tried to open, and whether that failed.  */
static struct symtab *last_listed_symtab;
static bool last_listed_failed;

int
get_lines_to_list ()
{
  return lines_to_list;
}

int
get_first_line_listed ()
{
  return first_line_listed;
}

void
forget_last_listed_source ()
{
  last_listed_symtab = nullptr;
}

void
forget_source_position_of (struct objfile *objfile)
{
  current_source_location *loc = current_source_key.get (objfile->pspace ());
  if (loc != nullptr && loc->symtab () != nullptr
      && loc->symtab ()->compunit ()->objfile () == objfile)
    loc->set (nullptr, 0);

  if (last_listed_symtab != nullptr
      && last_listed_symtab->compunit ()->objfile () == objfile)
    last_listed_symtab = nullptr;
}

source_lines_range::source_lines_range (int startline, direction dir)
{
  if (dir == FORWARD)
    {
      int64_t stop = (int64_t) startline + lines_to_list;
      m_startline = startline;
      m_stopline = (int) std::min<int64_t> (stop, INT_MAX);
    }
  else
    {
      int64_t start = (int64_t) startline - lines_to_list;
      m_startline = (int) std::max<int64_t> (start, 1);
      m_stopline = startline;
    }
}

symtab_and_line
get_current_source_symtab_and_line ()
{
  current_source_location *loc = get_source_location (current_program_space);

  symtab_and_line cursal;
  cursal.pspace = current_program_space;
  cursal.symtab = loc->symtab ();
  cursal.line = loc->line ();
  return cursal;
}

symtab_and_line
set_current_source_symtab_and_line (const symtab_and_line &sal)
{
  current_source_location *loc = get_source_location (sal.pspace);

  symtab_and_line cursal;
  cursal.pspace = sal.pspace;
  cursal.symtab = loc->symtab ();
  cursal.line = loc->line ();

  loc->set (sal.symtab, sal.line);

  /* A new position starts a new listing.  */
  first_line_listed = 0;
  last_line_listed = 0;
  return cursal;
}

void
clear_current_source_symtab_and_line ()
{
  get_source_location (current_program_space)->set (nullptr, 0);
}

void
set_default_source_symtab_and_line ()
{
  if (!have_full_symbols () && !have_partial_symbols ())
    error ("No symbol table is loaded.  Use the \"file\" command.");

  if (get_source_location (current_program_space)->symtab () == nullptr)
    select_source_symtab ();
}

/* Whether NAME is a header or the internal file of C++ namespaces,
   which make poor default positions.  */

static bool
poor_default_file (const char *name)
{
  size_t len = strlen (name);
  if (len <= 2)
    return false;
  return strcmp (name + len - 2, ".h") == 0
	 || strcmp (name, "<<C++-namespaces>>") == 0;
}

void
select_source_symtab ()
{
  current_source_location *loc = get_source_location (current_program_space);
  if (loc->symtab () != nullptr)
    return;

  /* Near the start of the main function.  */
  block_symbol bsym = lookup_symbol (main_name (), nullptr,
				     SEARCH_FUNCTION_DOMAIN, nullptr);
  if (bsym.symbol != nullptr)
    {
      symtab_and_line sal = find_function_start_sal (bsym.symbol, true);
      if (sal.symtab == nullptr)
	loc->set (bsym.symbol->symtab (), 1);
      else
	loc->set (sal.symtab, std::max (sal.line - (lines_to_list - 1), 1));
      return;
    }

  /* Else the last source file that is not a header.  */
  struct symtab *found = nullptr;
  for (objfile *ofp : current_program_space->objfiles ())
    for (compunit_symtab *cu = ofp->compunit_symtabs; cu != nullptr;
	 cu = cu->next)
      for (symtab *s = cu->filetabs (); s != nullptr; s = s->next)
	if (!poor_default_file (s->filename))
	  found = s;
  loc->set (found, 1);
  if (found != nullptr)
    return;

  /* Else whatever the symbol readers know of.  */
  for (objfile *objfile : current_program_space->objfiles ())
    {
      symtab *s = objfile->find_last_source_symtab ();
      if (s != nullptr)
	found = s;
    }
  if (found != nullptr)
    {
      loc->set (found, 1);
      return;
    }

  error ("Can't find a default source file");
}

/* Print the text of a source line from TEXT up to its end, showing
   control characters as "^X"; returns the position after the line.  */

static const char *
print_source_line_text (ui_out *uiout, const char *iter)
{
  while (*iter != '\0')
    {
      /* Runs of printable text, escape sequences included.  */
      const char *start = iter;
      while (true)
	{
	  int skip_bytes;
	  unsigned char c = *iter;
	  if (c == '\033' && skip_ansi_escape (iter, &skip_bytes))
	    iter += skip_bytes;
	  else if (c == '\t' || (c >= ' ' && c != 0x7f))
	    ++iter;
	  else
	    break;
	}
      if (iter > start)
	{
	  std::string run (start, iter);
	  uiout->text (run.c_str ());
	}

      if (*iter == '\n')
	return iter + 1;
      if (*iter == '\r')
	{
	  ++iter;
	  if (*iter == '\n')
	    ++iter;
	  return iter;
	}
      if (*iter == '\0')
	return iter;

      char buf[3];
      if (*iter == 0x7f)
	strcpy (buf, "^?");
      else
	xsnprintf (buf, sizeof buf, "^%c", *iter + 64);
      uiout->text (buf);
      ++iter;
    }
  return iter;
}

static void
print_source_lines_1 (struct symtab *s, int line, int stopline,
		      print_source_lines_flags flags)
{
  ui_out *uiout = current_uiout;
  current_source_location *loc = get_source_location (current_program_space);

  loc->set (s, line);
  first_line_listed = line;
  last_line_listed = line;

  bool show_text = false;
  if (uiout->test_flags (source_listing_as_text) && source_open_p ())
    {
      if (s == last_listed_symtab)
	{
	  if (last_listed_failed)
	    flags |= PRINT_SOURCE_LINES_NOERROR;
	  else
	    show_text = true;
	}
      else
	{
	  last_listed_symtab = s;
	  scoped_fd desc = open_source_file (s);
	  last_listed_failed = desc.get () < 0;
	  if (!last_listed_failed)
	    show_text = true;
	  else if (!(flags & PRINT_SOURCE_LINES_NOERROR))
	    {
	      const char *filename = symtab_to_filename_for_display (s);
	      warning ("%d\t%ps: %s", line,
		       styled_string (file_name_style.style (), filename),
		       safe_strerror (-desc.get ()));
	      return;
	    }
	}
    }

  if (!show_text)
    {
      /* Only the line and the file.  */
      if (uiout->is_mi_like_p () || uiout->test_flags (source_listing_as_text))
	{
	  uiout->field_signed ("line", line);
	  uiout->text ("\tin ");
	  uiout->field_string ("file", symtab_to_filename_for_display (s),
			       file_name_style.style ());
	  if (uiout->is_mi_like_p ())
	    uiout->field_string ("fullname", symtab_to_fullname (s));
	  uiout->text ("\n");
	}
      return;
    }

  if (stopline <= line)
    return;

  std::string lines;
  if (!g_source_cache.get_source_lines (s, line, stopline - 1, &lines))
    {
      const std::vector<uint64_t> *offsets = nullptr;
      int nlines = 0;
      if (g_source_cache.get_line_charpos (s, &offsets))
	nlines = offsets->size ();
      error ("Line number %d out of range; %s has %d lines.",
	     line, symtab_to_filename_for_display (s), nlines);
    }

  const char *iter = lines.c_str ();
  int new_lineno = line;
  while (new_lineno < stopline && *iter != '\0')
    {
      last_line_listed = new_lineno;
      if (flags & PRINT_SOURCE_LINES_FILENAME)
	{
	  uiout->text (symtab_to_filename_for_display (s));
	  uiout->text (":");
	}
      char buf[20];
      xsnprintf (buf, sizeof buf, "%d\t", new_lineno++);
      uiout->text (buf);
      iter = print_source_line_text (uiout, iter);
      uiout->text ("\n");
    }

  loc->set (loc->symtab (), new_lineno);
}

void
print_source_lines (struct symtab *s, int line, int stopline,
		    print_source_lines_flags flags)
{
  print_source_lines_1 (s, line, stopline, flags);
}

void
print_source_lines (struct symtab *s, source_lines_range range,
		    print_source_lines_flags flags)
{
  print_source_lines_1 (s, range.startline (), range.stopline (), flags);
}

int
last_symtab_line (struct symtab *s)
{
  const std::vector<uint64_t> *offsets;
  if (!g_source_cache.get_line_charpos (s, &offsets))
    return 0;
  return offsets->size ();
}

/* "info source".  */

static void
info_source_command (const char *arg, int from_tty)
{
  current_source_location *loc = get_source_location (current_program_space);
  struct symtab *s = loc->symtab ();
  if (s == nullptr)
    {
      kiv_printf ("No current source file.\n");
      return;
    }

  struct compunit_symtab *cust = s->compunit ();
  kiv_printf ("Current source file is %s\n", s->filename);
  if (s->dirname () != nullptr)
    kiv_printf ("Compilation directory is %s\n", s->dirname ());
  if (s->fullname != nullptr)
    kiv_printf ("Located in %s\n", s->fullname);
  const std::vector<uint64_t> *offsets;
  if (g_source_cache.get_line_charpos (s, &offsets))
    kiv_printf ("Contains %d line%s.\n", (int) offsets->size (),
		offsets->size () == 1 ? "" : "s");

  kiv_printf ("Source language is %s.\n", language_str (s->language ()));
  kiv_printf ("Producer is %s.\n",
	      cust->producer () != nullptr ? cust->producer () : "unknown");
  kiv_printf ("Compiled with %s debugging format.\n", cust->debugformat ());
  kiv_printf ("%s preprocessor macro info.\n",
	      cust->macro_table () != nullptr
	      ? "Includes" : "Does not include");
}

/* "info line" of one position SAL.  */

static void
info_line_1 (const symtab_and_line &sal)
{
  CORE_ADDR start_pc, end_pc;

  if (sal.symtab == nullptr)
    {
      kiv_printf ("No line number information available");
      if (sal.pc != 0)
	{
	  struct kivarch *arch = get_current_arch ();
	  kiv_printf (" for address ");
	  current_uiout->wrap_hint (2);
	  print_address (arch, sal.pc, kiv_stdout);
	}
      else
	kiv_printf (".");
      kiv_printf ("\n");
    }
  else if (sal.line > 0 && find_line_pc_range (sal, &start_pc, &end_pc))
    {
      struct kivarch *arch = sal.symtab->objfile ()->arch ();
      const char *filename = symtab_to_filename_for_display (sal.symtab);

      kiv_printf ("Line %d of \"%ps\"", sal.line,
		  styled_string (file_name_style.style (), filename));
      current_uiout->wrap_hint (2);
      if (start_pc == end_pc)
	{
	  kiv_printf (" is at address ");
	  print_address (arch, start_pc, kiv_stdout);
	  current_uiout->wrap_hint (2);
	  kiv_printf (" but contains no code.\n");
	}
      else
	{
	  kiv_printf (" starts at address ");
	  print_address (arch, start_pc, kiv_stdout);
	  current_uiout->wrap_hint (2);
	  kiv_printf (" and ends at ");
	  print_address (arch, end_pc, kiv_stdout);
	  kiv_printf (".\n");
	}

      /* "x/i" then starts at this line's code.  */
      set_next_address (arch, start_pc);
      last_line_listed = sal.line + 1;
    }
  else
    kiv_printf ("Line number %d is out of range for \"%ps\".\n",
		sal.line,
		styled_string (file_name_style.style (),
			       symtab_to_filename_for_display (sal.symtab)));
}

static void
info_line_command (const char *arg, int from_tty)
{
  std::vector<symtab_and_line> sals;
  if (arg == nullptr)
    {
      current_source_location *loc
	= get_source_location (current_program_space);
      symtab_and_line sal;
      sal.pspace = current_program_space;
      sal.symtab = loc->symtab ();
      sal.line = last_line_listed != 0 ? last_line_listed : loc->line ();
      sals.push_back (sal);
    }
  else
    {
      /* Without frames, the last position shown is the current source
	 position.  */
      sals = decode_line_with_current_source (arg, DECODE_LINE_LIST_MODE);
      dont_repeat ();
    }

  for (const symtab_and_line &sal : sals)
    if (sal.pspace == current_program_space)
      info_line_1 (sal);
}

/* The searches.  */

static void
search_command_helper (const char *regex, int from_tty, bool forward)
{
  const char *msg = xre_comp (regex);
  if (msg != nullptr)
    error ("%s", msg);

  current_source_location *loc = get_source_location (current_program_space);
  if (loc->symtab () == nullptr)
    select_source_symtab ();

  if (!source_open_p ())
    error ("source code access disabled");

  scoped_fd desc (open_source_file (loc->symtab ()));
  if (desc.get () < 0)
    perror_with_name (symtab_to_filename_for_display (loc->symtab ()),
		      -desc.get ());

  int line = forward ? last_line_listed + 1 : last_line_listed - 1;

  const std::vector<uint64_t> *offsets;
  if (line < 1
      || !g_source_cache.get_line_charpos (loc->symtab (), &offsets)
      || line > (int) offsets->size ())
    error ("Expression not found");

  if (lseek (desc.get (), (*offsets)[line - 1], 0) < 0)
    perror_with_name (symtab_to_filename_for_display (loc->symtab ()));

  kiv_file_up stream (fdopen (desc.get (), "rb"));
  if (stream == nullptr)
    perror_with_name (symtab_to_filename_for_display (loc->symtab ()));
  /* The stream owns the descriptor now.  */
  (void) desc.release ();

  std::string buf;
  while (true)
    {
      buf.clear ();
      int c = fgetc (stream.get ());
      if (c == EOF)
	break;
      do
	{
	  buf += (char) c;
	}
      while (c != '\n' && (c = fgetc (stream.get ())) != EOF);

      /* A DOS line ending counts as a plain one.  */
      size_t sz = buf.size ();
      if (sz >= 2 && buf[sz - 2] == '\r')
	{
	  buf[sz - 2] = '\n';
	  buf.resize (sz - 1);
	}

      int match = xre_exec (buf.c_str ());
      if (match == -2)
	error ("The regular expression is too complex to search with.");
      if (match > 0)
	{
	  /* Found it.  */
	  print_source_lines (loc->symtab (), line, line + 1,
			      print_source_lines_flags ());
	  set_internalvar_integer (lookup_internalvar ("_"), line);
	  loc->set (loc->symtab (), std::max (line - lines_to_list / 2, 1));
	  return;
	}

      if (forward)
	line++;
      else
	{
	  line--;
	  if (line < 1)
	    break;
	  if (fseek (stream.get (), (*offsets)[line - 1], 0) < 0)
	    perror_with_name
	      (symtab_to_filename_for_display (loc->symtab ()));
	}
    }

  kiv_printf ("Expression not found\n");
}

static void
forward_search_command (const char *regex, int from_tty)
{
  search_command_helper (regex, from_tty, true);
}

static void
reverse_search_command (const char *regex, int from_tty)
{
  search_command_helper (regex, from_tty, false);
}

static void
show_lines_to_list (struct ui_file *file, int from_tty,
		    struct cmd_list_element *c, const char *value)
{
  kiv_printf (file,
	      "Number of source lines kiv will list by default is %s.\n",
	      value);
}

void _initialize_source_lines ();
void
_initialize_source_lines ()
{
  /* Backslash makes "+" and "?" operators, character classes are
     allowed, bracket lists never match a newline, intervals are
     allowed, and a newline separates alternatives.  */
  xre_set_syntax (0xB06);

  add_info ("source", info_source_command,
	    "Information about the current source file.");

  add_info ("line", info_line_command,
	    "Core addresses of the code for a source line.\n"
	    "Line can be specified as\n"
	    "  LINENUM, to list around that line in current file,\n"
	    "  FILE:LINENUM, to list around that line in that file,\n"
	    "  FUNCTION, to list around beginning of that function,\n"
	    "  FILE:FUNCTION, to distinguish among like-named static "
	    "functions.\n"
	    "Default is to describe the last source line that was listed.\n"
	    "\n"
	    "This sets the default address for \"x\" to the line's first "
	    "instruction\n"
	    "so that \"x/i\" suffices to start examining the machine code.\n"
	    "The address is also stored as the value of \"$_\".");

  cmd_list_element *forward
    = add_com ("forward-search", class_files, forward_search_command,
	       "Search for regular expression (see regex(3)) from last line "
	       "listed.\n"
	       "The matching line number is also stored as the value of "
	       "\"$_\".");
  add_com_alias ("search", forward, class_files, 0);
  add_com_alias ("fo", forward, class_files, 1);

  cmd_list_element *reverse
    = add_com ("reverse-search", class_files, reverse_search_command,
	       "Search backward for regular expression (see regex(3)) from "
	       "last line listed.\n"
	       "The matching line number is also stored as the value of "
	       "\"$_\".");
  add_com_alias ("rev", reverse, class_files, 1);

  add_setshow_integer_cmd ("listsize", class_support, &lines_to_list,
			   integer_unlimited_literals,
			   "Set number of source lines kiv will list by "
			   "default.",
			   "Show number of source lines kiv will list by "
			   "default.",
			   "Use this to choose how many source lines the "
			   "\"list\" displays (unless\n"
			   "the \"list\" argument explicitly specifies some "
			   "other number).\n"
			   "A value of \"unlimited\", or zero, means there's "
			   "no limit.",
			   nullptr, show_lines_to_list,
			   &setlist, &showlist);
}
