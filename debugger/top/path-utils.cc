/* File-name helpers: directory parts, path elements, substitution of
   a leading component and file-name pattern matching.  */

#include <cstring>
#include <string>

#include "kivsupport/errors.h"
#include "libtorv/libtorv.h"
#include "zerulib/fnmatch.h"
#include "debugger/top/utils.h"

std::string
ldirname (const char *filename)
{
  const char *base = lbasename (filename);

  while (base > filename && base[-1] == '/')
    --base;

  /* "/foo" has only the root as directory: no directory part.  Names
     such as "ab/c" simply give "ab" on this host, which has no drive
     letters.  */
  if (base == filename)
    return std::string ();
  return std::string (filename, base - filename);
}

void
substitute_path_component (char **stringp, const char *from, const char *to)
{
  char *string = *stringp;
  size_t from_len = strlen (from);
  size_t to_len = strlen (to);

  for (char *s = string; s != nullptr;)
    {
      s = strstr (s, from);
      if (s == nullptr)
	break;

      if ((s == string || s[-1] == '/' || s[-1] == ':')
	  && (s[from_len] == '\0' || s[from_len] == '/'
	      || s[from_len] == ':'))
	{
	  size_t offset = s - string;
	  size_t len = strlen (string);
	  char *result = (char *) xmalloc (len - from_len + to_len + 1);
	  memcpy (result, string, offset);
	  memcpy (result + offset, to, to_len);
	  strcpy (result + offset + to_len, s + from_len);
	  rpl_free (string);
	  string = result;
	  s = string + offset + to_len;
	}
      else
	s++;
    }

  *stringp = string;
}

int
count_path_elements (const char *path)
{
  int count = 0;
  const char *p = path;

  for (; *p != '\0'; ++p)
    if (*p == '/')
      ++count;

  size_t len = p - path;
  if (len > 1 && p[-1] == '/')
    --count;
  if (len > 0 && p[-1] != '/')
    ++count;
  return count;
}

const char *
strip_leading_path_elements (const char *path, int n)
{
  kiv_assert (n >= 0);
  if (n == 0)
    return path;

  const char *p = path;
  int seen = 0;
  while (seen < n)
    {
      p = strchr (p, '/');
      if (p == nullptr)
	return seen == n - 1 ? "" : nullptr;
      ++p;
      ++seen;
    }
  return p;
}

int
kiv_filename_fnmatch (const char *pattern, const char *string, int flags)
{
  kiv_assert ((flags & FNM_FILE_NAME) != 0);
  /* Backslashes are directory separators on some hosts, never escapes
     in file names.  */
  kiv_assert ((flags & FNM_NOESCAPE) != 0);
  return fnmatch (pattern, string, flags);
}
