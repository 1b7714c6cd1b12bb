// Opening handles from paths, descriptors, streams, caller-supplied I/O
// and memory, and closing them.

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

bool
fd_is_open (int fd)
{
  return fcntl (fd, F_GETFD) != -1;
}

TEST (MirtOpen, FreshHandle)
{
  toy::temp_file f ("contents");
  mirt *abfd = mirt_openr (f.path (), nullptr);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->filename, f.path ());
  EXPECT_NE (abfd->filename, f.path ());
  EXPECT_EQ (abfd->format, mirt_unknown);
  EXPECT_EQ (abfd->direction, read_direction);
  EXPECT_EQ (abfd->archive_plugin_fd, -1);
  EXPECT_EQ (abfd->arch_info, &mirt_default_arch_struct);
  EXPECT_EQ (abfd->sections, nullptr);
  EXPECT_EQ (abfd->section_count, 0u);
  EXPECT_TRUE (abfd->target_defaulted);
  EXPECT_TRUE (abfd->cacheable);
  EXPECT_TRUE (abfd->opened_once);
  EXPECT_TRUE (mirt_close (abfd));
}

TEST (MirtOpen, MissingFile)
{
  EXPECT_EQ (mirt_openr ("/nonexistent/dir/file", nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
  EXPECT_EQ (errno, ENOENT);
}

TEST (MirtOpen, UnknownTargetName)
{
  toy::temp_file f ("x");
  EXPECT_EQ (mirt_openr (f.path (), "no-such-format"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_target);

  int fd = open (f.path (), O_RDONLY);
  ASSERT_GE (fd, 0);
  EXPECT_EQ (mirt_fdopenr (f.path (), "no-such-format", fd), nullptr);
  EXPECT_FALSE (fd_is_open (fd));
}

TEST (MirtOpen, DirectionFromMode)
{
  toy::temp_file f ("x");
  struct
  {
    const char *mode;
    mirt_direction direction;
  } cases[] = {
    { "r", read_direction }, { "rb", read_direction },
    { "r+", both_direction }, { "a", write_direction },
    { "a+", both_direction },
  };
  for (const auto &c : cases)
    {
      mirt *abfd = mirt_fopen (f.path (), nullptr, c.mode, -1);
      ASSERT_NE (abfd, nullptr) << c.mode;
      EXPECT_EQ (abfd->direction, c.direction) << c.mode;
      mirt_close_all_done (abfd);
    }
}

TEST (MirtOpen, Descriptors)
{
  toy::temp_file f ("descriptor data");
  int fd = open (f.path (), O_RDONLY);
  ASSERT_GE (fd, 0);
  mirt *abfd = mirt_fdopenr (f.path (), nullptr, fd);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->direction, read_direction);
  // A descriptor cannot be reopened by name, so the cache keeps it.
  EXPECT_FALSE (abfd->cacheable);
  char buf[10];
  EXPECT_EQ (mirt_read (buf, 10, abfd), 10);
  EXPECT_EQ (std::string (buf, 10), "descriptor");
  mirt_close (abfd);
  EXPECT_FALSE (fd_is_open (fd));

  fd = open (f.path (), O_RDWR);
  abfd = mirt_fdopenr (f.path (), nullptr, fd);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->direction, both_direction);
  mirt_close_all_done (abfd);

  fd = open (f.path (), O_RDWR);
  abfd = mirt_fdopenw (f.path (), nullptr, fd);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->direction, write_direction);
  mirt_close_all_done (abfd);
}

TEST (MirtOpen, ReadOnlyDescriptorForWriting)
{
  toy::temp_file f ("x");
  int fd = open (f.path (), O_RDONLY);
  ASSERT_GE (fd, 0);
  EXPECT_EQ (mirt_fdopenw (f.path (), nullptr, fd), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_FALSE (fd_is_open (fd));
}

TEST (MirtOpen, Nameless)
{
  EXPECT_EQ (mirt_openr (nullptr, nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);

  toy::temp_file f ("abc");
  int fd = open (f.path (), O_RDONLY);
  mirt *abfd = mirt_fdopenr (nullptr, nullptr, fd);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->filename, nullptr);
  char buf[3];
  EXPECT_EQ (mirt_read (buf, 3, abfd), 3);
  EXPECT_EQ (mirt_set_filename (abfd, nullptr), nullptr);
  mirt_close (abfd);
}

TEST (MirtOpen, BadDescriptor)
{
  EXPECT_EQ (mirt_fdopenr ("x", nullptr, 9999), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_system_call);
  EXPECT_EQ (errno, EBADF);
}

TEST (MirtOpen, ReservedIdentifiers)
{
  mirt *a = toy::open_memory ("a");
  mirt_use_reserved_id = 2;
  mirt *r1 = toy::open_memory ("b");
  mirt *r2 = toy::open_memory ("c");
  mirt *b = toy::open_memory ("d");
  ASSERT_TRUE (a && r1 && r2 && b);
  EXPECT_EQ (r1->id, 4294967295u);
  EXPECT_EQ (r2->id, 4294967294u);
  EXPECT_EQ (b->id, a->id + 1);
  EXPECT_EQ (mirt_use_reserved_id, 0u);
  for (mirt *h : { a, r1, r2, b })
    mirt_close (h);
}

TEST (MirtOpen, CallerSuppliedOpenFailure)
{
  auto fail_open = [] (mirt *, void *) -> void * { return nullptr; };
  EXPECT_EQ (mirt_openr_iovec ("x", nullptr, fail_open, nullptr, nullptr,
			       nullptr, nullptr), nullptr);
}

TEST (MirtOpen, CallerSuppliedCloseIsCalledOnce)
{
  static int closes;
  closes = 0;
  auto open_fn = [] (mirt *, void *c) -> void * { return c; };
  auto pread_fn = [] (mirt *, void *, void *, int64_t, int64_t) -> int64_t
    { return 0; };
  auto close_fn = [] (mirt *, void *) -> int { closes++; return 0; };
  int token;
  mirt *abfd = mirt_openr_iovec ("x", nullptr, open_fn, &token, pread_fn,
				 close_fn, nullptr);
  ASSERT_NE (abfd, nullptr);
  struct stat sb;
  sb.st_size = 99;
  EXPECT_EQ (mirt_stat (abfd, &sb), 0);
  EXPECT_EQ (sb.st_size, 0);
  EXPECT_TRUE (mirt_close (abfd));
  EXPECT_EQ (closes, 1);
}

TEST (MirtOpen, RenameRules)
{
  toy::temp_file f ("x");
  mirt *abfd = mirt_openr (f.path (), nullptr);
  ASSERT_NE (abfd, nullptr);
  ASSERT_STREQ (mirt_set_filename (abfd, "other"), "other");
  EXPECT_FALSE (abfd->cacheable);
  mirt_close (abfd);

  abfd = mirt_openr (f.path (), nullptr);
  ASSERT_TRUE (mirt_cache_close (abfd));
  EXPECT_EQ (mirt_set_filename (abfd, "other"), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_STREQ (abfd->filename, f.path ());
  mirt_close (abfd);
}

TEST (MirtOpen, CreateNeedsATemplate)
{
  EXPECT_EQ (mirt_create ("x", nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

struct MirtWriting : testing::Test
{
  const mirt_target *vec = toy::make_vector ("toy-write", 1, { "TWR1" });
  toy::scoped_targets targets { { vec } };
};

TEST_F (MirtWriting, WrittenExecutableGetsExecuteBits)
{
  toy::temp_file f ("");
  mode_t old_mask = umask (022);
  mirt *out = mirt_openw (f.path (), "toy-write");
  ASSERT_NE (out, nullptr);
  ASSERT_TRUE (mirt_set_format (out, mirt_object));
  EXPECT_FALSE (mirt_set_format (out, mirt_core));
  ASSERT_TRUE (mirt_set_file_flags (out, MIRT_EXEC_P));
  asection *sec = mirt_make_section_with_flags (out, ".text",
						SEC_HAS_CONTENTS);
  ASSERT_NE (sec, nullptr);
  ASSERT_TRUE (mirt_close (out));
  umask (old_mask);

  struct stat sb;
  ASSERT_EQ (stat (f.path (), &sb), 0);
  EXPECT_EQ (sb.st_mode & 0111, 0111u);

  mirt *in = mirt_openr (f.path (), nullptr);
  ASSERT_NE (in, nullptr);
  ASSERT_TRUE (mirt_check_format (in, mirt_object));
  EXPECT_TRUE (in->flags & MIRT_EXEC_P);
  EXPECT_NE (mirt_get_section_by_name (in, ".text"), nullptr);
  mirt_close (in);
}

TEST_F (MirtWriting, DevicesKeepTheirMode)
{
  struct stat before, after;
  ASSERT_EQ (stat ("/dev/null", &before), 0);
  mirt *out = mirt_openw ("/dev/null", "toy-write");
  ASSERT_NE (out, nullptr);
  ASSERT_TRUE (mirt_set_format (out, mirt_object));
  ASSERT_TRUE (mirt_set_file_flags (out, MIRT_EXEC_P));
  EXPECT_TRUE (mirt_close (out));
  ASSERT_EQ (stat ("/dev/null", &after), 0);
  EXPECT_EQ (before.st_mode, after.st_mode);
}

TEST_F (MirtWriting, InMemoryRoundTrip)
{
  mirt *templ = toy::open_memory ("x", "toy-write");
  ASSERT_NE (templ, nullptr);
  mirt *abfd = mirt_create ("image", templ);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->format, mirt_object);
  EXPECT_FALSE (mirt_make_readable (abfd));
  ASSERT_TRUE (mirt_make_writable (abfd));

  static char text[] = "code bytes";
  asection *sec = mirt_make_section_with_flags
    (abfd, ".text", SEC_HAS_CONTENTS | SEC_IN_MEMORY);
  ASSERT_NE (sec, nullptr);
  sec->size = sizeof text - 1;
  sec->contents = reinterpret_cast<unsigned char *> (text);

  ASSERT_TRUE (mirt_make_readable (abfd));
  EXPECT_EQ (abfd->direction, read_direction);
  EXPECT_EQ (abfd->format, mirt_object);
  EXPECT_EQ (abfd->target, vec);
  asection *back = mirt_get_section_by_name (abfd, ".text");
  ASSERT_NE (back, nullptr);
  char buf[sizeof text - 1];
  ASSERT_TRUE (mirt_get_section_contents (abfd, back, buf, 0, sizeof buf));
  EXPECT_EQ (std::string (buf, sizeof buf), "code bytes");
  mirt_close (abfd);
  mirt_close (templ);
}

TEST (MirtOpen, RemoteMemoryNeedsAnElfTemplate)
{
  const mirt_target *vec = toy::make_vector ("toy-remote", 1, { "TRM1" });
  toy::scoped_targets targets ({ vec });
  mirt *templ = toy::open_memory ("x", "toy-remote");
  ASSERT_NE (templ, nullptr);
  EXPECT_EQ (mirt_elf_mirt_from_remote_memory (templ, 0, 0, nullptr,
					       nullptr), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  mirt_close (templ);
}

} // namespace
