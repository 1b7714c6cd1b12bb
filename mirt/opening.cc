/* Creating and destroying handles.  */

#include "mirt/mirt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

unsigned int mirt_use_reserved_id;
mirt_elf_remote_reader _mirt_elf_from_remote_memory_hook;
void (*_mirt_elf_unmap_section_hook) (mirt *abfd, asection *sec);

namespace {

unsigned int next_id;
unsigned int reserved_id = ~0U;

/* The descriptor behind FD is closed without disturbing errno.  */
void
close_fd_keep_errno (int fd)
{
  if (fd != -1)
    {
      int e = errno;
      close (fd);
      errno = e;
    }
}

/* Caller-supplied I/O.  */
struct opncls
{
  void *stream;
  mirt_iovec_pread_func pread;
  mirt_iovec_close_func close;
  mirt_iovec_stat_func stat;
  int64_t where;
};

int64_t
opncls_bread (mirt *abfd, void *buf, int64_t nbytes)
{
  opncls *vec = static_cast<opncls *> (abfd->stream);
  int64_t n = vec->pread (abfd, vec->stream, buf, nbytes, vec->where);
  if (n >= 0)
    vec->where += n;
  return n;
}

int64_t
opncls_bwrite (mirt *, const void *, int64_t)
{
  return -1;
}

int64_t
opncls_btell (mirt *abfd)
{
  return static_cast<opncls *> (abfd->stream)->where;
}

int
opncls_bseek (mirt *abfd, int64_t offset, int whence)
{
  opncls *vec = static_cast<opncls *> (abfd->stream);
  switch (whence)
    {
    case SEEK_SET: vec->where = offset; break;
    case SEEK_CUR: vec->where += offset; break;
    case SEEK_END: return -1;
    }
  return 0;
}

int
opncls_bclose (mirt *abfd)
{
  opncls *vec = static_cast<opncls *> (abfd->stream);
  int status = 0;
  if (vec->close != nullptr)
    status = vec->close (abfd, vec->stream);
  abfd->stream = nullptr;
  return status;
}

int
opncls_bflush (mirt *)
{
  return 0;
}

int
opncls_bstat (mirt *abfd, struct stat *sb)
{
  opncls *vec = static_cast<opncls *> (abfd->stream);
  memset (sb, 0, sizeof *sb);
  if (vec->stat == nullptr)
    return 0;
  return vec->stat (abfd, vec->stream, sb);
}

void *
opncls_bmmap (mirt *, void *, size_t, int, int, int64_t, void **, size_t *)
{
  return MIRT_MAP_FAILED;
}

enum mirt_direction
direction_from_mode (const char *mode)
{
  if ((mode[0] == 'r' || mode[0] == 'w' || mode[0] == 'a')
      && mode[1] == '+')
    return both_direction;
  return mode[0] == 'r' ? read_direction : write_direction;
}

/* Whether the handle's file sits behind a stream the cache may have
   closed.  */
bool
file_closed_by_cache (const mirt *abfd)
{
  return abfd->stream == nullptr && (abfd->flags & MIRT_CLOSED_BY_CACHE);
}

} // namespace

const mirt_iovec opncls_iovec = {
  opncls_bread, opncls_bwrite, opncls_btell, opncls_bseek,
  opncls_bclose, opncls_bflush, opncls_bstat, opncls_bmmap
};

mirt *
_mirt_allocate_handle (void)
{
  mirt *nbfd = static_cast<mirt *> (_mirt_checked_zalloc (sizeof (mirt)));
  if (nbfd == nullptr)
    return nullptr;

  if (!_mirt_lock ())
    {
      free (nbfd);
      return nullptr;
    }
  if (mirt_use_reserved_id != 0)
    {
      nbfd->id = reserved_id--;
      mirt_use_reserved_id--;
    }
  else
    nbfd->id = next_id++;
  if (!_mirt_unlock ())
    {
      free (nbfd);
      return nullptr;
    }

  nbfd->memory = _mirt_pool_create ();
  if (nbfd->memory == nullptr)
    {
      mirt_set_error (mirt_error_no_memory);
      free (nbfd);
      return nullptr;
    }
  nbfd->arch_info = &mirt_default_arch_struct;
  if (!mirt_hash_table_init_n (&nbfd->section_htab,
			       _mirt_section_hash_newfunc,
			       sizeof (section_hash_entry), 13))
    {
      _mirt_pool_free (nbfd->memory);
      free (nbfd);
      return nullptr;
    }
  nbfd->archive_plugin_fd = -1;
  return nbfd;
}

mirt *
_mirt_new_nested_handle (mirt *obfd)
{
  if ((obfd->flags & MIRT_IN_MEMORY) != 0)
    {
      mirt_set_error (mirt_error_malformed_archive);
      return nullptr;
    }
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    return nullptr;
  nbfd->target = obfd->target;
  nbfd->iovec = obfd->iovec;
  if (obfd->iovec == &opncls_iovec)
    nbfd->stream = obfd->stream;
  nbfd->my_archive = obfd;
  nbfd->direction = read_direction;
  nbfd->target_defaulted = obfd->target_defaulted;
  nbfd->lto_output = obfd->lto_output;
  nbfd->no_export = obfd->no_export;
  return nbfd;
}

bool
_mirt_release_handle_memory (mirt *abfd)
{
  if (abfd->memory == nullptr)
    return true;
  if (abfd->filename != nullptr)
    {
      char *copy = static_cast<char *>
	(_mirt_checked_malloc (strlen (abfd->filename) + 1));
      if (copy == nullptr)
	return false;
      strcpy (copy, abfd->filename);
      abfd->filename = copy;
    }
  mirt_hash_table_free (&abfd->section_htab);
  _mirt_pool_free (abfd->memory);
  abfd->sections = nullptr;
  abfd->section_last = nullptr;
  abfd->outsymbols = nullptr;
  abfd->tdata = nullptr;
  abfd->usrdata = nullptr;
  abfd->memory = nullptr;
  return true;
}

void
_mirt_delete_handle (mirt *abfd)
{
  if (abfd->target != nullptr
      && abfd->target->flavour == mirt_target_elf_flavour
      && _mirt_elf_unmap_section_hook != nullptr)
    for (asection *sec = abfd->sections; sec != nullptr; sec = sec->next)
      if (sec->mmapped_p)
	_mirt_elf_unmap_section_hook (abfd, sec);

  if (abfd->memory != nullptr && abfd->target != nullptr)
    abfd->target->free_cached_info (abfd);

  if (abfd->memory != nullptr)
    {
      mirt_hash_table_free (&abfd->section_htab);
      _mirt_pool_free (abfd->memory);
    }
  else
    free (const_cast<char *> (abfd->filename));

  _mirt_munmap_persistent (abfd);
  free (abfd->arelt_data);
  free (abfd);
}

const char *
mirt_set_filename (mirt *abfd, const char *filename)
{
  if (filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  if (abfd->filename != nullptr)
    {
      if (file_closed_by_cache (abfd))
	{
	  mirt_set_error (mirt_error_invalid_operation);
	  return nullptr;
	}
      if (abfd->stream != nullptr)
	abfd->cacheable = 0;
    }
  size_t len = strlen (filename) + 1;
  char *n = static_cast<char *> (mirt_alloc (abfd, len));
  if (n == nullptr)
    return nullptr;
  memcpy (n, filename, len);
  abfd->filename = n;
  return n;
}

mirt *
mirt_fopen (const char *filename, const char *target_name, const char *mode,
	    int fd)
{
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    {
      close_fd_keep_errno (fd);
      return nullptr;
    }
  if (mirt_find_target (target_name, nbfd) == nullptr)
    {
      close_fd_keep_errno (fd);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }

  if (fd == -1 && filename == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  FILE *f = fd != -1 ? fdopen (fd, mode) : _mirt_real_fopen (filename, mode);
  if (f == nullptr)
    {
      mirt_set_error (mirt_error_system_call);
      close_fd_keep_errno (fd);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->stream = f;

  /* A descriptor may come without a name.  */
  if (filename != nullptr && mirt_set_filename (nbfd, filename) == nullptr)
    {
      fclose (f);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->direction = direction_from_mode (mode);

  if (!_mirt_cache_init (nbfd))
    {
      fclose (f);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->opened_once = 1;
  if (fd == -1)
    nbfd->cacheable = 1;
  return nbfd;
}

mirt *
mirt_openr (const char *filename, const char *target_name)
{
  return mirt_fopen (filename, target_name, "r", -1);
}

namespace {

/* The stdio mode for descriptor FD, or null (FD closed) when its flags
   cannot be read.  */
const char *
mode_of_fd (int fd)
{
  int fdflags = fcntl (fd, F_GETFL);
  if (fdflags == -1)
    {
      close_fd_keep_errno (fd);
      mirt_set_error (mirt_error_system_call);
      return nullptr;
    }
  switch (fdflags & O_ACCMODE)
    {
    case O_RDONLY: return "r";
    case O_WRONLY:
    case O_RDWR: return "r+";
    default: MIRT_FAIL ();
    }
}

} // namespace

mirt *
mirt_fdopenr (const char *filename, const char *target_name, int fd)
{
  const char *mode = mode_of_fd (fd);
  if (mode == nullptr)
    return nullptr;
  return mirt_fopen (filename, target_name, mode, fd);
}

mirt *
mirt_fdopenw (const char *filename, const char *target_name, int fd)
{
  mirt *out = mirt_fdopenr (filename, target_name, fd);
  if (out == nullptr)
    return nullptr;
  if (!mirt_write_p (out))
    {
      /* Closing the handle closes the descriptor too.  */
      mirt_close_all_done (out);
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  out->direction = write_direction;
  return out;
}

mirt *
mirt_openstreamr (const char *filename, const char *target_name,
		  FILE *stream)
{
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    return nullptr;
  if (mirt_find_target (target_name, nbfd) == nullptr)
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->stream = stream;
  if (filename != nullptr && mirt_set_filename (nbfd, filename) == nullptr)
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->direction = read_direction;
  if (!_mirt_cache_init (nbfd))
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  return nbfd;
}

mirt *
mirt_openr_iovec (const char *filename, const char *target_name,
		  mirt_iovec_open_func open_func, void *open_closure,
		  mirt_iovec_pread_func pread_func,
		  mirt_iovec_close_func close_func,
		  mirt_iovec_stat_func stat_func)
{
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    return nullptr;
  if (mirt_find_target (target_name, nbfd) == nullptr
      || (filename != nullptr
	  && mirt_set_filename (nbfd, filename) == nullptr))
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->direction = read_direction;

  void *stream = open_func (nbfd, open_closure);
  if (stream == nullptr)
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  opncls *vec = static_cast<opncls *> (mirt_zalloc (nbfd, sizeof (opncls)));
  if (vec == nullptr)
    {
      /* The caller's stream was opened; give it back before failing.  */
      if (close_func != nullptr)
	close_func (nbfd, stream);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  vec->stream = stream;
  vec->pread = pread_func;
  vec->close = close_func;
  vec->stat = stat_func;
  vec->where = 0;
  nbfd->stream = vec;
  nbfd->iovec = &opncls_iovec;
  return nbfd;
}

mirt *
mirt_openw (const char *filename, const char *target_name)
{
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    return nullptr;
  if (mirt_find_target (target_name, nbfd) == nullptr
      || mirt_set_filename (nbfd, filename) == nullptr)
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->direction = write_direction;
  if (_mirt_cache_open_locked (nbfd) == nullptr)
    {
      mirt_set_error (mirt_error_system_call);
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  return nbfd;
}

mirt *
mirt_create (const char *filename, mirt *templ)
{
  if (templ == nullptr || templ->target == nullptr)
    {
      /* Without a vector the object format could never be set.  */
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  mirt *nbfd = _mirt_allocate_handle ();
  if (nbfd == nullptr)
    return nullptr;
  if (mirt_set_filename (nbfd, filename) == nullptr)
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  nbfd->target = templ->target;
  nbfd->direction = no_direction;
  if (!mirt_set_format (nbfd, mirt_object))
    {
      _mirt_delete_handle (nbfd);
      return nullptr;
    }
  return nbfd;
}

bool
mirt_make_writable (mirt *abfd)
{
  if (abfd->direction != no_direction)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  /* The in-memory methods free the record on close, so it comes from
     the heap, not the pool.  */
  mirt_in_memory *bim = static_cast<mirt_in_memory *>
    (_mirt_checked_zalloc (sizeof (mirt_in_memory)));
  if (bim == nullptr)
    return false;
  abfd->stream = bim;
  abfd->flags |= MIRT_IN_MEMORY;
  abfd->iovec = &_mirt_memory_iovec;
  abfd->origin = 0;
  abfd->where = 0;
  abfd->direction = write_direction;
  return true;
}

bool
mirt_make_readable (mirt *abfd)
{
  if (abfd->direction != write_direction
      || (abfd->flags & MIRT_IN_MEMORY) == 0)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return false;
    }
  if (!abfd->target->write_contents[abfd->format] (abfd))
    return false;
  if (!abfd->target->close_and_cleanup (abfd))
    return false;

  abfd->arch_info = &mirt_default_arch_struct;
  abfd->where = 0;
  abfd->format = mirt_unknown;
  abfd->my_archive = nullptr;
  abfd->origin = 0;
  abfd->opened_once = 0;
  abfd->output_has_begun = 0;
  abfd->section_count = 0;
  abfd->usrdata = nullptr;
  abfd->cacheable = 0;
  abfd->mtime_set = 0;
  abfd->target_defaulted = 1;
  abfd->direction = read_direction;
  abfd->sections = nullptr;
  abfd->symcount = 0;
  abfd->outsymbols = nullptr;
  abfd->tdata = nullptr;
  abfd->size = 0;
  mirt_section_list_clear (abfd);
  mirt_check_format (abfd, mirt_object);
  return true;
}

bool
mirt_close_all_done (mirt *abfd)
{
  bool ret = abfd->target == nullptr
	     || abfd->target->close_and_cleanup (abfd);
  /* A member of an ordinary archive reads through its archive's stream,
     which is not the member's to close.  */
  if (abfd->iovec != nullptr && !mirt_in_plain_archive (abfd))
    ret &= abfd->iovec->bclose (abfd) == 0;

  if (ret && abfd->direction == write_direction
      && (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC)) != 0
      && abfd->filename != nullptr)
    {
      struct stat buf;
      if (stat (abfd->filename, &buf) == 0 && S_ISREG (buf.st_mode))
	{
	  mode_t mask = umask (0);
	  umask (mask);
	  chmod (abfd->filename,
		 (0777 & buf.st_mode)
		 | ((S_IXUSR | S_IXGRP | S_IXOTH) & ~mask));
	}
    }

  _mirt_delete_handle (abfd);
  _mirt_clear_error_data ();
  return ret;
}

bool
mirt_close (mirt *abfd)
{
  bool ok = true;
  if (mirt_write_p (abfd) && abfd->target != nullptr)
    ok = abfd->target->write_contents[abfd->format] (abfd);
  return mirt_close_all_done (abfd) && ok;
}

mirt *
mirt_elf_mirt_from_remote_memory (mirt *templ, mirt_vma ehdr_vma,
				  mirt_size_type size, mirt_vma *loadbasep,
				  mirt_read_memory_func target_read_memory)
{
  if (templ->target->flavour != mirt_target_elf_flavour
      || _mirt_elf_from_remote_memory_hook == nullptr)
    {
      mirt_set_error (mirt_error_invalid_operation);
      return nullptr;
    }
  return _mirt_elf_from_remote_memory_hook (templ, ehdr_vma, size, loadbasep,
					    target_read_memory);
}
