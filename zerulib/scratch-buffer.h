/* A scratch buffer: 1,024 bytes inside its owner's frame, moved to the
   heap only when it must grow.  After any failure it is back on its
   inline area and can be released or reused.  */

#ifndef ZERULIB_SCRATCH_BUFFER_H
#define ZERULIB_SCRATCH_BUFFER_H

#include <cstddef>

struct scratch_buffer
{
  void *data;
  size_t length;
  union
  {
    max_align_t align;
    char bytes[1024];
  } inline_area;
};

inline void
zl_scratch_buffer_init (scratch_buffer *buffer)
{
  buffer->data = buffer->inline_area.bytes;
  buffer->length = sizeof buffer->inline_area.bytes;
}

/* Free the heap block, if the buffer has one.  */
extern void zl_scratch_buffer_free (scratch_buffer *buffer);

/* Room for twice the current length; the contents are lost.  False (with
   the buffer back on its inline area) when memory ran out.  */
extern bool zl_scratch_buffer_grow (scratch_buffer *buffer);

/* Room for COUNT elements of SIZE bytes; the contents are kept only when
   no new memory was needed.  False, errno ENOMEM and the inline area when
   the size overflows or memory ran out.  */
extern bool zl_scratch_buffer_set_array_size (scratch_buffer *buffer,
					      size_t count, size_t size);

#endif /* ZERULIB_SCRATCH_BUFFER_H */
