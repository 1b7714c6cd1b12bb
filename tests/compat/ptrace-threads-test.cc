// Multi-threaded programs: every stop is a stop of the whole process, LWPs
// are born and exit as events, and events that several LWPs have at once
// are reported one at a time.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "tests/compat/tracee-session.h"

namespace compat_test {
namespace {

class Threads : public ::testing::Test
{
protected:
  void SetUp () override { alarm (60); }
  void TearDown () override { alarm (0); }
};

std::set<lwpid_t>
lwp_list (pid_t pid)
{
  int n = ptrace (PT_GETNUMLWPS, pid, nullptr, 0);
  EXPECT_GT (n, 0);
  std::vector<lwpid_t> ids (n > 0 ? n : 0);
  EXPECT_EQ (ptrace (PT_GETLWPLIST, pid, (caddr_t) ids.data (), n), n);
  return std::set<lwpid_t> (ids.begin (), ids.end ());
}

void
enable_events (pid_t pid, int bits)
{
  int mask = 0;
  ASSERT_EQ (ptrace (PT_GET_EVENT_MASK, pid, (caddr_t) &mask, sizeof mask), 0);
  EXPECT_EQ (mask, PTRACE_DEFAULT);
  mask |= bits;
  ASSERT_EQ (ptrace (PT_SET_EVENT_MASK, pid, (caddr_t) &mask, sizeof mask), 0);
}

// Four threads hit one breakpoint three times each.  However the hits
// interleave, each is reported once, by the LWP that hit it, while every
// other LWP is stopped; births and exits come as their own events.  Each
// hit is stepped over with the other LWPs suspended, as the debugger does.
TEST_F (Threads, EveryEventReportedOnceWithTheWholeProcessStopped)
{
  const int nthreads = 4, loops = 3;
  tracee_session s ({"threads", std::to_string (nthreads), std::to_string (loops)});
  enable_events (s.pid (), PTRACE_LWP);
  s.run_to_ready ();

  unsigned char int3 = 0xcc;
  unsigned char original = (unsigned char) s.read_word (s.addr.marker);
  s.write_bytes (s.addr.marker, &int3, 1);

  std::map<lwpid_t, int> hits;
  std::set<lwpid_t> born, exited;
  int pending_seen = 0;
  s.resume ();
  bool have_status = false;
  int status = 0;
  for (;;)
    {
      if (!have_status)
        status = s.wait ();
      have_status = false;
      if (!WIFSTOPPED (status))
        {
          ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
          EXPECT_EQ (WEXITSTATUS (status), 0);
          break;
        }
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      EXPECT_NE (pl.pl_lwpid, s.pid ());
      EXPECT_EQ (lwp_list (s.pid ()).count (pl.pl_lwpid), 1u);

      if (pl.pl_flags == PL_FLAG_BORN)
        {
          EXPECT_TRUE (born.insert (pl.pl_lwpid).second) << "born twice";
          s.resume ();
          continue;
        }
      if (pl.pl_flags == PL_FLAG_EXITED)
        {
          EXPECT_TRUE (exited.insert (pl.pl_lwpid).second) << "exited twice";
          EXPECT_TRUE (born.count (pl.pl_lwpid)) << "exit of an unknown LWP";
          // Once the process runs on, the exited LWP is gone.
          lwpid_t gone = pl.pl_lwpid;
          s.resume ();
          status = s.wait ();
          have_status = true;
          if (WIFSTOPPED (status))
            {
              EXPECT_EQ (lwp_list (s.pid ()).count (gone), 0u);
              struct ptrace_lwpinfo dead;
              EXPECT_EQ (ptrace (PT_LWPINFO, gone, (caddr_t) &dead, sizeof dead), -1);
              EXPECT_EQ (errno, ESRCH);
            }
          continue;
        }
      ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
      ASSERT_EQ (pl.pl_flags, PL_FLAG_SI);
      ASSERT_EQ (pl.pl_siginfo.si_code, TRAP_BRKPT);
      hits[pl.pl_lwpid]++;

      // Other LWPs may hold hits of their own, visible but not reported.
      std::set<lwpid_t> others = lwp_list (s.pid ());
      others.erase (pl.pl_lwpid);
      for (lwpid_t other : others)
        {
          struct ptrace_lwpinfo opl = s.lwpinfo (other);
          EXPECT_EQ (opl.pl_lwpid, other);
          if (opl.pl_flags == PL_FLAG_SI && opl.pl_siginfo.si_code == TRAP_BRKPT)
            pending_seen++;
        }

      struct reg r = s.regs (pl.pl_lwpid);
      ASSERT_EQ ((uint64_t) r.r_rip, s.addr.marker + 1);
      r.r_rip = (int64_t) s.addr.marker;
      ASSERT_EQ (ptrace (PT_SETREGS, pl.pl_lwpid, (caddr_t) &r, 0), 0);
      s.write_bytes (s.addr.marker, &original, 1);
      for (lwpid_t other : others)
        ASSERT_EQ (ptrace (PT_SUSPEND, other, nullptr, 0), 0);
      s.resume (PT_STEP, 0, pl.pl_lwpid);
      status = s.wait ();
      ASSERT_TRUE (WIFSTOPPED (status));
      struct ptrace_lwpinfo step = s.lwpinfo ();
      EXPECT_EQ (step.pl_lwpid, pl.pl_lwpid) << "only the stepped LWP ran";
      EXPECT_EQ (step.pl_siginfo.si_code, TRAP_TRACE);
      for (lwpid_t other : others)
        ASSERT_EQ (ptrace (PT_RESUME, other, nullptr, 0), 0);
      s.write_bytes (s.addr.marker, &int3, 1);
      s.resume ();
    }
  EXPECT_EQ ((int) born.size (), nthreads);
  EXPECT_EQ (exited, born);
  EXPECT_EQ ((int) hits.size (), nthreads);
  for (auto &h : hits)
    EXPECT_EQ (h.second, loops) << "LWP " << h.first;
  RecordProperty ("pending_seen", pending_seen);
}

// Wait until the word at ADDR, read while the program runs, has moved on
// by at least DELTA from FROM.
void
wait_for_progress (tracee_session &s, uint64_t addr, int from, int delta)
{
  while (s.read_int (addr) - from < delta)
    ;
}

TEST_F (Threads, SuspendedLwpStaysPut)
{
  tracee_session s ({"spin-threads"});
  enable_events (s.pid (), PTRACE_LWP);
  s.run_to_ready ();
  std::vector<lwpid_t> spinners;
  s.resume ();
  while (spinners.size () < 2)
    {
      int status = s.wait ();
      ASSERT_TRUE (WIFSTOPPED (status));
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      ASSERT_EQ (pl.pl_flags, PL_FLAG_BORN);
      spinners.push_back (pl.pl_lwpid);
      s.resume ();
    }
  uint64_t p0 = s.addr.progress, p1 = s.addr.progress + 4;
  wait_for_progress (s, p0, 0, 1000);
  wait_for_progress (s, p1, 0, 1000);

  // Stop, suspend one of the spinning threads, run again: one counter
  // moves on, the other stays where it was.
  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGSTOP);
  ASSERT_EQ (ptrace (PT_SUSPEND, spinners[1], nullptr, 0), 0);
  int a = s.read_int (p0), b = s.read_int (p1);
  s.resume ();
  while ((s.read_int (p0) - a) + (s.read_int (p1) - b) < 200000)
    ;
  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_NE (pl.pl_lwpid, spinners[1]) << "a suspended LWP takes no signal";
  int a2 = s.read_int (p0), b2 = s.read_int (p1);
  EXPECT_TRUE ((a2 == a) != (b2 == b)) << a << " " << a2 << " " << b << " " << b2;
  uint64_t frozen_at = a2 == a ? p0 : p1;
  int frozen = a2 == a ? a : b;

  ASSERT_EQ (ptrace (PT_RESUME, spinners[1], nullptr, 0), 0);
  s.resume ();
  wait_for_progress (s, frozen_at, frozen, 1000);
}

TEST_F (Threads, LwpInformationOfOneLwp)
{
  tracee_session s ({"spin-threads"});
  enable_events (s.pid (), PTRACE_LWP);
  s.run_to_ready ();
  lwpid_t main_lwp = s.lwpinfo ().pl_lwpid;
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  struct ptrace_lwpinfo born = s.lwpinfo ();
  ASSERT_EQ (born.pl_flags, PL_FLAG_BORN);
  EXPECT_EQ (born.pl_event, PL_EVENT_NONE);
  EXPECT_NE (born.pl_lwpid, main_lwp);
  // Asked by its own id, the new LWP shows the same; the first LWP shows
  // no event; a second new LWP, if it exists already, holds its birth.
  struct ptrace_lwpinfo again = s.lwpinfo (born.pl_lwpid);
  EXPECT_EQ (again.pl_flags, PL_FLAG_BORN);
  std::set<lwpid_t> all = lwp_list (s.pid ());
  EXPECT_GE (all.size (), 2u);
  EXPECT_LE (all.size (), 3u);
  EXPECT_EQ (all.count (main_lwp), 1u);
  for (lwpid_t id : all)
    {
      if (id == born.pl_lwpid)
        continue;
      struct ptrace_lwpinfo other = s.lwpinfo (id);
      EXPECT_EQ (other.pl_lwpid, id);
      if (id != main_lwp)
        {
          EXPECT_EQ (other.pl_flags, PL_FLAG_BORN);
          continue;
        }
      EXPECT_EQ (other.pl_event, PL_EVENT_NONE);
      EXPECT_EQ (other.pl_flags, 0);
      // Threads without a name of their own carry the command's.
      std::string command = tracee_path ();
      command = command.substr (command.rfind ('/') + 1);
      EXPECT_EQ (other.pl_tdname, command.substr (0, 15));
      struct reg r = s.regs (id);
      EXPECT_EQ (r.r_cs, FBSD_GSEL_UCODE);
    }
}

// Two threads are stopped at one breakpoint before the layer looks: the
// second hit is held and reported once the first is continued, from
// within PT_CONTINUE.  A debugger that sleeps until SIGCHLD must still
// hear of it.
TEST_F (Threads, HeldEventWakesAsyncWaiter)
{
  tracee_session s ({"pair"});
  s.run_to_ready ();
  lwpid_t main_lwp = s.lwpinfo ().pl_lwpid;
  // The program stops again once both threads wait at the gate.
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGUSR2);
  std::vector<pid_t> workers;
  for (lwpid_t id : lwp_list (s.pid ()))
    if (id != main_lwp)
      workers.push_back (id & ~0x40000000);
  ASSERT_EQ (workers.size (), 2u);

  unsigned char int3 = 0xcc;
  unsigned char original = (unsigned char) s.read_word (s.addr.marker);
  s.write_bytes (s.addr.marker, &int3, 1);
  int open_gate = 1;
  s.write_bytes (s.addr.watched, &open_gate, sizeof open_gate);

  sigchld_guard async;
  s.resume ();
  ASSERT_TRUE (wait_until_traced_stops (s.pid (), workers))
    << "both threads hit the breakpoint";
  std::set<lwpid_t> reporters;
  for (int hit = 0; hit < 2; hit++)
    {
      ASSERT_EQ (async_wait (s.pid (), &status), s.pid ())
        << "no wake-up for hit " << hit;
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      ASSERT_EQ (pl.pl_siginfo.si_code, TRAP_BRKPT);
      EXPECT_TRUE (reporters.insert (pl.pl_lwpid).second);
      // The debugger polls once more after an event: nothing now.
      int later;
      EXPECT_EQ (fbsd_waitpid (s.pid (), &later, WNOHANG), 0);
      sigchld_guard::drain ();

      s.write_bytes (s.addr.marker, &original, 1);
      struct reg r = s.regs (pl.pl_lwpid);
      ASSERT_EQ ((uint64_t) r.r_rip, s.addr.marker + 1);
      r.r_rip = (int64_t) s.addr.marker;
      ASSERT_EQ (ptrace (PT_SETREGS, pl.pl_lwpid, (caddr_t) &r, 0), 0);
      s.resume ();
    }
  ASSERT_EQ (async_wait (s.pid (), &status), s.pid ());
  s.forget ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0) << "each thread passed the marker once";
}

// Stepping one instruction at a time through pthread_create, across the
// system call that makes the thread: every step is a trace trap of the
// stepped LWP, and the new LWP is born on the way.
TEST_F (Threads, StepAcrossThreadCreation)
{
  tracee_session s ({"step-thread"});
  enable_events (s.pid (), PTRACE_LWP);
  s.run_to_ready ();
  lwpid_t main_lwp = s.lwpinfo ().pl_lwpid;
  int steps = 0, births = 0;
  uint64_t pc = (uint64_t) s.regs ().r_rip;
  for (;;)
    {
      s.resume (PT_STEP, 0, main_lwp);
      int status = s.wait ();
      if (!WIFSTOPPED (status))
        {
          ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
          EXPECT_EQ (WEXITSTATUS (status), 0);
          break;
        }
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      if (pl.pl_flags == PL_FLAG_BORN)
        {
          births++;
          continue;
        }
      ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
      ASSERT_EQ (pl.pl_lwpid, main_lwp) << "only the stepped LWP traps";
      ASSERT_EQ (pl.pl_flags, PL_FLAG_SI);
      ASSERT_EQ (pl.pl_siginfo.si_code, TRAP_TRACE)
        << "step " << steps << " from " << std::hex << pc;
      pc = (uint64_t) s.regs (main_lwp).r_rip;
      steps++;
    }
  EXPECT_EQ (births, 1);
  RecordProperty ("steps", steps);
}

} // namespace
} // namespace compat_test
