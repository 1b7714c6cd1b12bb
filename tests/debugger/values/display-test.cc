/* The x command and automatic displays.  */

#include <gtest/gtest.h>

#include "debugger/values/display.h"
#include "debugger/values/printcmd.h"
#include "tests/support/session-test.h"
#include "values-test-env.h"

namespace {

class DisplayTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_values_test_env ();
    clear_displays ();
  }
};

TEST_F (DisplayTest, DisplayListEnableDisable)
{
  EXPECT_EQ (run ("info display"),
	     "There are no auto-display expressions now.\n");
  run ("display 1 + 2");
  run ("display/x 255");
  std::string listed = run ("info display");
  EXPECT_NE (listed.find ("Auto-display expressions now in effect:\n"
			  "Num Enb Expression\n"), std::string::npos);
  EXPECT_NE (listed.find ("   y  1 + 2\n"), std::string::npos);
  EXPECT_NE (listed.find ("   y  /x 255\n"), std::string::npos);

  std::string shown = run ("display");
  EXPECT_NE (shown.find (": 1 + 2 = 3\n"), std::string::npos);
  EXPECT_NE (shown.find (": /x 255 = 0xff\n"), std::string::npos);

  /* "disable display" needs the enable/disable prefixes of the
     breakpoint commands; the operation itself: */
  for (int n = 1; n < 1000; n++)
    disable_display (n);
  EXPECT_EQ (run ("display"), "");

  EXPECT_NE (run ("undisplay 9999").find ("No display number 9999."),
	     std::string::npos);
}

TEST_F (DisplayTest, ExamineReportsUnreadableMemory)
{
  EXPECT_EQ (run ("x/2xw 0x1000"),
	     "0x1000:\tERROR: Cannot access memory at address 0x1000");
  /* The unit that failed was already counted as examined.  */
  EXPECT_EQ (next_examine_address, 0x1004u);
}

} /* namespace */
