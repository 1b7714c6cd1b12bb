/* rpl_glob over a temporary directory tree.  */

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "zerulib/glob.h"

namespace {

typedef std::vector<std::string> names;

/* A tree under a fresh temporary directory:
     a.c b.c c.h .hidden.c
     sub/ (x.c .y.c)   sub2/ (x.c)   empty/
     dangling -> nowhere
     many/ (f000 ... f099)
     odd{name  (a file whose name holds a brace)  */
class GlobTest : public testing::Test
{
protected:
  void SetUp () override
  {
    char tmpl[] = "/tmp/zerulib-glob-XXXXXX";
    ASSERT_NE (mkdtemp (tmpl), nullptr);
    root = tmpl;
    for (const char *f : { "a.c", "b.c", "c.h", ".hidden.c", "odd{name" })
      touch (f);
    for (const char *d : { "sub", "sub2", "empty", "many" })
      ASSERT_EQ (mkdir (path (d).c_str (), 0755), 0);
    touch ("sub/x.c");
    touch ("sub/.y.c");
    touch ("sub2/x.c");
    ASSERT_EQ (symlink ("nowhere", path ("dangling").c_str ()), 0);
    for (int i = 0; i < 100; i++)
      {
	char name[16];
	snprintf (name, sizeof name, "many/f%03d", i);
	touch (name);
      }
    memset (&g, 0, sizeof g);
  }

  void TearDown () override
  {
    rpl_globfree (&g);
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ (system (cmd.c_str ()), 0);
  }

  std::string path (const std::string &rel) const
  {
    return root + "/" + rel;
  }

  void touch (const std::string &rel)
  {
    int fd = open (path (rel).c_str (), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE (fd, 0) << rel;
    close (fd);
  }

  /* Glob ROOT/REL and return the results relative to ROOT.  */
  int run (const std::string &rel, int flags, names *out)
  {
    rpl_globfree (&g);
    int r = rpl_glob (path (rel).c_str (), flags, nullptr, &g);
    out->clear ();
    if (r == 0)
      for (size_t i = 0; i < g.gl_pathc; i++)
	{
	  std::string s = g.gl_pathv[g.gl_offs + i];
	  if (s.compare (0, root.size () + 1, root + "/") == 0)
	    s = s.substr (root.size () + 1);
	  out->push_back (s);
	}
    return r;
  }

  std::string root;
  glob_t g;
};

/* Hooks under which every directory fails to open as if unreadable,
   whoever runs the test.  */
void
deny_every_directory (glob_t *g)
{
  g->gl_opendir_hook = [] (const char *) -> void *
    {
      errno = EACCES;
      return nullptr;
    };
  g->gl_readdir_hook = [] (void *) -> dirent * { return nullptr; };
  g->gl_closedir_hook = [] (void *) {};
  g->gl_lstat_hook = lstat;
  g->gl_stat_hook = stat;
}

struct glob_case
{
  const char *pattern;
  int flags;
  int expected_result;
  names expected;
};

TEST_F (GlobTest, PatternsAgainstTheTree)
{
  const glob_case cases[] = {
    { "*.c", 0, 0, { "a.c", "b.c" } },
    { "*.c", GLOB_DOTFILES, 0, { ".hidden.c", "a.c", "b.c" } },
    { "?.?", 0, 0, { "a.c", "b.c", "c.h" } },
    { "[ab].c", 0, 0, { "a.c", "b.c" } },
    { "[!a].c", 0, 0, { "b.c" } },
    { "*/x.c", 0, 0, { "sub/x.c", "sub2/x.c" } },
    { "s*/*.c", 0, 0, { "sub/x.c", "sub2/x.c" } },
    { "s*/*.c", GLOB_DOTFILES, 0, { "sub/.y.c", "sub/x.c", "sub2/x.c" } },
    { "*/", 0, 0, { "empty/", "many/", "sub/", "sub2/" } },
    { "s*", GLOB_MARK, 0, { "sub/", "sub2/" } },
    { "*.h", GLOB_MARK, 0, { "c.h" } },
    { "*.z", 0, GLOB_NOMATCH, {} },
    { "empty/*", 0, GLOB_NOMATCH, {} },
    { "nosuchdir/*", 0, GLOB_NOMATCH, {} },
    { "a.c/*", 0, GLOB_NOMATCH, {} },
    { "a.c", 0, 0, { "a.c" } },
    { "no-such-file", 0, GLOB_NOMATCH, {} },
    /* Found by lstat although its target is missing.  */
    { "dangling", 0, 0, { "dangling" } },
    { "sub/x.c", 0, 0, { "sub/x.c" } },
    { "\\a.c", 0, 0, { "a.c" } },
    { "s\\ub/x.c", 0, 0, { "sub/x.c" } },
    { "many/f09[5-9]", 0, 0, { "many/f095", "many/f096", "many/f097",
				"many/f098", "many/f099" } },
    { "{b,a}.c", GLOB_BRACES, 0, { "b.c", "a.c" } },
    { "{s,a}*", GLOB_BRACES, 0, { "sub", "sub2", "a.c" } },
    { "{sub,sub2}/x.c", GLOB_BRACES, 0, { "sub/x.c", "sub2/x.c" } },
    { "{x,{b,c}}.?", GLOB_BRACES, 0, { "b.c", "c.h" } },
    { "{q,r}.c", GLOB_BRACES, GLOB_NOMATCH, {} },
    /* Unbalanced: the brace is an ordinary character.  */
    { "odd{name", GLOB_BRACES, 0, { "odd{name" } },
    { "odd{*", GLOB_BRACES, 0, { "odd{name" } },
  };

  for (const auto &c : cases)
    {
      names got;
      EXPECT_EQ (run (c.pattern, c.flags, &got), c.expected_result)
	<< c.pattern;
      EXPECT_EQ (got, c.expected) << c.pattern;
    }
}

TEST_F (GlobTest, NoCheckAndPlainAsIs)
{
  names got;
  EXPECT_EQ (run ("*.z", GLOB_NOCHECK, &got), 0);
  EXPECT_EQ (got, (names { "*.z" }));

  /* Without looking at the file system.  */
  EXPECT_EQ (run ("no-such-file", GLOB_PLAINASIS, &got), 0);
  EXPECT_EQ (got, (names { "no-such-file" }));

  rpl_globfree (&g);
  EXPECT_EQ (rpl_glob ("", 0, nullptr, &g), GLOB_NOMATCH);
  EXPECT_EQ (rpl_glob ("", GLOB_NOCHECK, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_STREQ (g.gl_pathv[0], "");
}

TEST_F (GlobTest, OffsetsAppendAndResultFlags)
{
  g.gl_offs = 2;
  ASSERT_EQ (rpl_glob (path ("*.c").c_str (), GLOB_DOOFFS, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 2u);
  EXPECT_EQ (g.gl_pathv[0], nullptr);
  EXPECT_EQ (g.gl_pathv[1], nullptr);
  EXPECT_EQ (path ("a.c"), g.gl_pathv[2]);
  EXPECT_EQ (g.gl_pathv[4], nullptr);
  EXPECT_NE (g.gl_result_flags & GLOB_HADMAGIC, 0);

  ASSERT_EQ (rpl_glob (path ("c.h").c_str (), GLOB_DOOFFS | GLOB_APPEND,
		       nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 3u);
  EXPECT_EQ (path ("c.h"), g.gl_pathv[4]);
  EXPECT_EQ (g.gl_result_flags & GLOB_HADMAGIC, 0);

  /* Freeing leaves the reserved slots alone (they are not names).  */
  rpl_globfree (&g);
  EXPECT_EQ (g.gl_pathv, nullptr);
  EXPECT_EQ (g.gl_pathc, 3u);
}

TEST_F (GlobTest, UnsortedManyMatchesComeNewestBlockFirst)
{
  /* 100 matches: 64 in the first block, 36 in the second; the second
     block's names come first, each block in reading order.  */
  names sorted, unsorted;
  ASSERT_EQ (run ("many/f*", 0, &sorted), 0);
  ASSERT_EQ (sorted.size (), 100u);
  EXPECT_EQ (sorted.front (), "many/f000");
  EXPECT_EQ (sorted.back (), "many/f099");

  std::vector<std::string> read_order;
  DIR *d = opendir (path ("many").c_str ());
  ASSERT_NE (d, nullptr);
  while (dirent *e = readdir (d))
    if (e->d_name[0] != '.')
      read_order.push_back (std::string ("many/") + e->d_name);
  closedir (d);
  ASSERT_EQ (read_order.size (), 100u);

  ASSERT_EQ (run ("many/f*", GLOB_NOSORT, &unsorted), 0);
  names expected (read_order.begin () + 64, read_order.end ());
  expected.insert (expected.end (), read_order.begin (),
		   read_order.begin () + 64);
  EXPECT_EQ (unsorted, expected);
}

TEST_F (GlobTest, BadArguments)
{
  errno = 0;
  EXPECT_EQ (rpl_glob (nullptr, 0, nullptr, &g), -1);
  EXPECT_EQ (errno, EINVAL);
  errno = 0;
  EXPECT_EQ (rpl_glob ("*", GLOB_HADMAGIC, nullptr, &g), -1);
  EXPECT_EQ (errno, EINVAL);
  EXPECT_EQ (rpl_glob ("*", 0x8000, nullptr, &g), -1);
  EXPECT_EQ (rpl_glob ("*", 0, nullptr, nullptr), -1);
}

/* A directory that cannot be opened (other than for not being one) is
   silently empty, unless GLOB_ERR or the callback make it fatal.  */
TEST_F (GlobTest, UnreadableDirectoryAbortsOnlyWhenAsked)
{
  deny_every_directory (&g);
  std::string pattern = path ("sub/*");
  EXPECT_EQ (rpl_glob (pattern.c_str (), GLOB_DIRHOOKS, nullptr, &g),
	     GLOB_NOMATCH);
  EXPECT_EQ (rpl_glob (pattern.c_str (), GLOB_DIRHOOKS | GLOB_ERR, nullptr,
		       &g), GLOB_ABORTED);
  EXPECT_EQ (rpl_glob (pattern.c_str (), GLOB_DIRHOOKS,
		       [] (const char *, int) { return 0; }, &g),
	     GLOB_NOMATCH);
}

/* The error callback hears of directories that cannot be opened.  */
TEST_F (GlobTest, ErrorCallbackCanAbort)
{
  static std::string seen;
  auto abort_on_error = [] (const char *p, int) -> int
    {
      seen = p;
      return 1;
    };
  /* A file given where a directory is expected is ENOTDIR: ignored.  */
  seen.clear ();
  EXPECT_EQ (rpl_glob (path ("a.c/*").c_str (), 0, abort_on_error, &g),
	     GLOB_NOMATCH);
  EXPECT_EQ (seen, "");

  deny_every_directory (&g);
  EXPECT_EQ (rpl_glob (path ("sub/*").c_str (), GLOB_DIRHOOKS,
		       abort_on_error, &g), GLOB_ABORTED);
  EXPECT_EQ (seen, path ("sub"));
}

/* The hooks stand in for the file system entirely.  */
TEST_F (GlobTest, DirectoryHooksReplaceTheFileSystem)
{
  struct fake_dir
  {
    int next = 0;
    dirent entry;
  };
  g.gl_opendir_hook = [] (const char *p) -> void *
    {
      return strcmp (p, "/virtual") == 0 ? new fake_dir () : nullptr;
    };
  g.gl_readdir_hook = [] (void *s) -> dirent *
    {
      static const char *const entries[] = { "one", "two", "three" };
      auto *d = static_cast<fake_dir *> (s);
      if (d->next == 3)
	return nullptr;
      memset (&d->entry, 0, sizeof d->entry);
      strcpy (d->entry.d_name, entries[d->next++]);
      d->entry.d_type = DT_REG;
      return &d->entry;
    };
  g.gl_closedir_hook = [] (void *s) { delete static_cast<fake_dir *> (s); };
  g.gl_lstat_hook = [] (const char *, struct stat *) -> int
    {
      errno = ENOENT;
      return -1;
    };
  g.gl_stat_hook = g.gl_lstat_hook;

  ASSERT_EQ (rpl_glob ("/virtual/t*", GLOB_DIRHOOKS, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 2u);
  EXPECT_STREQ (g.gl_pathv[0], "/virtual/three");
  EXPECT_STREQ (g.gl_pathv[1], "/virtual/two");
}

/* Results of a pattern that starts with "/" start with a single "/".  */
TEST (GlobRootTest, AbsolutePatternsKeepOneSlash)
{
  glob_t g;
  memset (&g, 0, sizeof g);
  ASSERT_EQ (rpl_glob ("/tm?", 0, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_STREQ (g.gl_pathv[0], "/tmp");
  rpl_globfree (&g);
}

class GlobHomeTest : public testing::Test
{
protected:
  void SetUp () override
  {
    const char *h = getenv ("HOME");
    had_home = h != nullptr;
    if (had_home)
      old_home = h;
    memset (&g, 0, sizeof g);
  }

  void TearDown () override
  {
    rpl_globfree (&g);
    if (had_home)
      setenv ("HOME", old_home.c_str (), 1);
    else
      unsetenv ("HOME");
  }

  bool had_home;
  std::string old_home;
  glob_t g;
};

TEST_F (GlobHomeTest, TildeIsHomeWhetherOrNotItExists)
{
  setenv ("HOME", "/home/u-does-not-exist", 1);
  ASSERT_EQ (rpl_glob ("~", GLOB_HOMEDIR_STRICT, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_STREQ (g.gl_pathv[0], "/home/u-does-not-exist");
  rpl_globfree (&g);

  /* An empty HOME counts as unset: the password database decides.  */
  setenv ("HOME", "", 1);
  int r = rpl_glob ("~", GLOB_HOMEDIR_STRICT, nullptr, &g);
  if (r == 0)
    {
      ASSERT_EQ (g.gl_pathc, 1u);
      EXPECT_STRNE (g.gl_pathv[0], "");
      EXPECT_STRNE (g.gl_pathv[0], "~");
    }
  else
    EXPECT_EQ (r, GLOB_NOMATCH);
}

TEST_F (GlobHomeTest, TildeUser)
{
  struct passwd *pw = getpwuid (getuid ());
  if (pw == nullptr)
    GTEST_SKIP () << "no password entry";
  std::string pattern = std::string ("~") + pw->pw_name;
  std::string home = pw->pw_dir;

  ASSERT_EQ (rpl_glob (pattern.c_str (), GLOB_HOMEDIR_STRICT, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_EQ (home, g.gl_pathv[0]);
  rpl_globfree (&g);

  EXPECT_EQ (rpl_glob ("~nosuchuser-zerulib", GLOB_HOMEDIR_STRICT, nullptr,
		       &g), GLOB_NOMATCH);
  ASSERT_EQ (rpl_glob ("~nosuchuser-zerulib", GLOB_HOMEDIR, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_STREQ (g.gl_pathv[0], "~nosuchuser-zerulib");
  rpl_globfree (&g);

  /* Without a home flag "~" is an ordinary character.  */
  EXPECT_EQ (rpl_glob ("~nosuchuser-zerulib", 0, nullptr, &g), GLOB_NOMATCH);
}

TEST_F (GlobHomeTest, TildeInFrontOfAPattern)
{
  char tmpl[] = "/tmp/zerulib-home-XXXXXX";
  ASSERT_NE (mkdtemp (tmpl), nullptr);
  std::string home = tmpl;
  std::string file = home + "/notes.txt";
  int fd = open (file.c_str (), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE (fd, 0);
  close (fd);
  setenv ("HOME", home.c_str (), 1);

  EXPECT_EQ (rpl_glob ("~/*.txt", GLOB_HOMEDIR, nullptr, &g), 0);
  ASSERT_EQ (g.gl_pathc, 1u);
  EXPECT_EQ (file, g.gl_pathv[0]);

  unlink (file.c_str ());
  rmdir (home.c_str ());
}

} // namespace
