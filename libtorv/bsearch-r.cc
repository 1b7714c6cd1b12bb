/* Binary search whose comparison receives a context argument.  */

#include "libtorv/bsearch-r.h"

void *
bsearch_r (const void *key, const void *base0, size_t count, size_t size,
	   int (*compare) (const void *, const void *, void *), void *context)
{
  const char *base = (const char *) base0;
  for (; count != 0; count >>= 1)
    {
      const char *element = base + (count >> 1) * size;
      int cmp = compare (key, element, context);
      if (cmp == 0)
	return (void *) element;
      if (cmp > 0)
	{
	  base = element + size;
	  count--;
	}
    }
  return nullptr;
}
