/* Auto-loading of per-objfile scripts.

   A script runs only when its file lies within the auto-load safe path.
   Empty elements of the path are ignored: an empty element would
   otherwise match every file, so a stray ":" in the setting would turn
   the protection off.  Only an element made of slashes ("/") allows
   every file.  */

#include "debugger/objfiles/auto-load.h"

#include <fcntl.h>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/cli-source.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/cli-style.h"
#include "debugger/cli/cli-utils.h"
#include "debugger/cli/command.h"
#include "debugger/cli/extension.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/init-files.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/compiled-regex.h"
#include "kivsupport/delim-string.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/pathstuff.h"
#include "kivsupport/tilde-expand.h"
#include "zerulib/filenames.h"
#include "zerulib/fnmatch.h"

bool global_auto_load = true;
static bool auto_load_kiv_scripts = true;
bool auto_load_local_kivinit = true;
std::string auto_load_local_kivinit_pathname;
bool auto_load_local_kivinit_loaded = false;
kiv::observers::token auto_load_new_objfile_observer_token;

static std::string auto_load_scripts_directory
  = "$debugdir:$datadir/auto-load";
static std::string auto_load_safe_path = "$debugdir:$datadir/auto-load";
static std::vector<std::string> auto_load_safe_path_vec;
static bool debug_auto_load = false;

#define auto_load_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (debug_auto_load, "auto-load", fmt, \
			      ##__VA_ARGS__)

/* The marker argument with which "info auto-load" runs its
   sub-commands, compared by address.  */
static const char auto_load_info_scripts_pattern_nl[] = "";

static const char debug_kiv_scripts_section_name[] = ".debug_kiv_scripts";

/* Kinds of entries of the scripts section.  */
enum
{
  SECTION_SCRIPT_ID_PYTHON_FILE = 1,
  SECTION_SCRIPT_ID_VESP_FILE = 3,
  SECTION_SCRIPT_ID_PYTHON_TEXT = 4,
  SECTION_SCRIPT_ID_VESP_TEXT = 6,
};

bool
auto_load_kiv_scripts_enabled (const extension_language_defn *extlang)
{
  return auto_load_kiv_scripts;
}

/* DIRS with "$datadir" and "$debugdir" replaced, split at ':'.  */
static std::vector<kiv::unique_xmalloc_ptr<char>>
auto_load_expand_dir_vars (const char *string)
{
  char *s = xstrdup (string);
  substitute_path_component (&s, "$datadir", kiv_datadir.c_str ());
  substitute_path_component (&s, "$debugdir", debug_file_directory.c_str ());

  if (debug_auto_load && strcmp (s, string) != 0)
    auto_load_debug_printf ("Expanded $-variables to \"%s\".", s);

  std::vector<kiv::unique_xmalloc_ptr<char>> dir_vec
    = dirnames_to_char_ptr_vec (s);
  free (s);
  return dir_vec;
}

static void
auto_load_safe_path_vec_update ()
{
  auto_load_debug_printf ("Updating directories of \"%s\".",
			  auto_load_safe_path.c_str ());

  std::vector<kiv::unique_xmalloc_ptr<char>> expanded
    = auto_load_expand_dir_vars (auto_load_safe_path.c_str ());

  auto_load_safe_path_vec.clear ();
  std::vector<std::string> canonical;
  for (const kiv::unique_xmalloc_ptr<char> &dir : expanded)
    {
      /* An empty element would match every file.  */
      if (dir.get ()[0] == '\0')
	continue;

      std::string expanded_dir = kiv_tilde_expand (dir.get ());
      if (expanded_dir == dir.get ())
	auto_load_debug_printf ("Using directory \"%s\".",
				expanded_dir.c_str ());
      else
	auto_load_debug_printf ("Resolved directory \"%s\" as \"%s\".",
				dir.get (), expanded_dir.c_str ());

      kiv::unique_xmalloc_ptr<char> real = kiv_realpath (expanded_dir.c_str ());
      if (real != nullptr && expanded_dir != real.get ())
	{
	  auto_load_debug_printf ("And canonicalized as \"%s\".", real.get ());
	  canonical.emplace_back (real.get ());
	}
      auto_load_safe_path_vec.push_back (std::move (expanded_dir));
    }
  for (std::string &dir : canonical)
    auto_load_safe_path_vec.push_back (std::move (dir));
}

static void
auto_load_kiv_datadir_changed ()
{
  auto_load_safe_path_vec_update ();
}

static bool
is_dir_separator (char c)
{
  return c == '/';
}

/* Whether FILENAME, or one of its leading directories, matches
   PATTERN.  */
static bool
filename_is_in_pattern_1 (char *filename, char *pattern)
{
  size_t pattern_len = strlen (pattern);
  size_t filename_len = strlen (filename);

  auto_load_debug_printf ("Matching file \"%s\" to pattern \"%s\"",
			  filename, pattern);

  while (pattern_len > 0 && is_dir_separator (pattern[pattern_len - 1]))
    pattern_len--;
  pattern[pattern_len] = '\0';

  /* Only a pattern of slashes is left empty here: the root allows
     everything.  */
  if (pattern_len == 0)
    {
      auto_load_debug_printf ("Matched - empty pattern");
      return true;
    }

  for (;;)
    {
      while (filename_len > 0 && is_dir_separator (filename[filename_len - 1]))
	filename_len--;
      filename[filename_len] = '\0';
      if (filename_len == 0)
	{
	  auto_load_debug_printf ("Not matched - pattern \"%s\".", pattern);
	  return false;
	}

      if (kiv_filename_fnmatch (pattern, filename,
				FNM_FILE_NAME | FNM_NOESCAPE) == 0)
	{
	  auto_load_debug_printf ("Matched - file \"%s\" to pattern \"%s\".",
				  filename, pattern);
	  return true;
	}

      while (filename_len > 0 && !is_dir_separator (filename[filename_len - 1]))
	filename_len--;
    }
}

static bool
filename_is_in_pattern (const char *filename, const char *pattern)
{
  std::string filename_copy = filename;
  std::string pattern_copy = pattern;
  return filename_is_in_pattern_1 (filename_copy.data (),
				   pattern_copy.data ());
}

/* The element of the safe path that allows FILENAME, or null.  */
static const char *
filename_is_in_auto_load_safe_path_vec (const char *filename,
					std::string *filename_real)
{
  const char *found = nullptr;
  for (const std::string &p : auto_load_safe_path_vec)
    if (filename_is_in_pattern (filename, p.c_str ()))
      {
	found = p.c_str ();
	break;
      }

  if (found == nullptr)
    {
      if (filename_real->empty ())
	{
	  kiv::unique_xmalloc_ptr<char> real = kiv_realpath (filename);
	  *filename_real = real != nullptr ? real.get () : filename;
	  if (*filename_real != filename)
	    auto_load_debug_printf ("Resolved file \"%s\" as \"%s\".",
				    filename, filename_real->c_str ());
	}

      if (*filename_real != filename)
	for (const std::string &p : auto_load_safe_path_vec)
	  if (filename_is_in_pattern (filename_real->c_str (), p.c_str ()))
	    {
	      found = p.c_str ();
	      break;
	    }
    }

  if (found != nullptr)
    auto_load_debug_printf ("File \"%s\" matches directory \"%s\".",
			    filename, found);
  return found;
}

/* The configuration file named in the advice.  */
static std::string
advice_configuration_file ()
{
  std::vector<std::string> system_files;
  std::string home_file, local_file;
  find_init_files (&system_files, &home_file, &local_file);
  if (!home_file.empty ())
    return home_file;

  const char *home = getenv ("HOME");
  return std::string (home != nullptr ? home : "$HOME") + "/" KIV_INIT_FILE;
}

bool
file_is_auto_load_safe (const char *filename)
{
  std::string filename_real;
  static bool advice_printed = false;

  if (filename_is_in_auto_load_safe_path_vec (filename, &filename_real))
    return true;

  auto_load_safe_path_vec_update ();
  if (filename_is_in_auto_load_safe_path_vec (filename, &filename_real))
    return true;

  warning ("File \"%ps\" auto-loading has been declined by your "
	   "`auto-load safe-path' set to \"%s\".",
	   styled_string (file_name_style.style (), filename_real.c_str ()),
	   auto_load_safe_path.c_str ());

  if (!advice_printed)
    {
      std::string config = advice_configuration_file ();
      kiv_printf ("To enable execution of this file add\n"
		  "\tadd-auto-load-safe-path %s\n"
		  "line to your configuration file \"%ps\".\n"
		  "To completely disable this security protection add\n"
		  "\tset auto-load safe-path /\n"
		  "line to your configuration file \"%ps\".\n"
		  "For more information about this security protection see "
		  "the\n"
		  "\"Auto-loading safe path\" section in the KIV manual.  "
		  "E.g., run from the shell:\n"
		  "\tinfo \"(kiv)Auto-loading safe path\"\n",
		  filename_real.c_str (),
		  styled_string (file_name_style.style (), config.c_str ()),
		  styled_string (file_name_style.style (), config.c_str ()));
      advice_printed = true;
    }

  return false;
}

/* One script found, or looked for, for a program space.  */
struct loaded_script
{
  std::string name;
  std::string full_path;
  bool has_full_path;
  bool loaded;
  const extension_language_defn *language;
};

struct auto_load_pspace_info
{
  /* Keyed by name and language.  */
  std::unique_ptr<std::vector<loaded_script>> loaded_script_files;
  std::unique_ptr<std::vector<loaded_script>> loaded_script_texts;
  bool unsupported_script_warning_printed = false;
  bool script_not_found_warning_printed = false;
};

static const registry<program_space>::key<auto_load_pspace_info>
  auto_load_pspace_data;

static auto_load_pspace_info *
get_auto_load_pspace_data (program_space *pspace)
{
  auto_load_pspace_info *info = auto_load_pspace_data.get (pspace);
  if (info == nullptr)
    info = auto_load_pspace_data.emplace (pspace);
  return info;
}

auto_load_pspace_info *
get_auto_load_pspace_data_for_loading (program_space *pspace)
{
  auto_load_pspace_info *info = get_auto_load_pspace_data (pspace);
  if (info->loaded_script_files == nullptr)
    {
      info->loaded_script_files
	= std::make_unique<std::vector<loaded_script>> ();
      info->loaded_script_texts
	= std::make_unique<std::vector<loaded_script>> ();
      info->unsupported_script_warning_printed = false;
      info->script_not_found_warning_printed = false;
    }
  return info;
}

/* Record a script in TABLE unless it is there; whether it was new.  */
static bool
maybe_add_script (std::vector<loaded_script> *table, bool loaded,
		  const char *name, const char *full_path,
		  const extension_language_defn *language)
{
  for (const loaded_script &s : *table)
    if (s.language == language && s.name == name)
      return false;
  table->push_back ({ name, full_path != nullptr ? full_path : "",
		      full_path != nullptr, loaded, language });
  return true;
}

static bool
auto_load_objfile_script_1 (struct objfile *objfile, const char *realname,
			    const extension_language_defn *language)
{
  std::string filename = std::string (realname)
			 + ext_lang_auto_load_suffix (language);
  kiv_file_up input = kiv_fopen_cloexec (filename.c_str (), "r");
  std::string debugfile;
  if (input != nullptr)
    debugfile = filename;
  auto_load_debug_printf ("Attempted file \"%ps\" %s.",
			  styled_string (file_name_style.style (),
					 filename.c_str ()),
			  input != nullptr ? "exists" : "does not exist");

  if (input == nullptr)
    {
      auto_load_debug_printf ("Searching 'set auto-load scripts-directory' "
			      "path \"%s\".",
			      auto_load_scripts_directory.c_str ());
      for (const kiv::unique_xmalloc_ptr<char> &dir
	     : auto_load_expand_dir_vars (auto_load_scripts_directory.c_str ()))
	{
	  std::string candidate = std::string (dir.get ()) + filename;
	  input = kiv_fopen_cloexec (candidate.c_str (), "r");
	  auto_load_debug_printf ("Attempted file \"%ps\" %s.",
				  styled_string (file_name_style.style (),
						 candidate.c_str ()),
				  input != nullptr ? "exists"
						   : "does not exist");
	  if (input != nullptr)
	    {
	      debugfile = candidate;
	      break;
	    }
	}
    }

  if (input == nullptr)
    return false;

  auto_load_debug_printf ("Loading %s script \"%s\" by extension for "
			  "objfile \"%s\".", ext_lang_name (language),
			  debugfile.c_str (), objfile_name (objfile));

  bool is_safe = file_is_auto_load_safe (debugfile.c_str ());
  auto_load_pspace_info *pspace_info
    = get_auto_load_pspace_data_for_loading (current_program_space);
  maybe_add_script (pspace_info->loaded_script_files.get (), is_safe,
		    debugfile.c_str (), debugfile.c_str (), language);

  if (is_safe)
    {
      objfile_script_sourcer_func *sourcer
	= ext_lang_objfile_script_sourcer (language);
      kiv_assert (sourcer != nullptr);
      sourcer (language, objfile, input.get (), debugfile.c_str ());
    }
  return true;
}

void
auto_load_objfile_script (struct objfile *objfile,
			  const extension_language_defn *language)
{
  kiv::unique_xmalloc_ptr<char> real = kiv_realpath (objfile_name (objfile));
  std::string realname = real != nullptr ? real.get () : objfile_name (objfile);

  if (auto_load_objfile_script_1 (objfile, realname.c_str (), language))
    return;

  size_t len = realname.size ();
  if (len > 4 && strcasecmp (realname.c_str () + len - 4, ".exe") == 0)
    {
      realname.resize (len - 4);
      auto_load_debug_printf ("Stripped .exe suffix, retrying with \"%s\".",
			      realname.c_str ());
      auto_load_objfile_script_1 (objfile, realname.c_str (), language);
      return;
    }

  struct objfile *parent = objfile->separate_debug_objfile_backlink;
  if (parent != nullptr && parent->obfd != nullptr)
    {
      uint32_t crc;
      char *debuglink = mirt_get_debug_link_info (parent->obfd.get (), &crc);
      if (debuglink != nullptr
	  && strcmp (debuglink, lbasename (realname.c_str ())) != 0)
	{
	  kiv::unique_xmalloc_ptr<char> parent_real
	    = kiv_realpath (objfile_name (parent));
	  std::string p = parent_real != nullptr ? parent_real.get ()
						 : objfile_name (parent);
	  size_t slash = p.rfind ('/');
	  if (slash != std::string::npos)
	    {
	      p = p.substr (0, slash + 1) + debuglink;
	      auto_load_debug_printf ("Debug filename mismatch, retrying with "
				      "\"%s\".", p.c_str ());
	      auto_load_objfile_script_1 (objfile, p.c_str (), language);
	    }
	}
      free (debuglink);
    }
}

/* A file entry of the scripts section.  */
static void
source_script_file (struct objfile *objfile,
		    const extension_language_defn *language,
		    const char *section_name, unsigned int offset,
		    const char *file)
{
  auto_load_pspace_info *pspace_info
    = get_auto_load_pspace_data_for_loading (current_program_space);
  objfile_script_sourcer_func *sourcer
    = ext_lang_objfile_script_sourcer (language);

  if (sourcer == nullptr)
    {
      if (!pspace_info->unsupported_script_warning_printed)
	{
	  warning ("Unsupported auto-load script at offset %u in section %s\n"
		   "of file %ps.\nUse `info auto-load %s-scripts [REGEXP]' "
		   "to list them.", offset, section_name,
		   styled_string (file_name_style.style (),
				  objfile_name (objfile)),
		   ext_lang_name (language));
	  pspace_info->unsupported_script_warning_printed = true;
	}
      maybe_add_script (pspace_info->loaded_script_files.get (), false, file,
			nullptr, language);
      return;
    }

  if (!ext_lang_auto_load_enabled (language))
    return;

  std::optional<opened_script> opened = find_and_open_script (file, 1);
  if (opened)
    {
      auto_load_debug_printf ("Loading %s script \"%s\" from section \"%s\" "
			      "of objfile \"%s\".", ext_lang_name (language),
			      opened->full_path.c_str (), section_name,
			      objfile_name (objfile));
      if (!file_is_auto_load_safe (opened->full_path.c_str ()))
	opened.reset ();
    }
  else if (!pspace_info->script_not_found_warning_printed)
    {
      warning ("Missing auto-load script at offset %u in section %s\n"
	       "of file %ps.\nUse `info auto-load %s-scripts [REGEXP]' "
	       "to list them.", offset, section_name,
	       styled_string (file_name_style.style (), objfile_name (objfile)),
	       ext_lang_name (language));
      pspace_info->script_not_found_warning_printed = true;
    }

  bool in_hash_table
    = !maybe_add_script (pspace_info->loaded_script_files.get (),
			 opened.has_value (), file,
			 opened ? opened->full_path.c_str () : nullptr,
			 language);
  if (opened && !in_hash_table)
    sourcer (language, objfile, opened->stream.get (),
	     opened->full_path.c_str ());
}

/* A text entry of the scripts section.  */
static void
execute_script_contents (struct objfile *objfile,
			 const extension_language_defn *language,
			 const char *section_name, unsigned int offset,
			 const char *script)
{
  const char *newline = strchr (script, '\n');
  std::string name;
  if (newline != nullptr)
    name.assign (script, newline - script);
  bool bad = (newline == nullptr || name.empty ()
	      || std::any_of (name.begin (), name.end (),
			      [] (char c) { return isspace ((unsigned char) c); }));
  if (bad)
    {
      warning ("Missing/bad script name in entry at offset %u in section %s\n"
	       "of file %ps.", offset, section_name,
	       styled_string (file_name_style.style (),
			      objfile_name (objfile)));
      return;
    }
  const char *text = newline + 1;

  auto_load_pspace_info *pspace_info
    = get_auto_load_pspace_data_for_loading (current_program_space);
  objfile_script_executor_func *executor
    = ext_lang_objfile_script_executor (language);
  if (executor == nullptr)
    {
      if (!pspace_info->unsupported_script_warning_printed)
	{
	  warning ("Unsupported auto-load script at offset %u in section %s\n"
		   "of file %ps.\nUse `info auto-load %s-scripts [REGEXP]' "
		   "to list them.", offset, section_name,
		   styled_string (file_name_style.style (),
				  objfile_name (objfile)),
		   ext_lang_name (language));
	  pspace_info->unsupported_script_warning_printed = true;
	}
      maybe_add_script (pspace_info->loaded_script_texts.get (), false,
			name.c_str (), nullptr, language);
      return;
    }

  if (!ext_lang_auto_load_enabled (language))
    return;

  auto_load_debug_printf ("Loading %s script \"%s\" from section \"%s\" of "
			  "objfile \"%s\".", ext_lang_name (language),
			  name.c_str (), section_name, objfile_name (objfile));

  bool is_safe = file_is_auto_load_safe (objfile_filename (objfile));
  bool is_new = maybe_add_script (pspace_info->loaded_script_texts.get (),
				  is_safe, name.c_str (), nullptr, language);
  if (is_new && is_safe)
    executor (language, objfile, name.c_str (), text);
}

/* Run the entries of the scripts section of OBJFILE, whose contents are
   DATA.  */
static void
source_section_scripts (struct objfile *objfile, const char *section_name,
			const char *start, const char *end)
{
  for (const char *p = start; p < end; ++p)
    {
      unsigned int offset = p - start;
      int code = *p;
      const extension_language_defn *language;
      bool is_text;

      switch (code)
	{
	case SECTION_SCRIPT_ID_PYTHON_FILE:
	case SECTION_SCRIPT_ID_PYTHON_TEXT:
	  language = get_ext_lang_defn (EXT_LANG_PYTHON);
	  break;
	case SECTION_SCRIPT_ID_VESP_FILE:
	case SECTION_SCRIPT_ID_VESP_TEXT:
	  language = get_ext_lang_defn (EXT_LANG_VESP);
	  break;
	default:
	  warning ("Invalid entry in %s section", section_name);
	  return;
	}
      is_text = (code == SECTION_SCRIPT_ID_PYTHON_TEXT
		 || code == SECTION_SCRIPT_ID_VESP_TEXT);

      const char *entry = ++p;
      while (p < end && *p != '\0')
	++p;
      if (p == end)
	{
	  warning ("Non-nul-terminated entry in %s at offset %u",
		   section_name, offset);
	  return;
	}

      if (!is_text)
	{
	  if (p == entry)
	    {
	      warning ("Empty entry in %s at offset %u", section_name,
		       offset);
	      continue;
	    }
	  source_script_file (objfile, language, section_name, offset, entry);
	}
      else
	execute_script_contents (objfile, language, section_name, offset,
				 entry);
    }
}

static void
auto_load_section_scripts (struct objfile *objfile, const char *section_name)
{
  mirt *abfd = objfile->obfd.get ();
  asection *scripts_sect = mirt_get_section_by_name (abfd, section_name);
  if (scripts_sect == nullptr
      || (scripts_sect->flags & SEC_HAS_CONTENTS) == 0)
    return;

  std::vector<uint8_t> data;
  if (!kiv_mirt_get_full_section_contents (abfd, scripts_sect, &data))
    warning ("Couldn't read %s section of %ps", section_name,
	     styled_string (file_name_style.style (), abfd->filename));
  else
    {
      get_auto_load_pspace_data_for_loading (current_program_space);
      const char *start = (const char *) data.data ();
      source_section_scripts (objfile, section_name, start,
			      start + data.size ());
    }
}

void
load_auto_scripts_for_objfile (struct objfile *objfile)
{
  if (!global_auto_load || (objfile->flags & OBJF_NOT_FILENAME) != 0
      || is_target_filename (objfile->given_name))
    return;

  for (extension_language lang : { EXT_LANG_KIV, EXT_LANG_PYTHON })
    {
      const extension_language_defn *extlang = get_ext_lang_defn (lang);
      if (extlang != nullptr
	  && ext_lang_objfile_script_sourcer (extlang) != nullptr
	  && ext_lang_auto_load_enabled (extlang))
	auto_load_objfile_script (objfile, extlang);
    }

  if (objfile->obfd != nullptr)
    auto_load_section_scripts (objfile, debug_kiv_scripts_section_name);
}

void
auto_load_info_scripts (struct program_space *pspace, const char *pattern,
			int from_tty, const extension_language_defn *language)
{
  auto_load_pspace_info *pspace_info = get_auto_load_pspace_data (pspace);

  dont_repeat ();

  std::optional<compiled_regex> re;
  if (pattern != nullptr && *pattern != '\0')
    re.emplace (pattern, REG_NOSUB, "Invalid regexp");

  auto collect = [&] (const std::vector<loaded_script> *table)
    {
      std::vector<const loaded_script *> result;
      if (table != nullptr)
	for (const loaded_script &s : *table)
	  if (s.language == language
	      && (!re || re->exec (s.name.c_str (), 0, nullptr, 0) == 0))
	    result.push_back (&s);
      std::sort (result.begin (), result.end (),
		 [] (const loaded_script *a, const loaded_script *b)
		 { return filename_cmp (a->name.c_str (),
					b->name.c_str ()) < 0; });
      return result;
    };
  std::vector<const loaded_script *> files
    = collect (pspace_info->loaded_script_files.get ());
  std::vector<const loaded_script *> texts
    = collect (pspace_info->loaded_script_texts.get ());
  int nr_scripts = files.size () + texts.size ();

  if (pattern == auto_load_info_scripts_pattern_nl && nr_scripts > 0)
    current_uiout->text ("\n");

  {
    ui_out_emit_table table_emitter (current_uiout, 2, nr_scripts,
				     "AutoLoadedScriptsTable");
    current_uiout->table_header (7, ui_left, "loaded", "Loaded");
    current_uiout->table_header (70, ui_left, "script", "Script");
    current_uiout->table_body ();

    for (const auto *list : { &files, &texts })
      for (const loaded_script *script : *list)
	{
	  ui_out_emit_tuple tuple_emitter (current_uiout, nullptr);
	  current_uiout->field_string ("loaded", script->loaded ? "Yes" : "No");
	  current_uiout->field_string ("script", script->name);
	  current_uiout->text ("\n");
	  if (script->has_full_path && script->full_path != script->name)
	    {
	      current_uiout->text ("\tfull name: ");
	      current_uiout->field_string ("full_path", script->full_path);
	      current_uiout->text ("\n");
	    }
	}
  }

  if (nr_scripts == 0)
    {
      if (pattern != nullptr && *pattern != '\0')
	current_uiout->message ("No auto-load scripts matching %s.\n",
				pattern);
      else
	current_uiout->message ("No auto-load scripts.\n");
    }
}

static void
info_auto_load_kiv_scripts (const char *pattern, int from_tty)
{
  auto_load_info_scripts (current_program_space, pattern, from_tty,
			  get_ext_lang_defn (EXT_LANG_KIV));
}

static void
info_auto_load_local_kivinit (const char *args, int from_tty)
{
  if (auto_load_local_kivinit_pathname.empty ())
    kiv_printf ("Local .kivinit file was not found.\n");
  else if (auto_load_local_kivinit_loaded)
    kiv_printf ("Local .kivinit file \"%ps\" has been loaded.\n",
		styled_string (file_name_style.style (),
			       auto_load_local_kivinit_pathname.c_str ()));
  else
    kiv_printf ("Local .kivinit file \"%ps\" has not been loaded.\n",
		styled_string (file_name_style.style (),
			       auto_load_local_kivinit_pathname.c_str ()));
}

static void
show_auto_load_kiv_scripts (ui_file *file, int from_tty, cmd_list_element *c,
			    const char *value)
{
  kiv_printf (file, "Auto-loading of canned sequences of commands scripts "
	      "is %s.\n", value);
}

static void
show_auto_load_local_kivinit (ui_file *file, int from_tty,
			      cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Auto-loading of .kivinit script from current directory "
	      "is %s.\n", value);
}

static void
set_auto_load_dir (const char *args, int from_tty, cmd_list_element *c)
{
  if (auto_load_scripts_directory.empty ())
    auto_load_scripts_directory = "$debugdir:$datadir/auto-load";
}

static void
show_auto_load_dir (ui_file *file, int from_tty, cmd_list_element *c,
		    const char *value)
{
  kiv_printf (file, "List of directories from which to load auto-loaded "
	      "scripts is %s.\n", value);
}

static void
set_auto_load_safe_path (const char *args, int from_tty, cmd_list_element *c)
{
  if (auto_load_safe_path.empty ())
    auto_load_safe_path = "$debugdir:$datadir/auto-load";
  auto_load_safe_path_vec_update ();
}

static void
show_auto_load_safe_path (ui_file *file, int from_tty, cmd_list_element *c,
			  const char *value)
{
  /* Empty elements allow nothing, so only a value with a "/" element
     allows everything.  */
  bool any = (strchr (value, '/') != nullptr
	      && strspn (value, "/:") == strlen (value));
  if (any)
    kiv_printf (file, "Auto-load files are safe to load from any "
		"directory.\n");
  else
    kiv_printf (file, "List of directories from which it is safe to "
		"auto-load files is %s.\n", value);
}

static void
add_auto_load_safe_path (const char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    error ("Directory argument required.\n"
	   "Use 'set auto-load safe-path /' for disabling the auto-load "
	   "safe-path security.");
  auto_load_safe_path = auto_load_safe_path + ":" + args;
  auto_load_safe_path_vec_update ();
}

static void
add_auto_load_dir (const char *args, int from_tty)
{
  if (args == nullptr || *args == '\0')
    error ("Directory argument required.");
  auto_load_scripts_directory = auto_load_scripts_directory + ":" + args;
}

static void
show_debug_auto_load (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  kiv_printf (file, "Debugging output for files of 'set auto-load ...' "
	      "is %s.\n", value);
}

static cmd_list_element *auto_load_set_cmdlist;
static cmd_list_element *auto_load_show_cmdlist;
static cmd_list_element *auto_load_info_cmdlist;

/* "set auto-load no": every boolean auto-load setting off.  */
static void
set_auto_load_cmd (const char *args, int from_tty)
{
  std::string arg = args != nullptr ? args : "";
  while (!arg.empty () && (arg.back () == ' ' || arg.back () == '\t'))
    arg.pop_back ();

  bool valid = false;
  if (!arg.empty ())
    for (const char *word : { "off", "0", "no", "disable" })
      if (strncmp (arg.c_str (), word, arg.size ()) == 0)
	valid = true;
  if (!valid)
    error ("Valid is only global 'set auto-load no'; otherwise check the "
	   "auto-load sub-commands.");

  for (cmd_list_element *list = auto_load_set_cmdlist; list != nullptr;
       list = list->next)
    if (list->var.has_value ()
	&& list->var->type () == var_boolean)
      {
	kiv_assert (list->type == set_cmd);
	do_set_command (args, from_tty, list);
      }
}

static void
show_auto_load_cmd (const char *args, int from_tty)
{
  cmd_show_list (auto_load_show_cmdlist, from_tty);
}

static void
info_auto_load_cmd (const char *args, int from_tty)
{
  ui_out *uiout = current_uiout;
  ui_out_emit_tuple tuple_emitter (uiout, "infolist");

  for (cmd_list_element *list = auto_load_info_cmdlist; list != nullptr;
       list = list->next)
    {
      ui_out_emit_tuple option_emitter (uiout, "option");
      kiv_assert (!list->is_prefix ());
      kiv_assert (list->type == not_set_cmd);
      uiout->field_string ("name", list->name);
      uiout->text (":  ");
      cmd_func (list, auto_load_info_scripts_pattern_nl, from_tty);
    }
}

cmd_list_element **
auto_load_set_cmdlist_get ()
{
  if (auto_load_set_cmdlist == nullptr)
    add_prefix_cmd ("auto-load", class_maintenance, set_auto_load_cmd,
		    "Auto-loading specific settings.\n"
		    "Configure various auto-load-specific variables such as\n"
		    "automatic loading of Python scripts.",
		    &auto_load_set_cmdlist, 1, &setlist);
  return &auto_load_set_cmdlist;
}

cmd_list_element **
auto_load_show_cmdlist_get ()
{
  if (auto_load_show_cmdlist == nullptr)
    add_prefix_cmd ("auto-load", class_maintenance, show_auto_load_cmd,
		    "Show auto-loading specific settings.\n"
		    "Show configuration of various auto-load-specific "
		    "variables such as\nautomatic loading of Python scripts.",
		    &auto_load_show_cmdlist, 0, &showlist);
  return &auto_load_show_cmdlist;
}

cmd_list_element **
auto_load_info_cmdlist_get ()
{
  if (auto_load_info_cmdlist == nullptr)
    add_prefix_cmd ("auto-load", class_info, info_auto_load_cmd,
		    "Print current status of auto-loaded files.\n"
		    "Print whether various files like Python scripts or .kivinit "
		    "files have been\nfound and/or loaded.",
		    &auto_load_info_cmdlist, 0, &infolist);
  return &auto_load_info_cmdlist;
}

static void
auto_load_new_objfile (struct objfile *objfile)
{
  if (objfile == nullptr)
    return;
  load_auto_scripts_for_objfile (objfile);
}

static void
clear_section_scripts (program_space *pspace)
{
  auto_load_pspace_info *info = auto_load_pspace_data.get (pspace);
  if (info != nullptr && info->loaded_script_files != nullptr)
    auto_load_pspace_data.clear (pspace);
}

void _initialize_auto_load ();
void
_initialize_auto_load ()
{
  kiv::observers::new_objfile.attach (auto_load_new_objfile,
				      auto_load_new_objfile_observer_token,
				      "auto-load");
  kiv::observers::all_objfiles_removed.attach (clear_section_scripts,
					       "auto-load");
  kiv::observers::kiv_datadir_changed.attach (auto_load_kiv_datadir_changed,
					      "auto-load");

  add_setshow_boolean_cmd ("kiv-scripts", class_support,
			   &auto_load_kiv_scripts,
			   "Enable or disable auto-loading of canned sequences "
			   "of commands scripts.",
			   "Show whether auto-loading of canned sequences of "
			   "commands scripts is enabled.",
			   "If enabled, canned sequences of commands are "
			   "loaded when the debugger reads\nan executable or "
			   "shared library.\nThis option has security "
			   "implications for untrusted inferiors.",
			   nullptr, show_auto_load_kiv_scripts,
			   auto_load_set_cmdlist_get (),
			   auto_load_show_cmdlist_get ());

  add_cmd ("kiv-scripts", class_info, info_auto_load_kiv_scripts,
	   "Print the list of automatically loaded sequences of commands.\n"
	   "Usage: info auto-load kiv-scripts [REGEXP]",
	   auto_load_info_cmdlist_get ());

  add_setshow_boolean_cmd ("local-kivinit", class_support,
			   &auto_load_local_kivinit,
			   "Enable or disable auto-loading of .kivinit script "
			   "in current directory.",
			   "Show whether auto-loading .kivinit script in "
			   "current directory is enabled.",
			   "If enabled, canned sequences of commands are "
			   "loaded when debugger starts\nfrom .kivinit file in "
			   "current directory.  Such files are deprecated,\n"
			   "use a script associated with inferior executable "
			   "file instead.\nThis option has security "
			   "implications for untrusted inferiors.",
			   nullptr, show_auto_load_local_kivinit,
			   auto_load_set_cmdlist_get (),
			   auto_load_show_cmdlist_get ());

  add_cmd ("local-kivinit", class_info, info_auto_load_local_kivinit,
	   "Print whether current directory .kivinit file has been loaded.\n"
	   "Usage: info auto-load local-kivinit",
	   auto_load_info_cmdlist_get ());

  std::string scripts_directory_help
    = string_printf ("Automatically loaded scripts are located in one of "
		     "the directories listed\nby this option.\n\n"
		     "Script names:\n%s%s%s\n"
		     "This option is ignored for the kinds of scripts having "
		     "'set auto-load ... off'.\nDirectories listed here need "
		     "to be present also in the 'set auto-load safe-path'\n"
		     "option.",
		     string_printf ("KIV scripts:    OBJFILE%s\n",
				    ext_lang_auto_load_suffix
				      (get_ext_lang_defn (EXT_LANG_KIV)))
		       .c_str (),
		     string_printf ("Python scripts: OBJFILE%s\n",
				    ext_lang_auto_load_suffix
				      (get_ext_lang_defn (EXT_LANG_PYTHON)))
		       .c_str (),
		     "");
  static std::string scripts_directory_help_storage;
  scripts_directory_help_storage = scripts_directory_help;

  add_setshow_optional_filename_cmd ("scripts-directory", class_support,
				     &auto_load_scripts_directory,
				     "Set the list of directories from which "
				     "to load auto-loaded scripts.",
				     "Show the list of directories from which "
				     "to load auto-loaded scripts.",
				     scripts_directory_help_storage.c_str (),
				     set_auto_load_dir, show_auto_load_dir,
				     auto_load_set_cmdlist_get (),
				     auto_load_show_cmdlist_get ());

  auto_load_safe_path_vec_update ();
  add_setshow_optional_filename_cmd ("safe-path", class_support,
				     &auto_load_safe_path,
				     "Set the list of files and directories "
				     "that are safe for auto-loading.",
				     "Show the list of files and directories "
				     "that are safe for auto-loading.",
				     "Various files loaded automatically for "
				     "the 'set auto-load ...' options must be "
				     "located\nin one of the directories "
				     "listed by this option.  Entries may be "
				     "directories\nor files.  An empty value "
				     "resets the default.  The value \"/\" "
				     "allows any file.\nEach entry may be a "
				     "shell wildcard pattern, in which '*' "
				     "does not match the\ndirectory "
				     "separator.\nThis option is ignored for "
				     "the kinds of files having 'set "
				     "auto-load ... off'.",
				     set_auto_load_safe_path,
				     show_auto_load_safe_path,
				     auto_load_set_cmdlist_get (),
				     auto_load_show_cmdlist_get ());

  cmd_list_element *cmd
    = add_cmd ("add-auto-load-safe-path", class_support,
	       add_auto_load_safe_path,
	       "Add entries to the list of directories from which it is safe "
	       "to auto-load files.\nSee the commands 'set auto-load "
	       "safe-path' and 'show auto-load safe-path' to\naccess the "
	       "current value.", &cmdlist);
  set_cmd_completer (cmd, filename_completer);

  cmd = add_cmd ("add-auto-load-scripts-directory", class_support,
		 add_auto_load_dir,
		 "Add entries to the list of directories from which to load "
		 "auto-loaded scripts.\nSee the commands 'set auto-load "
		 "scripts-directory' and\n'show auto-load scripts-directory' "
		 "to access the current value.", &cmdlist);
  set_cmd_completer (cmd, filename_completer);

  add_setshow_boolean_cmd ("auto-load", class_maintenance, &debug_auto_load,
			   "Set auto-load verifications debugging.",
			   "Show auto-load verifications debugging.",
			   "When non-zero, debugging output for files of 'set "
			   "auto-load ...'\nis displayed.",
			   nullptr, show_debug_auto_load,
			   &setdebuglist, &showdebuglist);
}
