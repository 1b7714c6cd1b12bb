/* Object pools.  */

#include "libtorv/objalloc.h"

#include <cstdlib>

typedef struct objalloc_chunk_header chunk_header;

static const size_t header_size = sizeof (chunk_header);
static const uint32_t small_usable = OBJALLOC_CHUNK_SIZE - header_size;

static_assert (sizeof (chunk_header) % OBJALLOC_ALIGN == 0,
	       "blocks after a chunk header must stay 8-byte aligned");

static chunk_header *
new_small_chunk (struct objalloc *pool)
{
  chunk_header *chunk = (chunk_header *) std::malloc (OBJALLOC_CHUNK_SIZE);
  if (chunk == nullptr)
    return nullptr;
  chunk->next_chunk = (chunk_header *) pool->chunk_list;
  chunk->saved_next_byte = nullptr;
  pool->chunk_list = chunk;
  pool->next_byte = (char *) chunk + header_size;
  pool->bytes_left = small_usable;
  return chunk;
}

struct objalloc *
objalloc_create (void)
{
  struct objalloc *pool = (struct objalloc *) std::malloc (sizeof *pool);
  if (pool == nullptr)
    return nullptr;
  pool->chunk_list = nullptr;
  if (new_small_chunk (pool) == nullptr)
    {
      std::free (pool);
      return nullptr;
    }
  return pool;
}

void *
_objalloc_alloc (struct objalloc *pool, size_t length)
{
  size_t n = objalloc_round (length != 0 ? length : 1);
  if (n + header_size < length)
    return nullptr;

  if (n <= pool->bytes_left)
    {
      pool->bytes_left -= (uint32_t) n;
      pool->next_byte += n;
      return pool->next_byte - n;
    }

  if (n >= OBJALLOC_BIG_REQUEST)
    {
      chunk_header *chunk = (chunk_header *) std::malloc (header_size + n);
      if (chunk == nullptr)
	return nullptr;
      chunk->next_chunk = (chunk_header *) pool->chunk_list;
      chunk->saved_next_byte = pool->next_byte;
      pool->chunk_list = chunk;
      return (char *) chunk + header_size;
    }

  if (new_small_chunk (pool) == nullptr)
    return nullptr;
  pool->bytes_left -= (uint32_t) n;
  pool->next_byte += n;
  return pool->next_byte - n;
}

void
objalloc_free (struct objalloc *pool)
{
  chunk_header *chunk = (chunk_header *) pool->chunk_list;
  while (chunk != nullptr)
    {
      chunk_header *next = chunk->next_chunk;
      std::free (chunk);
      chunk = next;
    }
  std::free (pool);
}

static bool
is_small (const chunk_header *chunk)
{
  return chunk->saved_next_byte == nullptr;
}

static bool
chunk_holds (const chunk_header *chunk, const char *block)
{
  uintptr_t c = (uintptr_t) chunk, b = (uintptr_t) block;
  if (!is_small (chunk))
    return b == c + header_size;
  return c < b && b < c + OBJALLOC_CHUNK_SIZE;
}

void
objalloc_free_block (struct objalloc *pool, void *block_pointer)
{
  char *block = (char *) block_pointer;

  chunk_header *found = nullptr;
  chunk_header *last_unmatched_small = nullptr;
  for (chunk_header *c = (chunk_header *) pool->chunk_list; c != nullptr;
       c = c->next_chunk)
    {
      if (chunk_holds (c, block))
	{
	  found = c;
	  break;
	}
      if (is_small (c))
	last_unmatched_small = c;
    }
  if (found == nullptr)
    std::abort ();

  if (is_small (found))
    {
      /* Chunks up to the oldest small chunk newer than FOUND were all
	 made after BLOCK.  The big chunks between that and FOUND were made
	 while FOUND was current: those made after BLOCK go, the older ones
	 (which come last in this walk) stay.  */
      chunk_header *first_kept = nullptr;
      chunk_header *c = (chunk_header *) pool->chunk_list;
      while (c != found)
	{
	  chunk_header *next = c->next_chunk;
	  if (last_unmatched_small != nullptr)
	    {
	      if (c == last_unmatched_small)
		last_unmatched_small = nullptr;
	      std::free (c);
	    }
	  else if ((uintptr_t) c->saved_next_byte > (uintptr_t) block)
	    std::free (c);
	  else if (first_kept == nullptr)
	    first_kept = c;
	  c = next;
	}
      pool->chunk_list = first_kept != nullptr ? first_kept : found;
      pool->next_byte = block;
      pool->bytes_left
	= (uint32_t) ((char *) found + OBJALLOC_CHUNK_SIZE - block);
    }
  else
    {
      char *saved = found->saved_next_byte;
      chunk_header *c = (chunk_header *) pool->chunk_list;
      chunk_header *stop = found->next_chunk;
      while (c != stop)
	{
	  chunk_header *next = c->next_chunk;
	  std::free (c);
	  c = next;
	}
      pool->chunk_list = stop;
      while (stop != nullptr && !is_small (stop))
	stop = stop->next_chunk;
      /* The pool always keeps a small chunk, and a big chunk's saved
	 position lies in the small chunk that was current when it was
	 made.  */
      if (stop == nullptr)
	std::abort ();
      pool->next_byte = saved;
      pool->bytes_left
	= (uint32_t) ((char *) stop + OBJALLOC_CHUNK_SIZE - saved);
    }
}
