/* Files of the target system: open, read, write, stat, close, unlink and
   readlink through the first target of the stack that implements them,
   with small integer handles that outlive nothing but their target.  */

#include "debugger/target/target.h"

#include <cstring>

#include "debugger/cli/quit-flag.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "kivsupport/errors.h"

namespace {

struct fileio_fh_t
{
  fileio_fh_t (target_ops *target_, int target_fd_)
    : target (target_), target_fd (target_fd_)
  {}

  /* Null once the target that opened the file has been closed.  */
  target_ops *target;
  /* The target's descriptor; -1 when the handle is closed.  */
  int target_fd;

  bool is_closed () const { return target_fd < 0; }
};

} /* namespace */

static std::vector<fileio_fh_t> fileio_fhandles;

/* Every handle below this index is in use.  */
static int lowest_closed_fd;

void
fileio_handles_invalidate_target (target_ops *targ)
{
  for (fileio_fh_t &fh : fileio_fhandles)
    if (fh.target == targ)
      fh.target = nullptr;
}

static int
acquire_fileio_fd (target_ops *target, int target_fd)
{
  for (; lowest_closed_fd < (int) fileio_fhandles.size ();
       lowest_closed_fd++)
    if (fileio_fhandles[lowest_closed_fd].is_closed ())
      break;

  if (lowest_closed_fd == (int) fileio_fhandles.size ())
    fileio_fhandles.emplace_back (target, target_fd);
  else
    fileio_fhandles[lowest_closed_fd] = fileio_fh_t (target, target_fd);

  kiv_assert (!fileio_fhandles[lowest_closed_fd].is_closed ());

  return lowest_closed_fd++;
}

static void
release_fileio_fd (int fd, fileio_fh_t *fh)
{
  fh->target_fd = -1;
  lowest_closed_fd = std::min (lowest_closed_fd, fd);
}

/* The entry of handle FD; null for a handle never handed out.  */

static fileio_fh_t *
fileio_fd_to_fh (int fd)
{
  if (fd < 0 || fd >= (int) fileio_fhandles.size ())
    return nullptr;
  return &fileio_fhandles[fd];
}

/* The first target asked for the operations that name a file.  */

static target_ops *
fileio_first_target ()
{
  target_ops *t = current_inferior ()->process_target ();
  if (t == nullptr)
    t = find_default_run_target ("file I/O");
  return t;
}

static int
fileio_open_1 (inferior *inf, const char *filename, int flags, int mode,
	       int warn_if_slow, fileio_error *target_errno)
{
  for (target_ops *t = fileio_first_target (); t != nullptr;
       t = t->beneath ())
    {
      int fd = t->fileio_open (inf, filename, flags, mode, warn_if_slow,
			       target_errno);

      if (fd == -1 && *target_errno == FILEIO_ENOSYS)
	continue;

      if (fd < 0)
	fd = -1;
      else
	fd = acquire_fileio_fd (t, fd);

      target_debug_printf_nofunc ("target_fileio_open (%d,%s,0x%x,0%o,%d)"
				  " = %d (%d)",
				  inf == nullptr ? 0 : inf->num, filename,
				  flags, mode, warn_if_slow, fd,
				  fd != -1 ? 0 : *target_errno);
      return fd;
    }

  *target_errno = FILEIO_ENOSYS;
  return -1;
}

int
target_fileio_open (inferior *inf, const char *filename, int flags,
		    int mode, bool warn_if_slow, fileio_error *target_errno)
{
  return fileio_open_1 (inf, filename, flags, mode, warn_if_slow,
			target_errno);
}

int
target_fileio_pwrite (int fd, const unsigned char *write_buf, int len,
		      ULONGEST offset, fileio_error *target_errno)
{
  fileio_fh_t *fh = fileio_fd_to_fh (fd);
  int ret;

  if (fh == nullptr || fh->is_closed ())
    {
      *target_errno = FILEIO_EBADF;
      ret = -1;
    }
  else if (fh->target == nullptr)
    {
      *target_errno = FILEIO_EIO;
      ret = -1;
    }
  else
    ret = fh->target->fileio_pwrite (fh->target_fd, write_buf, len, offset,
				     target_errno);

  target_debug_printf_nofunc ("target_fileio_pwrite (%d,...,%d,%s) = %d (%d)",
			      fd, len, pulongest (offset), ret,
			      ret != -1 ? 0 : *target_errno);
  return ret;
}

int
target_fileio_pread (int fd, unsigned char *read_buf, int len,
		     ULONGEST offset, fileio_error *target_errno)
{
  fileio_fh_t *fh = fileio_fd_to_fh (fd);
  int ret;

  if (fh == nullptr || fh->is_closed ())
    {
      *target_errno = FILEIO_EBADF;
      ret = -1;
    }
  else if (fh->target == nullptr)
    {
      *target_errno = FILEIO_EIO;
      ret = -1;
    }
  else
    ret = fh->target->fileio_pread (fh->target_fd, read_buf, len, offset,
				    target_errno);

  target_debug_printf_nofunc ("target_fileio_pread (%d,...,%d,%s) = %d (%d)",
			      fd, len, pulongest (offset), ret,
			      ret != -1 ? 0 : *target_errno);
  return ret;
}

int
target_fileio_fstat (int fd, struct stat *sb, fileio_error *target_errno)
{
  fileio_fh_t *fh = fileio_fd_to_fh (fd);
  int ret;

  if (fh == nullptr || fh->is_closed ())
    {
      *target_errno = FILEIO_EBADF;
      ret = -1;
    }
  else if (fh->target == nullptr)
    {
      *target_errno = FILEIO_EIO;
      ret = -1;
    }
  else
    ret = fh->target->fileio_fstat (fh->target_fd, sb, target_errno);

  target_debug_printf_nofunc ("target_fileio_fstat (%d) = %d (%d)", fd, ret,
			      ret != -1 ? 0 : *target_errno);
  return ret;
}

int
target_fileio_close (int fd, fileio_error *target_errno)
{
  fileio_fh_t *fh = fileio_fd_to_fh (fd);
  int ret;

  if (fh == nullptr || fh->is_closed ())
    {
      *target_errno = FILEIO_EBADF;
      ret = -1;
    }
  else
    {
      /* A handle whose target went away only frees its entry.  */
      if (fh->target != nullptr)
	ret = fh->target->fileio_close (fh->target_fd, target_errno);
      else
	ret = 0;
      release_fileio_fd (fd, fh);
    }

  target_debug_printf_nofunc ("target_fileio_close (%d) = %d (%d)", fd, ret,
			      ret != -1 ? 0 : *target_errno);
  return ret;
}

int
target_fileio_unlink (inferior *inf, const char *filename,
		      fileio_error *target_errno)
{
  for (target_ops *t = fileio_first_target (); t != nullptr;
       t = t->beneath ())
    {
      int ret = t->fileio_unlink (inf, filename, target_errno);

      if (ret == -1 && *target_errno == FILEIO_ENOSYS)
	continue;

      target_debug_printf_nofunc ("target_fileio_unlink (%d,%s) = %d (%d)",
				  inf == nullptr ? 0 : inf->num, filename,
				  ret, ret != -1 ? 0 : *target_errno);
      return ret;
    }

  *target_errno = FILEIO_ENOSYS;
  return -1;
}

std::optional<std::string>
target_fileio_readlink (inferior *inf, const char *filename,
			fileio_error *target_errno)
{
  for (target_ops *t = fileio_first_target (); t != nullptr;
       t = t->beneath ())
    {
      std::optional<std::string> ret
	= t->fileio_readlink (inf, filename, target_errno);

      if (!ret.has_value () && *target_errno == FILEIO_ENOSYS)
	continue;

      target_debug_printf_nofunc ("target_fileio_readlink (%d,%s) = %s (%d)",
				  inf == nullptr ? 0 : inf->num, filename,
				  ret ? ret->c_str () : "(nil)",
				  ret ? 0 : *target_errno);
      return ret;
    }

  *target_errno = FILEIO_ENOSYS;
  return {};
}

scoped_target_fd::~scoped_target_fd ()
{
  if (m_fd >= 0)
    {
      fileio_error target_errno;
      target_fileio_close (m_fd, &target_errno);
    }
}

/* Read the whole file into a heap buffer, keeping PADDING bytes free at
   its end.  */

static LONGEST
target_fileio_read_alloc_1 (inferior *inf, const char *filename,
			    unsigned char **buf_p, int padding)
{
  fileio_error target_errno;

  scoped_target_fd fd (target_fileio_open (inf, filename, FILEIO_O_RDONLY,
					   0700, false, &target_errno));
  if (fd.get () == -1)
    return -1;

  size_t buf_alloc = 4096;
  unsigned char *buf = (unsigned char *) xmalloc (buf_alloc);
  size_t buf_pos = 0;
  while (1)
    {
      int n = target_fileio_pread (fd.get (), &buf[buf_pos],
				   buf_alloc - buf_pos - padding, buf_pos,
				   &target_errno);
      if (n < 0)
	{
	  free (buf);
	  return -1;
	}
      else if (n == 0)
	{
	  if (buf_pos == 0)
	    free (buf);
	  else
	    *buf_p = buf;
	  return buf_pos;
	}

      buf_pos += n;

      if (buf_alloc < buf_pos * 2)
	{
	  buf_alloc *= 2;
	  buf = (unsigned char *) xrealloc (buf, buf_alloc);
	}

      maybe_quit ();
    }
}

LONGEST
target_fileio_read_alloc (inferior *inf, const char *filename,
			  unsigned char **buf_p)
{
  return target_fileio_read_alloc_1 (inf, filename, buf_p, 0);
}

kiv::unique_xmalloc_ptr<char>
target_fileio_read_stralloc (inferior *inf, const char *filename)
{
  unsigned char *buffer = nullptr;
  LONGEST transferred
    = target_fileio_read_alloc_1 (inf, filename, &buffer, 1);

  if (transferred < 0)
    return kiv::unique_xmalloc_ptr<char> (nullptr);

  if (transferred == 0)
    return kiv::make_unique_xstrdup ("");

  char *bufstr = (char *) buffer;
  bufstr[transferred] = 0;

  /* Check for embedded NUL bytes; but allow trailing NULs.  */
  for (int i = strlen (bufstr); i < transferred; i++)
    if (bufstr[i] != 0)
      {
	warning ("target file %s contained unexpected null characters",
		 filename);
	break;
      }

  return kiv::unique_xmalloc_ptr<char> (bufstr);
}
