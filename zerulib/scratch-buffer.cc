/* Scratch buffers.  */

#include "zerulib/scratch-buffer.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "libtorv/libtorv.h"

void
zl_scratch_buffer_free (scratch_buffer *buffer)
{
  if (buffer->data != buffer->inline_area.bytes)
    rpl_free (buffer->data);
}

bool
zl_scratch_buffer_grow (scratch_buffer *buffer)
{
  size_t new_length = 2 * buffer->length;
  zl_scratch_buffer_free (buffer);

  void *block = nullptr;
  if (new_length < buffer->length)
    errno = ENOMEM;
  else
    block = malloc (new_length);

  if (block == nullptr)
    {
      zl_scratch_buffer_init (buffer);
      return false;
    }
  buffer->data = block;
  buffer->length = new_length;
  return true;
}

bool
zl_scratch_buffer_set_array_size (scratch_buffer *buffer, size_t count,
				  size_t size)
{
  size_t total;
  if (__builtin_mul_overflow (count, size, &total))
    {
      zl_scratch_buffer_free (buffer);
      zl_scratch_buffer_init (buffer);
      errno = ENOMEM;
      return false;
    }

  if (total <= buffer->length)
    return true;

  zl_scratch_buffer_free (buffer);
  void *block = malloc (total);
  if (block == nullptr)
    {
      zl_scratch_buffer_init (buffer);
      return false;
    }
  buffer->data = block;
  buffer->length = total;
  return true;
}
