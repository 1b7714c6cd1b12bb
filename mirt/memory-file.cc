/* In-memory files: the I/O methods of handles whose contents live in a
   growable buffer.  */

#include "mirt/mirt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

uint64_t
round_capacity (uint64_t size)
{
  return (size + 127) & ~(uint64_t) 127;
}

/* Grows BIM to hold NEWSIZE bytes.  Everything past the old size reads
   as zeros until written: the bytes beyond the size within the capacity
   are kept zero, and new capacity is zeroed.  */
bool
grow (mirt_in_memory *bim, uint64_t newsize)
{
  uint64_t oldcap = round_capacity (bim->size);
  uint64_t newcap = round_capacity (newsize);
  if (newcap != oldcap || bim->buffer == nullptr)
    {
      uint8_t *b = static_cast<uint8_t *>
	(_mirt_checked_realloc (bim->buffer, (size_t) newcap));
      if (b == nullptr)
	return false;
      bim->buffer = b;
      memset (b + bim->size, 0, (size_t) (newcap - bim->size));
    }
  bim->size = newsize;
  return true;
}

int64_t
memory_bread (mirt *abfd, void *buf, int64_t nbytes)
{
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  uint64_t get = (uint64_t) nbytes;
  if (abfd->where + get > bim->size)
    {
      get = bim->size < abfd->where ? 0 : bim->size - abfd->where;
      mirt_set_error (mirt_error_file_truncated);
    }
  if (get != 0)
    memcpy (buf, bim->buffer + abfd->where, (size_t) get);
  return (int64_t) get;
}

int64_t
memory_bwrite (mirt *abfd, const void *buf, int64_t nbytes)
{
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  uint64_t end = abfd->where + (uint64_t) nbytes;
  if (end > bim->size)
    {
      if (!grow (bim, end))
	{
	  bim->size = 0;
	  return 0;
	}
    }
  memcpy (bim->buffer + abfd->where, buf, (size_t) nbytes);
  return nbytes;
}

int64_t
memory_btell (mirt *abfd)
{
  return (int64_t) abfd->where;
}

int
memory_bseek (mirt *abfd, int64_t position, int whence)
{
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  int64_t nwhere = whence == SEEK_CUR ? (int64_t) abfd->where + position
				      : position;
  if (nwhere < 0)
    {
      abfd->where = 0;
      errno = EINVAL;
      return -1;
    }
  if ((uint64_t) nwhere > bim->size)
    {
      if (mirt_write_p (abfd))
	{
	  if (!grow (bim, (uint64_t) nwhere))
	    {
	      bim->size = 0;
	      errno = EINVAL;
	      return -1;
	    }
	}
      else
	{
	  abfd->where = bim->size;
	  errno = EINVAL;
	  mirt_set_error (mirt_error_file_truncated);
	  return -1;
	}
    }
  return 0;
}

int
memory_bclose (mirt *abfd)
{
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  if (bim != nullptr)
    {
      free (bim->buffer);
      free (bim);
    }
  abfd->stream = nullptr;
  return 0;
}

int
memory_bflush (mirt *)
{
  return 0;
}

int
memory_bstat (mirt *abfd, struct stat *sb)
{
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  memset (sb, 0, sizeof *sb);
  sb->st_size = (off_t) bim->size;
  return 0;
}

void *
memory_bmmap (mirt *, void *, size_t, int, int, int64_t, void **, size_t *)
{
  return MIRT_MAP_FAILED;
}

} // namespace

const mirt_iovec _mirt_memory_iovec = {
  memory_bread, memory_bwrite, memory_btell, memory_bseek,
  memory_bclose, memory_bflush, memory_bstat, memory_bmmap
};
