/* A chunked bump allocator whose blocks are freed together: the memory of
   a handle and of a string hash table.  Blocks are released only by
   freeing the pool, or by freeing a block together with everything
   allocated after it.  These are the utility library's object pools.  */

#ifndef MIRT_POOL_H
#define MIRT_POOL_H

#include <cstddef>

struct objalloc;
typedef struct objalloc mirt_pool;

/* Null when memory runs out.  */
mirt_pool *_mirt_pool_create (void);
/* SIZE rounded up to a multiple of 8, at least 8; null when memory runs
   out.  */
void *_mirt_pool_alloc (mirt_pool *pool, size_t size);
void _mirt_pool_free (mirt_pool *pool);
/* Releases BLOCK and every block allocated after it; BLOCK must come
   from POOL.  */
void _mirt_pool_free_block (mirt_pool *pool, void *block);

#endif /* MIRT_POOL_H */
