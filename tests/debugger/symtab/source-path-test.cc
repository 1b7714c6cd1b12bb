/* The source search path: adding directories, opening along a path and
   rewriting by substitute-path rules.  */

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "debugger/symtab/source.h"
#include "kivsupport/host-services.h"

namespace {

/* A scratch tree: DIR/a/x.c and DIR/b/sub/y.c.  */

class SourcePathTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    char tmpl[] = "/tmp/kiv-source-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    dir = tmpl;
    mkdir ((dir + "/a").c_str (), 0700);
    mkdir ((dir + "/b").c_str (), 0700);
    mkdir ((dir + "/b/sub").c_str (), 0700);
    std::ofstream (dir + "/a/x.c") << "int x;\n";
    std::ofstream (dir + "/b/sub/y.c") << "int y;\n";
  }

  void TearDown () override
  {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }

  std::string dir;
};

TEST_F (SourcePathTest, AddPathPutsDirectoriesInFrontOnce)
{
  std::string path = "$cdir:$cwd";
  std::string a = dir + "/a", b = dir + "/b";

  add_path ((a + " " + b).c_str (), path, 1);
  EXPECT_EQ (path, a + ":" + b + ":$cdir:$cwd");

  /* A directory already there moves to the front.  */
  add_path (b.c_str (), path, 1);
  EXPECT_EQ (path, b + ":" + a + ":$cdir:$cwd");

  /* The same directory twice in one call is added once.  */
  std::string fresh = "$cdir:$cwd";
  add_path ((a + " " + a).c_str (), fresh, 1);
  EXPECT_EQ (fresh, a + ":$cdir:$cwd");

  /* "dir/." and "dir/" are "dir".  */
  std::string dotted = "$cdir:$cwd";
  add_path ((a + "/.").c_str (), dotted, 1);
  add_path ((b + "/").c_str (), dotted, 1);
  EXPECT_EQ (dotted, b + ":" + a + ":$cdir:$cwd");

  /* "$cwd" named again moves forward.  */
  std::string moved = "$cdir:$cwd";
  add_path ("/x:$cwd", moved, 1);
  EXPECT_EQ (moved, "/x:$cwd:$cdir");
}

TEST_F (SourcePathTest, OpenpSearchesThePath)
{
  std::string path = dir + "/b:" + dir + "/a";
  kiv::unique_xmalloc_ptr<char> opened;

  int fd = openp (path.c_str (), 0, "x.c", O_RDONLY, &opened);
  ASSERT_GE (fd, 0);
  close (fd);
  EXPECT_EQ (std::string (opened.get ()), dir + "/a/x.c");

  /* Leading "./" and "/" are trimmed before the path is searched.  */
  fd = openp (path.c_str (), OPENP_PATH_FOR_ABSOLUTE, ".//./sub/y.c",
	      O_RDONLY, &opened);
  ASSERT_GE (fd, 0);
  close (fd);
  EXPECT_EQ (std::string (opened.get ()), dir + "/b/sub/y.c");

  /* A missing absolute name is not looked for along the path unless
     asked.  */
  fd = openp (path.c_str (), 0, "/nonexistent/x.c", O_RDONLY, &opened);
  EXPECT_LT (fd, 0);
  EXPECT_EQ (opened, nullptr);
  fd = openp (path.c_str (), OPENP_PATH_FOR_ABSOLUTE, "/nonexistent/x.c",
	      O_RDONLY, &opened);
  EXPECT_LT (fd, 0);

  /* An empty name fails at once.  */
  errno = 0;
  EXPECT_LT (openp (path.c_str (), 0, "", O_RDONLY, nullptr), 0);
  EXPECT_EQ (errno, ENOENT);
}

TEST_F (SourcePathTest, SubstituteRulesMatchWholeDirectories)
{
  add_substitute_path_rule ("/kiv-old-src", "/kiv-new-src");

  auto r = rewrite_source_path ("/kiv-old-src/x.c");
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (r.get (), "/kiv-new-src/x.c");

  r = rewrite_source_path ("/kiv-old-src");
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (r.get (), "/kiv-new-src");

  EXPECT_EQ (rewrite_source_path ("/kiv-old-srcx/x.c"), nullptr);
  EXPECT_EQ (rewrite_source_path ("/KIV-OLD-SRC/x.c"), nullptr);
}

} // namespace
