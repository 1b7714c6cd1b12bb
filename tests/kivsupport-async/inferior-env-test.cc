/* The inferior's environment, argument line and required registers.  */

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/environ.h"
#include "kivsupport/inferior-args.h"
#include "kivsupport/regcache-read.h"

namespace {

typedef std::vector<std::string> strings;

strings
entries (const kiv_environ &env)
{
  strings out;
  for (char **p = env.envp (); *p != nullptr; ++p)
    out.push_back (*p);
  return out;
}

strings
list (const std::set<std::string> &s)
{
  return strings (s.begin (), s.end ());
}

} // namespace

TEST (EnvironTest, SetUnsetAndTheUserLists)
{
  kiv_environ env;
  EXPECT_EQ (env.envp ()[0], nullptr);

  env.set ("FOO", "1");
  env.set ("BAR", "x");
  env.set ("FOO", "2");
  EXPECT_EQ (entries (env), (strings { "BAR=x", "FOO=2" }));
  EXPECT_EQ (list (env.user_set_env ()), (strings { "BAR=x", "FOO=2" }));
  EXPECT_STREQ (env.get ("FOO"), "2");

  env.set ("FOOBAR", "1");
  env.unset ("FOO");
  EXPECT_EQ (env.get ("FOO"), nullptr);
  EXPECT_STREQ (env.get ("FOOBAR"), "1");
  EXPECT_EQ (list (env.user_unset_env ()), (strings { "FOO" }));
  EXPECT_EQ (list (env.user_set_env ()), (strings { "BAR=x", "FOOBAR=1" }));

  /* Unsetting the unknown is still remembered; setting forgets it.  */
  env.unset ("NEVER");
  EXPECT_EQ (list (env.user_unset_env ()), (strings { "FOO", "NEVER" }));
  env.set ("NEVER", "now");
  EXPECT_EQ (list (env.user_unset_env ()), (strings { "FOO" }));

  kiv_environ moved (std::move (env));
  EXPECT_EQ (entries (env), strings ());
  EXPECT_TRUE (env.user_set_env ().empty ());
  EXPECT_EQ (entries (moved), (strings { "BAR=x", "FOOBAR=1", "NEVER=now" }));

  moved.clear ();
  EXPECT_EQ (moved.envp ()[0], nullptr);
  EXPECT_TRUE (moved.user_unset_env ().empty ());
}

TEST (EnvironTest, CopiesTheHostEnvironment)
{
  setenv ("KIV_ENV_TEST", "value=with=equals", 1);
  kiv_environ env = kiv_environ::from_host_environ ();
  EXPECT_STREQ (env.get ("KIV_ENV_TEST"), "value=with=equals");
  EXPECT_TRUE (env.user_set_env ().empty ());
  size_t n = 0;
  for (char **p = environ; *p != nullptr; ++p)
    n++;
  EXPECT_EQ (entries (env).size (), n);

  /* A copy: changing it leaves the process alone.  */
  env.unset ("KIV_ENV_TEST");
  EXPECT_STREQ (getenv ("KIV_ENV_TEST"), "value=with=equals");
  unsetenv ("KIV_ENV_TEST");
}

TEST (InferiorArgsTest, QuotingForTheShellAndWithout)
{
  char a_b[] = "a b", empty[] = "", x_nl_y[] = "x\ny", plain[] = "plain",
    specials[] = "$*?'\"~", tab[] = "t\tb";

  startup_with_shell = true;
  char *const v1[] = { a_b, empty };
  EXPECT_EQ (construct_inferior_arguments (v1), "a\\ b ''");
  char *const v2[] = { x_nl_y };
  EXPECT_EQ (construct_inferior_arguments (v2), "x'\n'y");
  char *const v3[] = { plain, specials, tab };
  EXPECT_EQ (construct_inferior_arguments (v3),
	     "plain \\$\\*\\?\\'\\\"\\~ t\\\tb");
  EXPECT_EQ (construct_inferior_arguments ({}), "");

  startup_with_shell = false;
  char *const v4[] = { plain, empty, plain };
  EXPECT_EQ (construct_inferior_arguments (v4), "plain  plain");
  char *const v5[] = { plain, tab };
  try
    {
      construct_inferior_arguments (v5);
      ADD_FAILURE () << "no error";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_STREQ (e.what (),
		    "can't handle command-line argument containing "
		    "whitespace");
    }
  startup_with_shell = true;
}

/* The architecture framework's register read, as this test sees it:
   register 7 is unavailable, the others hold their number times 3.  */
int
regcache_raw_read_unsigned (struct regcache *, int regnum, uint64_t *val)
{
  if (regnum == 7)
    return -1;
  *val = (uint64_t) regnum * 3;
  return 1;
}

TEST (RegisterReadTest, UnavailableRegisterIsAnError)
{
  EXPECT_EQ (regcache_raw_get_unsigned (nullptr, 5), 15u);
  try
    {
      regcache_raw_get_unsigned (nullptr, 7);
      ADD_FAILURE () << "no error";
    }
  catch (const kiv_exception_error &e)
    {
      EXPECT_EQ (e.error, ERROR_NOT_AVAILABLE);
      EXPECT_STREQ (e.what (), "Register 7 is not available");
    }
}
