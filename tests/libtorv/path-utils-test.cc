// Tests of the path helpers, the hexadecimal table and the duplicators.

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "libtorv/libtorv.h"

namespace
{

std::string
take (char *s)
{
  if (s == nullptr)
    return "<null>";
  std::string copy (s);
  std::free (s);
  return copy;
}

TEST (HexValue, EveryByte)
{
  hex_init ();
  for (int c = 0; c < 256; c++)
    {
      int expected = 99;
      if (c >= '0' && c <= '9')
	expected = c - '0';
      else if (c >= 'a' && c <= 'f')
	expected = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
	expected = c - 'A' + 10;
      EXPECT_EQ (_hex_value[c], expected) << c;
    }
}

TEST (Lbasename, UnixAndDosForms)
{
  struct { const char *path, *unix_base, *dos_base; } cases[] = {
    { "name", "name", "name" },
    { "dir/", "", "" },
    { "/a/b/c.o", "c.o", "c.o" },
    { "c:name", "c:name", "name" },
    { "a\\b/c", "c", "c" },
    { "a/b\\c", "b\\c", "c" },
    { "", "", "" },
    { "1:x", "1:x", "1:x" },	/* no drive: not a letter */
  };
  for (auto c : cases)
    {
      EXPECT_STREQ (unix_lbasename (c.path), c.unix_base) << c.path;
      EXPECT_STREQ (lbasename (c.path), c.unix_base) << c.path;
      EXPECT_STREQ (dos_lbasename (c.path), c.dos_base) << c.path;
    }
  const char *p = "dir/";
  EXPECT_EQ (lbasename (p), p + 4);
}

TEST (PathComponents, SeparatorRunsStayWithTheirComponent)
{
  int count = -1;
  char **parts = path_components_split ("/usr//local/bin", &count);
  ASSERT_NE (parts, nullptr);
  ASSERT_EQ (count, 4);
  const char *expected[] = { "/", "usr//", "local/", "bin" };
  std::string joined;
  for (int i = 0; i < count; i++)
    {
      EXPECT_STREQ (parts[i], expected[i]);
      joined += parts[i];
      std::free (parts[i]);
    }
  EXPECT_EQ (parts[count], nullptr);
  std::free (parts);
  EXPECT_EQ (joined, "/usr//local/bin");
  EXPECT_EQ (path_components_split ("", &count), nullptr);
}

/* Sets PATH for one test and puts the old value back.  */
class scoped_path
{
public:
  explicit scoped_path (const char *value)
  {
    const char *old = std::getenv ("PATH");
    m_had = old != nullptr;
    if (m_had)
      m_old = old;
    if (value != nullptr)
      setenv ("PATH", value, 1);
    else
      unsetenv ("PATH");
  }
  ~scoped_path ()
  {
    if (m_had)
      setenv ("PATH", m_old.c_str (), 1);
    else
      unsetenv ("PATH");
  }

private:
  bool m_had;
  std::string m_old;
};

class RelativePrefix : public ::testing::Test
{
protected:
  std::string dir;

  void SetUp () override
  {
    char templ[] = "/tmp/torv-prefix-XXXXXX";
    ASSERT_NE (mkdtemp (templ), nullptr);
    char *real = realpath (templ, nullptr);
    dir = real;
    std::free (real);
  }

  void TearDown () override
  {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ (std::system (cmd.c_str ()), 0);
  }

  void make_executable (const std::string &path, mode_t mode = 0755)
  {
    FILE *f = std::fopen (path.c_str (), "w");
    ASSERT_NE (f, nullptr);
    std::fclose (f);
    ASSERT_EQ (chmod (path.c_str (), mode), 0);
  }
};

TEST_F (RelativePrefix, AbsoluteProgramNames)
{
  struct { const char *program, *expected; } cases[] = {
    { "/opt/x/bin/kiv", "/opt/x/bin/../share/kiv" },
    { "/usr/local/bin/kiv", "<null>" },	/* still where it was put */
    { "/opt/bin/kiv", "/opt/bin/../share/kiv" },
    { "/a/b/c/d/kiv", "/a/b/c/d/../share/kiv" },
  };
  for (auto c : cases)
    {
      EXPECT_EQ (take (make_relative_prefix (c.program, "/usr/local/bin/",
					     "/usr/local/share/kiv")),
		 c.expected) << c.program;
      EXPECT_EQ (take (make_relative_prefix_ignore_links
			 (c.program, "/usr/local/bin/",
			  "/usr/local/share/kiv")),
		 c.expected) << c.program;
    }
  /* Nothing in common between the prefixes: no answer.  */
  EXPECT_EQ (take (make_relative_prefix ("/opt/x/bin/kiv", "usr/bin",
					 "etc/kiv")), "<null>");
  /* The root alone is common: climb all the way.  */
  EXPECT_EQ (take (make_relative_prefix ("/opt/x/bin/kiv", "/usr/bin",
					 "/etc/kiv")),
	     "/opt/x/bin/../../etc/kiv");
  EXPECT_EQ (take (make_relative_prefix (nullptr, "/usr/bin", "/usr")),
	     "<null>");
  EXPECT_EQ (take (make_relative_prefix ("/x/kiv", nullptr, "/usr")),
	     "<null>");
  EXPECT_EQ (take (make_relative_prefix ("/x/kiv", "/usr/bin", nullptr)),
	     "<null>");
}

TEST_F (RelativePrefix, ProgramFoundAlongPath)
{
  std::string first = dir + "/first", second = dir + "/second/";
  ASSERT_EQ (mkdir (first.c_str (), 0755), 0);
  ASSERT_EQ (mkdir (second.c_str (), 0755), 0);
  /* Not executable in the first directory: passed over.  */
  make_executable (first + "/torv-prog", 0644);
  make_executable (second + "torv-prog");

  scoped_path path ((first + ":" + second).c_str ());
  EXPECT_EQ (take (make_relative_prefix ("torv-prog", "/usr/local/bin/",
					 "/usr/local/share/kiv")),
	     second + "../share/kiv");
}

TEST_F (RelativePrefix, LinksResolvedOnlyWhenAsked)
{
  std::string bin = dir + "/bin", elsewhere = dir + "/links";
  ASSERT_EQ (mkdir (bin.c_str (), 0755), 0);
  ASSERT_EQ (mkdir (elsewhere.c_str (), 0755), 0);
  make_executable (bin + "/kiv");
  std::string link = elsewhere + "/kiv";
  ASSERT_EQ (symlink ((bin + "/kiv").c_str (), link.c_str ()), 0);

  EXPECT_EQ (take (make_relative_prefix (link.c_str (), "/usr/local/bin",
					 "/usr/local/share/kiv")),
	     bin + "/../share/kiv");
  EXPECT_EQ (take (make_relative_prefix_ignore_links
		     (link.c_str (), "/usr/local/bin",
		      "/usr/local/share/kiv")),
	     elsewhere + "/../share/kiv");
}

TEST_F (RelativePrefix, BareNameNowhereToBeFound)
{
  scoped_path path (dir.c_str ());
  EXPECT_EQ (take (make_relative_prefix ("no-such-torv-program",
					 "/usr/local/bin/",
					 "/usr/local/share/kiv")),
	     "../share/kiv");
}

TEST_F (RelativePrefix, UnlinkIfOrdinary)
{
  std::string file = dir + "/file", link = dir + "/link", sub = dir + "/sub";
  make_executable (file);
  ASSERT_EQ (symlink ("/nonexistent", link.c_str ()), 0);
  ASSERT_EQ (mkdir (sub.c_str (), 0755), 0);

  EXPECT_EQ (unlink_if_ordinary (sub.c_str ()), 1);
  EXPECT_EQ (access (sub.c_str (), F_OK), 0);
  EXPECT_EQ (unlink_if_ordinary (file.c_str ()), 0);
  EXPECT_NE (access (file.c_str (), F_OK), 0);
  EXPECT_EQ (unlink_if_ordinary (link.c_str ()), 0);
  EXPECT_EQ (unlink_if_ordinary ((dir + "/missing").c_str ()), 1);
}

TEST_F (RelativePrefix, Lrealpath)
{
  std::string messy = dir + "/./x/../";
  ASSERT_EQ (mkdir ((dir + "/x").c_str (), 0755), 0);
  EXPECT_EQ (take (lrealpath (messy.c_str ())), dir);
  EXPECT_EQ (take (lrealpath ("/no/such/torv/path")), "/no/such/torv/path");
}

TEST (Duplicators, CopiesAndPadding)
{
  unsigned char *block = (unsigned char *) xmemdup ("abc", 3, 8);
  const unsigned char expected[8] = { 'a', 'b', 'c', 0, 0, 0, 0, 0 };
  EXPECT_EQ (std::memcmp (block, expected, 8), 0);
  std::free (block);

  struct { const char *s; size_t n; const char *expected; } cases[] = {
    { "abcdef", 3, "abc" }, { "abcdef", 10, "abcdef" }, { "", 4, "" },
    { "abc", 0, "" },
  };
  for (auto c : cases)
    EXPECT_EQ (take (xstrndup (c.s, c.n)), c.expected);

  const char text[] = "duplicate me";
  char *copy = xstrdup (text);
  EXPECT_NE (copy, text);
  EXPECT_EQ (take (copy), text);
}

TEST (Duplicators, ErrorText)
{
  EXPECT_STREQ (xstrerror (ENOENT), std::strerror (ENOENT));
}

TEST (ProcessExit, Xexit)
{
  EXPECT_EXIT (xexit (3), ::testing::ExitedWithCode (3), "");
}

} // namespace
