// Following fork, vfork and exec.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/compat/tracee-session.h"

namespace compat_test {
namespace {

class ForkExec : public ::testing::Test
{
protected:
  void SetUp () override { alarm (60); }
  void TearDown () override { alarm (0); }
};

void
set_mask (pid_t pid, int mask)
{
  ASSERT_EQ (ptrace (PT_SET_EVENT_MASK, pid, (caddr_t) &mask, sizeof mask), 0);
}

struct fork_case
{
  const char *mode;
  bool vfork;
};

class Forks : public ForkExec, public ::testing::WithParamInterface<fork_case>
{
};

// The parent reports the fork with the child's pid; the child, traced too,
// reports its first stop flagged CHILD; both run to their ends.  After a
// vfork the parent reports when the child has let go of its memory.
TEST_P (Forks, ParentAndChildAreBothTraced)
{
  const fork_case &c = GetParam ();
  tracee_session s ({c.mode});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_FORK | PTRACE_VFORK | PTRACE_LWP);
  s.run_to_ready ();

  // A debug register set in the parent must reach the child.
  struct dbreg d;
  memset (&d, 0, sizeof d);
  d.dr[0] = s.addr.watched;
  d.dr[7] = 0x1 | (0x1 << 16) | (0x3 << 18);
  bool have_dr = ptrace (PT_SETDBREGS, s.pid (), (caddr_t) &d, 0) == 0;

  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  ASSERT_NE (pl.pl_flags & PL_FLAG_FORKED, 0);
  EXPECT_EQ ((pl.pl_flags & PL_FLAG_VFORKED) != 0, c.vfork);
  pid_t child = pl.pl_child_pid;
  ASSERT_GT (child, 0);

  int cstatus;
  ASSERT_EQ (fbsd_waitpid (child, &cstatus, 0), child);
  ASSERT_TRUE (WIFSTOPPED (cstatus));
  struct ptrace_lwpinfo cpl;
  ASSERT_EQ (ptrace (PT_LWPINFO, child, (caddr_t) &cpl, sizeof cpl), 0);
  EXPECT_NE (cpl.pl_flags & PL_FLAG_CHILD, 0);
  EXPECT_NE (cpl.pl_lwpid, child);
  int child_mask = 0;
  ASSERT_EQ (ptrace (PT_GET_EVENT_MASK, child, (caddr_t) &child_mask,
                     sizeof child_mask), 0);
  EXPECT_NE (child_mask & PTRACE_FORK, 0) << "the child inherits the events";
  if (have_dr)
    {
      struct dbreg cd;
      ASSERT_EQ (ptrace (PT_GETDBREGS, child, (caddr_t) &cd, 0), 0);
      EXPECT_EQ (cd.dr[0], s.addr.watched);
      EXPECT_EQ (cd.dr[7] & 0xff, 1u);
      memset (&d, 0, sizeof d);
      ASSERT_EQ (ptrace (PT_SETDBREGS, child, (caddr_t) &d, 0), 0);
      ASSERT_EQ (ptrace (PT_SETDBREGS, s.pid (), (caddr_t) &d, 0), 0);
    }

  // The child runs to its end (a vfork parent waits for that).
  ASSERT_EQ (ptrace (PT_CONTINUE, child, (caddr_t) 1, 0), 0);
  ASSERT_EQ (fbsd_waitpid (child, &cstatus, 0), child);
  ASSERT_TRUE (WIFEXITED (cstatus)) << std::hex << cstatus;
  EXPECT_EQ (WEXITSTATUS (cstatus), 7);

  // The parent hears of the child's end by SIGCHLD, which it is given;
  // after a vfork it also reports that the child let go of its memory.
  bool vfork_done = false;
  int pass = 0;
  for (;;)
    {
      s.resume (PT_CONTINUE, pass);
      status = s.wait ();
      if (!WIFSTOPPED (status))
        break;
      pass = WSTOPSIG (status) == SIGCHLD ? SIGCHLD : 0;
      if ((s.lwpinfo ().pl_flags & PL_FLAG_VFORK_DONE) != 0)
        vfork_done = true;
    }
  EXPECT_EQ (vfork_done, c.vfork);
  // The parent's waitpid for the child must have worked: it exits 0.
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

INSTANTIATE_TEST_SUITE_P (Kinds, Forks,
                          ::testing::Values (fork_case {"fork", false},
                                             fork_case {"vfork", true}),
                          [] (const ::testing::TestParamInfo<fork_case> &i) {
                            return std::string (i.param.mode);
                          });

// A child whose fork was reported but that was never waited for can be
// let go at once.
TEST_F (ForkExec, DetachChildBeforeItsFirstStop)
{
  tracee_session s ({"fork"});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_FORK);
  s.run_to_ready ();
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  ASSERT_NE (pl.pl_flags & PL_FLAG_FORKED, 0);
  ASSERT_EQ (ptrace (PT_DETACH, pl.pl_child_pid, (caddr_t) 1, 0), 0)
    << strerror (errno);
  // The parent sees its child exit 7 (through SIGCHLD and waitpid).
  int pass = 0;
  for (;;)
    {
      s.resume (PT_CONTINUE, pass);
      status = s.wait ();
      if (!WIFSTOPPED (status))
        break;
      pass = WSTOPSIG (status) == SIGCHLD ? SIGCHLD : 0;
    }
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

// Without fork events the child is not traced at all.
TEST_F (ForkExec, UntracedChildRunsFree)
{
  tracee_session s ({"fork"});
  s.run_to_ready ();
  int status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

TEST_F (ForkExec, ExecOfAnotherProgram)
{
  tracee_session s ({"exec"});
  s.run_to_ready ();
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  EXPECT_NE (s.lwpinfo ().pl_flags & PL_FLAG_EXEC, 0);
  EXPECT_EQ (ptrace (PT_GETNUMLWPS, s.pid (), nullptr, 0), 1);
  // The new program's memory is what PT_IO sees now: it prints its
  // addresses again and stops.
  s.run_to_ready ();
  EXPECT_NE (s.read_word (s.addr.marker), 0u);
  status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 3);
}

TEST_F (ForkExec, ExecWithoutExecEventsIsAPlainTrap)
{
  tracee_session s ({"exec"});
  set_mask (s.pid (), 0);
  s.run_to_ready ();
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGTRAP);
  EXPECT_EQ (s.lwpinfo ().pl_flags & PL_FLAG_EXEC, 0);
}

} // namespace
} // namespace compat_test
