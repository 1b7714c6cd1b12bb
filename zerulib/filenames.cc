/* File-name comparison and hashing.  */

#include "zerulib/filenames.h"

#include <cstring>

#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

int
filename_cmp (const char *s1, const char *s2)
{
  return strcmp (s1, s2);
}

int
filename_ncmp (const char *s1, const char *s2, size_t n)
{
  return strncmp (s1, s2, n);
}

uint32_t
filename_hash (const void *s)
{
  const unsigned char *p = static_cast<const unsigned char *> (s);
  uint32_t hash = 0;
  for (; *p != '\0'; p++)
    {
      int c = *p == '\\' ? '/' : *p;
      hash = hash * 67 + (uint32_t) TOLOWER (c) - 113;
    }
  return hash;
}

int
filename_eq (const void *s1, const void *s2)
{
  return filename_cmp (static_cast<const char *> (s1),
		       static_cast<const char *> (s2)) == 0;
}

int
canonical_filename_eq (const char *a, const char *b)
{
  char *ca = lrealpath (a);
  char *cb = lrealpath (b);
  int result = filename_cmp (ca, cb) == 0;
  rpl_free (ca);
  rpl_free (cb);
  return result;
}
