/* Binary search whose comparison receives a context argument.  */

#ifndef LIBTORV_BSEARCH_R_H
#define LIBTORV_BSEARCH_R_H

#include <cstddef>

/* An element of the ascending array BASE comparing equal to KEY, or null.
   COMPARE gets (key, element, context).  */
void *bsearch_r (const void *key, const void *base, size_t count, size_t size,
		 int (*compare) (const void *, const void *, void *),
		 void *context);

#endif /* LIBTORV_BSEARCH_R_H */
