/* Directories searched by the debugger, and the init files read at
   start.  */

#include "debugger/top/init-files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "debugger/top/main.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"

std::string kiv_sysroot;
std::string debug_file_directory;
std::string kiv_datadir;
std::string python_libdir;
bool kiv_datadir_provided;

/* Configured paths of this build.  */
static const char configured_bindir[] = "/usr/local/bin";
static const char configured_debugdir[] = "/usr/lib/debug";
static const char additional_debug_dirs[] = "/usr/local/lib/debug";
static const char configured_python_libdir[] = "/usr/local/lib";
static const char configured_system_init_file[] = "";
static const char configured_system_init_dir[] = "";

static bool
is_directory (const std::string &path)
{
  struct stat st;
  return stat (path.c_str (), &st) == 0 && S_ISDIR (st.st_mode);
}

std::string
relocate_to_install_prefix (const char *progname, const char *path,
			    bool relocatable)
{
  if (!relocatable)
    return path;
  char *rel = make_relative_prefix (progname, configured_bindir, path);
  if (rel == nullptr)
    return "";
  std::string result = rel;
  free (rel);
  return result;
}

std::string
relocate_kiv_directory (const char *dir, bool relocatable)
{
  std::string d = relocate_to_install_prefix (kiv_program_name, dir,
					      relocatable);
  if (!d.empty () && !is_directory (d))
    d.clear ();
  if (d.empty ())
    d = dir;
  if (!d.empty ())
    {
      char *real = lrealpath (d.c_str ());
      if (real != nullptr)
	{
	  d = real;
	  free (real);
	}
    }
  return d;
}

std::string
relocate_in_data_directory (const char *path, bool relocatable)
{
  size_t prefix_len = strlen (KIV_CONFIGURED_DATADIR);
  if (kiv_datadir_provided && strlen (path) > 20
      && strncmp (path, KIV_CONFIGURED_DATADIR, prefix_len) == 0
      && path[prefix_len] == '/')
    {
      const char *rest = path + prefix_len;
      while (*rest == '/')
	rest++;
      return kiv_datadir + "/" + rest;
    }
  return relocate_to_install_prefix (kiv_program_name, path, relocatable);
}

void
init_kiv_directories ()
{
  kiv_sysroot = relocate_kiv_directory ("", false);
  if (kiv_sysroot.empty ())
    kiv_sysroot = "target:";

  debug_file_directory = relocate_kiv_directory (configured_debugdir, false);
  debug_file_directory += ":";
  debug_file_directory += additional_debug_dirs;

  kiv_datadir = relocate_kiv_directory (KIV_CONFIGURED_DATADIR, true);
  python_libdir = relocate_kiv_directory (configured_python_libdir, true);
}

void
set_kiv_data_directory (const char *new_datadir)
{
  struct stat st;
  if (stat (new_datadir, &st) < 0)
    warning_filename_and_errno (new_datadir, errno);
  else if (!S_ISDIR (st.st_mode))
    warning ("%s is not a directory.", new_datadir);

  kiv_datadir = kiv_realpath (new_datadir).get ();
  if (kiv_datadir.empty () || kiv_datadir[0] != '/')
    kiv_datadir = kiv_abspath (new_datadir);
}

/* Whether NAME ends like a script of a language this build runs: only
   the debugger's own command files.  */
static bool
is_supported_script_name (const char *name)
{
  size_t len = strlen (name);
  return len > 4 && strcmp (name + len - 4, ".kiv") == 0;
}

kiv_initfile_finder::kiv_initfile_finder (const char *init_filename,
					  const char *system_file,
					  bool system_file_relocatable,
					  const char *system_dir,
					  bool system_dir_relocatable,
					  bool lookup_local_file)
{
  struct stat s;

  if (system_file != nullptr && *system_file != '\0')
    {
      std::string relocated
	= relocate_in_data_directory (system_file, system_file_relocatable);
      if (!relocated.empty () && stat (relocated.c_str (), &s) == 0)
	m_system_files.push_back (relocated);
    }

  if (system_dir != nullptr && *system_dir != '\0')
    {
      std::string relocated
	= relocate_in_data_directory (system_dir, system_dir_relocatable);
      DIR *dir = relocated.empty () ? nullptr : opendir (relocated.c_str ());
      if (dir != nullptr)
	{
	  std::vector<std::string> files;
	  while (struct dirent *ent = readdir (dir))
	    {
	      if (strcmp (ent->d_name, ".") == 0
		  || strcmp (ent->d_name, "..") == 0)
		continue;
	      std::string path = relocated + "/" + ent->d_name;
	      if (stat (path.c_str (), &s) == 0 && S_ISREG (s.st_mode)
		  && is_supported_script_name (ent->d_name))
		files.push_back (path);
	    }
	  closedir (dir);
	  std::sort (files.begin (), files.end ());
	  m_system_files.insert (m_system_files.end (), files.begin (),
				 files.end ());
	}
    }

  struct stat homebuf, cwdbuf;
  memset (&homebuf, 0, sizeof homebuf);
  memset (&cwdbuf, 0, sizeof cwdbuf);

  m_home_file = find_kiv_home_config_file (init_filename, &homebuf);

  if (lookup_local_file && stat (init_filename, &cwdbuf) == 0)
    {
      /* The same file as the home one (debugger started in the home
	 directory) is read only once.  */
      if (m_home_file.empty ()
	  || homebuf.st_dev != cwdbuf.st_dev
	  || homebuf.st_ino != cwdbuf.st_ino)
	m_local_file = init_filename;
    }
}

const std::string &
find_early_init_file ()
{
  static const kiv_initfile_finder finder (KIV_EARLY_INIT_FILE, nullptr,
					   false, nullptr, false, false);
  return finder.home_file ();
}

void
find_init_files (std::vector<std::string> *system_files,
		 std::string *home_file, std::string *local_file)
{
  static const kiv_initfile_finder finder (KIV_INIT_FILE,
					   configured_system_init_file, false,
					   configured_system_init_dir, false,
					   true);
  *system_files = finder.system_files ();
  *home_file = finder.home_file ();
  *local_file = finder.local_file ();
}
