#include "kivsupport/common-debug.h"

#include <gtest/gtest.h>

#include "kivsupport/scoped-restore.h"

namespace
{

std::string
capture_debug (void (*body) ())
{
  testing::internal::CaptureStderr ();
  body ();
  return testing::internal::GetCapturedStderr ();
}

TEST (DebugOutputTest, PrefixedLines)
{
  EXPECT_EQ (capture_debug ([] ()
    {
      debug_prefixed_printf ("event-loop", "handle_file_event", "fd %d", 4);
    }), "[event-loop] handle_file_event: fd 4\n");

  EXPECT_EQ (capture_debug ([] ()
    {
      scoped_restore depth = make_scoped_restore (&debug_print_depth, 1);
      debug_prefixed_printf ("event-loop", "handle_file_event", "x");
    }), "  [event-loop] handle_file_event: x\n");

  EXPECT_EQ (capture_debug ([] ()
    {
      scoped_restore depth = make_scoped_restore (&debug_print_depth, 3);
      debug_prefixed_printf ("infrun", nullptr, "%s", "no function");
    }), "      [infrun] no function\n");

  EXPECT_EQ (debug_print_depth, 0);
}

TEST (DebugOutputTest, ConditionalMacroNamesCaller)
{
  static bool enabled;
  enabled = false;
  EXPECT_EQ (capture_debug ([] ()
    {
      debug_prefixed_printf_cond (enabled, "target", "quiet");
    }), "");

  enabled = true;
  std::string out = capture_debug ([] ()
    {
      debug_prefixed_printf_cond (enabled, "target", "n=%d", 2);
    });
  EXPECT_EQ (out.rfind ("[target] ", 0), 0u) << out;
  EXPECT_NE (out.find (": n=2\n"), std::string::npos) << out;
}

TEST (DebugOutputTest, PlainDebugPrintf)
{
  EXPECT_EQ (capture_debug ([] () { debug_printf ("%s-%d", "raw", 1); }),
	     "raw-1");
}

}
