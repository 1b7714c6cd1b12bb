/* Register groups: the built-in list, additions, lookup, the default
   membership rule and the listing.  */

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class ReggroupsTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

std::string
names (struct kivarch *arch)
{
  std::string result;
  for (const reggroup *group : kivarch_reggroups (arch))
    result += std::string (group->name ()) + " ";
  return result;
}

TEST_F (ReggroupsTest, BuiltInsFirstThenAdditions)
{
  struct kivarch *arch = kivarch_test_arch ("riscv:rv64", KIV_OSABI_AIX);
  EXPECT_EQ (names (arch), "general float system vector all save restore ");

  const reggroup *sse = reggroup_kivarch_new (arch, "sse", REGGROUP_USER);
  reggroup_add (arch, sse);
  reggroup_add (arch, reggroup_new ("mmx", REGGROUP_INTERNAL));
  EXPECT_EQ (names (arch),
	     "general float system vector all save restore sse mmx ");
  EXPECT_EQ (reggroup_find (arch, "sse"), sse);
  EXPECT_EQ (reggroup_find (arch, "all"), all_reggroup);
  EXPECT_EQ (reggroup_find (arch, "General"), nullptr);

  /* A refused group stays the test's.  */
  std::unique_ptr<const reggroup> duplicate
    (reggroup_new ("float", REGGROUP_INTERNAL));
  EXPECT_NE (internal_error_message ([&] {
	       reggroup_add (arch, duplicate.get ());
	     }).find ("Assertion"),
	     std::string::npos);
  EXPECT_NE (internal_error_message ([&] {
	       reggroup_add (arch, nullptr);
	     }).find ("group != nullptr"),
	     std::string::npos);

  /* Another architecture does not see them.  */
  EXPECT_EQ (reggroup_find (kivarch_test_arch ("riscv:rv64",
					       KIV_OSABI_DARWIN), "sse"),
	     nullptr);
}

TEST_F (ReggroupsTest, DefaultMembership)
{
  struct kivarch *arch = kivarch_test_arch ();
  struct
  {
    int regnum;
    const char *groups;
  } cases[] = {
    { TEST_R0_REGNUM, "general all save restore " },
    { TEST_PC_REGNUM, "general all save restore " },
    /* A vector of floats is a vector, not a float.  */
    { TEST_V0_REGNUM, "vector all save restore " },
    { TEST_F0_REGNUM, "float all save restore " },
    /* No name, no group.  */
    { TEST_HIDDEN_REGNUM, "" },
    /* Pseudo registers are neither saved nor restored.  */
    { TEST_W0_REGNUM, "general all " },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.regnum);
      std::string in;
      for (const reggroup *group : kivarch_reggroups (arch))
	if (default_register_reggroup_p (arch, c.regnum, group))
	  in += std::string (group->name ()) + " ";
      EXPECT_EQ (in, c.groups);
    }
}

TEST_F (ReggroupsTest, Listing)
{
  run ("set architecture riscv:rv64");
  EXPECT_EQ (run ("maintenance print reggroups"),
	     " Group      Type      \n"
	     " general    user      \n"
	     " float      user      \n"
	     " system     user      \n"
	     " vector     user      \n"
	     " all        user      \n"
	     " save       internal  \n"
	     " restore    internal  \n");
  EXPECT_NE (run ("maintenance print reggroups /nonexistent/dir/file")
	     .find ("ERROR: maintenance print reggroups: No such file or "
		    "directory."),
	     std::string::npos);
  run ("set architecture auto");
}

} /* namespace */
