/* Handle and hash-table pools are the utility library's object pools.  */

#include "mirt/pool.h"

#include "libtorv/objalloc.h"

mirt_pool *
_mirt_pool_create (void)
{
  return objalloc_create ();
}

void *
_mirt_pool_alloc (mirt_pool *pool, size_t size)
{
  return objalloc_alloc (pool, size);
}

void
_mirt_pool_free (mirt_pool *pool)
{
  if (pool != nullptr)
    objalloc_free (pool);
}

void
_mirt_pool_free_block (mirt_pool *pool, void *block)
{
  objalloc_free_block (pool, block);
}
