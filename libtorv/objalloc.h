/* Object pools: 8-byte-aligned blocks carved from 4064-byte chunks, big
   blocks in chunks of their own, freed all together or back to a given
   block.  */

#ifndef LIBTORV_OBJALLOC_H
#define LIBTORV_OBJALLOC_H

#include <cstddef>
#include <cstdint>

struct objalloc
{
  char *next_byte;
  uint32_t bytes_left;
  void *chunk_list;		/* the newest chunk */
};

struct objalloc_chunk_header
{
  struct objalloc_chunk_header *next_chunk;	/* the chunk made before */
  /* Null for a small chunk; for a big chunk, the pool's next_byte when the
     chunk was made.  */
  char *saved_next_byte;
};

enum
{
  OBJALLOC_CHUNK_SIZE = 4064,
  OBJALLOC_ALIGN = 8,
  OBJALLOC_BIG_REQUEST = 512
};

/* Null when memory runs out.  */
struct objalloc *objalloc_create (void);
/* An 8-byte-aligned block, or null.  */
void *_objalloc_alloc (struct objalloc *pool, size_t length);
void objalloc_free (struct objalloc *pool);
/* Free BLOCK and everything allocated after it; aborts when BLOCK is no
   block of the pool.  */
void objalloc_free_block (struct objalloc *pool, void *block);

inline size_t
objalloc_round (size_t length)
{
  return (length + OBJALLOC_ALIGN - 1) & ~(size_t) (OBJALLOC_ALIGN - 1);
}

/* The inline fast path: a pointer bump when the current chunk has room.  */
inline void *
objalloc_alloc (struct objalloc *pool, size_t length)
{
  size_t n = objalloc_round (length != 0 ? length : 1);
  if (n >= length && n <= pool->bytes_left)
    {
      pool->bytes_left -= (uint32_t) n;
      pool->next_byte += n;
      return pool->next_byte - n;
    }
  return _objalloc_alloc (pool, length);
}

#endif /* LIBTORV_OBJALLOC_H */
