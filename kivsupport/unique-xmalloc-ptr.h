/* Unique pointers to memory from xmalloc and malloc.  */

#ifndef KIVSUPPORT_UNIQUE_XMALLOC_PTR_H
#define KIVSUPPORT_UNIQUE_XMALLOC_PTR_H

#include <memory>

#include "libtorv/libtorv.h"

namespace kiv
{

/* Releases with rpl_free, never with delete.  */
template<typename T>
struct xfree_deleter
{
  void operator() (T *ptr) const { rpl_free ((void *) ptr); }
};

template<typename T>
struct xfree_deleter<T[]>
{
  void operator() (T *ptr) const { rpl_free ((void *) ptr); }
};

template<typename T>
using unique_xmalloc_ptr = std::unique_ptr<T, xfree_deleter<T>>;

/* Take ownership of a malloc'ed C string.  */
inline unique_xmalloc_ptr<char>
make_unique_xstrdup (const char *str)
{
  return unique_xmalloc_ptr<char> (xstrdup (str));
}

}

#endif /* KIVSUPPORT_UNIQUE_XMALLOC_PTR_H */
