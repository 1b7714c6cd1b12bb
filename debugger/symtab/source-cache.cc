/* The texts of the source files most recently shown.  */

#include "debugger/symtab/source-cache.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <sys/stat.h>

#include <srchilite/langmap.h>
#include <srchilite/settings.h>
#include <srchilite/sourcehighlight.h>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/extension.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-file.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/observable.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-fd.h"

source_cache g_source_cache;

/* "maint set zeru-source-highlight enabled".  */
static bool use_source_highlight = true;

/* The highlighter and its language map, made on first use and kept.  */
static std::unique_ptr<srchilite::SourceHighlight> highlighter;
static std::unique_ptr<srchilite::LangMap> lang_map;

/* The highlighter's language file for LANG, or null when the file name
   has to decide.  */

static const char *
language_file_of (enum language lang)
{
  switch (lang)
    {
    case language_c:
    case language_objective_c:
      return "c.lang";
    case language_rust:
      return "rust.lang";
    case language_cplus:
      return "cpp.lang";
    case language_d:
      return "d.lang";
    case language_go:
      return "go.lang";
    case language_fortran:
      return "fortran.lang";
    case language_asm:
      return "asm.lang";
    case language_pascal:
      return "pascal.lang";
    case language_ada:
      return "ada.lang";
    default:
      return nullptr;
    }
}

std::string
source_cache::get_plain_source_lines (struct symtab *s,
				      const std::string &fullname)
{
  scoped_fd desc (open_source_file (s));
  if (desc.get () < 0)
    perror_with_name (symtab_to_filename_for_display (s), -desc.get ());

  struct stat st;
  if (fstat (desc.get (), &st) < 0)
    perror_with_name (symtab_to_filename_for_display (s));

  std::string lines (st.st_size, '\0');
  size_t done = 0;
  while (done < lines.size ())
    {
      size_t chunk = std::min<size_t> (lines.size () - done, 1 << 30);
      int got = myread (desc.get (), &lines[done], chunk);
      if (got < 0)
	perror_with_name (symtab_to_filename_for_display (s));
      if (got == 0)
	break;
      done += got;
    }
  lines.resize (done);

  /* A source newer than the program that was built from it is likely
     not the text the line numbers count.  */
  long mtime = 0;
  struct objfile *objfile = s->compunit ()->objfile ();
  if (objfile != nullptr && objfile->obfd != nullptr)
    mtime = objfile->mtime;
  else if (current_program_space->exec_mirt () != nullptr)
    mtime = current_program_space->exec_mtime;
  if (mtime != 0 && mtime < st.st_mtime)
    warning ("Source file is more recent than executable.");

  std::vector<uint64_t> offsets;
  offsets.push_back (0);
  for (size_t pos = lines.find ('\n'); pos != std::string::npos;
       pos = lines.find ('\n', pos + 1))
    {
      /* A newline that ends the file starts no line.  */
      if (pos + 1 < lines.size ())
	offsets.push_back (pos + 1);
    }
  offsets.shrink_to_fit ();
  m_offset_cache.emplace (fullname, std::move (offsets));

  return lines;
}

bool
source_cache::highlight (struct symtab *s, const std::string &fullname,
			 std::string &text)
{
  if (use_source_highlight)
    {
      try
	{
	  std::string lang_file;
	  if (const char *file = language_file_of (s->language ()))
	    lang_file = file;
	  else
	    {
	      if (lang_map == nullptr)
		lang_map.reset (new srchilite::LangMap
				(srchilite::Settings::retrieveDataDir (),
				 "lang.map"));
	      lang_file = lang_map->getMappedFileNameFromFileName (fullname);
	    }

	  if (!lang_file.empty ())
	    {
	      if (highlighter == nullptr)
		{
		  highlighter.reset (new srchilite::SourceHighlight
				     ("esc.outlang"));
		  highlighter->setStyleFile ("esc.style");
		}
	      std::istringstream input (text);
	      std::ostringstream output;
	      highlighter->highlight (input, output, lang_file, fullname);
	      text = output.str ();
	      return true;
	    }
	}
      catch (...)
	{
	  /* The library failed; the extension languages may do better.  */
	}
    }

  std::optional<std::string> coloured = ext_lang_colorize (fullname, text);
  if (coloured.has_value ())
    {
      text = std::move (*coloured);
      return true;
    }
  return false;
}

bool
source_cache::ensure (struct symtab *s)
{
  std::string fullname = symtab_to_fullname (s);

  for (size_t i = 0; i < m_texts.size (); ++i)
    if (m_texts[i].fullname == fullname)
      {
	kiv_assert (m_offset_cache.find (fullname) != m_offset_cache.end ());
	/* Most recently used last; the others keep their places.  */
	if (i != m_texts.size () - 1)
	  std::swap (m_texts[i], m_texts.back ());
	return true;
      }

  std::string contents;
  try
    {
      contents = get_plain_source_lines (s, fullname);
    }
  catch (const kiv_exception_error &e)
    {
      return false;
    }

  if (source_styling && kiv_stdout->can_emit_style_escape ()
      && m_no_styling_files.count (fullname) == 0)
    {
      if (!highlight (s, fullname, contents))
	m_no_styling_files.insert (fullname);
    }

  m_texts.push_back ({fullname, std::move (contents)});
  if (m_texts.size () > source_cache_max_files)
    {
      m_offset_cache.erase (m_texts.front ().fullname);
      m_texts.erase (m_texts.begin ());
    }
  return true;
}

bool
source_cache::get_line_charpos (struct symtab *s,
				const std::vector<uint64_t> **offsets)
{
  std::string fullname = symtab_to_fullname (s);

  auto iter = m_offset_cache.find (fullname);
  if (iter == m_offset_cache.end ())
    {
      if (!ensure (s))
	return false;
      iter = m_offset_cache.find (fullname);
      kiv_assert (iter != m_offset_cache.end ());
    }

  *offsets = &iter->second;
  return true;
}

bool
source_cache::get_source_lines (struct symtab *s, int first_line,
				int last_line, std::string *lines)
{
  if (first_line < 1 || last_line < 1 || first_line > last_line)
    return false;
  if (!ensure (s))
    return false;

  const std::string &text = m_texts.back ().contents;
  int lineno = 1;
  std::string::size_type pos = 0;
  std::string::size_type first_pos = std::string::npos;
  while (pos != std::string::npos && lineno <= last_line)
    {
      std::string::size_type new_pos = text.find ('\n', pos);
      if (lineno == first_line)
	first_pos = pos;
      pos = new_pos;
      if (lineno == last_line || pos == std::string::npos)
	{
	  /* The line after the file's last newline does not exist.  */
	  if (first_pos == std::string::npos || first_pos == text.size ())
	    return false;
	  if (pos == std::string::npos)
	    pos = text.size ();
	  else
	    ++pos;
	  *lines = text.substr (first_pos, pos - first_pos);
	  return true;
	}
      ++lineno;
      ++pos;
    }
  return false;
}

void
source_cache::clear ()
{
  m_texts.clear ();
  m_offset_cache.clear ();
  m_no_styling_files.clear ();
}

static void
source_cache_flush_command (const char *command, int from_tty)
{
  forget_cached_source_info ();
  kiv_printf ("Source cache flushed.\n");
}

static void
set_use_zeru_source_highlight (const char *args, int from_tty,
			       struct cmd_list_element *c)
{
  forget_cached_source_info ();
}

static void
show_use_zeru_source_highlight (struct ui_file *file, int from_tty,
				struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Use of ZERU Source Highlight library is \"%s\".\n",
	      value);
}

static struct cmd_list_element *maint_set_source_highlight_list;
static struct cmd_list_element *maint_show_source_highlight_list;

void _initialize_source_cache ();
void
_initialize_source_cache ()
{
  add_cmd ("source-cache", class_maintenance, source_cache_flush_command,
	   "Force kiv to flush its source code cache.",
	   &maintenanceflushlist);

  add_setshow_prefix_cmd ("zeru-source-highlight", class_maintenance,
			  "Set zeru-source-highlight specific variables.",
			  "Show zeru-source-highlight specific variables.",
			  &maint_set_source_highlight_list,
			  &maint_show_source_highlight_list,
			  &maintenance_set_cmdlist,
			  &maintenance_show_cmdlist);

  add_setshow_boolean_cmd ("enabled", class_maintenance,
			   &use_source_highlight,
			   "Set whether the ZERU Source Highlight library "
			   "should be used.",
			   "Show whether the ZERU Source Highlight library "
			   "is being used.",
			   "When enabled, KIV will use the ZERU Source "
			   "Highlight library to apply\n"
			   "styling to source code lines that are shown.",
			   set_use_zeru_source_highlight,
			   show_use_zeru_source_highlight,
			   &maint_set_source_highlight_list,
			   &maint_show_source_highlight_list);

  /* Texts are kept coloured, so a change of styling reads them again.  */
  kiv::observers::styling_changed.attach
    ([] () { g_source_cache.clear (); }, "source-cache");
}
