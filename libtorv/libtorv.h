/* What the utility library's procedural code needs from below it: the
   allocation functions (defined by the support library, which reports
   exhaustion) and the heap duplicators and path helpers of the utility
   library itself.  Everything here has C++ linkage and never throws
   through a library boundary unless noted.  */

#ifndef LIBTORV_LIBTORV_H
#define LIBTORV_LIBTORV_H

#include <cstddef>

/* Allocation that never returns null (kivsupport/errors.cc).  */
void *xmalloc (size_t size);
void *xrealloc (void *block, size_t size);
void *xcalloc (size_t count, size_t size);
void *xzalloc (size_t size);
[[noreturn]] void xmalloc_failed (size_t size);
void rpl_free (void *block);

/* Heap duplicators and path helpers (libtorv/path-utils.cc).  */
void *xmemdup (const void *source, size_t copy_size, size_t alloc_size);
char *xstrdup (const char *s);
char *xstrndup (const char *s, size_t n);

/* Hexadecimal digit values: 0-15 for "0"-"9", "A"-"F", "a"-"f", 99 for
   every other byte (libtorv/hex-value.cc).  hex_init does nothing; the
   table is constant.  */
extern const unsigned char _hex_value[256];
void hex_init (void);

/* Whether C is a hexadecimal digit (either case), and its value.  */
static inline bool
hex_p (int c)
{
  return _hex_value[(unsigned char) c] != 99;
}

static inline unsigned int
hex_value (int c)
{
  return _hex_value[(unsigned char) c];
}

/* The text after the last directory separator; a pointer into PATH.  The
   DOS form also skips a drive letter and takes "\\" as a separator.  */
const char *unix_lbasename (const char *path);
const char *dos_lbasename (const char *path);
const char *lbasename (const char *path);

/* Canonical absolute form of PATH, or a copy of PATH when it cannot be
   canonicalised; from malloc, null only when the copy fails.  */
char *lrealpath (const char *path);

/* The configured PREFIX relocated to where PROGRAM actually runs, seen
   from BIN_PREFIX; null when there is no relative answer.  From malloc.
   (libtorv/relative-prefix.cc)  */
char *make_relative_prefix (const char *program, const char *bin_prefix,
			    const char *prefix);
char *make_relative_prefix_ignore_links (const char *program,
					 const char *bin_prefix,
					 const char *prefix);
/* PATH split after each run of "/"; a malloc'd array of malloc'd strings
   ending with null.  Null for an empty path or when memory runs out.  */
char **path_components_split (const char *path, int *count);

/* 1 when NAME is neither a regular file nor a symbolic link (nothing is
   removed), else the result of unlink.  */
int unlink_if_ordinary (const char *name);
[[noreturn]] void xexit (int status);
/* strerror's text, or "undocumented error #N" in a static buffer.  */
const char *xstrerror (int errnum);

#endif /* LIBTORV_LIBTORV_H */
