/* Paths and standard directories.  */

#include "kivsupport/pathstuff.h"

#include <cstdlib>
#include <cstring>

#include "kivsupport/errors.h"
#include "kivsupport/host-services.h"
#include "kivsupport/tilde-expand.h"
#include "libtorv/libtorv.h"
#include "zerulib/canonicalize.h"
#include "zerulib/filenames.h"

namespace {

/* The debugger's directory inside the standard per-user directories.  */
const char kiv_dir_name[] = "kiv";

bool
is_absolute_path (const char *path)
{
  return path[0] == '/';
}

/* The spelling the path assertions are stated in.  */
#define IS_ABSOLUTE_PATH(path) is_absolute_path (path)

/* The value of NAME when it is set and not empty, else null.  */
const char *
nonempty_env (const char *name)
{
  const char *v = getenv (name);
  return v != nullptr && v[0] != '\0' ? v : nullptr;
}

/* The standard directory from XDG_VAR, else HOME/HOME_SUBDIR.  */
std::string
standard_dir (const char *xdg_var, const char *home_subdir)
{
  if (const char *xdg = nonempty_env (xdg_var))
    return path_join (kiv_abspath (xdg).c_str (), kiv_dir_name);
  if (const char *home = nonempty_env ("HOME"))
    return path_join (kiv_abspath (home).c_str (), home_subdir,
		      kiv_dir_name);
  return {};
}

} // namespace

kiv::unique_xmalloc_ptr<char>
kiv_realpath (const char *path)
{
  char *real = canonicalize_file_name (path);
  if (real != nullptr)
    return kiv::unique_xmalloc_ptr<char> (real);
  return kiv::make_unique_xstrdup (path);
}

std::string
kiv_realpath_keepfile (const char *path)
{
  const char *base = lbasename (path);
  if (base == path)
    return path;

  /* The directory part keeps its last separator: "/" stays "/".  */
  std::string dir (path, base - path);
  std::string real_dir = kiv_realpath (dir.c_str ()).get ();
  return path_join (real_dir.c_str (), base);
}

std::string
kiv_abspath (const char *path)
{
  kiv_assert (path != NULL && path[0] != '\0');

  if (path[0] == '~')
    return kiv_tilde_expand (path);

  if (is_absolute_path (path) || current_directory.empty ())
    return path;

  return path_join (current_directory.c_str (), path);
}

const char *
child_path (const char *parent, const char *child)
{
  size_t parent_len = strlen (parent);
  if (filename_ncmp (parent, child, parent_len) != 0)
    return nullptr;

  const char *rest = child + parent_len;
  if (parent_len == 0 || parent[parent_len - 1] != '/')
    {
      if (*rest != '/')
	return nullptr;
      ++rest;
    }

  while (*rest == '/')
    ++rest;
  return *rest == '\0' ? nullptr : rest;
}

std::string
path_join (kiv::array_view<const char *> paths)
{
  std::string ret;
  for (size_t i = 0; i < paths.size (); ++i)
    {
      const char *path = paths[i];
      if (i > 0)
	{
	  kiv_assert (strlen (path) == 0 || !IS_ABSOLUTE_PATH (path));
	  if (!ret.empty () && ret.back () != '/')
	    ret += '/';
	}
      ret += path;
    }
  return ret;
}

bool
contains_dir_separator (const char *path)
{
  return strchr (path, '/') != nullptr;
}

std::string
get_standard_cache_dir ()
{
  return standard_dir ("XDG_CACHE_HOME", ".cache");
}

std::string
get_standard_config_dir ()
{
  return standard_dir ("XDG_CONFIG_HOME", ".config");
}

std::string
get_standard_temp_dir ()
{
  const char *tmp = getenv ("TMPDIR");
  return tmp != nullptr ? tmp : "/tmp";
}

std::string
get_standard_config_filename (const char *filename)
{
  std::string dir = get_standard_config_dir ();
  if (dir.empty ())
    return {};
  if (filename[0] == '.')
    ++filename;
  return dir + "/" + filename;
}

std::string
find_kiv_home_config_file (const char *name, struct stat *buf)
{
  kiv_assert (name != nullptr);
  kiv_assert (*name != '\0');

  std::string config = get_standard_config_filename (name);
  if (!config.empty () && stat (config.c_str (), buf) == 0)
    return config;

  if (const char *home = nonempty_env ("HOME"))
    {
      std::string path = kiv_abspath (home) + "/" + name;
      if (stat (path.c_str (), buf) == 0)
	return path;
    }

  return {};
}

const char *
get_shell ()
{
  const char *shell = getenv ("SHELL");
  return shell != nullptr ? shell : "/bin/sh";
}

std::vector<char>
make_temp_filename (const std::string &filename)
{
  static const char suffix[] = "-XXXXXX";
  std::vector<char> result (filename.begin (), filename.end ());
  result.insert (result.end (), suffix, suffix + sizeof suffix);
  return result;
}
