/* The remote protocol's file-I/O values (error numbers, open flags, mode
   bits and the 64-byte status record) and their host equivalents.  */

#ifndef KIVSUPPORT_FILEIO_H
#define KIVSUPPORT_FILEIO_H

#include <cstdint>
#include <sys/stat.h>
#include <sys/types.h>

enum fileio_error
{
  FILEIO_SUCCESS = 0,
  FILEIO_EPERM = 1,
  FILEIO_ENOENT = 2,
  FILEIO_EINTR = 4,
  FILEIO_EIO = 5,
  FILEIO_EBADF = 9,
  FILEIO_EACCES = 13,
  FILEIO_EFAULT = 14,
  FILEIO_EBUSY = 16,
  FILEIO_EEXIST = 17,
  FILEIO_ENODEV = 19,
  FILEIO_ENOTDIR = 20,
  FILEIO_EISDIR = 21,
  FILEIO_EINVAL = 22,
  FILEIO_ENFILE = 23,
  FILEIO_EMFILE = 24,
  FILEIO_EFBIG = 27,
  FILEIO_ENOSPC = 28,
  FILEIO_ESPIPE = 29,
  FILEIO_EROFS = 30,
  FILEIO_ENOSYS = 88,
  FILEIO_ENAMETOOLONG = 91,
  FILEIO_EUNKNOWN = 9999,
};

/* Protocol open flags.  */
#define FILEIO_O_RDONLY 0x0
#define FILEIO_O_WRONLY 0x1
#define FILEIO_O_RDWR 0x2
#define FILEIO_O_APPEND 0x8
#define FILEIO_O_CREAT 0x200
#define FILEIO_O_TRUNC 0x400
#define FILEIO_O_EXCL 0x800
#define FILEIO_O_SUPPORTED (FILEIO_O_WRONLY | FILEIO_O_RDWR | FILEIO_O_APPEND \
			    | FILEIO_O_CREAT | FILEIO_O_TRUNC | FILEIO_O_EXCL)

/* Protocol mode bits.  */
#define FILEIO_S_IFREG 0100000
#define FILEIO_S_IFDIR 040000
#define FILEIO_S_IFCHR 020000
#define FILEIO_S_IRWXU 0700
#define FILEIO_S_IRWXG 070
#define FILEIO_S_IRWXO 07
#define FILEIO_S_SUPPORTED (FILEIO_S_IFREG | FILEIO_S_IFDIR \
			    | FILEIO_S_IRWXU | FILEIO_S_IRWXG | FILEIO_S_IRWXO)

/* The status record as it travels: unsigned big-endian fields.  */
struct fio_stat
{
  uint8_t fst_dev[4];
  uint8_t fst_ino[4];
  uint8_t fst_mode[4];
  uint8_t fst_nlink[4];
  uint8_t fst_uid[4];
  uint8_t fst_gid[4];
  uint8_t fst_rdev[4];
  uint8_t fst_size[8];
  uint8_t fst_blksize[8];
  uint8_t fst_blocks[8];
  uint8_t fst_atime[4];
  uint8_t fst_mtime[4];
  uint8_t fst_ctime[4];
};

static_assert (sizeof (fio_stat) == 64, "the protocol's record size");

/* The protocol value for host error ERROR; FILEIO_EUNKNOWN when the
   protocol has none.  */
extern fileio_error host_to_fileio_error (int error);

/* The host error for protocol ERROR; -1 when there is none.  */
extern int fileio_error_to_host (fileio_error error);

/* Protocol open flags to host flags in *FLAGS_P; -1 for invalid bits.  */
extern int fileio_to_host_openflags (int fflags, int *flags_p);

/* Protocol mode to host mode in *MODE_P; -1 for invalid bits.  */
extern int fileio_to_host_mode (int fmode, mode_t *mode_p);

/* Fill the protocol record FST from the host's status ST.  */
extern void host_to_fileio_stat (const struct stat *st, struct fio_stat *fst);

#endif /* KIVSUPPORT_FILEIO_H */
