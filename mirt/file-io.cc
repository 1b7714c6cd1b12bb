/* Generic file operations of a handle.  They act on the outermost
   container: a member of an ordinary archive has no stream of its own and
   is read through its archive with its origin added.  */

#include "mirt/mirt.h"
#include "mirt/archive-member.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <fcntl.h>

mirt *
_mirt_outermost_file (mirt *abfd, uint64_t *origins)
{
  uint64_t o = 0;
  while (mirt_in_plain_archive (abfd))
    {
      o += abfd->origin;
      abfd = abfd->my_archive;
    }
  if (origins != nullptr)
    *origins = o;
  return abfd;
}

int64_t
mirt_read (void *buf, int64_t size, mirt *abfd)
{
  uint64_t below;
  mirt *h = _mirt_outermost_file (abfd, &below);
  if (h->iovec == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  uint64_t offset = below + h->origin;

  uint64_t member_size;
  if (h != abfd && _mirt_member_parsed_size (abfd, &member_size))
    {
      if (h->where < offset || h->where - offset >= member_size)
	{
	  mirt_set_error (mirt_error_invalid_operation);
	  return -1;
	}
      uint64_t left = member_size - (h->where - offset);
      if ((uint64_t) size > left)
	size = (int64_t) left;
    }

  if (h->last_io == mirt_io_write)
    {
      h->last_io = mirt_io_force;
      if (mirt_seek (h, 0, SEEK_CUR) != 0)
	return -1;
    }
  h->last_io = mirt_io_read;
  int64_t n = h->iovec->bread (h, buf, size);
  if (n != -1)
    h->where += n;
  return n;
}

int64_t
mirt_write (const void *buf, int64_t size, mirt *abfd)
{
  mirt *h = _mirt_outermost_file (abfd, nullptr);
  if (h->iovec == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  if (h->last_io == mirt_io_read)
    {
      h->last_io = mirt_io_force;
      if (mirt_seek (h, 0, SEEK_CUR) != 0)
	return -1;
    }
  h->last_io = mirt_io_write;
  int64_t n = h->iovec->bwrite (h, buf, size);
  if (n != -1)
    h->where += n;
  if (n != size)
    {
      if (n >= 0)
	errno = ENOSPC;
      mirt_set_error (mirt_error_system_call);
    }
  return n;
}

int
mirt_seek (mirt *abfd, int64_t position, int whence)
{
  uint64_t below;
  mirt *h = _mirt_outermost_file (abfd, &below);
  if (h->iovec == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  if (whence != SEEK_SET && whence != SEEK_CUR)
    _mirt_report_assertion_failure (__FILE__, __LINE__);

  uint64_t offset = below + h->origin;
  int64_t file_position = whence == SEEK_SET
			  ? position + (int64_t) offset : position;
  if (h->last_io != mirt_io_force
      && ((whence == SEEK_CUR && position == 0)
	  || (whence == SEEK_SET && (uint64_t) file_position == h->where)))
    return 0;

  h->last_io = mirt_io_seek;
  int r = h->iovec->bseek (h, file_position, whence);
  if (r != 0)
    {
      mirt_set_error (errno == EINVAL ? mirt_error_file_truncated
				      : mirt_error_system_call);
      return r;
    }
  if (whence == SEEK_SET)
    h->where = (uint64_t) file_position;
  else
    h->where += position;
  return 0;
}

int64_t
mirt_tell (mirt *abfd)
{
  uint64_t below;
  mirt *h = _mirt_outermost_file (abfd, &below);
  if (h->iovec == nullptr)
    return 0;
  int64_t w = h->iovec->btell (h);
  h->where = (uint64_t) w;
  return w - (int64_t) below - (int64_t) h->origin;
}

int
mirt_flush (mirt *abfd)
{
  mirt *h = _mirt_outermost_file (abfd, nullptr);
  if (h->iovec == nullptr)
    return 0;
  return h->iovec->bflush (h);
}

int
mirt_stat (mirt *abfd, struct stat *sb)
{
  mirt *h = _mirt_outermost_file (abfd, nullptr);
  if (h->iovec == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return -1;
    }
  int r = h->iovec->bstat (h, sb);
  if (r < 0)
    mirt_set_error (mirt_error_system_call);
  return r;
}

int64_t
mirt_get_mtime (mirt *abfd)
{
  if (abfd->mtime_set)
    return abfd->mtime;
  mirt *h = _mirt_outermost_file (abfd, nullptr);
  struct stat sb;
  if (h->iovec == nullptr || h->iovec->bstat (h, &sb) != 0)
    {
      mirt_set_error (mirt_error_system_call);
      return 0;
    }
  abfd->mtime = sb.st_mtime;
  return abfd->mtime;
}

uint64_t
mirt_get_size (mirt *abfd)
{
  if (!mirt_write_p (abfd))
    {
      if (abfd->size > 1)
	return abfd->size;
      if (abfd->size == 1)
	return 0;
    }
  mirt *h = _mirt_outermost_file (abfd, nullptr);
  struct stat sb;
  if (h->iovec == nullptr || h->iovec->bstat (h, &sb) != 0)
    {
      mirt_set_error (mirt_error_system_call);
      abfd->size = 1;
      return 0;
    }
  if (sb.st_size <= 0)
    {
      abfd->size = 1;
      return 0;
    }
  abfd->size = (uint64_t) sb.st_size;
  return abfd->size;
}

uint64_t
mirt_get_file_size (mirt *abfd)
{
  uint64_t member_size;
  if (mirt_in_plain_archive (abfd)
      && _mirt_member_parsed_size (abfd, &member_size))
    {
      uint64_t archive_size = mirt_get_size (abfd->my_archive);
      if (_mirt_member_is_compressed (abfd))
	archive_size = archive_size > UINT64_MAX / 8 ? UINT64_MAX
						     : archive_size * 8;
      return member_size < archive_size ? member_size : archive_size;
    }
  return mirt_get_size (abfd);
}

void *
mirt_mmap (mirt *abfd, void *addr, size_t len, int prot, int flags,
	   int64_t offset, void **map_addr, size_t *map_len)
{
  uint64_t below;
  mirt *h = _mirt_outermost_file (abfd, &below);
  if (h->iovec == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return MIRT_MAP_FAILED;
    }
  return h->iovec->bmmap (h, addr, len, prot, flags,
			  offset + (int64_t) below + (int64_t) h->origin,
			  map_addr, map_len);
}

time_t
mirt_get_current_time (time_t now)
{
  const char *epoch = getenv ("SOURCE_DATE_EPOCH");
  if (epoch != nullptr)
    return (time_t) strtoull (epoch, nullptr, 0);
  return now != 0 ? now : time (nullptr);
}

FILE *
_mirt_real_fopen (const char *filename, const char *modes)
{
  FILE *f = fopen (filename, modes);
  if (f != nullptr)
    {
      int fd = fileno (f);
      int fl = fcntl (fd, F_GETFD, 0);
      if (fl >= 0)
	fcntl (fd, F_SETFD, fl | FD_CLOEXEC);
    }
  return f;
}

int64_t
_mirt_real_ftell (FILE *file)
{
  return ftello (file);
}

int
_mirt_real_fseek (FILE *file, int64_t offset, int whence)
{
  return fseeko (file, offset, whence);
}
