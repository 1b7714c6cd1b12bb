/* Target file handles.  */

#include <gtest/gtest.h>

#include "target-test-env.h"

namespace {

/* Files that exist only on the "target": their contents by name.  */
struct file_target : public fake_process_target
{
  int fileio_open (inferior *, const char *filename, int, int, int,
		   fileio_error *err) override
  {
    auto it = files.find (filename);
    if (it == files.end ())
      {
	*err = FILEIO_ENOENT;
	return -1;
      }
    fds.push_back (&it->second);
    return fds.size () - 1 + 100;
  }

  int fileio_pread (int fd, unsigned char *buf, int len, ULONGEST offset,
		    fileio_error *) override
  {
    preads++;
    const std::string &f = *fds[fd - 100];
    if (offset >= f.size ())
      return 0;
    int n = std::min<size_t> (len, f.size () - offset);
    memcpy (buf, f.data () + offset, n);
    return n;
  }

  int fileio_close (int, fileio_error *) override { return 0; }

  std::map<std::string, std::string> files;
  std::vector<std::string *> fds;
  int preads = 0;
};

class FileioTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    start_fake_process (&target);
    target.files["a"] = "alpha";
    target.files["empty"] = "";
    target.files["big"] = std::string (4096, 'b');
    target.files["nul"] = std::string ("x\0y", 3);
  }

  void TearDown () override { stop_fake_process (&target); }

  file_target target;
};

TEST_F (FileioTest, HandlesAreReusedLowestFirst)
{
  fileio_error err;
  int h0 = target_fileio_open (nullptr, "a", 0, 0, false, &err);
  int h1 = target_fileio_open (nullptr, "a", 0, 0, false, &err);
  int h2 = target_fileio_open (nullptr, "a", 0, 0, false, &err);
  ASSERT_GE (h0, 0);
  EXPECT_EQ (h1, h0 + 1);
  EXPECT_EQ (h2, h0 + 2);

  EXPECT_EQ (target_fileio_close (h1, &err), 0);
  EXPECT_EQ (target_fileio_open (nullptr, "a", 0, 0, false, &err), h1);
  EXPECT_EQ (target_fileio_open (nullptr, "a", 0, 0, false, &err), h2 + 1);

  /* A second close, and a handle never handed out, are bad handles.  */
  EXPECT_EQ (target_fileio_close (h0, &err), 0);
  EXPECT_EQ (target_fileio_close (h0, &err), -1);
  EXPECT_EQ (err, FILEIO_EBADF);
  unsigned char b;
  EXPECT_EQ (target_fileio_pread (9999, &b, 1, 0, &err), -1);
  EXPECT_EQ (err, FILEIO_EBADF);

  for (int h : { h1, h2, h2 + 1 })
    target_fileio_close (h, &err);

  EXPECT_EQ (target_fileio_open (nullptr, "missing", 0, 0, false, &err), -1);
  EXPECT_EQ (err, FILEIO_ENOENT);
}

TEST_F (FileioTest, ClosedTargetLeavesDeadHandles)
{
  fileio_error err;
  int h = target_fileio_open (nullptr, "a", 0, 0, false, &err);
  ASSERT_GE (h, 0);
  fileio_handles_invalidate_target (&target);
  unsigned char b;
  EXPECT_EQ (target_fileio_pread (h, &b, 1, 0, &err), -1);
  EXPECT_EQ (err, FILEIO_EIO);
  EXPECT_EQ (target_fileio_close (h, &err), 0);
}

TEST_F (FileioTest, WholeFiles)
{
  EXPECT_STREQ (target_fileio_read_stralloc (nullptr, "a").get (), "alpha");
  EXPECT_STREQ (target_fileio_read_stralloc (nullptr, "empty").get (), "");
  EXPECT_EQ (target_fileio_read_stralloc (nullptr, "missing"), nullptr);

  unsigned char *buf = nullptr;
  EXPECT_EQ (target_fileio_read_alloc (nullptr, "empty", &buf), 0);
  EXPECT_EQ (buf, nullptr);

  /* 4096 bytes with one byte kept free: a second pread.  */
  target.preads = 0;
  kiv::unique_xmalloc_ptr<char> big
    = target_fileio_read_stralloc (nullptr, "big");
  ASSERT_NE (big, nullptr);
  EXPECT_EQ (strlen (big.get ()), 4096u);
  EXPECT_EQ (target.preads, 3);
}

TEST_F (FileioTest, NoTargetImplementsFileio)
{
  stop_fake_process (&target);
  fake_process_target plain;
  start_fake_process (&plain);
  fileio_error err;
  EXPECT_EQ (target_fileio_open (nullptr, "a", 0, 0, false, &err), -1);
  EXPECT_EQ (err, FILEIO_ENOSYS);
  stop_fake_process (&plain);
  start_fake_process (&target);
}

} /* namespace */
