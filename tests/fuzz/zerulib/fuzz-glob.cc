// Glob patterns from outside, expanded over a small imaginary tree
// supplied through the directory hooks, so that no real file system is
// read.  Input: two flag bytes, then the pattern.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "zerulib/glob.h"

namespace {

/* Every directory of the imaginary tree holds the same entries, down to
   a few levels (a real tree is finite too); names ending in "dir" are
   directories, names holding "zz" do not exist.  */
const char *const entries[] = { "a", ".b", "c{d", "e,f}", "dir", "sub-dir",
				"x\\y", "[g]" };
const int n_entries = sizeof entries / sizeof entries[0];

struct fake_stream
{
  int next = 0;
  dirent entry;
};

const int max_depth = 3;

int
depth (const char *path)
{
  int n = 0;
  for (; *path != '\0'; path++)
    n += *path == '/';
  return n;
}

bool
is_dir_name (const char *path)
{
  size_t len = strlen (path);
  return len >= 3 && strcmp (path + len - 3, "dir") == 0;
}

void *
fake_opendir (const char *path)
{
  if (strstr (path, "zz") != nullptr)
    {
      errno = ENOENT;
      return nullptr;
    }
  if (!is_dir_name (path) && strcmp (path, ".") != 0
      && strcmp (path, "/") != 0)
    {
      errno = ENOTDIR;
      return nullptr;
    }
  auto *st = new fake_stream ();
  if (depth (path) >= max_depth)
    st->next = n_entries;
  return st;
}

dirent *
fake_readdir (void *s)
{
  auto *st = static_cast<fake_stream *> (s);
  if (st->next == n_entries)
    return nullptr;
  memset (&st->entry, 0, sizeof st->entry);
  const char *name = entries[st->next++];
  strcpy (st->entry.d_name, name);
  st->entry.d_type = is_dir_name (name) ? DT_DIR : DT_UNKNOWN;
  return &st->entry;
}

void
fake_closedir (void *s)
{
  delete static_cast<fake_stream *> (s);
}

int
fake_stat (const char *path, struct stat *st)
{
  if (strstr (path, "zz") != nullptr)
    {
      errno = ENOENT;
      return -1;
    }
  memset (st, 0, sizeof *st);
  st->st_mode = is_dir_name (path) ? S_IFDIR | 0755 : S_IFREG | 0644;
  return 0;
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput (const uint8_t *data, size_t size)
{
  /* Brace alternatives multiply: keep patterns short enough that every
     expansion stays small.  */
  if (size < 2 || size > 2 + 48)
    return 0;
  int flags = (data[0] | (data[1] << 8)) & 0x7fff;
  /* Home directories would consult the password database.  */
  flags &= ~(GLOB_HOMEDIR | GLOB_HOMEDIR_STRICT | GLOB_HADMAGIC);
  flags |= GLOB_DIRHOOKS;
  std::string pattern (reinterpret_cast<const char *> (data + 2), size - 2);
  pattern = pattern.substr (0, pattern.find ('\0'));

  glob_t g;
  memset (&g, 0, sizeof g);
  g.gl_offs = data[0] & 3;
  g.gl_opendir_hook = fake_opendir;
  g.gl_readdir_hook = fake_readdir;
  g.gl_closedir_hook = fake_closedir;
  g.gl_lstat_hook = fake_stat;
  g.gl_stat_hook = fake_stat;
  flags &= ~GLOB_APPEND;

  int r = rpl_glob (pattern.c_str (), flags, nullptr, &g);
  if (r == 0)
    {
      if (g.gl_pathv == nullptr || g.gl_pathv[g.gl_offs + g.gl_pathc] != nullptr)
	abort ();
      for (size_t i = 0; i < g.gl_pathc; i++)
	if (g.gl_pathv[g.gl_offs + i] == nullptr)
	  abort ();
    }
  else if (r != GLOB_NOSPACE && r != GLOB_ABORTED && r != GLOB_NOMATCH)
    abort ();
  rpl_globfree (&g);
  return 0;
}
