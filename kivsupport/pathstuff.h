/* Paths: canonical and absolute names, joining, the per-user cache,
   configuration and temporary directories, the user's shell and
   temporary-file templates.  Separators are "/" only.  */

#ifndef KIVSUPPORT_PATHSTUFF_H
#define KIVSUPPORT_PATHSTUFF_H

#include <string>
#include <sys/stat.h>
#include <vector>

#include "kivsupport/array-view.h"
#include "kivsupport/unique-xmalloc-ptr.h"

/* The canonical absolute name of PATH, or a copy of PATH when it has
   none.  */
extern kiv::unique_xmalloc_ptr<char> kiv_realpath (const char *path);

/* PATH with its directory part canonicalised and its last component kept
   as written, so that a symbolic link there is not followed.  */
extern std::string kiv_realpath_keepfile (const char *path);

/* PATH made absolute: tilde-expanded when it starts with "~", else joined
   to current_directory (a host service) when that is set.  PATH must not be empty.  */
extern std::string kiv_abspath (const char *path);

/* The part of CHILD below PARENT (a pointer into CHILD), or null when
   CHILD is not strictly below PARENT.  */
extern const char *child_path (const char *parent, const char *child);

/* PATHS joined with exactly one "/" between them.  Every path after the
   first must be relative (or empty).  */
extern std::string path_join (kiv::array_view<const char *> paths);

template<typename... Args>
std::string
path_join (const char *first, Args... rest)
{
  const char *paths[] = { first, rest... };
  return path_join (kiv::array_view<const char *> (paths));
}

extern bool contains_dir_separator (const char *path);

/* The per-user directories of the debugger ("kiv" inside the standard
   ones); the empty string when the environment names none.  */
extern std::string get_standard_cache_dir ();
extern std::string get_standard_config_dir ();

/* TMPDIR when it exists (even empty), else "/tmp".  */
extern std::string get_standard_temp_dir ();

/* FILENAME (without one leading ".") in the configuration directory; the
   empty string when there is no configuration directory.  */
extern std::string get_standard_config_filename (const char *filename);

/* The first existing per-user file NAME: in the configuration directory,
   then in HOME.  Fills *BUF for the file found; the empty string when
   neither exists.  */
extern std::string find_kiv_home_config_file (const char *name,
					      struct stat *buf);

/* SHELL, or "/bin/sh" when it is not set.  */
extern const char *get_shell ();

/* "FILENAME-XXXXXX" with its terminator, to be filled in place by the
   system call that creates a unique temporary file.  */
extern std::vector<char> make_temp_filename (const std::string &filename);

#endif /* KIVSUPPORT_PATHSTUFF_H */
