/* The maintenance dumps of the register layout.  */

#include <gtest/gtest.h>

#include <string>

#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class RegcacheDumpTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    run ("set architecture riscv:rv64");
  }

  void TearDown () override { run ("set architecture auto"); }
};

TEST_F (RegcacheDumpTest, Layout)
{
  std::string out = run ("maintenance print registers");
  EXPECT_EQ (out.substr (0, out.find ('\n') + 1),
	     " Name         Nr  Rel Offset    Size  Type            \n");
  EXPECT_NE (out.find (" r0            0    0      0       8 int64_t "),
	     std::string::npos) << out;
  EXPECT_NE (out.find (" v0            4    4     32      16 *1 "),
	     std::string::npos) << out;
  /* The unnamed register, and the pseudo register numbered from 0.  */
  EXPECT_NE (out.find (" ''            6    6     56       4 int32_t "),
	     std::string::npos) << out;
  EXPECT_NE (out.find (" w0            7    0     60       4 int32_t "),
	     std::string::npos) << out;
  /* Pointer and vector types have no names.  */
  EXPECT_NE (out.find ("*1: Register type's name NULL.\n"),
	     std::string::npos) << out;
  EXPECT_EQ (out.find ("Inconsistent register offsets"), std::string::npos);
}

TEST_F (RegcacheDumpTest, ValuesWithoutProcess)
{
  std::string raw = run ("maintenance print raw-registers");
  EXPECT_NE (raw.find ("Raw value"), std::string::npos);
  EXPECT_NE (raw.find (" r0            0    0      0       8 int64_t"
		       "         <invalid>\n"),
	     std::string::npos) << raw;
  EXPECT_NE (raw.find ("<cooked>\n"), std::string::npos);

  std::string cooked = run ("maintenance print cooked-registers");
  EXPECT_NE (cooked.find ("Cooked value"), std::string::npos);
  EXPECT_EQ (cooked.find ("<cooked>"), std::string::npos);

  std::string groups = run ("maintenance print register-groups");
  EXPECT_NE (groups.find ("Groups"), std::string::npos);
  EXPECT_NE (groups.find ("int64_t         general,all,save,restore\n"),
	     std::string::npos) << groups;

  EXPECT_NE (run ("maintenance print registers /nonexistent/dir/file")
	     .find ("ERROR: maintenance print architecture: No such file or "
		    "directory."),
	     std::string::npos);
}

} /* namespace */
