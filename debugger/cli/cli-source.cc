/* The source command: reading a script file of commands, or handing it
   to the extension language its name belongs to.  */

#include "debugger/cli/cli-source.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <readline/tilde.h>
#include <unistd.h>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-script.h"
#include "debugger/cli/completer.h"
#include "debugger/cli/extension.h"
#include "debugger/top/main.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"
#include "kivsupport/tilde-expand.h"
#include "libtorv/safe-ctype.h"

bool source_verbose;

static const char script_ext_off[] = "off";
static const char script_ext_soft[] = "soft";
static const char script_ext_strict[] = "strict";

static const char *const script_ext_enums[] = {
  script_ext_off,
  script_ext_soft,
  script_ext_strict,
  nullptr
};

static const char *script_ext_mode = script_ext_soft;

/* The directories a script name is looked for in after the name as
   given.  The source search path proper arrives with source files; its
   default, "$cdir:$cwd", means only the debugger's working directory for
   a script, which has no compilation directory.  */
static std::vector<std::string>
script_search_directories ()
{
  std::vector<std::string> dirs;
  if (!current_directory.empty ())
    dirs.push_back (current_directory);
  return dirs;
}

/* Opens NAME read-only; on success *FULL_PATH is its real path.  */
static int
open_script_file (const std::string &name, std::string *full_path)
{
  scoped_fd fd = kiv_open_cloexec (name.c_str (), O_RDONLY, 0);
  if (fd.get () < 0)
    return -1;
  char *real = realpath (name.c_str (), nullptr);
  *full_path = real != nullptr ? real : name;
  free (real);
  return fd.release ();
}

std::optional<opened_script>
find_and_open_script (const char *script_file, int search_path)
{
  char *expanded = tilde_expand (script_file);
  std::string file = expanded;
  free (expanded);

  std::string full_path;
  int fd = open_script_file (file, &full_path);
  int saved_errno = errno;

  bool has_dir = strchr (file.c_str (), '/') != nullptr;
  if (fd < 0 && (!has_dir || search_path) && file[0] != '/')
    for (const std::string &dir : script_search_directories ())
      {
	std::string candidate = dir;
	if (candidate.empty () || candidate.back () != '/')
	  candidate += '/';
	candidate += file;
	fd = open_script_file (candidate, &full_path);
	if (fd >= 0)
	  break;
      }

  if (fd < 0)
    {
      errno = saved_errno;
      return {};
    }

  FILE *stream = fdopen (fd, "r");
  if (stream == nullptr)
    {
      int save = errno;
      close (fd);
      errno = save;
      return {};
    }

  return opened_script (kiv_file_up (stream), std::move (full_path));
}

/* Runs the open script OPENED, named FILE by the user.  */
static void
source_script_from_stream (FILE *stream, const char *file,
			   const char *file_to_open)
{
  if (script_ext_mode != script_ext_off)
    {
      const extension_language_defn *extlang = get_ext_lang_of_file (file);
      if (extlang != nullptr)
	{
	  if (ext_lang_present_p (extlang))
	    {
	      script_sourcer_func *sourcer
		= ext_lang_script_sourcer (extlang);
	      kiv_assert (sourcer != nullptr);
	      sourcer (extlang, stream, file_to_open);
	      return;
	    }
	  else if (script_ext_mode == script_ext_soft)
	    {
	      /* Unsupported language: fall back to reading commands.  */
	    }
	  else
	    throw_ext_lang_unsupported (extlang);
	}
    }

  script_from_file (stream, file);
}

/* Sources FILE, searching the source path when SEARCH_PATH.  */
static void
source_script_with_search (const char *file, int from_tty, int search_path)
{
  if (file == nullptr || *file == '\0')
    error ("source command requires file name of file to source.");

  std::optional<opened_script> opened = find_and_open_script (file,
							      search_path);
  if (!opened)
    {
      /* A script or an init file that names a missing file goes on.  */
      if (from_tty)
	perror_with_name (file);
      else
	{
	  perror_warning_with_name (file);
	  return;
	}
    }

  /* The name an extension language is given: the full path when the
     search found the file, else the name as typed with "~" expanded.  */
  std::string file_to_open
    = search_path ? opened->full_path : kiv_tilde_expand (file);

  source_script_from_stream (opened->stream.get (), file,
			     file_to_open.c_str ());
}

void
source_script (const char *file, int from_tty)
{
  source_script_with_search (file, from_tty, 0);
}

static void
source_command (const char *args, int from_tty)
{
  const char *file = args;
  int search_path = 0;

  auto save_source_verbose = make_scoped_restore (&source_verbose);

  if (args != nullptr)
    {
      while (args[0] != '\0')
	{
	  args = skip_spaces (args);
	  if (args[0] != '-')
	    break;
	  if (args[1] == 'v' && ISSPACE (args[2]))
	    {
	      source_verbose = true;
	      args = &args[3];
	    }
	  else if (args[1] == 's' && ISSPACE (args[2]))
	    {
	      search_path = 1;
	      args = &args[3];
	    }
	  else
	    break;
	}
      file = skip_spaces (args);
    }

  source_script_with_search (file, from_tty, search_path);
}

static void
show_script_ext_mode (ui_file *file, int from_tty, cmd_list_element *c,
		      const char *value)
{
  kiv_printf (file, "Script filename extension recognition is \"%s\".\n",
	      value);
}

void _initialize_cli_source ();
void
_initialize_cli_source ()
{
  add_setshow_enum_cmd ("script-extension", class_support,
			script_ext_enums, &script_ext_mode,
			"Set mode for script filename extension recognition.",
			"Show mode for script filename extension recognition.",
			"off  == no filename extension recognition (all sourced "
			"files are KIV scripts)\n"
			"soft == evaluate script according to filename "
			"extension, fallback to KIV script\n"
			"strict == evaluate script according to filename "
			"extension, error if not supported",
			nullptr, show_script_ext_mode, &setlist, &showlist);

  /* The help names the init file, formatted once.  */
  static std::string source_help_text
    = string_printf ("Read commands from a file named FILE.\n\n"
		     "Usage: source [-s] [-v] FILE\n"
		     "-s: search for the script in the source search path,\n"
		     "    even if FILE contains directories.\n"
		     "-v: each command in FILE is echoed as it is executed.\n\n"
		     "Note that the file \"%s\" is read automatically in this "
		     "way\nwhen KIV is started.", ".kivinit");
  cmd_list_element *c = add_cmd ("source", class_support, source_command,
				 source_help_text.c_str (), &cmdlist);
  set_cmd_completer (c, filename_completer);
}
