/* The self-backtrace library's allocator: anonymous pages with a short
   free list kept in the state, so that it never touches the process
   heap.  Memory is aligned to 8 bytes and not zeroed.  */

#ifndef LIBTRELL_ALLOC_H
#define LIBTRELL_ALLOC_H

#include "libtrell/backtrace.h"

/* The first 16 bytes of a block on the free list.  */
struct trell_free_block
{
  trell_free_block *next;
  size_t size;
};

/* Most blocks kept on the free list.  */
constexpr int trell_max_free_blocks = 16;

/* A block of SIZE bytes or null; a failed mapping is reported as "mmap"
   when ERROR_CALLBACK is not null.  */
extern void *backtrace_alloc (trell_state *state, size_t size,
			      trell_error_callback error_callback,
			      void *data);

/* Gives back SIZE bytes at ADDR: the size that was allocated, or that of
   an exact sub-range of it.  */
extern void backtrace_free (trell_state *state, void *addr, size_t size,
			    trell_error_callback error_callback, void *data);

#endif /* LIBTRELL_ALLOC_H */
