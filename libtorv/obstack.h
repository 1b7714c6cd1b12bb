/* Obstacks: region allocation of many small objects that die together,
   with one object at a time growing in place.

   The common operations are inline pointer bumps; only a change of chunk
   calls out of line.  An object that outgrows its chunk moves whole, so
   pointers into an unfinished object are not stable.  Freeing an object
   frees every object allocated after it.  */

#ifndef LIBTORV_OBSTACK_H
#define LIBTORV_OBSTACK_H

#include <cstddef>
#include <cstdint>
#include <cstring>

struct obstack_chunk_header
{
  char *end_ptr;
  struct obstack_chunk_header *previous;
  /* The chunk's contents follow.  */
};

union obstack_chunk_alloc_fn
{
  void *(*plain) (size_t size);
  void *(*with_data) (void *data, size_t size);
};

union obstack_chunk_free_fn
{
  void (*plain) (void *chunk);
  void (*with_data) (void *data, void *chunk);
};

struct obstack
{
  size_t chunk_bytes;
  struct obstack_chunk_header *current_chunk;
  char *object_start;
  char *free_ptr;
  char *chunk_end;
  union
  {
    uintptr_t integer;
    void *pointer;
  } scratch;
  size_t align_mask;
  union obstack_chunk_alloc_fn chunk_alloc_fn;
  union obstack_chunk_free_fn chunk_free_fn;
  void *chunk_alloc_data;
  unsigned uses_alloc_data : 1;
  unsigned may_hold_empty_object : 1;
  unsigned alloc_failure_flag : 1;
};

/* Called when no chunk can be had; must not return.  The default prints
   "memory exhausted" and exits with status 1.  */
extern void (*obstack_alloc_failed_handler) (void);

/* SIZE 0 means 4064-byte chunks, ALIGNMENT 0 means 16.  Both return 1.  */
int _obstack_begin (struct obstack *obstack, size_t size, size_t alignment,
		    void *(*chunk_alloc_fn) (size_t),
		    void (*chunk_free_fn) (void *));
int _obstack_begin_1 (struct obstack *obstack, size_t size, size_t alignment,
		      void *(*chunk_alloc_fn) (void *, size_t),
		      void (*chunk_free_fn) (void *, void *),
		      void *chunk_alloc_data);
void _obstack_newchunk (struct obstack *obstack, size_t length);
/* Null releases every chunk; the obstack must then be begun again.  */
void _obstack_free (struct obstack *obstack, void *object);
int _obstack_allocated_p (struct obstack *obstack, void *pointer);
size_t _obstack_memory_used (struct obstack *obstack);

/* The start of a chunk's contents, aligned for the first object.  */
inline char *
obstack_aligned_contents (const struct obstack *obstack,
			  struct obstack_chunk_header *chunk)
{
  uintptr_t contents = (uintptr_t) (chunk + 1);
  return (char *) ((contents + obstack->align_mask) & ~obstack->align_mask);
}

/* Begin with the defaults and the heap allocator.  */
void obstack_setup (struct obstack *obstack);

inline size_t
obstack_current_size (const struct obstack *obstack)
{
  return (size_t) (obstack->free_ptr - obstack->object_start);
}

inline size_t
obstack_room_left (const struct obstack *obstack)
{
  return (size_t) (obstack->chunk_end - obstack->free_ptr);
}

inline void
obstack_make_room (struct obstack *obstack, size_t n)
{
  if (obstack_room_left (obstack) < n)
    _obstack_newchunk (obstack, n);
}

inline void
obstack_extend (struct obstack *obstack, size_t n)
{
  obstack_make_room (obstack, n);
  obstack->free_ptr += n;
}

inline void
obstack_append (struct obstack *obstack, const void *bytes, size_t n)
{
  obstack_make_room (obstack, n);
  if (n != 0)
    std::memcpy (obstack->free_ptr, bytes, n);
  obstack->free_ptr += n;
}

inline void
obstack_append_byte (struct obstack *obstack, char c)
{
  if (obstack->free_ptr == obstack->chunk_end)
    _obstack_newchunk (obstack, 1);
  *obstack->free_ptr++ = c;
}

inline void
obstack_append_terminated (struct obstack *obstack, const void *bytes,
			   size_t n)
{
  obstack_make_room (obstack, n + 1);
  if (n != 0)
    std::memcpy (obstack->free_ptr, bytes, n);
  obstack->free_ptr += n;
  *obstack->free_ptr++ = '\0';
}

/* Finish the growing object and return its start.  */
inline void *
obstack_close_object (struct obstack *obstack)
{
  char *result = obstack->object_start;
  if (obstack->free_ptr == result)
    obstack->may_hold_empty_object = 1;
  char *chunk = (char *) obstack->current_chunk;
  uintptr_t aligned = ((uintptr_t) obstack->free_ptr + obstack->align_mask)
		      & ~obstack->align_mask;
  if (aligned - (uintptr_t) chunk
      > (uintptr_t) obstack->chunk_end - (uintptr_t) chunk)
    obstack->free_ptr = obstack->chunk_end;
  else
    obstack->free_ptr = (char *) aligned;
  obstack->object_start = obstack->free_ptr;
  return result;
}

inline void *
obstack_new_object (struct obstack *obstack, size_t n)
{
  obstack_extend (obstack, n);
  return obstack_close_object (obstack);
}

inline void *
obstack_copy_object (struct obstack *obstack, const void *bytes, size_t n)
{
  obstack_append (obstack, bytes, n);
  return obstack_close_object (obstack);
}

inline char *
obstack_copy_string (struct obstack *obstack, const void *bytes, size_t n)
{
  obstack_append_terminated (obstack, bytes, n);
  return (char *) obstack_close_object (obstack);
}

/* Free OBJECT and everything allocated after it.  */
inline void
obstack_release_to (struct obstack *obstack, void *object)
{
  uintptr_t p = (uintptr_t) object;
  if ((uintptr_t) obstack->current_chunk < p
      && p < (uintptr_t) obstack->chunk_end)
    obstack->free_ptr = obstack->object_start = (char *) object;
  else
    _obstack_free (obstack, object);
}

#endif /* LIBTORV_OBSTACK_H */
