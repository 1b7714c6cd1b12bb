/* Obstack helpers of the support library.  */

#include "kivsupport/kiv-obstack.h"

#include "libtorv/libtorv.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>

void *
hashtab_obstack_allocate (void *data, size_t count, size_t size)
{
  if (size != 0 && count > SIZE_MAX / size)
    xmalloc_failed (SIZE_MAX);
  size_t total = count * size;
  struct obstack *ob = static_cast<struct obstack *> (data);
  void *block = obstack_new_object (ob, total);
  memset (block, 0, total);
  return block;
}

void
dummy_obstack_deallocate (void *data, void *object)
{
  (void) data;
  (void) object;
}

char *
obconcat (struct obstack *obstack, ...)
{
  va_list ap;
  va_start (ap, obstack);
  for (const char *s = va_arg (ap, const char *); s != nullptr;
       s = va_arg (ap, const char *))
    obstack_append (obstack, s, strlen (s));
  va_end (ap);
  obstack_append_byte (obstack, '\0');
  return static_cast<char *> (obstack_close_object (obstack));
}
