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

#endif /* LIBTORV_LIBTORV_H */
