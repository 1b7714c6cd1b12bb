/* Wait statuses and the option sets' text forms.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/target/waitstatus.h"
#include "libtorv/libtorv.h"

namespace {

TEST (WaitStatusTest, TextForms)
{
  target_waitstatus ws;
  EXPECT_EQ (ws.to_string (), "status->kind = IGNORE");

  ws.set_exited (3);
  EXPECT_EQ (ws.to_string (), "status->kind = EXITED, exit_status = 3");
  ws.set_thread_exited (4);
  EXPECT_EQ (ws.to_string (),
	     "status->kind = THREAD_EXITED, exit_status = 4");
  ws.set_stopped (KIV_SIGNAL_TRAP);
  EXPECT_EQ (ws.to_string (), "status->kind = STOPPED, sig = SIGTRAP");
  ws.set_forked (ptid_t (5, 6, 0));
  EXPECT_EQ (ws.to_string (),
	     "status->kind = FORKED, child_ptid = 5.6.0");
  ws.set_execd (xstrdup ("/bin/true"));
  EXPECT_EQ (ws.to_string (),
	     "status->kind = EXECD, execd_pathname = /bin/true");
  ws.set_syscall_entry (60);
  EXPECT_EQ (ws.to_string (), "status->kind = SYSCALL_ENTRY");
}

TEST (WaitStatusTest, ExecdPathOwnedByEachCopy)
{
  target_waitstatus *a = new target_waitstatus;
  a->set_execd (xstrdup ("/usr/bin/env"));
  target_waitstatus b (*a);
  target_waitstatus c;
  c = *a;
  EXPECT_NE (b.execd_pathname (), a->execd_pathname ());
  delete a;
  EXPECT_STREQ (b.execd_pathname (), "/usr/bin/env");
  EXPECT_STREQ (c.execd_pathname (), "/usr/bin/env");

  /* A new kind releases the path (checked by the leak sanitizer when it
     runs) and the value that goes with it is readable.  */
  b.set_stopped (KIV_SIGNAL_INT);
  EXPECT_EQ (b.sig (), KIV_SIGNAL_INT);
  b.set_thread_cloned (ptid_t (1, 2, 0));
  EXPECT_EQ (b.child_ptid (), ptid_t (1, 2, 0));
}

TEST (WaitStatusTest, KindNames)
{
  EXPECT_STREQ (target_waitkind_str (TARGET_WAITKIND_VFORK_DONE),
		"VFORK_DONE");
  EXPECT_STREQ (target_waitkind_str (TARGET_WAITKIND_THREAD_EXITED),
		"THREAD_EXITED");
}

TEST (WaitStatusTest, OptionTexts)
{
  EXPECT_EQ (target_options_to_string (0), "");
  EXPECT_EQ (target_options_to_string (TARGET_WNOHANG), "TARGET_WNOHANG");
  target_wait_flags unknown_and_nohang
    = target_wait_flags (TARGET_WNOHANG) | target_wait_flags ((target_wait_flag) 4);
  EXPECT_EQ (target_options_to_string (unknown_and_nohang),
	     "TARGET_WNOHANG, unknown???");
  EXPECT_EQ (target_options_to_string ((target_wait_flag) 4), "unknown???");

  EXPECT_EQ (to_string (kiv_thread_options ()), "0x0 []");
  EXPECT_EQ (to_string (KIV_THREAD_OPTION_CLONE | KIV_THREAD_OPTION_EXIT),
	     "0x3 [KIV_THREAD_OPTION_CLONE KIV_THREAD_OPTION_EXIT]");
  EXPECT_EQ (to_string (KIV_THREAD_OPTION_EXIT | (kiv_thread_option) 8),
	     "0xa [KIV_THREAD_OPTION_EXIT 0x8]");
}

} /* namespace */
