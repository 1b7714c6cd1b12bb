#include "kivsupport/filestuff.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "internal-problem.h"
#include "kivsupport/kiv-dlfcn.h"

namespace
{

bool
is_cloexec (int fd)
{
  int flags = fcntl (fd, F_GETFD);
  return flags != -1 && (flags & FD_CLOEXEC) != 0;
}

bool
is_open (int fd)
{
  return fcntl (fd, F_GETFD) != -1;
}

int
count_open_fds ()
{
  int count = 0;
  DIR *dir = opendir ("/proc/self/fd");
  if (dir == nullptr)
    return -1;
  while (struct dirent *e = readdir (dir))
    if (e->d_name[0] != '.')
      count++;
  closedir (dir);
  return count;
}

/* A scratch directory, removed with its contents afterwards.  */
class FileTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    char templ[] = "/tmp/kiv-filestuff-XXXXXX";
    ASSERT_NE (mkdtemp (templ), nullptr);
    m_dir = templ;
  }

  void TearDown () override
  {
    std::string cmd = "rm -rf '" + m_dir + "'";
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }

  std::string path (const char *name) { return m_dir + "/" + name; }

  void write_file (const char *name, const std::string &contents)
  {
    FILE *f = fopen (path (name).c_str (), "w");
    ASSERT_NE (f, nullptr);
    fwrite (contents.data (), 1, contents.size (), f);
    fclose (f);
  }

  std::string m_dir;
};

TEST_F (FileTest, OpenersSetCloseOnExec)
{
  write_file ("f", "x");

  scoped_fd fd = kiv_open_cloexec (path ("f"), O_RDONLY, 0);
  ASSERT_GE (fd.get (), 0);
  EXPECT_TRUE (is_cloexec (fd.get ()));

  kiv_file_up file = kiv_fopen_cloexec (path ("f"), "r");
  ASSERT_NE (file, nullptr);
  EXPECT_TRUE (is_cloexec (fileno (file.get ())));

  int fds[2];
  ASSERT_EQ (kiv_pipe_cloexec (fds), 0);
  EXPECT_TRUE (is_cloexec (fds[0]));
  EXPECT_TRUE (is_cloexec (fds[1]));
  close (fds[0]);
  close (fds[1]);

  ASSERT_EQ (kiv_socketpair_cloexec (AF_UNIX, SOCK_STREAM, 0, fds), 0);
  EXPECT_TRUE (is_cloexec (fds[0]));
  EXPECT_TRUE (is_cloexec (fds[1]));
  close (fds[0]);
  close (fds[1]);

  int s = kiv_socket_cloexec (AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE (s, 0);
  EXPECT_TRUE (is_cloexec (s));
  close (s);
}

TEST_F (FileTest, OpenersFailLikeTheSystemCalls)
{
  errno = 0;
  scoped_fd fd = kiv_open_cloexec (path ("missing"), O_RDONLY, 0);
  EXPECT_EQ (fd.get (), -1);
  EXPECT_EQ (errno, ENOENT);

  errno = 0;
  EXPECT_EQ (kiv_fopen_cloexec (path ("missing"), "r"), nullptr);
  EXPECT_EQ (errno, ENOENT);

  /* A mode the stream library rejects outright.  */
  write_file ("f", "x");
  errno = 0;
  EXPECT_EQ (kiv_fopen_cloexec (path ("f"), "q"), nullptr);
  EXPECT_EQ (errno, EINVAL);
}

TEST_F (FileTest, ScopedFdClosesAndReleases)
{
  write_file ("f", "x");
  int raw;
  {
    scoped_fd fd = kiv_open_cloexec (path ("f"), O_RDONLY, 0);
    raw = fd.get ();
    ASSERT_TRUE (is_open (raw));
  }
  EXPECT_FALSE (is_open (raw));

  scoped_fd fd = kiv_open_cloexec (path ("f"), O_RDONLY, 0);
  scoped_fd other = std::move (fd);
  EXPECT_EQ (fd.get (), -1);
  raw = other.release ();
  EXPECT_TRUE (is_open (raw));
  close (raw);
}

TEST_F (FileTest, IsRegularFile)
{
  write_file ("f", "");
  mkfifo (path ("fifo").c_str (), 0600);

  struct
  {
    std::string name;
    bool regular;
    int err;
  } cases[] = {
    { path ("f"), true, 0 },
    { m_dir, false, EISDIR },
    { path ("missing"), false, ENOENT },
    { path ("fifo"), false, EINVAL },
  };
  for (const auto &c : cases)
    {
      int err = 0;
      EXPECT_EQ (is_regular_file (c.name.c_str (), &err), c.regular)
	<< c.name;
      EXPECT_EQ (err, c.err) << c.name;
    }

  /* A status that cannot be read for another reason: say yes, write
     nothing.  */
  int err = 12345;
  EXPECT_TRUE (is_regular_file ((path ("f") + "/below").c_str (), &err));
  EXPECT_EQ (err, 12345);
}

TEST_F (FileTest, MkdirRecursive)
{
  EXPECT_TRUE (mkdir_recursive (path ("a/b/c").c_str ()));
  struct stat st;
  ASSERT_EQ (stat (path ("a/b/c").c_str (), &st), 0);
  EXPECT_TRUE (S_ISDIR (st.st_mode));
  EXPECT_EQ (st.st_mode & 0777, 0700u);

  /* Repeated and trailing separators name the same directories.  */
  std::string messy = m_dir + "//x//y/";
  EXPECT_TRUE (mkdir_recursive (messy.c_str ()));
  ASSERT_EQ (stat (path ("x/y").c_str (), &st), 0);

  /* Existing directories are fine.  */
  EXPECT_TRUE (mkdir_recursive (path ("a/b").c_str ()));

  /* A component that is a file stops the walk.  */
  write_file ("file", "");
  errno = 0;
  EXPECT_FALSE (mkdir_recursive (path ("file/sub").c_str ()));
  EXPECT_EQ (errno, ENOTDIR);
}

TEST_F (FileTest, ReadWholeFiles)
{
  EXPECT_FALSE (read_text_file_to_string (path ("missing").c_str ())
		.has_value ());

  write_file ("empty", "");
  auto empty = read_text_file_to_string (path ("empty").c_str ());
  ASSERT_TRUE (empty.has_value ());
  EXPECT_EQ (*empty, "");

  /* Around the 1024-byte chunk size.  */
  for (size_t size : { (size_t) 1023, (size_t) 1024, (size_t) 1025,
		       (size_t) 5000 })
    {
      std::string contents;
      for (size_t i = 0; i < size; i++)
	contents += (char) ('a' + i % 26);
      write_file ("data", contents);
      auto text = read_text_file_to_string (path ("data").c_str ());
      ASSERT_TRUE (text.has_value ());
      EXPECT_EQ (*text, contents) << size;
    }

  /* From the current position.  */
  write_file ("data", "header:body");
  FILE *f = fopen (path ("data").c_str (), "r");
  ASSERT_NE (f, nullptr);
  fseek (f, 7, SEEK_SET);
  EXPECT_EQ (read_remainder_of_file (f), "body");
  fclose (f);

  /* A read error gives the empty string.  */
  FILE *dir = fopen (m_dir.c_str (), "r");
  ASSERT_NE (dir, nullptr);
  EXPECT_EQ (read_remainder_of_file (dir), "");
  fclose (dir);
}

TEST_F (FileTest, MmapFile)
{
  write_file ("data", "mapped contents");
  {
    scoped_mmap map = mmap_file (path ("data").c_str ());
    ASSERT_NE (map.get (), MAP_FAILED);
    EXPECT_EQ (map.size (), 15u);
    EXPECT_EQ (std::string ((const char *) map.get (), map.size ()),
	       "mapped contents");
  }

  write_file ("empty", "");
  int before = count_open_fds ();
  try
    {
      mmap_file (path ("empty").c_str ());
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_STREQ (ex.what (), "file to mmap is empty");
    }
  EXPECT_EQ (count_open_fds (), before);

  try
    {
      mmap_file (path ("missing").c_str ());
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      EXPECT_EQ (std::string (ex.what ()),
		 std::string ("open: ") + strerror (ENOENT) + ".");
    }
}

/* Run BODY in a forked child; true when it exited with status 0.  The
   kept-descriptor list is process-wide, so the child's changes stay
   there.  */
bool
in_child (int (*body) ())
{
  fflush (nullptr);
  pid_t pid = fork ();
  if (pid == 0)
    _exit (body ());
  int status;
  if (waitpid (pid, &status, 0) != pid)
    return false;
  return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

TEST (KeptFdsTest, CloseMostFdsKeepsInheritedAndMarked)
{
  EXPECT_TRUE (in_child ([] ()
    {
      int inherited = open ("/dev/null", O_RDONLY);
      notice_open_fds ();
      int opened_later = open ("/dev/null", O_RDONLY);
      int marked = open ("/dev/null", O_RDONLY);
      mark_fd_no_cloexec (marked);
      int marked_twice = open ("/dev/null", O_RDONLY);
      mark_fd_no_cloexec (marked_twice);
      mark_fd_no_cloexec (marked_twice);
      unmark_fd_no_cloexec (marked_twice);

      close_most_fds ();

      int failures = 0;
      failures |= !is_open (0) || !is_open (1) || !is_open (2);
      failures |= (!is_open (inherited)) << 1;
      failures |= is_open (opened_later) << 2;
      failures |= (!is_open (marked)) << 3;
      failures |= is_open (marked_twice) << 4;
      return failures;
    }));
}

TEST (KeptFdsTest, UnmarkingUnknownFdIsInternalError)
{
  EXPECT_EQ (internal_error_of ([] () { unmark_fd_no_cloexec (987654); }),
	     "unmark_fd_no_cloexec: fd not found in open_fds");
}

/* The C library's maths library, present on every host we build on.  */
#ifdef __linux__
const char libm_name[] = "libm.so.6";
#else
const char libm_name[] = "libm.so.5";
#endif

TEST (DlopenTest, LoadAndLookUp)
{
  kiv_dlhandle_up handle = kiv_dlopen (libm_name);
  ASSERT_NE (handle, nullptr);
  auto cos_fn = (double (*) (double)) kiv_dlsym (handle, "cos");
  ASSERT_NE (cos_fn, nullptr);
  EXPECT_EQ (cos_fn (0.0), 1.0);
  EXPECT_EQ (kiv_dlsym (handle, "no_such_symbol_here"), nullptr);
  EXPECT_TRUE (is_dl_available ());

  try
    {
      kiv_dlopen ("/no/such/library.so");
      FAIL ();
    }
  catch (const kiv_exception_error &ex)
    {
      std::string text = ex.what ();
      EXPECT_EQ (text.rfind ("Could not load /no/such/library.so: ", 0), 0u)
	<< text;
    }
}

TEST (JobControlTest, SetpgidOnlyWithJobControl)
{
  EXPECT_TRUE (in_child ([] ()
    {
      job_control = 0;
      pid_t group = getpgrp ();
      if (kiv_setpgid () != 0 || getpgrp () != group)
	return 1;
      have_job_control ();
      if (job_control != 1)
	return 2;
      if (kiv_setpgid () != 0 || getpgrp () != getpid ())
	return 3;
      return 0;
    }));
}

}
