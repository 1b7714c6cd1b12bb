/* The open-file cache.  Files on disk are reached through stdio streams
   which the cache may close and later reopen by name, so that a process
   can hold more handles than it may hold open descriptors.  Open cached
   handles sit on a circular list, most recently used first.  */

#include "mirt/mirt.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

mirt *mirt_last_cache;		/* Head: the most recently used.  */
unsigned int open_files;
unsigned int max_open_files;

unsigned int
max_open (void)
{
  if (max_open_files == 0)
    {
      struct rlimit rl;
      uint64_t soft = 0;
      if (getrlimit (RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
	soft = rl.rlim_cur;
      max_open_files = _mirt_cache_limit_from (soft, sysconf (_SC_OPEN_MAX));
    }
  return max_open_files;
}

void
insert (mirt *abfd)
{
  if (mirt_last_cache == nullptr)
    {
      abfd->lru_next = abfd;
      abfd->lru_prev = abfd;
    }
  else
    {
      abfd->lru_next = mirt_last_cache;
      abfd->lru_prev = mirt_last_cache->lru_prev;
      abfd->lru_prev->lru_next = abfd;
      abfd->lru_next->lru_prev = abfd;
    }
  mirt_last_cache = abfd;
}

void
snip (mirt *abfd)
{
  abfd->lru_prev->lru_next = abfd->lru_next;
  abfd->lru_next->lru_prev = abfd->lru_prev;
  if (abfd == mirt_last_cache)
    {
      mirt_last_cache = abfd->lru_next;
      if (abfd == mirt_last_cache)
	mirt_last_cache = nullptr;
    }
}

/* Closes ABFD's stream and takes it off the list.  */
bool
close_file (mirt *abfd, bool record_position)
{
  FILE *f = static_cast<FILE *> (abfd->stream);
  if (record_position)
    abfd->where = (uint64_t) _mirt_real_ftell (f);
  bool ok = fclose (f) == 0;
  if (!ok)
    mirt_set_error (mirt_error_system_call);
  /* A handle under format recognition is off the list already.  */
  if (!abfd->in_format_matches)
    snip (abfd);
  abfd->stream = nullptr;
  if (open_files == 0)
    _mirt_report_assertion_failure (__FILE__, __LINE__);
  else
    open_files--;
  abfd->flags |= MIRT_CLOSED_BY_CACHE;
  return ok;
}

/* Closes the least recently used cacheable file.  */
bool
close_one (void)
{
  if (mirt_last_cache == nullptr)
    return true;
  mirt *to_kill = nullptr;
  for (mirt *p = mirt_last_cache->lru_prev;; p = p->lru_prev)
    {
      if (p->cacheable)
	{
	  to_kill = p;
	  break;
	}
      if (p == mirt_last_cache)
	break;
    }
  if (to_kill == nullptr)
    return true;
  return close_file (to_kill, true);
}

bool
cache_delete (mirt *abfd)
{
  if (abfd->iovec != &_mirt_cache_iovec || abfd->stream == nullptr)
    return true;
  return close_file (abfd, false);
}

bool
cache_init_unlocked (mirt *abfd)
{
  if (abfd->stream == nullptr)
    _mirt_report_assertion_failure (__FILE__, __LINE__);
  if (open_files >= max_open () && !close_one ())
    return false;
  abfd->iovec = &_mirt_cache_iovec;
  insert (abfd);
  abfd->flags &= ~MIRT_CLOSED_BY_CACHE;
  open_files++;
  return true;
}

FILE *
open_file (mirt *abfd)
{
  abfd->cacheable = 1;
  if (open_files >= max_open () && !close_one ())
    return nullptr;

  FILE *f;
  if (!mirt_write_p (abfd))
    f = _mirt_real_fopen (abfd->filename, "r");
  else if (abfd->opened_once)
    {
      f = _mirt_real_fopen (abfd->filename, "r+");
      if (f == nullptr)
	f = _mirt_real_fopen (abfd->filename, "w+");
    }
  else
    {
      struct stat s;
      if (lstat (abfd->filename, &s) == 0 && s.st_size != 0
	  && (S_ISREG (s.st_mode) || S_ISLNK (s.st_mode)))
	unlink (abfd->filename);
      f = _mirt_real_fopen (abfd->filename, "w+");
      abfd->opened_once = 1;
    }
  if (f == nullptr)
    {
      mirt_set_error (mirt_error_system_call);
      return nullptr;
    }
  abfd->stream = f;
  if (!cache_init_unlocked (abfd))
    {
      fclose (f);
      abfd->stream = nullptr;
      return nullptr;
    }
  return f;
}

FILE *
lookup (mirt *abfd, enum cache_flag flags)
{
  if ((abfd->flags & MIRT_IN_MEMORY) != 0 || mirt_in_plain_archive (abfd))
    MIRT_FAIL ();
  if (abfd->in_format_matches)
    {
      if (abfd->stream == nullptr)
	MIRT_FAIL ();
      return static_cast<FILE *> (abfd->stream);
    }
  if (abfd->stream != nullptr)
    {
      if (abfd != mirt_last_cache)
	{
	  snip (abfd);
	  insert (abfd);
	}
      return static_cast<FILE *> (abfd->stream);
    }
  if ((flags & CACHE_NO_OPEN) != 0)
    return nullptr;

  FILE *f = open_file (abfd);
  if (f != nullptr)
    {
      if ((flags & CACHE_NO_SEEK) != 0
	  || _mirt_real_fseek (f, (int64_t) abfd->where, SEEK_SET) == 0)
	return f;
      if ((flags & CACHE_NO_SEEK_ERROR) != 0)
	return f;
      mirt_set_error (mirt_error_system_call);
    }
  _mirt_error_handler ("reopening %pB: %s", abfd,
		       mirt_errmsg (mirt_get_error ()));
  return nullptr;
}

FILE *
stream_of (mirt *abfd, enum cache_flag flags)
{
  if (abfd == mirt_last_cache && abfd->stream != nullptr)
    return static_cast<FILE *> (abfd->stream);
  return lookup (abfd, flags);
}

/* Runs BODY under the library lock; FAILURE when taking or releasing the
   lock fails.  */
template <typename R, typename F>
R
under_lock (R failure, F body)
{
  if (!_mirt_lock ())
    return failure;
  R r = body ();
  if (!_mirt_unlock ())
    return failure;
  return r;
}

int64_t
cache_bread (mirt *abfd, void *buf, int64_t nbytes)
{
  return under_lock<int64_t> (-1, [&] () -> int64_t {
    FILE *f = stream_of (abfd, CACHE_NORMAL);
    if (f == nullptr)
      return -1;
    int64_t total = 0;
    char *p = static_cast<char *> (buf);
    while (total < nbytes)
      {
	size_t chunk = (size_t) (nbytes - total);
	if (chunk > 0x800000)
	  chunk = 0x800000;
	size_t got = fread (p + total, 1, chunk, f);
	total += (int64_t) got;
	if (got < chunk)
	  {
	    mirt_set_error (ferror (f) ? mirt_error_system_call
				       : mirt_error_file_truncated);
	    break;
	  }
      }
    return total;
  });
}

int64_t
cache_bwrite (mirt *abfd, const void *buf, int64_t nbytes)
{
  return under_lock<int64_t> (-1, [&] () -> int64_t {
    FILE *f = stream_of (abfd, CACHE_NORMAL);
    if (f == nullptr)
      return 0;
    int64_t n = (int64_t) fwrite (buf, 1, (size_t) nbytes, f);
    if (n < nbytes && ferror (f))
      {
	mirt_set_error (mirt_error_system_call);
	return -1;
      }
    return n;
  });
}

int64_t
cache_btell (mirt *abfd)
{
  return under_lock<int64_t> (-1, [&] () -> int64_t {
    FILE *f = stream_of (abfd, CACHE_NO_OPEN);
    return f == nullptr ? (int64_t) abfd->where : _mirt_real_ftell (f);
  });
}

int
cache_bseek (mirt *abfd, int64_t offset, int whence)
{
  return under_lock (-1, [&] () {
    FILE *f = stream_of (abfd, whence == SEEK_SET ? CACHE_NO_SEEK
						  : CACHE_NORMAL);
    return f == nullptr ? -1 : _mirt_real_fseek (f, offset, whence);
  });
}

int
cache_bclose (mirt *abfd)
{
  return under_lock (-1, [&] () { return cache_delete (abfd) ? 0 : -1; });
}

int
cache_bflush (mirt *abfd)
{
  return under_lock (-1, [&] () {
    FILE *f = stream_of (abfd, CACHE_NO_OPEN);
    if (f == nullptr)
      return 0;
    int r = fflush (f);
    if (r < 0)
      mirt_set_error (mirt_error_system_call);
    return r;
  });
}

int
cache_bstat (mirt *abfd, struct stat *sb)
{
  return under_lock (-1, [&] () {
    FILE *f = stream_of (abfd, CACHE_NO_SEEK_ERROR);
    if (f == nullptr)
      return -1;
    int r = fstat (fileno (f), sb);
    if (r < 0)
      mirt_set_error (mirt_error_system_call);
    return r;
  });
}

void *
cache_bmmap (mirt *abfd, void *addr, size_t len, int prot, int flags,
	     int64_t offset, void **map_addr, size_t *map_len)
{
  if ((abfd->flags & MIRT_IN_MEMORY) != 0)
    MIRT_FAIL ();
  return under_lock (MIRT_MAP_FAILED, [&] () -> void * {
    FILE *f = stream_of (abfd, CACHE_NO_SEEK_ERROR);
    if (f == nullptr || offset < 0)
      return MIRT_MAP_FAILED;
    int64_t pg_offset = offset & ~(int64_t) _mirt_pagesize_m1;
    size_t pg_len = ((len + (size_t) (offset - pg_offset) + _mirt_pagesize_m1)
		     & ~_mirt_pagesize_m1);
    void *m = mmap (addr, pg_len, prot, flags, fileno (f), pg_offset);
    if (m == MAP_FAILED)
      {
	mirt_set_error (mirt_error_system_call);
	return MIRT_MAP_FAILED;
      }
    *map_addr = m;
    *map_len = pg_len;
    return static_cast<char *> (m) + (offset - pg_offset);
  });
}

} // namespace

const mirt_iovec _mirt_cache_iovec = {
  cache_bread, cache_bwrite, cache_btell, cache_bseek,
  cache_bclose, cache_bflush, cache_bstat, cache_bmmap
};

unsigned int
_mirt_cache_limit_from (uint64_t soft_limit, long max_files)
{
  uint64_t n;
  if (soft_limit != 0)
    n = soft_limit / 8;
  else
    n = max_files > 0 ? (uint64_t) max_files / 8 : 0;
  if (n < 10)
    n = 10;
  if (n > UINT32_MAX)
    n = UINT32_MAX;
  return (unsigned int) n;
}

unsigned int
_mirt_cache_max_open (void)
{
  return max_open ();
}

bool
_mirt_cache_init (mirt *abfd)
{
  return under_lock (false, [&] () { return cache_init_unlocked (abfd); });
}

FILE *
_mirt_cache_open_locked (mirt *abfd)
{
  return under_lock<FILE *> (nullptr, [&] () { return open_file (abfd); });
}

bool
mirt_cache_close (mirt *abfd)
{
  return under_lock (false, [&] () { return cache_delete (abfd); });
}

bool
mirt_cache_close_all (void)
{
  if (!_mirt_lock ())
    return false;
  bool ok = true;
  while (mirt_last_cache != nullptr)
    {
      mirt *prev = mirt_last_cache;
      ok &= cache_delete (mirt_last_cache);
      if (mirt_last_cache == prev)
	break;
    }
  return _mirt_unlock () && ok;
}

unsigned int
mirt_cache_size (void)
{
  return open_files;
}

bool
_mirt_cache_set_uncloseable (mirt *abfd, bool value, bool *old)
{
  if (!_mirt_lock ())
    return false;
  bool ok = true;
  if (old != nullptr)
    *old = abfd->in_format_matches;
  if (value != (bool) abfd->in_format_matches
      && abfd->iovec == &_mirt_cache_iovec
      && (abfd->flags & MIRT_IN_MEMORY) == 0
      && !mirt_in_plain_archive (abfd))
    {
      if (value)
	{
	  FILE *f = stream_of (abfd, CACHE_NORMAL);
	  if (f != nullptr)
	    snip (abfd);
	  else
	    ok = false;
	}
      else
	insert (abfd);
    }
  if (ok)
    abfd->in_format_matches = value;
  return _mirt_unlock () && ok;
}

FILE *
mirt_cache_lookup_worker (mirt *abfd, enum cache_flag flags)
{
  return lookup (abfd, flags);
}
