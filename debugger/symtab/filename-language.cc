/* The table that maps file-name extensions to source languages, with the
   "extension-language" setting and "info extensions".  */

#include "debugger/symtab/filename-language.h"

#include <cstring>
#include <string>
#include <vector>

#include "debugger/cli/command.h"
#include "debugger/lang/language.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "libtorv/safe-ctype.h"

namespace {

struct filename_language
{
  filename_language (const std::string &ext_, enum language lang_)
    : ext (ext_), lang (lang_)
  {
  }

  std::string ext;
  enum language lang;
};

/* In insertion order; the first match wins.  */
std::vector<filename_language> filename_language_table;

/* The last value given to "set extension-language".  */
std::string ext_args;

} // namespace

void
add_filename_language (const char *ext, enum language lang)
{
  kiv_assert (ext != nullptr);
  filename_language_table.emplace_back (ext, lang);
}

enum language
deduce_language_from_filename (const char *filename)
{
  if (filename != nullptr)
    {
      const char *cp = strrchr (filename, '.');

      if (cp != nullptr)
	{
	  for (const filename_language &entry : filename_language_table)
	    if (entry.ext == cp)
	      return entry.lang;
	}
    }

  return language_unknown;
}

static void
show_ext_args (struct ui_file *file, int from_tty, struct cmd_list_element *c,
	       const char *value)
{
  kiv_printf (file,
	      "Mapping between filename extension and source language is "
	      "\"%s\".\n",
	      value);
}

static void
set_ext_lang_command (const char *args, int from_tty,
		      struct cmd_list_element *e)
{
  const char *begin = ext_args.c_str ();
  const char *end = ext_args.c_str ();

  if (*end != '.')
    error ("'%s': Filename extension must begin with '.'", ext_args.c_str ());

  while (*end != '\0' && !ISSPACE (*end))
    end++;

  if (*end == '\0')
    error ("'%s': two arguments required -- "
	   "filename extension and language",
	   ext_args.c_str ());

  std::string extension = ext_args.substr (0, end - begin);

  const char *lang_name = skip_spaces (end);

  if (*lang_name == '\0')
    error ("'%s': two arguments required -- "
	   "filename extension and language",
	   ext_args.c_str ());

  enum language lang = language_enum (lang_name);

  /* An existing extension changes its language.  */
  for (filename_language &entry : filename_language_table)
    if (entry.ext == extension)
      {
	entry.lang = lang;
	return;
      }

  add_filename_language (extension.c_str (), lang);
}

static void
info_ext_lang_command (const char *args, int from_tty)
{
  kiv_printf ("Filename extensions and the languages they represent:");
  kiv_printf ("\n\n");
  for (const filename_language &entry : filename_language_table)
    kiv_printf ("\t%s\t- %s\n", entry.ext.c_str (),
		language_str (entry.lang));
}

void _initialize_filename_language ();
void
_initialize_filename_language ()
{
  add_setshow_string_noescape_cmd ("extension-language", class_files,
				   &ext_args,
				   "Set mapping between filename extension "
				   "and source language.",
				   "Show mapping between filename extension "
				   "and source language.",
				   "Usage: set extension-language .foo bar",
				   set_ext_lang_command,
				   show_ext_args,
				   &setlist, &showlist);

  add_info ("extensions", info_ext_lang_command,
	    "All filename extensions associated with a source language.");
}
