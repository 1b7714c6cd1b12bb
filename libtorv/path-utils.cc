/* Last path components, canonical paths, guarded removal, process exit,
   error texts and the heap duplicators.  */

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

const char *
unix_lbasename (const char *path)
{
  const char *base = path;
  for (const char *p = path; *p != '\0'; p++)
    if (*p == '/')
      base = p + 1;
  return base;
}

const char *
dos_lbasename (const char *path)
{
  if (ISALPHA (path[0]) && path[1] == ':')
    path += 2;
  const char *base = path;
  for (const char *p = path; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      base = p + 1;
  return base;
}

const char *
lbasename (const char *path)
{
  return unix_lbasename (path);
}

char *
lrealpath (const char *path)
{
  /* Letting realpath allocate avoids guessing the system's path limit.  */
  char *resolved = realpath (path, nullptr);
  if (resolved != nullptr)
    return resolved;
  return strdup (path);
}

int
unlink_if_ordinary (const char *name)
{
  struct stat st;
  if (lstat (name, &st) == 0 && (S_ISREG (st.st_mode) || S_ISLNK (st.st_mode)))
    return unlink (name);
  return 1;
}

void
xexit (int status)
{
  std::exit (status);
}

const char *
xstrerror (int errnum)
{
  static char fallback[sizeof "undocumented error #" + 3 * sizeof (int)];
  const char *text = std::strerror (errnum);
  if (text != nullptr)
    return text;
  std::snprintf (fallback, sizeof fallback, "undocumented error #%d", errnum);
  return fallback;
}

void *
xmemdup (const void *source, size_t copy_size, size_t alloc_size)
{
  void *block = xmalloc (alloc_size);
  if (copy_size > alloc_size)
    copy_size = alloc_size;
  if (copy_size != 0)
    std::memcpy (block, source, copy_size);
  if (alloc_size > copy_size)
    std::memset ((char *) block + copy_size, 0, alloc_size - copy_size);
  return block;
}

char *
xstrdup (const char *s)
{
  size_t length = std::strlen (s) + 1;
  return (char *) std::memcpy (xmalloc (length), s, length);
}

char *
xstrndup (const char *s, size_t n)
{
  size_t length = strnlen (s, n);
  char *copy = (char *) xmalloc (length + 1);
  std::memcpy (copy, s, length);
  copy[length] = '\0';
  return copy;
}
