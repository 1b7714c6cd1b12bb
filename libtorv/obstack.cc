/* The out-of-line half of obstacks: beginning, changing chunks, freeing.  */

#include "libtorv/obstack.h"

#include <cstdio>
#include <cstdlib>

#include "libtorv/libtorv.h"

static const size_t default_chunk_bytes = 4064;
static const size_t default_alignment = 16;

[[noreturn]] static void
obstack_report_exhaustion (void)
{
  std::fprintf (stderr, "%s\n", "memory exhausted");
  std::exit (1);
}

void (*obstack_alloc_failed_handler) (void) = obstack_report_exhaustion;

static struct obstack_chunk_header *
call_chunk_alloc (struct obstack *obstack, size_t size)
{
  void *chunk;
  if (obstack->uses_alloc_data)
    chunk = obstack->chunk_alloc_fn.with_data (obstack->chunk_alloc_data, size);
  else
    chunk = obstack->chunk_alloc_fn.plain (size);
  return (struct obstack_chunk_header *) chunk;
}

static void
call_chunk_free (struct obstack *obstack, struct obstack_chunk_header *chunk)
{
  if (obstack->uses_alloc_data)
    obstack->chunk_free_fn.with_data (obstack->chunk_alloc_data, chunk);
  else
    obstack->chunk_free_fn.plain (chunk);
}

static int
obstack_begin_worker (struct obstack *obstack, size_t size, size_t alignment)
{
  obstack->chunk_bytes = size != 0 ? size : default_chunk_bytes;
  obstack->align_mask = (alignment != 0 ? alignment : default_alignment) - 1;
  /* A chunk must at least hold its header and one aligned byte; smaller
     requests would write the header past the allocation.  */
  size_t minimum = sizeof (struct obstack_chunk_header) + obstack->align_mask
		   + 1;
  if (obstack->chunk_bytes < minimum)
    obstack->chunk_bytes = minimum;

  struct obstack_chunk_header *chunk
    = call_chunk_alloc (obstack, obstack->chunk_bytes);
  obstack->current_chunk = chunk;
  if (chunk == nullptr)
    {
      obstack_alloc_failed_handler ();
      /* A handler that returns leaves an obstack without chunks.  */
      obstack->object_start = obstack->free_ptr = obstack->chunk_end = nullptr;
      return 0;
    }
  obstack->object_start = obstack->free_ptr
    = obstack_aligned_contents (obstack, chunk);
  obstack->chunk_end = chunk->end_ptr = (char *) chunk + obstack->chunk_bytes;
  chunk->previous = nullptr;
  obstack->may_hold_empty_object = 0;
  obstack->alloc_failure_flag = 0;
  return 1;
}

int
_obstack_begin (struct obstack *obstack, size_t size, size_t alignment,
		void *(*chunk_alloc_fn) (size_t), void (*chunk_free_fn) (void *))
{
  obstack->chunk_alloc_fn.plain = chunk_alloc_fn;
  obstack->chunk_free_fn.plain = chunk_free_fn;
  obstack->chunk_alloc_data = nullptr;
  obstack->uses_alloc_data = 0;
  return obstack_begin_worker (obstack, size, alignment);
}

int
_obstack_begin_1 (struct obstack *obstack, size_t size, size_t alignment,
		  void *(*chunk_alloc_fn) (void *, size_t),
		  void (*chunk_free_fn) (void *, void *),
		  void *chunk_alloc_data)
{
  obstack->chunk_alloc_fn.with_data = chunk_alloc_fn;
  obstack->chunk_free_fn.with_data = chunk_free_fn;
  obstack->chunk_alloc_data = chunk_alloc_data;
  obstack->uses_alloc_data = 1;
  return obstack_begin_worker (obstack, size, alignment);
}

void
obstack_setup (struct obstack *obstack)
{
  _obstack_begin (obstack, 0, 0, xmalloc, std::free);
}

void
_obstack_newchunk (struct obstack *obstack, size_t length)
{
  struct obstack_chunk_header *old_chunk = obstack->current_chunk;
  size_t size = obstack_current_size (obstack);

  size_t sum1 = size + length;
  size_t sum2 = sum1 + obstack->align_mask;
  size_t new_size = sum2 + size / 8 + 100;
  if (new_size < sum2)
    new_size = sum2;
  if (new_size < obstack->chunk_bytes)
    new_size = obstack->chunk_bytes;

  /* When the slack did not fit in a size_t either, the header cannot fit
     beside the object: that is exhaustion as much as a wrapped sum.  */
  bool header_fits = new_size - sum2 >= sizeof (struct obstack_chunk_header);
  struct obstack_chunk_header *new_chunk = nullptr;
  if (sum1 >= size && sum2 >= sum1 && header_fits)
    new_chunk = call_chunk_alloc (obstack, new_size);
  if (new_chunk == nullptr)
    {
      obstack_alloc_failed_handler ();
      return;
    }

  new_chunk->previous = old_chunk;
  obstack->current_chunk = new_chunk;
  obstack->chunk_end = new_chunk->end_ptr = (char *) new_chunk + new_size;

  char *object_base = obstack_aligned_contents (obstack, new_chunk);
  if (size != 0)
    std::memcpy (object_base, obstack->object_start, size);

  /* An old chunk that held nothing but the moved object is now empty;
     unless an empty object may have been finished there (whose address
     the caller still holds), give it back.  */
  if (!obstack->may_hold_empty_object
      && obstack->object_start == obstack_aligned_contents (obstack, old_chunk))
    {
      new_chunk->previous = old_chunk->previous;
      call_chunk_free (obstack, old_chunk);
    }

  obstack->object_start = object_base;
  obstack->free_ptr = object_base + size;
  obstack->may_hold_empty_object = 0;
}

static bool
chunk_holds (struct obstack_chunk_header *chunk, void *pointer)
{
  uintptr_t p = (uintptr_t) pointer;
  return (uintptr_t) chunk < p && p <= (uintptr_t) chunk->end_ptr;
}

void
_obstack_free (struct obstack *obstack, void *object)
{
  struct obstack_chunk_header *chunk = obstack->current_chunk;
  while (chunk != nullptr && !chunk_holds (chunk, object))
    {
      struct obstack_chunk_header *previous = chunk->previous;
      call_chunk_free (obstack, chunk);
      chunk = previous;
      obstack->may_hold_empty_object = 1;
    }
  if (chunk != nullptr)
    {
      obstack->object_start = obstack->free_ptr = (char *) object;
      obstack->chunk_end = chunk->end_ptr;
      obstack->current_chunk = chunk;
    }
  else if (object != nullptr)
    std::abort ();
  else
    {
      obstack->current_chunk = nullptr;
      obstack->object_start = obstack->free_ptr = obstack->chunk_end = nullptr;
    }
}

int
_obstack_allocated_p (struct obstack *obstack, void *pointer)
{
  for (struct obstack_chunk_header *chunk = obstack->current_chunk;
       chunk != nullptr; chunk = chunk->previous)
    if (chunk_holds (chunk, pointer))
      return 1;
  return 0;
}

size_t
_obstack_memory_used (struct obstack *obstack)
{
  size_t total = 0;
  for (struct obstack_chunk_header *chunk = obstack->current_chunk;
       chunk != nullptr; chunk = chunk->previous)
    total += (size_t) (chunk->end_ptr - (char *) chunk);
  return total;
}
