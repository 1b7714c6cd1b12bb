/* Allocation that never returns null.  Exhaustion is reported by the
   program that links this (malloc_failure, a host service).  This is the
   lowest of the base libraries: everything else allocates through it,
   and it calls nothing of theirs.  */

#include <cerrno>
#include <cstdlib>

#include "kivsupport/host-services.h"
#include "libtorv/libtorv.h"

void *
xmalloc (size_t size)
{
  if (size == 0)
    size = 1;

  void *val = malloc (size);
  if (val == nullptr)
    malloc_failure ((long) size);
  return val;
}

void *
xrealloc (void *ptr, size_t size)
{
  if (size == 0)
    size = 1;

  void *val = ptr != nullptr ? realloc (ptr, size) : malloc (size);
  if (val == nullptr)
    malloc_failure ((long) size);
  return val;
}

void *
xcalloc (size_t number, size_t size)
{
  if (number == 0 || size == 0)
    {
      number = 1;
      size = 1;
    }

  void *mem = calloc (number, size);
  if (mem == nullptr)
    malloc_failure ((long) (number * size));
  return mem;
}

void *
xzalloc (size_t size)
{
  return xcalloc (1, size);
}

void
xmalloc_failed (size_t size)
{
  malloc_failure ((long) size);
}

void
rpl_free (void *ptr)
{
  int saved_errno = errno;
  free (ptr);
  errno = saved_errno;
}
