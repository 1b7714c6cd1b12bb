/* "info sources": the source files the debugger knows of, by
   objfile.  */

#include <cstring>
#include <optional>
#include <string>

#include "debugger/cli/cli-option.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/filename-seen-cache.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/symtab/source.h"
#include "debugger/symtab/symtab.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "libtorv/xregex.h"

/* Which part of a file's full name the regexp is matched against.  */

class info_sources_filter
{
public:
  enum class match_on
  {
    FULLNAME,
    DIRNAME,
    BASENAME
  };

  info_sources_filter (match_on match_type, const char *regexp)
    : m_match_type (match_type), m_regexp (regexp)
  {
    /* Case-sensitive whatever the language.  */
    if (m_regexp != nullptr && *m_regexp != '\0')
      m_c_regexp.emplace (m_regexp, REG_NOSUB, "Invalid regexp");
  }

  bool matches (const char *fullname) const
  {
    if (!m_c_regexp.has_value ())
      return true;

    std::string dirname;
    const char *to_match;
    switch (m_match_type)
      {
      case match_on::DIRNAME:
	dirname = ldirname (fullname);
	to_match = dirname.c_str ();
	break;
      case match_on::BASENAME:
	to_match = lbasename (fullname);
	break;
      case match_on::FULLNAME:
	to_match = fullname;
	break;
      default:
	internal_error ("%s: bad m_match_type", __func__);
      }
    return m_c_regexp->exec (to_match, 0, nullptr, 0) == 0;
  }

private:
  match_on m_match_type;
  const char *m_regexp;
  std::optional<compiled_regex> m_c_regexp;
};

/* The state of one listing.  */

class output_source_filename_data
{
public:
  output_source_filename_data (struct ui_out *uiout,
			       const info_sources_filter &filter)
    : m_filter (filter), m_uiout (uiout)
  {
  }

  /* Print one file unless it was printed already or is filtered
     out.  */
  void output (const char *disp_name, const char *fullname, bool expanded_p);

  void reset_output ()
  {
    m_first = true;
    m_filename_seen_cache.clear ();
  }

  bool printed_filename_p () const
  { return !m_first; }

private:
  bool m_first = true;
  filename_seen_cache m_filename_seen_cache;
  const info_sources_filter &m_filter;
  struct ui_out *m_uiout;
};

void
output_source_filename_data::output (const char *disp_name,
				     const char *fullname, bool expanded_p)
{
  const char *key = fullname != nullptr ? fullname : disp_name;
  if (m_filename_seen_cache.seen (key))
    return;

  if (!m_filter.matches (key))
    return;

  ui_out_emit_tuple tuple_emitter (m_uiout, nullptr);

  if (!m_first)
    m_uiout->text (", ");
  m_first = false;

  m_uiout->wrap_hint (0);
  if (m_uiout->is_mi_like_p ())
    {
      m_uiout->field_string ("file", disp_name, file_name_style.style ());
      if (fullname != nullptr)
	m_uiout->field_string ("fullname", fullname,
			       file_name_style.style ());
      m_uiout->field_string ("debug-fully-read",
			     expanded_p ? "true" : "false");
    }
  else
    m_uiout->field_string ("fullname", key, file_name_style.style ());
}

/* List the files of the current program space through UIOUT, grouped by
   objfile when GROUP_BY_OBJFILE.  */

static void
info_sources_worker (struct ui_out *uiout, bool group_by_objfile,
		     const info_sources_filter &filter)
{
  output_source_filename_data data (uiout, filter);

  ui_out_emit_list results_emitter (uiout, "files");
  std::optional<ui_out_emit_tuple> output_tuple;
  std::optional<ui_out_emit_list> sources_list;

  kiv_assert (group_by_objfile || uiout->is_mi_like_p ());

  for (objfile *objfile : current_program_space->objfiles ())
    {
      if (group_by_objfile)
	{
	  output_tuple.emplace (uiout, nullptr);
	  uiout->field_string ("filename", objfile_name (objfile),
			       file_name_style.style ());
	  uiout->text (":\n");
	  bool debug_fully_readin = !objfile->has_unexpanded_symtabs ();
	  if (uiout->is_mi_like_p ())
	    {
	      const char *debug_info_state;
	      if (objfile_has_symbols (objfile))
		debug_info_state = debug_fully_readin
				   ? "fully-read" : "partially-read";
	      else
		debug_info_state = "none";
	      current_uiout->field_string ("debug-info", debug_info_state);
	    }
	  else
	    {
	      if (!debug_fully_readin)
		uiout->text ("(Full debug information has not yet been read "
			     "for this file.)\n");
	      if (!objfile_has_symbols (objfile))
		uiout->text ("(Objfile has no debug information.)\n");
	      uiout->text ("\n");
	    }
	  sources_list.emplace (uiout, "sources");
	}

      for (compunit_symtab *cu = objfile->compunit_symtabs; cu != nullptr;
	   cu = cu->next)
	for (symtab *s = cu->filetabs (); s != nullptr; s = s->next)
	  data.output (symtab_to_filename_for_display (s),
		       symtab_to_fullname (s), true);

      if (group_by_objfile)
	{
	  objfile->map_symbol_filenames
	    ([&] (const char *filename, const char *fullname)
	       {
		 /* The reader gives names as the debug information
		    has them; show them as "filename-display" says.  */
		 data.output (filename, fullname, false);
	       },
	     true);
	  if (data.printed_filename_p ())
	    uiout->text ("\n\n");
	  data.reset_output ();
	  sources_list.reset ();
	  output_tuple.reset ();
	}
    }

  if (!group_by_objfile)
    {
      data.reset_output ();
      for (objfile *objfile : current_program_space->objfiles ())
	objfile->map_symbol_filenames
	  ([&] (const char *filename, const char *fullname)
	     {
	       data.output (filename, fullname, false);
	     },
	   true);
    }
}

/* The options of "info sources".  */

struct filename_partial_match_opts
{
  bool dirname = false;
  bool basename = false;
};

static const kiv::option::option_def info_sources_option_defs[] = {
  kiv::option::flag_option_def<filename_partial_match_opts> {
    "dirname",
    [] (filename_partial_match_opts *opts) { return &opts->dirname; },
    "Show only the files having a dirname matching REGEXP.",
  },
  kiv::option::flag_option_def<filename_partial_match_opts> {
    "basename",
    [] (filename_partial_match_opts *opts) { return &opts->basename; },
    "Show only the files having a basename matching REGEXP.",
  },
};

static kiv::option::option_def_group
make_info_sources_options_def_group (filename_partial_match_opts *opts)
{
  return {{info_sources_option_defs}, opts};
}

static void
info_sources_command_completer (cmd_list_element *ignore,
				completion_tracker &tracker,
				const char *text, const char *word)
{
  const auto group = make_info_sources_options_def_group (nullptr);
  if (kiv::option::complete_options
	(tracker, &text, kiv::option::unknown_option_is_operand, group))
    return;
}

static void
info_sources_command (const char *args, int from_tty)
{
  if (!have_full_symbols () && !have_partial_symbols ())
    error ("No symbol table is loaded.  Use the \"file\" command.");

  filename_partial_match_opts match_opts;
  auto group = make_info_sources_options_def_group (&match_opts);
  kiv::option::process_options
    (&args, kiv::option::unknown_option_is_error, group);

  if (match_opts.dirname && match_opts.basename)
    error ("You cannot give both -basename and -dirname to 'info sources'.");

  const char *regex = nullptr;
  if (args != nullptr && *args != '\0')
    regex = args;

  if ((match_opts.dirname || match_opts.basename) && regex == nullptr)
    error ("Missing REGEXP for 'info sources'.");

  info_sources_filter::match_on match_type;
  if (match_opts.dirname)
    match_type = info_sources_filter::match_on::DIRNAME;
  else if (match_opts.basename)
    match_type = info_sources_filter::match_on::BASENAME;
  else
    match_type = info_sources_filter::match_on::FULLNAME;

  info_sources_filter filter (match_type, regex);
  info_sources_worker (current_uiout, true, filter);
}

void _initialize_info_sources ();
void
_initialize_info_sources ()
{
  static const std::string info_sources_help
    = kiv::option::build_help
	("All source files in the program or those matching REGEXP.\n"
	 "Usage: info sources [OPTION]... [REGEXP]\n"
	 "By default, REGEXP is used to match anywhere in the filename.\n"
	 "\n"
	 "Options:\n"
	 "%OPTIONS%",
	 make_info_sources_options_def_group (nullptr));

  cmd_list_element *c = add_info ("sources", info_sources_command,
				  info_sources_help.c_str ());
  set_cmd_completer_handle_brkchars (c, info_sources_command_completer);
}
