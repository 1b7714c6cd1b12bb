/* Waiting for children and reading in pieces.  */

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (Processes, WaitToDieWithTimeout)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  pid_t pid = fork ();
  if (pid == 0)
    {
      /* Exit when the parent closes the pipe.  */
      char c;
      close (fds[1]);
      (void) read (fds[0], &c, 1);
      _exit (7);
    }
  close (fds[0]);

  int status = 0;
  EXPECT_EQ (wait_to_die_with_timeout (pid, &status, 0), -1);
  close (fds[1]);
  EXPECT_EQ (wait_to_die_with_timeout (pid, &status, 10), pid);
  EXPECT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 7);
}

TEST (Processes, MyreadGathersPartialReads)
{
  int fds[2];
  ASSERT_EQ (pipe (fds), 0);
  ASSERT_EQ (write (fds[1], "abc", 3), 3);
  ASSERT_EQ (write (fds[1], "de", 2), 2);
  close (fds[1]);
  char buf[8] = {};
  EXPECT_EQ (myread (fds[0], buf, 4), 4);
  EXPECT_STREQ (buf, "abcd");
  /* End of file after one more byte.  */
  EXPECT_EQ (myread (fds[0], buf, 4), 1);
  close (fds[0]);
  EXPECT_EQ (myread (-1, buf, 1), -1);
}

} /* anonymous namespace */
