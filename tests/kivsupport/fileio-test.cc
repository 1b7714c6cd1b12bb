#include "kivsupport/fileio.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <vector>

#include <gtest/gtest.h>

namespace
{

TEST (FileioTest, ErrorNumbers)
{
  struct
  {
    int host;
    int fileio;
  } cases[] = {
    { EPERM, 1 }, { ENOENT, 2 }, { EINTR, 4 }, { EIO, 5 }, { EBADF, 9 },
    { EACCES, 13 }, { EFAULT, 14 }, { EBUSY, 16 }, { EEXIST, 17 },
    { ENODEV, 19 }, { ENOTDIR, 20 }, { EISDIR, 21 }, { EINVAL, 22 },
    { ENFILE, 23 }, { EMFILE, 24 }, { EFBIG, 27 }, { ENOSPC, 28 },
    { ESPIPE, 29 }, { EROFS, 30 }, { ENOSYS, 88 }, { ENAMETOOLONG, 91 },
  };
  for (const auto &c : cases)
    {
      EXPECT_EQ (host_to_fileio_error (c.host), c.fileio) << c.host;
      EXPECT_EQ (fileio_error_to_host ((fileio_error) c.fileio), c.host);
    }

  EXPECT_EQ (host_to_fileio_error (ENOTEMPTY), FILEIO_EUNKNOWN);
  EXPECT_EQ (host_to_fileio_error (0), FILEIO_EUNKNOWN);
  EXPECT_EQ (fileio_error_to_host (FILEIO_EUNKNOWN), -1);
  EXPECT_EQ (fileio_error_to_host ((fileio_error) 3), -1);
}

TEST (FileioTest, OpenFlags)
{
  struct
  {
    int fileio;
    int host;
  } cases[] = {
    { 0x0, O_RDONLY },
    { 0x1, O_WRONLY },
    { 0x2, O_RDWR },
    { 0x601, O_CREAT | O_TRUNC | O_WRONLY },
    { 0x80a, O_EXCL | O_APPEND | O_RDWR },
  };
  for (const auto &c : cases)
    {
      int flags = -1;
      EXPECT_EQ (fileio_to_host_openflags (c.fileio, &flags), 0);
      EXPECT_EQ (flags, c.host) << c.fileio;
    }

  for (int bad : { 0x1000, 0x4, 0x100, 0x601 | 0x10000 })
    {
      int flags = 12345;
      EXPECT_EQ (fileio_to_host_openflags (bad, &flags), -1) << bad;
      EXPECT_EQ (flags, 12345);
    }
}

TEST (FileioTest, Modes)
{
  mode_t mode = 0;
  EXPECT_EQ (fileio_to_host_mode (0x81a4, &mode), 0);
  EXPECT_EQ (mode, (mode_t) (S_IFREG | 0644));
  EXPECT_EQ (fileio_to_host_mode (040755, &mode), 0);
  EXPECT_EQ (mode, (mode_t) (S_IFDIR | 0755));
  EXPECT_EQ (fileio_to_host_mode (0600, &mode), 0);
  EXPECT_EQ (mode, (mode_t) 0600);

  for (int bad : { 0x2000, 04755, 01000, 0x10000 })
    {
      mode = 7;
      EXPECT_EQ (fileio_to_host_mode (bad, &mode), -1) << bad;
      EXPECT_EQ (mode, (mode_t) 7);
    }
}

std::vector<uint8_t>
field (const uint8_t *bytes, size_t n)
{
  return std::vector<uint8_t> (bytes, bytes + n);
}

TEST (FileioTest, StatusRecord)
{
  struct stat st;
  memset (&st, 0, sizeof st);
  st.st_mode = S_IFDIR | 04755;
  st.st_dev = 0x1122334455ull;
  st.st_ino = 0x0102030405ull;
  st.st_nlink = 3;
  st.st_uid = 1001;
  st.st_gid = 0xfffffffe;
  st.st_size = 0x123456789all;
  st.st_blksize = 4096;
  st.st_blocks = 8;
  st.st_atime = 0x5f5e1000;
  st.st_mtime = 1;
  st.st_ctime = 2;

  fio_stat fst;
  memset (&fst, 0xee, sizeof fst);
  host_to_fileio_stat (&st, &fst);
  const uint8_t *raw = (const uint8_t *) &fst;

  EXPECT_EQ (field (raw + 0, 4), (std::vector<uint8_t> { 0x22, 0x33, 0x44, 0x55 }));
  EXPECT_EQ (field (raw + 4, 4), (std::vector<uint8_t> { 0x02, 0x03, 0x04, 0x05 }));
  /* Set-id bits dropped.  */
  EXPECT_EQ (field (raw + 8, 4), (std::vector<uint8_t> { 0, 0, 0x41, 0xed }));
  EXPECT_EQ (field (raw + 12, 4), (std::vector<uint8_t> { 0, 0, 0, 3 }));
  EXPECT_EQ (field (raw + 16, 4), (std::vector<uint8_t> { 0, 0, 0x03, 0xe9 }));
  EXPECT_EQ (field (raw + 20, 4), (std::vector<uint8_t> { 0xff, 0xff, 0xff, 0xfe }));
  EXPECT_EQ (field (raw + 28, 8),
	     (std::vector<uint8_t> { 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9a }));
  EXPECT_EQ (field (raw + 36, 8),
	     (std::vector<uint8_t> { 0, 0, 0, 0, 0, 0, 0x10, 0 }));
  EXPECT_EQ (field (raw + 44, 8),
	     (std::vector<uint8_t> { 0, 0, 0, 0, 0, 0, 0, 8 }));
  EXPECT_EQ (field (raw + 52, 4), (std::vector<uint8_t> { 0x5f, 0x5e, 0x10, 0 }));
  EXPECT_EQ (field (raw + 60, 4), (std::vector<uint8_t> { 0, 0, 0, 2 }));

  /* Other file types keep only their permission bits.  */
  struct
  {
    mode_t mode;
    std::vector<uint8_t> bytes;
  } kinds[] = {
    { S_IFLNK | 0777, { 0, 0, 0x01, 0xff } },
    { S_IFIFO | 0600, { 0, 0, 0x01, 0x80 } },
    { S_IFCHR | 0620, { 0, 0, 0x21, 0x90 } },
    { S_IFREG | 0644, { 0, 0, 0x81, 0xa4 } },
  };
  for (const auto &k : kinds)
    {
      st.st_mode = k.mode;
      host_to_fileio_stat (&st, &fst);
      EXPECT_EQ (field (raw + 8, 4), k.bytes) << k.mode;
    }

  /* A negative block size is sign-extended.  */
  st.st_blksize = -1;
  host_to_fileio_stat (&st, &fst);
  EXPECT_EQ (field (raw + 36, 8), std::vector<uint8_t> (8, 0xff));
}

}
