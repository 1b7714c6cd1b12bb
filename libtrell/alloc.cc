/* Page allocator with a short free list kept in the state.  It never
   waits: in multi-thread mode a busy list is simply bypassed, allocation
   falling back to fresh pages and freeing dropping the block.  */

#include "libtrell/alloc.h"

#include <cerrno>
#include <sys/mman.h>
#include <unistd.h>

namespace {

size_t
round_up (size_t value, size_t unit)
{
  return (value + unit - 1) / unit * unit;
}

/* Takes the allocator's try-lock in multi-thread mode; false when another
   thread holds it.  */
bool
lock_free_list (trell_state *state)
{
  if (!state->multi_thread)
    return true;
  return __atomic_exchange_n (&state->alloc_busy, 1, __ATOMIC_ACQUIRE) == 0;
}

void
unlock_free_list (trell_state *state)
{
  if (state->multi_thread)
    __atomic_store_n (&state->alloc_busy, 0, __ATOMIC_RELEASE);
}

/* Puts a block on the list, which the caller holds.  A full list keeps
   its largest blocks.  */
void
add_free_block (trell_state *state, void *addr, size_t size)
{
  if (size < sizeof (trell_free_block))
    return;

  int count = 0;
  trell_free_block **smallest = nullptr;
  for (trell_free_block **p = &state->free_blocks; *p != nullptr;
       p = &(*p)->next)
    {
      count++;
      if (smallest == nullptr || (*p)->size < (*smallest)->size)
	smallest = p;
    }

  if (count >= trell_max_free_blocks)
    {
      if (size <= (*smallest)->size)
	return;
      *smallest = (*smallest)->next;
    }

  trell_free_block *block = static_cast<trell_free_block *> (addr);
  block->next = state->free_blocks;
  block->size = size;
  state->free_blocks = block;
}

} // namespace

void *
backtrace_alloc (trell_state *state, size_t size,
		 trell_error_callback error_callback, void *data)
{
  /* A request for nothing still gets a distinct block.  */
  if (size == 0)
    size = 1;

  if (lock_free_list (state))
    {
      void *found = nullptr;
      for (trell_free_block **p = &state->free_blocks; *p != nullptr;
	   p = &(*p)->next)
	if ((*p)->size >= size)
	  {
	    trell_free_block *block = *p;
	    *p = block->next;
	    size_t rounded = round_up (size, 8);
	    if (block->size >= rounded + sizeof (trell_free_block))
	      add_free_block (state,
			      reinterpret_cast<char *> (block) + rounded,
			      block->size - rounded);
	    found = block;
	    break;
	  }
      unlock_free_list (state);
      if (found != nullptr)
	return found;
    }

  size_t pagesize = getpagesize ();
  if (size > SIZE_MAX - pagesize)
    {
      if (error_callback != nullptr)
	error_callback (data, "mmap", ENOMEM);
      return nullptr;
    }
  size_t length = round_up (size, pagesize);
  void *mem = mmap (nullptr, length, PROT_READ | PROT_WRITE,
		    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED)
    {
      if (error_callback != nullptr)
	error_callback (data, "mmap", errno);
      return nullptr;
    }

  size_t used = round_up (size, 8);
  if (length > used)
    backtrace_free (state, static_cast<char *> (mem) + used, length - used,
		    error_callback, data);
  return mem;
}

void
backtrace_free (trell_state *state, void *addr, size_t size,
		trell_error_callback error_callback, void *data)
{
  (void) error_callback;
  (void) data;

  /* Large page-aligned blocks go straight back to the system.  */
  size_t pagesize = getpagesize ();
  if (size >= 0x10000
      && reinterpret_cast<uintptr_t> (addr) % pagesize == 0
      && size % pagesize == 0)
    {
      if (munmap (addr, size) == 0)
	return;
    }

  if (!lock_free_list (state))
    return;
  add_free_block (state, addr, size);
  unlock_free_list (state);
}
