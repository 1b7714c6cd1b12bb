// File access through handles: caller-supplied I/O, in-memory files,
// members read through their container, sizes and times.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mirt/archive.h"
#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

// Counts the seeks and stats that reach the I/O methods.
int seeks, stats;
const mirt_iovec *real_methods;

int
counting_seek (mirt *abfd, int64_t pos, int whence)
{
  seeks++;
  return real_methods->bseek (abfd, pos, whence);
}

int
counting_stat (mirt *abfd, struct stat *sb)
{
  stats++;
  return real_methods->bstat (abfd, sb);
}

mirt_iovec counting_methods;

void
count_calls (mirt *abfd)
{
  real_methods = abfd->iovec;
  counting_methods = *abfd->iovec;
  counting_methods.bseek = counting_seek;
  counting_methods.bstat = counting_stat;
  abfd->iovec = &counting_methods;
  seeks = stats = 0;
}

TEST (MirtFileIo, CallerSuppliedReads)
{
  mirt *abfd = toy::open_memory ("0123456789");
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->direction, read_direction);
  char buf[8] = {};
  EXPECT_EQ (mirt_read (buf, 4, abfd), 4);
  EXPECT_EQ (std::string (buf, 4), "0123");
  EXPECT_EQ (mirt_tell (abfd), 4);
  ASSERT_EQ (mirt_seek (abfd, 2, SEEK_CUR), 0);
  EXPECT_EQ (mirt_read (buf, 8, abfd), 4);
  EXPECT_EQ (std::string (buf, 4), "6789");
  EXPECT_EQ (mirt_get_size (abfd), 10u);

  // No writing and no mapping: callers fall back to reading.
  EXPECT_EQ (mirt_write ("x", 1, abfd), -1);
  void *base;
  size_t len;
  EXPECT_EQ (mirt_mmap (abfd, nullptr, 4, 0, 0, 0, &base, &len),
	     MIRT_MAP_FAILED);
  mirt_close (abfd);
}

TEST (MirtFileIo, SeekToWhereItIsCostsNothing)
{
  mirt *abfd = toy::open_memory ("abcdef");
  ASSERT_NE (abfd, nullptr);
  count_calls (abfd);
  EXPECT_EQ (mirt_seek (abfd, 0, SEEK_CUR), 0);
  EXPECT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
  EXPECT_EQ (seeks, 0);
  EXPECT_EQ (mirt_seek (abfd, 3, SEEK_SET), 0);
  EXPECT_EQ (seeks, 1);
  abfd->last_io = mirt_io_force;
  EXPECT_EQ (mirt_seek (abfd, 0, SEEK_CUR), 0);
  EXPECT_EQ (seeks, 2);
  abfd->iovec = real_methods;
  mirt_close (abfd);
}

TEST (MirtFileIo, EmptyFileSizeIsCached)
{
  mirt *abfd = toy::open_memory ("");
  ASSERT_NE (abfd, nullptr);
  count_calls (abfd);
  EXPECT_EQ (mirt_get_size (abfd), 0u);
  EXPECT_EQ (mirt_get_size (abfd), 0u);
  EXPECT_EQ (stats, 1);
  abfd->iovec = real_methods;
  mirt_close (abfd);
}

TEST (MirtFileIo, MembersReadThroughTheirContainer)
{
  mirt *outer = toy::open_memory ("HEADpayload");
  ASSERT_NE (outer, nullptr);
  mirt *member = _mirt_new_nested_handle (outer);
  ASSERT_NE (member, nullptr);
  member->origin = 4;
  EXPECT_EQ (member->my_archive, outer);
  EXPECT_EQ (member->direction, read_direction);

  ASSERT_EQ (mirt_seek (member, 0, SEEK_SET), 0);
  char buf[7];
  EXPECT_EQ (mirt_read (buf, 7, member), 7);
  EXPECT_EQ (std::string (buf, 7), "payload");
  EXPECT_EQ (mirt_tell (member), 7);
  EXPECT_EQ (mirt_tell (outer), 11);
  mirt_close (member);
  mirt_close (outer);
}

TEST (MirtFileIo, MemberReadsStopAtTheMemberSize)
{
  mirt *outer = toy::open_memory ("HEADpayloadTAIL");
  ASSERT_NE (outer, nullptr);
  mirt *member = _mirt_new_nested_handle (outer);
  ASSERT_NE (member, nullptr);
  member->origin = 4;
  static char header[61];
  memset (header, ' ', 60);
  memcpy (header + 58, "`\n", 2);
  mirt_member_data *data = static_cast<mirt_member_data *>
    (calloc (1, sizeof (mirt_member_data)));
  data->parsed_size = 7;
  data->arch_header = header;
  member->arelt_data = data;

  EXPECT_EQ (mirt_get_file_size (member), 7u);
  char buf[32];
  ASSERT_EQ (mirt_seek (member, 0, SEEK_SET), 0);
  EXPECT_EQ (mirt_read (buf, sizeof buf, member), 7);
  EXPECT_EQ (std::string (buf, 7), "payload");
  EXPECT_EQ (mirt_read (buf, 1, member), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);

  // A compressed member may be larger than its archive, up to 8 times.
  data->parsed_size = 100;
  EXPECT_EQ (mirt_get_file_size (member), 15u);
  memcpy (header + 58, "Z\n", 2);
  EXPECT_EQ (mirt_get_file_size (member), 100u);
  mirt_close (member);
  mirt_close (outer);
}

TEST (MirtFileIo, InMemoryFiles)
{
  const mirt_target *vec = toy::make_vector ("toy-io", 1, { "TIO1" });
  toy::scoped_targets targets ({ vec });
  mirt *templ = toy::open_memory ("x", "toy-io");
  ASSERT_NE (templ, nullptr);
  mirt *abfd = mirt_create ("mem", templ);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->direction, no_direction);
  ASSERT_TRUE (mirt_make_writable (abfd));
  EXPECT_FALSE (mirt_make_writable (abfd));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_TRUE (abfd->flags & MIRT_IN_MEMORY);

  // Seeking past the end of a writable file extends it with zeros.
  ASSERT_EQ (mirt_write ("ab", 2, abfd), 2);
  ASSERT_EQ (mirt_seek (abfd, 300, SEEK_SET), 0);
  ASSERT_EQ (mirt_write ("z", 1, abfd), 1);
  mirt_in_memory *bim = static_cast<mirt_in_memory *> (abfd->stream);
  EXPECT_EQ (bim->size, 301u);
  EXPECT_EQ (std::string (reinterpret_cast<char *> (bim->buffer) + 2, 298),
	     std::string (298, '\0'));

  // Back to reading: reading at the end gives nothing and says why.
  abfd->direction = read_direction;
  ASSERT_EQ (mirt_seek (abfd, 301, SEEK_SET), 0);
  char c;
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_read (&c, 1, abfd), 0);
  EXPECT_EQ (mirt_get_error (), mirt_error_file_truncated);

  // Seeking a read-only in-memory file past its end fails.
  mirt_set_error (mirt_error_no_error);
  EXPECT_NE (mirt_seek (abfd, 400, SEEK_SET), 0);
  EXPECT_EQ (mirt_get_error (), mirt_error_file_truncated);
  EXPECT_EQ (abfd->where, 301u);
  EXPECT_NE (mirt_seek (abfd, -1000, SEEK_CUR), 0);

  struct stat sb;
  ASSERT_EQ (mirt_stat (abfd, &sb), 0);
  EXPECT_EQ (sb.st_size, 301);
  mirt_close_all_done (abfd);
  mirt_close (templ);
}

TEST (MirtFileIo, CurrentTimeHonoursSourceDateEpoch)
{
  setenv ("SOURCE_DATE_EPOCH", "1700000000", 1);
  EXPECT_EQ (mirt_get_current_time (0), 1700000000);
  EXPECT_EQ (mirt_get_current_time (5), 1700000000);
  setenv ("SOURCE_DATE_EPOCH", "0x10", 1);
  EXPECT_EQ (mirt_get_current_time (0), 16);
  unsetenv ("SOURCE_DATE_EPOCH");
  EXPECT_EQ (mirt_get_current_time (5), 5);
  EXPECT_GT (mirt_get_current_time (0), 1700000000);
}

TEST (MirtFileIo, DiskFileTimesAndSizes)
{
  toy::temp_file f ("twelve bytes");
  mirt *abfd = mirt_openr (f.path (), nullptr);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (mirt_get_size (abfd), 12u);
  EXPECT_EQ (mirt_get_file_size (abfd), 12u);
  struct stat sb;
  ASSERT_EQ (stat (f.path (), &sb), 0);
  EXPECT_EQ (mirt_get_mtime (abfd), sb.st_mtime);
  abfd->mtime = 42;
  abfd->mtime_set = 1;
  EXPECT_EQ (mirt_get_mtime (abfd), 42);
  mirt_close (abfd);
}

TEST (MirtFileIo, HandleWithoutMethods)
{
  const mirt_target *vec = toy::make_vector ("toy-nomethods", 1, { "TNM1" });
  toy::scoped_targets targets ({ vec });
  mirt *templ = toy::open_memory ("x", "toy-nomethods");
  mirt *abfd = mirt_create ("none", templ);
  ASSERT_NE (abfd, nullptr);
  char c;
  EXPECT_EQ (mirt_read (&c, 1, abfd), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_EQ (mirt_seek (abfd, 0, SEEK_SET), -1);
  EXPECT_EQ (mirt_tell (abfd), 0);
  EXPECT_EQ (mirt_flush (abfd), 0);
  struct stat sb;
  EXPECT_EQ (mirt_stat (abfd, &sb), -1);
  mirt_close (abfd);
  mirt_close (templ);
}

} // namespace
