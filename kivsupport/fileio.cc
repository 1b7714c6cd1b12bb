/* Protocol file-I/O values to and from the host's.  */

#include "kivsupport/fileio.h"

#include <cerrno>
#include <fcntl.h>

namespace
{

struct error_pair
{
  fileio_error fileio;
  int host;
};

const error_pair error_map[] = {
  { FILEIO_EPERM, EPERM },
  { FILEIO_ENOENT, ENOENT },
  { FILEIO_EINTR, EINTR },
  { FILEIO_EIO, EIO },
  { FILEIO_EBADF, EBADF },
  { FILEIO_EACCES, EACCES },
  { FILEIO_EFAULT, EFAULT },
  { FILEIO_EBUSY, EBUSY },
  { FILEIO_EEXIST, EEXIST },
  { FILEIO_ENODEV, ENODEV },
  { FILEIO_ENOTDIR, ENOTDIR },
  { FILEIO_EISDIR, EISDIR },
  { FILEIO_EINVAL, EINVAL },
  { FILEIO_ENFILE, ENFILE },
  { FILEIO_EMFILE, EMFILE },
  { FILEIO_EFBIG, EFBIG },
  { FILEIO_ENOSPC, ENOSPC },
  { FILEIO_ESPIPE, ESPIPE },
  { FILEIO_EROFS, EROFS },
  { FILEIO_ENOSYS, ENOSYS },
  { FILEIO_ENAMETOOLONG, ENAMETOOLONG },
};

/* Store the low SIZE bytes of NUM at BUF, most significant first.  */
void
store_be (uint8_t *buf, int size, uint64_t num)
{
  for (int i = size - 1; i >= 0; i--)
    {
      buf[i] = num & 0xff;
      num >>= 8;
    }
}

int
host_to_fileio_mode (mode_t num)
{
  int fmode = 0;

  if (S_ISREG (num))
    fmode |= FILEIO_S_IFREG;
  else if (S_ISDIR (num))
    fmode |= FILEIO_S_IFDIR;
  else if (S_ISCHR (num))
    fmode |= FILEIO_S_IFCHR;
  fmode |= num & 0777;
  return fmode;
}

}

fileio_error
host_to_fileio_error (int error)
{
  for (const error_pair &p : error_map)
    if (p.host == error)
      return p.fileio;
  return FILEIO_EUNKNOWN;
}

int
fileio_error_to_host (fileio_error error)
{
  for (const error_pair &p : error_map)
    if (p.fileio == error)
      return p.host;
  return -1;
}

int
fileio_to_host_openflags (int fflags, int *flags_p)
{
  int hflags = 0;

  if (fflags & ~FILEIO_O_SUPPORTED)
    return -1;

  if (fflags & FILEIO_O_CREAT)
    hflags |= O_CREAT;
  if (fflags & FILEIO_O_EXCL)
    hflags |= O_EXCL;
  if (fflags & FILEIO_O_TRUNC)
    hflags |= O_TRUNC;
  if (fflags & FILEIO_O_APPEND)
    hflags |= O_APPEND;
  if (fflags & FILEIO_O_WRONLY)
    hflags |= O_WRONLY;
  if (fflags & FILEIO_O_RDWR)
    hflags |= O_RDWR;

  *flags_p = hflags;
  return 0;
}

int
fileio_to_host_mode (int fmode, mode_t *mode_p)
{
  mode_t hmode = 0;

  if (fmode & ~FILEIO_S_SUPPORTED)
    return -1;

  if (fmode & FILEIO_S_IFREG)
    hmode |= S_IFREG;
  if (fmode & FILEIO_S_IFDIR)
    hmode |= S_IFDIR;
  hmode |= fmode & 0777;

  *mode_p = hmode;
  return 0;
}

void
host_to_fileio_stat (const struct stat *st, struct fio_stat *fst)
{
  store_be (fst->fst_dev, 4, (uint32_t) st->st_dev);
  store_be (fst->fst_ino, 4, (uint32_t) st->st_ino);
  store_be (fst->fst_mode, 4, host_to_fileio_mode (st->st_mode));
  store_be (fst->fst_nlink, 4, (uint32_t) st->st_nlink);
  store_be (fst->fst_uid, 4, (uint32_t) st->st_uid);
  store_be (fst->fst_gid, 4, (uint32_t) st->st_gid);
  store_be (fst->fst_rdev, 4, (uint32_t) st->st_rdev);
  store_be (fst->fst_size, 8, (uint64_t) st->st_size);
  /* The host's block size is a signed 32-bit number.  */
  store_be (fst->fst_blksize, 8, (uint64_t) (int64_t) (int32_t) st->st_blksize);
  store_be (fst->fst_blocks, 8, (uint64_t) st->st_blocks);
  store_be (fst->fst_atime, 4, (uint32_t) st->st_atime);
  store_be (fst->fst_mtime, 4, (uint32_t) st->st_mtime);
  store_be (fst->fst_ctime, 4, (uint32_t) st->st_ctime);
}
