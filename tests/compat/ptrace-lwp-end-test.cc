// How LWPs and processes end under tracing: the end of a process is one
// report, LWPs killed with it or by an exec are never reported, a kill
// from outside is always reported, and a detach leaves nothing of ours
// behind that would keep the program's parent from seeing its end.
//
// Every wait here is bounded: a lost report fails the test instead of
// blocking it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/compat/tracee-session.h"

namespace compat_test {
namespace {

class LwpEnd : public ::testing::Test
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

// The next report of S's process, within the bound; the test fails (and
// the status reads as 0) when none comes.
int
next_report (tracee_session &s)
{
  int status = 0;
  pid_t r = async_wait (s.pid (), &status);
  EXPECT_EQ (r, s.pid ()) << "no report";
  if (r == s.pid () && !WIFSTOPPED (status))
    s.forget ();
  return r == s.pid () ? status : 0;
}

// The parent's own waitpid for CHILD (no longer traced), bounded.
bool
parent_reaps (pid_t child, int *status)
{
  sigset_t chld;
  sigemptyset (&chld);
  sigaddset (&chld, SIGCHLD);
  for (int slices = 0; slices < 10; slices++)
    {
      if (::waitpid (child, status, WNOHANG) == child)
        return true;
      struct timespec slice = {1, 0};
      sigtimedwait (&chld, nullptr, &slice);
    }
  return false;
}

// Continues through births, reporting anything else.
int
skip_births (tracee_session &s, int *births = nullptr)
{
  for (;;)
    {
      int status = next_report (s);
      if (!WIFSTOPPED (status) || s.lwpinfo ().pl_flags != PL_FLAG_BORN)
        return status;
      if (births != nullptr)
        ++*births;
      s.resume ();
    }
}

struct exit_case
{
  const char *mode;
  int threads;   // made before the exit
};

class ExitWithThreads : public LwpEnd,
                        public ::testing::WithParamInterface<exit_case>
{
};

// exit () while other threads live, called by the first thread or by
// another: the process's end is the only report, with its status; no LWP
// reports its exit, the first one least of all.  The layer looks only
// once every thread has stopped on its way out.
TEST_P (ExitWithThreads, OneProcessExitAndNoLwpExits)
{
  sigchld_guard async;
  tracee_session s ({GetParam ().mode});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_LWP);
  s.run_to_ready ();
  for (int born = 0; born < GetParam ().threads; born++)
    {
      s.resume ();
      int status = next_report (s);
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (s.lwpinfo ().pl_flags, PL_FLAG_BORN);
    }
  std::vector<pid_t> all = thread_ids (s.pid ());
  ASSERT_EQ ((int) all.size (), GetParam ().threads + 1);
  s.resume ();
  ASSERT_EQ (write (s.to_child, "x", 1), 1);
  ASSERT_TRUE (wait_until_traced_stops (s.pid (), all));
  int status = skip_births (s);
  if (WIFSTOPPED (status))
    FAIL () << "an LWP report before the process's end: flags "
            << std::hex << s.lwpinfo ().pl_flags;
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 7);
}

INSTANTIATE_TEST_SUITE_P (Callers, ExitWithThreads,
                          ::testing::Values (exit_case {"exit-main", 2},
                                             exit_case {"exit-worker", 3}),
                          [] (const ::testing::TestParamInfo<exit_case> &i) {
                            std::string n = i.param.mode;
                            return n.substr (n.find ('-') + 1);
                          });

// An exec from a thread other than the first kills every other thread;
// the exec is reported, those ends are not, and the new program runs.
TEST_F (LwpEnd, ExecFromWorkerThread)
{
  sigchld_guard async;
  tracee_session s ({"exec-thread"});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_LWP);
  s.run_to_ready ();
  s.resume ();
  int births = 0;
  int status = skip_births (s, &births);
  ASSERT_TRUE (WIFSTOPPED (status)) << std::hex << status;
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  ASSERT_EQ (pl.pl_flags & PL_FLAG_EXITED, 0) << "an LWP the exec killed";
  ASSERT_NE (pl.pl_flags & PL_FLAG_EXEC, 0) << std::hex << pl.pl_flags;
  EXPECT_LE (births, 2);
  EXPECT_EQ (ptrace (PT_GETNUMLWPS, s.pid (), nullptr, 0), 1);

  // The new program prints its addresses and stops, then exits 3.
  s.resume ();
  status = next_report (s);
  ASSERT_TRUE (WIFSTOPPED (status)) << std::hex << status;
  ASSERT_EQ (WSTOPSIG (status), SIGUSR2);
  EXPECT_EQ (read_line (s.from_child).substr (0, 7), "marker=");
  s.resume ();
  status = next_report (s);
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 3);
}

// Two threads end at once; the first end is reported and continued, the
// second is reported straight away (it was held), and the debugger
// detaches.  The first thread's remains must not stay with the layer:
// the program's parent would never see the program end.
TEST_F (LwpEnd, DetachAfterReportedExitsLetsParentReap)
{
  sigchld_guard async;
  tracee_session s ({"pair"});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_LWP);
  s.run_to_ready ();
  lwpid_t main_lwp = s.lwpinfo ().pl_lwpid;
  s.resume ();
  int status = skip_births (s);
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGUSR2);
  std::vector<pid_t> workers;
  for (pid_t tid : thread_ids (s.pid ()))
    if (tid != s.pid ())
      workers.push_back (tid);
  ASSERT_EQ (workers.size (), 2u);
  // A birth still held comes first, before the program runs again.
  for (bool held = true; held;)
    {
      held = false;
      lwpid_t reporter = s.lwpinfo ().pl_lwpid;
      for (pid_t tid : workers)
        {
          lwpid_t id = tid | 0x40000000;
          if (id != reporter && s.lwpinfo (id).pl_flags == PL_FLAG_BORN)
            held = true;
        }
      if (held)
        {
          s.resume ();
          status = next_report (s);
          ASSERT_TRUE (WIFSTOPPED (status));
          ASSERT_EQ (s.lwpinfo ().pl_flags, PL_FLAG_BORN);
        }
    }

  int open_gate = 1;
  s.write_bytes (s.addr.watched, &open_gate, sizeof open_gate);
  s.resume ();
  ASSERT_TRUE (wait_until_traced_stops (s.pid (), workers))
    << "both threads stopped on their way out";
  std::set<lwpid_t> ended;
  for (int i = 0; i < 2; i++)
    {
      status = next_report (s);
      ASSERT_TRUE (WIFSTOPPED (status));
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      ASSERT_EQ (pl.pl_flags, PL_FLAG_EXITED);
      EXPECT_NE (pl.pl_lwpid, main_lwp);
      ended.insert (pl.pl_lwpid);
      if (i == 0)
        s.resume ();
    }
  EXPECT_EQ (ended.size (), 2u);
  ASSERT_EQ (ptrace (PT_DETACH, s.pid (), (caddr_t) 1, 0), 0);
  s.forget ();
  ASSERT_TRUE (parent_reaps (s.pid (), &status)) << "the program's end is held";
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

// The first thread ends while another lives on.  Its end is reported;
// memory stays readable; after a detach the program ends when its last
// thread does, and its parent sees that.
TEST_F (LwpEnd, DetachAfterFirstThreadEnded)
{
  sigchld_guard async;
  tracee_session s ({"main-exit"});
  set_mask (s.pid (), PTRACE_EXEC | PTRACE_LWP);
  s.run_to_ready ();
  lwpid_t main_lwp = s.lwpinfo ().pl_lwpid;
  s.resume ();
  int status = skip_births (s);
  ASSERT_TRUE (WIFSTOPPED (status));
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  ASSERT_EQ (pl.pl_flags, PL_FLAG_EXITED);
  EXPECT_EQ (pl.pl_lwpid, main_lwp);
  s.resume ();

  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  status = skip_births (s);
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGSTOP);
  EXPECT_EQ (ptrace (PT_GETNUMLWPS, s.pid (), nullptr, 0), 1);
  EXPECT_NE (s.read_word (s.addr.marker), 0u) << "memory is readable";
  ASSERT_EQ (ptrace (PT_DETACH, s.pid (), (caddr_t) 1, 0), 0);
  s.forget ();
  close (s.to_child);
  s.to_child = -1;
  ASSERT_TRUE (parent_reaps (s.pid (), &status)) << "the program's end is held";
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

// Attaching to and detaching from a program that keeps making threads,
// again and again, with LWP events as the debugger enables them.
TEST_F (LwpEnd, RepeatedAttachAndDetachOfThreadSpawner)
{
  sigchld_guard async;
  int in[2], out[2];
  ASSERT_EQ (pipe2 (in, O_CLOEXEC), 0);
  ASSERT_EQ (pipe2 (out, O_CLOEXEC), 0);
  const char *path = tracee_path ();
  pid_t pid = fork ();
  if (pid == 0)
    {
      dup2 (in[0], 0);
      dup2 (out[1], 1);
      execl (path, "tracee", "spawn", (char *) nullptr);
      _exit (127);
    }
  close (in[0]);
  close (out[1]);
  // The program prints its addresses, and its own SIGUSR2 is ignored.
  EXPECT_EQ (read_line (out[0]).substr (0, 7), "marker=");

  for (int round = 0; round < 10 && !HasFatalFailure (); round++)
    {
      ASSERT_EQ (ptrace (PT_ATTACH, pid, nullptr, 0), 0) << strerror (errno);
      int status;
      ASSERT_EQ (async_wait (pid, &status), pid);
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (WSTOPSIG (status), SIGSTOP);
      set_mask (pid, PTRACE_EXEC | PTRACE_LWP | PTRACE_FORK | PTRACE_VFORK);
      // Let some threads come and go, then stop and let go.
      int ends = 0;
      bool stopping = false;
      for (;;)
        {
          ASSERT_EQ (ptrace (PT_CONTINUE, pid, (caddr_t) 1, 0), 0);
          ASSERT_EQ (async_wait (pid, &status), pid);
          ASSERT_TRUE (WIFSTOPPED (status)) << std::hex << status;
          struct ptrace_lwpinfo pl;
          ASSERT_EQ (ptrace (PT_LWPINFO, pid, (caddr_t) &pl, sizeof pl), 0);
          if (pl.pl_flags == PL_FLAG_EXITED && ++ends == 3 && !stopping)
            {
              ASSERT_EQ (fbsd_kill (pid, SIGSTOP), 0);
              stopping = true;
            }
          if (stopping && WSTOPSIG (status) == SIGSTOP
              && (pl.pl_flags & PL_FLAG_SI) != 0)
            break;
        }
      ASSERT_EQ (ptrace (PT_DETACH, pid, (caddr_t) 1, 0), 0);
    }
  close (in[1]);
  close (out[0]);
  int status;
  ASSERT_TRUE (parent_reaps (pid, &status)) << "the program's end is held";
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 5);
}

struct kill_case
{
  const char *name;
  bool lwp_events;
};

class KillNine : public LwpEnd, public ::testing::WithParamInterface<kill_case>
{
protected:
  void start (tracee_session &s)
  {
    if (GetParam ().lwp_events)
      set_mask (s.pid (), PTRACE_EXEC | PTRACE_LWP);
    s.run_to_ready ();
  }
};

// A kill -9 that comes while the program is making threads, before the
// layer has looked at their creation.
TEST_P (KillNine, WhileRunning)
{
  sigchld_guard async;
  tracee_session s ({"spin-threads"});
  start (s);
  s.resume ();
  // A new thread exists: its creator is held in its report of the
  // creation, which nobody has looked at yet.
  while (thread_ids (s.pid ()).size () < 2)
    ;
  ASSERT_EQ (::kill (s.pid (), SIGKILL), 0);
  int status = 0;
  do
    {
      status = next_report (s);
      if (WIFSTOPPED (status))
        s.resume ();
    }
  while (WIFSTOPPED (status) && !HasFailure ());
  ASSERT_TRUE (WIFSIGNALED (status)) << std::hex << status;
  EXPECT_EQ (WTERMSIG (status), SIGKILL);
}

// A kill -9 while the process is stopped for the debugger: reported
// without a resume.
TEST_P (KillNine, WhileStopped)
{
  sigchld_guard async;
  tracee_session s ({"spin-threads"});
  start (s);
  s.resume ();
  if (GetParam ().lwp_events)
    for (int born = 0; born < 2; born++)
      {
        int status = next_report (s);
        ASSERT_TRUE (WIFSTOPPED (status));
        ASSERT_EQ (s.lwpinfo ().pl_flags, PL_FLAG_BORN);
        s.resume ();
      }
  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  int status = skip_births (s);
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGSTOP);

  ASSERT_EQ (::kill (s.pid (), SIGKILL), 0);
  status = next_report (s);
  ASSERT_TRUE (WIFSIGNALED (status)) << std::hex << status;
  EXPECT_EQ (WTERMSIG (status), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P (Events, KillNine,
                          ::testing::Values (kill_case {"plain", false},
                                             kill_case {"lwp", true}),
                          [] (const ::testing::TestParamInfo<kill_case> &i) {
                            return std::string (i.param.name);
                          });

} // namespace
} // namespace compat_test
