/* Paths, standard directories, tilde expansion and delimited lists.  */

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/delim-string.h"
#include "kivsupport/host-services.h"
#include "kivsupport/pathstuff.h"
#include "kivsupport/tilde-expand.h"
#include "tests/support/host.h"

/* The top level defines the working directory; this test stands in.  */
std::string current_directory;

namespace {

/* Sets environment variables for one test and puts them back after.  */
class scoped_env
{
public:
  ~scoped_env ()
  {
    for (const auto &[name, value] : m_saved)
      if (value.has_value ())
	setenv (name.c_str (), value->c_str (), 1);
      else
	unsetenv (name.c_str ());
  }

  void set (const char *name, const char *value)
  {
    if (m_saved.count (name) == 0)
      {
	const char *old = getenv (name);
	m_saved[name] = old != nullptr ? std::optional<std::string> (old)
				       : std::nullopt;
      }
    if (value != nullptr)
      setenv (name, value, 1);
    else
      unsetenv (name);
  }

private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

/* A fresh directory, removed with its contents at the end.  */
class temp_dir
{
public:
  temp_dir ()
  {
    char tmpl[] = "/tmp/kiv-paths-XXXXXX";
    EXPECT_NE (mkdtemp (tmpl), nullptr);
    m_path = tmpl;
  }

  ~temp_dir ()
  {
    std::string cmd = "rm -rf '" + m_path + "'";
    EXPECT_EQ (system (cmd.c_str ()), 0);
  }

  const std::string &path () const { return m_path; }

private:
  std::string m_path;
};

} // namespace

TEST (PathTest, ChildPath)
{
  struct
  {
    const char *parent, *child, *expected;
  } cases[] = {
    { "/foo", "/foo/bar", "bar" },
    { "/foo", "/foobar", nullptr },
    { "/foo/", "/foo/bar", "bar" },
    { "/foo", "/foo//bar", "bar" },
    { "/foo", "/foo", nullptr },
    { "/foo", "/foo/", nullptr },
    { "/", "/foo", "foo" },
    { "", "/foo", "foo" },
    { "/foo", "/fo", nullptr },
    { "/foo/bar", "/foo/bar/baz/qux", "baz/qux" },
  };
  for (const auto &c : cases)
    {
      const char *got = child_path (c.parent, c.child);
      if (c.expected == nullptr)
	EXPECT_EQ (got, nullptr) << c.parent << " " << c.child;
      else
	{
	  ASSERT_NE (got, nullptr) << c.parent << " " << c.child;
	  EXPECT_STREQ (got, c.expected);
	  /* A pointer into the child itself.  */
	  EXPECT_GE (got, c.child);
	  EXPECT_LT (got, c.child + strlen (c.child));
	}
    }
}

TEST (PathTest, PathJoin)
{
  EXPECT_EQ (path_join ("a", "b"), "a/b");
  EXPECT_EQ (path_join ("a/", "b"), "a/b");
  EXPECT_EQ (path_join ("", "b"), "b");
  EXPECT_EQ (path_join ("a", ""), "a/");
  EXPECT_EQ (path_join ("/", "usr", "lib"), "/usr/lib");
  EXPECT_EQ (path_join ("/a"), "/a");

  test_host_reset ();
  EXPECT_THROW (path_join ("a", "/b"), kiv_exception_quit);
  EXPECT_EQ (test_host_last_internal_message (),
	     "path_join: Assertion `strlen (path) == 0 || "
	     "!IS_ABSOLUTE_PATH (path)' failed.");
}

TEST (PathTest, RealpathAndAbspath)
{
  temp_dir dir;
  std::string real = kiv_realpath (dir.path ().c_str ()).get ();
  ASSERT_EQ (mkdir ((dir.path () + "/d").c_str (), 0755), 0);
  ASSERT_EQ (symlink ("d", (dir.path () + "/l").c_str ()), 0);
  ASSERT_EQ (symlink ("d", (dir.path () + "/d/self").c_str ()), 0);

  EXPECT_EQ (std::string (kiv_realpath ((dir.path () + "/l/.").c_str ())
			  .get ()), real + "/d");
  /* No canonical form: the path as given.  */
  EXPECT_STREQ (kiv_realpath ("/no/such/path/x").get (), "/no/such/path/x");

  /* The last component is kept as written, the directory resolved.  */
  EXPECT_EQ (kiv_realpath_keepfile ((dir.path () + "/l/self").c_str ()),
	     real + "/d/self");
  EXPECT_EQ (kiv_realpath_keepfile ("plain"), "plain");
  EXPECT_EQ (kiv_realpath_keepfile ("/etc"), "/etc");

  current_directory.clear ();
  EXPECT_EQ (kiv_abspath ("rel/x"), "rel/x");
  EXPECT_EQ (kiv_abspath ("/abs"), "/abs");
  current_directory = "/work/dir";
  EXPECT_EQ (kiv_abspath ("rel/x"), "/work/dir/rel/x");
  current_directory.clear ();

  test_host_reset ();
  EXPECT_THROW (kiv_abspath (""), kiv_exception_quit);
  EXPECT_EQ (test_host_last_internal_message (),
	     "kiv_abspath: Assertion `path != NULL && path[0] != '\\0'' "
	     "failed.");

  EXPECT_TRUE (contains_dir_separator ("a/b"));
  EXPECT_FALSE (contains_dir_separator ("ab"));
}

TEST (PathTest, StandardDirectories)
{
  scoped_env env;
  env.set ("XDG_CACHE_HOME", "");
  env.set ("XDG_CONFIG_HOME", nullptr);
  env.set ("HOME", "/home/u");
  EXPECT_EQ (get_standard_cache_dir (), "/home/u/.cache/kiv");
  EXPECT_EQ (get_standard_config_dir (), "/home/u/.config/kiv");
  EXPECT_EQ (get_standard_config_filename (".kivinit"),
	     "/home/u/.config/kiv/kivinit");
  EXPECT_EQ (get_standard_config_filename ("plain"),
	     "/home/u/.config/kiv/plain");

  env.set ("XDG_CACHE_HOME", "/xdg/cache");
  env.set ("XDG_CONFIG_HOME", "/xdg/config/");
  EXPECT_EQ (get_standard_cache_dir (), "/xdg/cache/kiv");
  EXPECT_EQ (get_standard_config_dir (), "/xdg/config/kiv");

  env.set ("XDG_CACHE_HOME", nullptr);
  env.set ("XDG_CONFIG_HOME", nullptr);
  env.set ("HOME", nullptr);
  EXPECT_EQ (get_standard_cache_dir (), "");
  EXPECT_EQ (get_standard_config_dir (), "");
  EXPECT_EQ (get_standard_config_filename (".kivinit"), "");

  env.set ("TMPDIR", nullptr);
  EXPECT_EQ (get_standard_temp_dir (), "/tmp");
  env.set ("TMPDIR", "");
  EXPECT_EQ (get_standard_temp_dir (), "");
  env.set ("TMPDIR", "/var/tmp");
  EXPECT_EQ (get_standard_temp_dir (), "/var/tmp");

  env.set ("SHELL", nullptr);
  EXPECT_STREQ (get_shell (), "/bin/sh");
  env.set ("SHELL", "/bin/zsh");
  EXPECT_STREQ (get_shell (), "/bin/zsh");

  std::vector<char> tmpl = make_temp_filename ("/tmp/kivfile");
  EXPECT_STREQ (tmpl.data (), "/tmp/kivfile-XXXXXX");
  EXPECT_EQ (tmpl.size (), strlen ("/tmp/kivfile-XXXXXX") + 1);
}

TEST (PathTest, HomeConfigFileLookup)
{
  temp_dir home;
  scoped_env env;
  env.set ("HOME", home.path ().c_str ());
  env.set ("XDG_CONFIG_HOME", nullptr);
  struct stat st;

  EXPECT_EQ (find_kiv_home_config_file (".kivinit", &st), "");

  std::string in_home = home.path () + "/.kivinit";
  close (open (in_home.c_str (), O_CREAT | O_WRONLY, 0644));
  EXPECT_EQ (find_kiv_home_config_file (".kivinit", &st), in_home);
  EXPECT_TRUE (S_ISREG (st.st_mode));

  /* The configuration directory wins.  */
  std::string cfg = home.path () + "/.config/kiv";
  ASSERT_EQ (system (("mkdir -p '" + cfg + "'").c_str ()), 0);
  close (open ((cfg + "/kivinit").c_str (), O_CREAT | O_WRONLY, 0644));
  EXPECT_EQ (find_kiv_home_config_file (".kivinit", &st), cfg + "/kivinit");

  test_host_reset ();
  EXPECT_THROW (find_kiv_home_config_file ("", &st), kiv_exception_quit);
  EXPECT_EQ (test_host_last_internal_message (),
	     "find_kiv_home_config_file: Assertion `*name != '\\0'' failed.");
}

TEST (TildeExpandTest, HomeUsersAndErrors)
{
  scoped_env env;
  env.set ("HOME", "/home/u");
  EXPECT_EQ (kiv_tilde_expand ("~/src"), "/home/u/src");
  EXPECT_EQ (kiv_tilde_expand ("~"), "/home/u");
  EXPECT_EQ (kiv_tilde_expand ("/no/tilde"), "/no/tilde");
  EXPECT_EQ (kiv_tilde_expand ("rel/~x"), "rel/~x");
  EXPECT_EQ (kiv_abspath ("~/x"), "/home/u/x");

  if (struct passwd *pw = getpwuid (getuid ()))
    {
      std::string path = std::string ("~") + pw->pw_name + "/a/b";
      EXPECT_EQ (kiv_tilde_expand (path.c_str ()),
		 std::string (pw->pw_dir) + "/a/b");
    }

  try
    {
      kiv_tilde_expand ("~nosuchuser-kiv/x");
      FAIL () << "no error";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (),
		    "Could not find a match for '~nosuchuser-kiv'.");
    }
}

TEST (DelimStringTest, PiecesInOrderWithEmptyOnes)
{
  auto to_strings = [] (const std::vector<kiv::unique_xmalloc_ptr<char>> &v)
    {
      std::vector<std::string> out;
      for (const auto &p : v)
	out.push_back (p.get ());
      return out;
    };
  typedef std::vector<std::string> strings;

  EXPECT_EQ (to_strings (dirnames_to_char_ptr_vec ("/a::/b")),
	     (strings { "/a", "", "/b" }));
  EXPECT_EQ (to_strings (dirnames_to_char_ptr_vec ("")), (strings { "" }));
  EXPECT_EQ (to_strings (dirnames_to_char_ptr_vec (":")),
	     (strings { "", "" }));
  EXPECT_EQ (to_strings (delim_string_to_char_ptr_vec ("x,y", ',')),
	     (strings { "x", "y" }));

  auto v = dirnames_to_char_ptr_vec ("/a");
  dirnames_to_char_ptr_vec_append (&v, "/b:/c");
  EXPECT_EQ (to_strings (v), (strings { "/a", "/b", "/c" }));
}
