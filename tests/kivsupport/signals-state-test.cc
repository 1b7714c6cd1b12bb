#include "kivsupport/signals-state-save-restore.h"

#include <csignal>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace
{

void
test_handler (int)
{
}

/* Install a handler for SIGUSR1 and block SIGUSR2 for the test, then
   put the process's state back whatever happens.  */
class SignalsStateTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    struct sigaction act;
    memset (&act, 0, sizeof act);
    act.sa_handler = test_handler;
    sigaction (SIGUSR1, &act, &m_old_usr1);

    sigset_t block;
    sigemptyset (&block);
    sigaddset (&block, SIGUSR2);
    sigprocmask (SIG_BLOCK, &block, &m_old_mask);
  }

  void TearDown () override
  {
    sigaction (SIGUSR1, &m_old_usr1, nullptr);
    sigprocmask (SIG_SETMASK, &m_old_mask, nullptr);
  }

  struct sigaction m_old_usr1;
  sigset_t m_old_mask;
};

TEST_F (SignalsStateTest, WarnsAboutPreinstalledHandlersOnce)
{
  testing::internal::CaptureStderr ();
  save_original_signals_state (false);
  std::string out = testing::internal::GetCapturedStderr ();

  std::string expected_line
    = ("warning: Found custom handler for signal "
       + std::to_string (SIGUSR1) + " (" + strsignal (SIGUSR1)
       + ") preinstalled.\n");
  EXPECT_NE (out.find (expected_line), std::string::npos) << out;

  const std::string note
    = ("Some signal dispositions inherited from the environment "
       "(SIG_DFL/SIG_IGN)\nwon't be propagated to spawned programs.\n");
  size_t at = out.find (note);
  ASSERT_NE (at, std::string::npos) << out;
  EXPECT_EQ (out.find (note, at + 1), std::string::npos);
  /* The note comes after every warning.  */
  EXPECT_EQ (at + note.size (), out.size ());
}

TEST_F (SignalsStateTest, QuietSavesWithoutWarning)
{
  testing::internal::CaptureStderr ();
  save_original_signals_state (true);
  EXPECT_EQ (testing::internal::GetCapturedStderr (), "");

  /* Saved all the same: changes are undone by the restore.  */
  signal (SIGUSR1, SIG_IGN);
  sigset_t block;
  sigemptyset (&block);
  sigaddset (&block, SIGHUP);
  sigprocmask (SIG_BLOCK, &block, nullptr);

  restore_original_signals_state ();

  struct sigaction now;
  sigaction (SIGUSR1, nullptr, &now);
  EXPECT_EQ (now.sa_handler, test_handler);

  sigset_t mask;
  sigprocmask (SIG_BLOCK, nullptr, &mask);
  EXPECT_TRUE (sigismember (&mask, SIGUSR2));
  EXPECT_FALSE (sigismember (&mask, SIGHUP));
}

}
