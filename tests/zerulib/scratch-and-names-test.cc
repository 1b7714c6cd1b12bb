/* Scratch buffers, canonical file names, file-name comparison and the
   working directory.  */

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "libtorv/libtorv.h"
#include "zerulib/canonicalize.h"
#include "zerulib/filenames.h"
#include "zerulib/getpwd.h"
#include "zerulib/scratch-buffer.h"

TEST (ScratchBufferTest, GrowsOnTheHeapAndForgetsContents)
{
  scratch_buffer buf;
  zl_scratch_buffer_init (&buf);
  EXPECT_EQ (buf.length, 1024u);
  EXPECT_EQ (buf.data, buf.inline_area.bytes);

  ASSERT_TRUE (zl_scratch_buffer_grow (&buf));
  EXPECT_EQ (buf.length, 2048u);
  EXPECT_NE (buf.data, buf.inline_area.bytes);
  memset (buf.data, 'x', buf.length);
  ASSERT_TRUE (zl_scratch_buffer_grow (&buf));
  EXPECT_EQ (buf.length, 4096u);
  memset (buf.data, 'y', buf.length);	/* The whole block is usable.  */
  zl_scratch_buffer_free (&buf);
}

TEST (ScratchBufferTest, ArraySizes)
{
  scratch_buffer buf;
  zl_scratch_buffer_init (&buf);

  EXPECT_TRUE (zl_scratch_buffer_set_array_size (&buf, 0, 8));
  EXPECT_EQ (buf.data, buf.inline_area.bytes);
  memcpy (buf.data, "kept", 5);
  EXPECT_TRUE (zl_scratch_buffer_set_array_size (&buf, 1000, 1));
  EXPECT_EQ (buf.data, buf.inline_area.bytes);
  EXPECT_STREQ (static_cast<char *> (buf.data), "kept");

  EXPECT_TRUE (zl_scratch_buffer_set_array_size (&buf, 3000, 4));
  EXPECT_GE (buf.length, 12000u);
  EXPECT_NE (buf.data, buf.inline_area.bytes);

  /* An overflowing size fails and leaves the buffer usable inline.  */
  errno = 0;
  EXPECT_FALSE (zl_scratch_buffer_set_array_size (&buf, (size_t) 1 << 40,
						  (size_t) 1 << 30));
  EXPECT_EQ (errno, ENOMEM);
  EXPECT_EQ (buf.data, buf.inline_area.bytes);
  EXPECT_EQ (buf.length, 1024u);
  zl_scratch_buffer_free (&buf);
}

TEST (CanonicalNameTest, ResolvesLinksDotsAndFails)
{
  char tmpl[] = "/tmp/zerulib-canon-XXXXXX";
  ASSERT_NE (mkdtemp (tmpl), nullptr);
  std::string dir = tmpl;
  ASSERT_EQ (mkdir ((dir + "/real").c_str (), 0755), 0);
  ASSERT_EQ (symlink ("real", (dir + "/link").c_str ()), 0);

  char *real_dir = canonicalize_file_name (dir.c_str ());
  ASSERT_NE (real_dir, nullptr);
  std::string base = real_dir;
  rpl_free (real_dir);

  char *c = canonicalize_file_name ((dir + "/link/./../link").c_str ());
  ASSERT_NE (c, nullptr);
  EXPECT_EQ (std::string (c), base + "/real");
  rpl_free (c);

  errno = 0;
  EXPECT_EQ (canonicalize_file_name ((dir + "/missing/x").c_str ()), nullptr);
  EXPECT_EQ (errno, ENOENT);

  EXPECT_TRUE (canonical_filename_eq ((dir + "/link").c_str (),
				      (dir + "/real/.").c_str ()));
  EXPECT_FALSE (canonical_filename_eq ((dir + "/link").c_str (),
				       dir.c_str ()));

  unlink ((dir + "/link").c_str ());
  rmdir ((dir + "/real").c_str ());
  rmdir (dir.c_str ());
}

TEST (FilenameTest, ComparisonAndHash)
{
  EXPECT_EQ (filename_cmp ("a/b", "a/b"), 0);
  EXPECT_LT (filename_cmp ("a/b", "a/c"), 0);
  EXPECT_NE (filename_cmp ("A/b", "a/b"), 0);
  EXPECT_EQ (filename_ncmp ("abcX", "abcY", 3), 0);
  EXPECT_NE (filename_ncmp ("abcX", "abcY", 4), 0);
  EXPECT_TRUE (filename_eq ("x/y", "x/y"));
  EXPECT_FALSE (filename_eq ("x/y", "x/Y"));

  EXPECT_EQ (filename_hash ("dir\\file"), filename_hash ("dir/file"));
  EXPECT_EQ (filename_hash ("Dir/File"), filename_hash ("dir/file"));
  EXPECT_NE (filename_hash ("dir/file"), filename_hash ("dir/filf"));
  /* hash = hash * 67 + c - 113, modulo 2^32.  */
  EXPECT_EQ (filename_hash (""), 0u);
  EXPECT_EQ (filename_hash ("a"), (uint32_t) ('a' - 113));
  EXPECT_EQ (filename_hash ("ab"), (uint32_t) (('a' - 113) * 67 + 'b' - 113));
}

/* getpwd keeps its first answer, so each case runs in a process of its
   own, started in a directory reached through a symbolic link.  */
static void
getpwd_in_linked_dir (bool with_pwd)
{
  char tmpl[] = "/tmp/zerulib-pwd-XXXXXX";
  if (mkdtemp (tmpl) == nullptr)
    exit (2);
  std::string dir = tmpl;
  std::string real = dir + "/real", link = dir + "/link";
  if (mkdir (real.c_str (), 0755) != 0
      || symlink ("real", link.c_str ()) != 0 || chdir (link.c_str ()) != 0)
    exit (2);
  char *phys = canonicalize_file_name (real.c_str ());
  if (with_pwd)
    setenv ("PWD", link.c_str (), 1);
  else
    unsetenv ("PWD");

  std::string expected = with_pwd ? link : std::string (phys);
  rpl_free (phys);

  char *p = getpwd ();
  bool ok = p != nullptr && std::string (p) == expected && getpwd () == p;
  if (chdir ("/") == 0)
    {
      unlink (link.c_str ());
      rmdir (real.c_str ());
      rmdir (dir.c_str ());
    }
  exit (ok ? 0 : 1);
}

TEST (GetpwdDeathTest, KeepsTheLogicalPathFromPwd)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (getpwd_in_linked_dir (true), testing::ExitedWithCode (0), "");
  EXPECT_EXIT (getpwd_in_linked_dir (false), testing::ExitedWithCode (0), "");
}
