// Starting, stopping, stepping and signalling one traced program.

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "tests/compat/tracee-session.h"

namespace compat_test {
namespace {

class RunControl : public ::testing::Test
{
protected:
  // A hang in the layer fails the test instead of blocking the suite.
  void SetUp () override { alarm (60); }
  void TearDown () override { alarm (0); }
};

TEST_F (RunControl, ExecStopThenExitStatus)
{
  tracee_session s ({"exit", "5"});
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_NE (pl.pl_lwpid, s.pid ()) << "LWP ids never equal the process id";
  EXPECT_EQ (ptrace (PT_GETNUMLWPS, s.pid (), nullptr, 0), 1);
  int status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 5);
}

TEST_F (RunControl, BreakpointWrittenIntoTextIsHit)
{
  tracee_session s ({"bp"});
  s.run_to_ready ();

  // Text is read-only; the write must still land.
  uint64_t original = s.read_word (s.addr.marker);
  unsigned char int3 = 0xcc;
  s.write_bytes (s.addr.marker, &int3, 1);
  EXPECT_EQ (s.read_word (s.addr.marker) & 0xff, 0xccu);

  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
  EXPECT_EQ (pl.pl_event, PL_EVENT_SIGNAL);
  EXPECT_EQ (pl.pl_siginfo.si_signo, SIGTRAP);
  EXPECT_EQ (pl.pl_siginfo.si_code, TRAP_BRKPT);
  struct reg r = s.regs ();
  EXPECT_EQ ((uint64_t) r.r_rip, s.addr.marker + 1);
  EXPECT_EQ ((uint64_t) pl.pl_siginfo.si_addr, s.addr.marker + 1)
    << "the address of a trap is the pc";

  // Put the byte back, move the pc back over the breakpoint and finish.
  s.write_bytes (s.addr.marker, &original, 1);
  r.r_rip = (int64_t) s.addr.marker;
  ASSERT_EQ (ptrace (PT_SETREGS, s.pid (), (caddr_t) &r, 0), 0);
  int exit_status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (exit_status));
  EXPECT_EQ (WEXITSTATUS (exit_status), 0) << "marker ran exactly once";
}

TEST_F (RunControl, SingleStepReportsTraceTrap)
{
  tracee_session s ({"exit", "0"});
  struct reg before = s.regs ();
  for (int i = 0; i < 3; i++)
    {
      s.resume (PT_STEP);
      int status = s.wait ();
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
      EXPECT_EQ (pl.pl_siginfo.si_code, TRAP_TRACE);
    }
  struct reg after = s.regs ();
  EXPECT_NE (after.r_rip, before.r_rip);
  EXPECT_NE (after.r_rip - before.r_rip, 0);
}

TEST_F (RunControl, RegistersRoundTrip)
{
  tracee_session s ({"exit", "0"});
  struct reg r = s.regs ();
  EXPECT_EQ (r.r_cs, FBSD_GSEL_UCODE) << "the 64-bit code selector";
  EXPECT_NE (r.r_rsp, 0);

  struct reg changed = r;
  changed.r_rax = 0x1122334455667788;
  changed.r_r15 = -2;
  changed.r_rbx = 77;
  ASSERT_EQ (ptrace (PT_SETREGS, s.pid (), (caddr_t) &changed, 0), 0)
    << strerror (errno);
  struct reg back = s.regs ();
  EXPECT_EQ (back.r_rax, changed.r_rax);
  EXPECT_EQ (back.r_r15, changed.r_r15);
  EXPECT_EQ (back.r_rbx, changed.r_rbx);
  EXPECT_EQ (back.r_cs, FBSD_GSEL_UCODE);
  EXPECT_EQ (back.r_rip, r.r_rip);

  uint64_t fsbase = 0;
  EXPECT_EQ (ptrace (PT_GETFSBASE, s.pid (), (caddr_t) &fsbase, 0), 0);

  uint64_t orig_rax = 0;
  EXPECT_EQ (ptrace (PT_GETORIGRAX, s.pid (), (caddr_t) &orig_rax, 0), 0);
  EXPECT_EQ (orig_rax, 59u) << "stopped on the way out of execve";

  ASSERT_EQ (ptrace (PT_SETREGS, s.pid (), (caddr_t) &r, 0), 0);
  int status = s.run_to_exit ();
  EXPECT_TRUE (WIFEXITED (status));
}

TEST_F (RunControl, RegisterSetsByNoteType)
{
  tracee_session s ({"exit", "0"});
  // An empty vector asks for the size.
  struct iovec iov = {nullptr, 0};
  ASSERT_EQ (ptrace (PT_GETREGSET, s.pid (), (caddr_t) &iov, FBSD_NT_PRSTATUS), 0);
  EXPECT_EQ (iov.iov_len, sizeof (struct reg));
  iov = {nullptr, 0};
  ASSERT_EQ (ptrace (PT_GETREGSET, s.pid (), (caddr_t) &iov, FBSD_NT_FPREGSET), 0);
  EXPECT_EQ (iov.iov_len, 512u);

  struct reg r;
  iov = {&r, sizeof r};
  ASSERT_EQ (ptrace (PT_GETREGSET, s.pid (), (caddr_t) &iov, FBSD_NT_PRSTATUS), 0);
  EXPECT_EQ (r.r_rip, s.regs ().r_rip);
  EXPECT_EQ (r.r_cs, FBSD_GSEL_UCODE);
  r.r_r12 = 12345;
  ASSERT_EQ (ptrace (PT_SETREGSET, s.pid (), (caddr_t) &iov, FBSD_NT_PRSTATUS), 0);
  EXPECT_EQ (s.regs ().r_r12, 12345);

  char small[8];
  iov = {small, sizeof small};
  EXPECT_EQ (ptrace (PT_GETREGSET, s.pid (), (caddr_t) &iov, FBSD_NT_PRSTATUS), -1);
}

struct step_case
{
  const char *name;
  const char *program;   // null: not built here
};

class StepOverSystemCall : public RunControl,
                           public ::testing::WithParamInterface<step_case>
{
};

// Stepping over a system-call instruction is a trace trap like any other
// step: the host reports it with its breakpoint code, and a debugger that
// took it for a breakpoint would move the pc back into the instruction.
TEST_P (StepOverSystemCall, IsATraceTrap)
{
  if (GetParam ().program == nullptr)
    GTEST_SKIP () << "no 32-bit toolchain";
  tracee_session s ({"step-syscall"}, GetParam ().program);
  s.run_to_ready ();
  const uint64_t insn = s.addr.syscall_insn;

  // Run to the instruction as the debugger does: a breakpoint there, then
  // the pc moved back onto the restored instruction.
  unsigned char original = (unsigned char) s.read_word (insn);
  unsigned char int3 = 0xcc;
  s.write_bytes (insn, &int3, 1);
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  ASSERT_EQ (s.lwpinfo ().pl_siginfo.si_code, TRAP_BRKPT);
  s.write_bytes (insn, &original, 1);
  struct reg r = s.regs ();
  ASSERT_EQ ((uint64_t) r.r_rip, insn + 1);
  r.r_rip = (int64_t) insn;
  ASSERT_EQ (ptrace (PT_SETREGS, s.pid (), (caddr_t) &r, 0), 0);

  s.resume (PT_STEP);
  status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
  EXPECT_EQ (pl.pl_siginfo.si_code, TRAP_TRACE);
  r = s.regs ();
  EXPECT_EQ ((uint64_t) r.r_rip, insn + 2) << "just past the instruction";
  EXPECT_EQ ((uint64_t) pl.pl_siginfo.si_addr, insn + 2);
  EXPECT_EQ ((uint32_t) r.r_rax, (uint32_t) s.pid ()) << "the call was made";

  status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

INSTANTIATE_TEST_SUITE_P (
  Programs, StepOverSystemCall,
  ::testing::Values (step_case {"syscall64", COMPAT_TRACEE},
#ifdef COMPAT_TRACEE32
                     step_case {"int80", COMPAT_TRACEE32}
#else
                     step_case {"int80", nullptr}
#endif
                     ),
  [] (const ::testing::TestParamInfo<step_case> &i) {
    return std::string (i.param.name);
  });

// A step that delivers a signal with a handler stops at the handler's
// first instruction; that too is a trace trap.
TEST_F (RunControl, StepIntoSignalHandler)
{
  tracee_session s ({"signals"});
  s.run_to_ready ();
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGUSR1);

  s.resume (PT_STEP, SIGUSR1);
  status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
  EXPECT_EQ (pl.pl_siginfo.si_signo, SIGTRAP);
  EXPECT_EQ (pl.pl_siginfo.si_code, TRAP_TRACE);
  EXPECT_EQ ((uint64_t) s.regs ().r_rip, s.addr.handler);
  EXPECT_EQ ((uint64_t) pl.pl_siginfo.si_addr, s.addr.handler);

  // The second SIGUSR1 is suppressed: the handler ran once.
  s.resume ();
  status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGUSR1);
  s.resume (PT_CONTINUE, 0);
  status = s.wait ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 1);
}

// A 32-bit program's registers come through the same 64-bit record, with
// the 32-bit code selector the description code expects.
TEST_F (RunControl, ThirtyTwoBitProgram)
{
#ifndef COMPAT_TRACEE32
  GTEST_SKIP () << "no 32-bit toolchain";
#else
  pid_t child = vfork ();
  if (child == 0)
    {
      ptrace (PT_TRACE_ME, 0, nullptr, 0);
      execl (COMPAT_TRACEE32, "tracee32", (char *) nullptr);
      _exit (127);
    }
  int status;
  ASSERT_EQ (fbsd_waitpid (child, &status, 0), child);
  ASSERT_TRUE (WIFSTOPPED (status));
  struct reg r;
  ASSERT_EQ (ptrace (PT_GETREGS, child, (caddr_t) &r, 0), 0);
  EXPECT_EQ (r.r_cs, FBSD_GSEL_UCODE32);
  EXPECT_LT ((uint64_t) r.r_rip, 1ull << 32);
  EXPECT_LT ((uint64_t) r.r_rsp, 1ull << 32);
  r.r_rbx = 0x1234;
  ASSERT_EQ (ptrace (PT_SETREGS, child, (caddr_t) &r, 0), 0);
  struct reg back;
  ASSERT_EQ (ptrace (PT_GETREGS, child, (caddr_t) &back, 0), 0);
  EXPECT_EQ (back.r_rbx, 0x1234);
  EXPECT_EQ (back.r_cs, FBSD_GSEL_UCODE32);
  ASSERT_EQ (ptrace (PT_CONTINUE, child, (caddr_t) 1, 0), 0);
  ASSERT_EQ (fbsd_waitpid (child, &status, 0), child);
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 4);
#endif
}

TEST_F (RunControl, FloatingPointAndExtendedState)
{
  tracee_session s ({"exit", "0"});
  struct fpreg fp;
  ASSERT_EQ (ptrace (PT_GETFPREGS, s.pid (), (caddr_t) &fp, 0), 0);
  uint32_t mxcsr;
  memcpy (&mxcsr, (char *) &fp + 24, sizeof mxcsr);
  EXPECT_EQ (mxcsr, 0x1f80u) << "a fresh program's SSE control word";

  struct ptrace_xstate_info info;
  if (ptrace (PT_GETXSTATE_INFO, s.pid (), (caddr_t) &info, sizeof info) != 0)
    GTEST_SKIP () << "no XSAVE on this processor";
  EXPECT_GE (info.xsave_len, 576u);
  EXPECT_EQ (info.xsave_mask & 3, 3u) << "x87 and SSE are always enabled";
  std::vector<char> area (info.xsave_len);
  ASSERT_EQ (ptrace (PT_GETXSTATE, s.pid (), area.data (), (int) area.size ()), 0)
    << strerror (errno);
  EXPECT_EQ (memcmp (area.data () + 24, &mxcsr, 4), 0);
  uint64_t xcr0;
  memcpy (&xcr0, area.data () + 464, sizeof xcr0);
  EXPECT_EQ (xcr0, info.xsave_mask);
}

TEST_F (RunControl, HardwareWatchpoint)
{
  tracee_session s ({"watch"});
  s.run_to_ready ();

  struct dbreg d;
  ASSERT_EQ (ptrace (PT_GETDBREGS, s.pid (), (caddr_t) &d, 0), 0);
  d.dr[0] = s.addr.watched;
  d.dr[7] = 0x1 | (0x1 << 16) | (0x3 << 18);   // L0, write, 4 bytes
  if (ptrace (PT_SETDBREGS, s.pid (), (caddr_t) &d, 0) != 0)
    GTEST_SKIP () << "the kernel refuses debug registers: " << strerror (errno);

  for (int expected = 1; expected <= 2; expected++)
    {
      s.resume ();
      int status = s.wait ();
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
      EXPECT_EQ (pl.pl_siginfo.si_code, TRAP_TRACE);
      struct dbreg hit;
      ASSERT_EQ (ptrace (PT_GETDBREGS, s.pid (), (caddr_t) &hit, 0), 0);
      EXPECT_EQ (hit.dr[6] & 0xf, 1u) << "DR0 fired, and only DR0: DR6 was "
                                         "cleared when the program resumed";
      EXPECT_EQ (s.read_int (s.addr.watched), expected);
    }
  memset (&d, 0, sizeof d);
  ASSERT_EQ (ptrace (PT_SETDBREGS, s.pid (), (caddr_t) &d, 0), 0);
  int status = s.run_to_exit ();
  EXPECT_TRUE (WIFEXITED (status));
}

TEST_F (RunControl, DebugRegisterReservedBitsRefused)
{
  tracee_session s ({"exit", "0"});
  struct dbreg d;
  memset (&d, 0, sizeof d);
  d.dr[7] = 1ull << 12;
  EXPECT_EQ (ptrace (PT_SETDBREGS, s.pid (), (caddr_t) &d, 0), -1);
  EXPECT_EQ (errno, EINVAL);
}

TEST_F (RunControl, SignalsDeliveredAndSuppressed)
{
  tracee_session s ({"signals"});
  s.run_to_ready ();

  // The first SIGUSR1 is passed on, the second suppressed.
  s.resume ();
  for (int pass : {SIGUSR1, 0})
    {
      int status = s.wait ();
      ASSERT_TRUE (WIFSTOPPED (status));
      ASSERT_EQ (WSTOPSIG (status), SIGUSR1);
      struct ptrace_lwpinfo pl = s.lwpinfo ();
      EXPECT_EQ (pl.pl_flags, PL_FLAG_SI);
      EXPECT_EQ (pl.pl_siginfo.si_signo, SIGUSR1);
      EXPECT_EQ (pl.pl_siginfo.si_code, FBSD_SI_LWP) << "raise () names a thread";
      EXPECT_EQ (pl.pl_siginfo.si_pid, s.pid ());
      s.resume (PT_CONTINUE, pass);
    }
  int status = s.wait ();
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 1) << "the handler ran once";
}

TEST_F (RunControl, SignalFromKillIsUserSent)
{
  tracee_session s ({"block"});
  s.run_to_ready ();
  s.resume ();
  ASSERT_EQ (fbsd_kill (s.pid (), SIGUSR1), 0);
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGUSR1);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_EQ (pl.pl_siginfo.si_code, FBSD_SI_USER);
  EXPECT_EQ (pl.pl_siginfo.si_pid, getpid ());
  EXPECT_EQ (pl.pl_siginfo.si_uid, getuid ());
}

TEST_F (RunControl, DivideByZeroCode)
{
  tracee_session s ({"fpe"});
  s.run_to_ready ();
  s.resume ();
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGFPE);
  struct ptrace_lwpinfo pl = s.lwpinfo ();
  EXPECT_EQ (pl.pl_siginfo.si_code, FBSD_FPE_INTDIV);
  EXPECT_NE (pl.pl_siginfo.si_addr, nullptr);
}

TEST_F (RunControl, SystemCallEntryAndExit)
{
  tracee_session s ({"syscall"});
  s.run_to_ready ();
  s.resume (PT_SYSCALL);
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo entry = s.lwpinfo ();
  ASSERT_EQ (entry.pl_flags & (PL_FLAG_SCE | PL_FLAG_SCX), PL_FLAG_SCE);

  s.resume (PT_SYSCALL);
  status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  struct ptrace_lwpinfo exit_info = s.lwpinfo ();
  EXPECT_EQ (exit_info.pl_flags & (PL_FLAG_SCE | PL_FLAG_SCX), PL_FLAG_SCX);
  EXPECT_EQ (exit_info.pl_syscall_code, entry.pl_syscall_code);
  // The host's numbers, and six arguments always.
  EXPECT_EQ (entry.pl_syscall_code, (unsigned) SYS_getppid);
  EXPECT_EQ (entry.pl_syscall_narg, 6u);
  EXPECT_EQ (exit_info.pl_syscall_narg, 6u);

  // A plain continue reports no system calls.
  status = s.run_to_exit ();
  EXPECT_TRUE (WIFEXITED (status));
}

TEST_F (RunControl, MovingPcOutOfInterruptedSystemCall)
{
  tracee_session s ({"block"});
  s.run_to_ready ();
  s.resume ();
  // Interrupt the read () the program is blocked in, as the debugger's
  // own stop request does.
  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGSTOP);

  struct reg r = s.regs ();
  r.r_rip = (int64_t) s.addr.escape;
  r.r_rsp = (r.r_rsp & ~0xfll) - 8;
  ASSERT_EQ (ptrace (PT_SETREGS, s.pid (), (caddr_t) &r, 0), 0);
  s.resume (PT_CONTINUE, 0);
  status = s.wait ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 42) << "the call was not restarted";
}

TEST_F (RunControl, OneStopForTheDebuggersSigstop)
{
  tracee_session s ({"block"});
  s.run_to_ready ();
  s.resume ();
  ASSERT_EQ (fbsd_kill (s.pid (), SIGSTOP), 0);
  int status = s.wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGSTOP);
  // Swallowed: nothing else is reported once the program runs on.
  s.resume ();
  int later;
  EXPECT_EQ (fbsd_waitpid (s.pid (), &later, WNOHANG), 0);
  // Closing its input ends the program normally.
  close (s.to_child);
  s.to_child = -1;
  status = s.wait ();
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 0);
}

TEST_F (RunControl, KillEndsTheProcess)
{
  tracee_session s ({"block"});
  s.run_to_ready ();
  ASSERT_EQ (ptrace (PT_KILL, s.pid (), nullptr, 0), 0);
  int status = s.wait ();
  ASSERT_TRUE (WIFSIGNALED (status));
  EXPECT_EQ (WTERMSIG (status), SIGKILL);
  EXPECT_EQ (ptrace (PT_CONTINUE, s.pid (), (caddr_t) 1, 0), -1);
  EXPECT_EQ (errno, ESRCH);
}

TEST_F (RunControl, RequestsOnRunningProcessAreBusy)
{
  tracee_session s ({"block"});
  s.run_to_ready ();
  s.resume ();
  struct ptrace_lwpinfo pl;
  EXPECT_EQ (ptrace (PT_LWPINFO, s.pid (), (caddr_t) &pl, sizeof pl), -1);
  EXPECT_EQ (errno, EBUSY);
  struct reg r;
  EXPECT_EQ (ptrace (PT_GETREGS, s.pid (), (caddr_t) &r, 0), -1);
  EXPECT_EQ (errno, EBUSY);
  EXPECT_EQ (ptrace (PT_CONTINUE, s.pid (), (caddr_t) 1, 0), -1);
  EXPECT_EQ (errno, EBUSY);
  // Memory stays readable while it runs.
  EXPECT_NE (s.read_word (s.addr.marker), 0u);
}

TEST_F (RunControl, UnknownProcessesAndBadRequests)
{
  EXPECT_EQ (ptrace (PT_CONTINUE, 999999, (caddr_t) 1, 0), -1);
  EXPECT_EQ (errno, ESRCH);
  int status;
  EXPECT_EQ (fbsd_waitpid (-1, &status, WNOHANG), -1) << "nothing traced";
  EXPECT_EQ (errno, ECHILD);
  EXPECT_EQ (ptrace (PT_ATTACH, getpid (), nullptr, 0), -1);

  tracee_session s ({"exit", "0"});
  EXPECT_EQ (ptrace (1234, s.pid (), nullptr, 0), -1);
  EXPECT_EQ (errno, EINVAL);
  struct ptrace_io_desc io = {99, nullptr, nullptr, 0};
  EXPECT_EQ (ptrace (PT_IO, s.pid (), (caddr_t) &io, 0), -1);
  EXPECT_EQ (errno, EINVAL);
  uint64_t word;
  io = {PIOD_READ_D, (void *) 8, &word, sizeof word};
  EXPECT_EQ (ptrace (PT_IO, s.pid (), (caddr_t) &io, 0), -1) << "unmapped";
  EXPECT_EQ (ptrace (PT_CONTINUE, s.pid (), (caddr_t) 1, 4096), -1);
  EXPECT_EQ (errno, EINVAL);
}

// A child that asked to be traced is found by a wait for any process too.
TEST_F (RunControl, WaitForAnyFindsNewChild)
{
  const char *path = tracee_path ();
  pid_t child = vfork ();
  if (child == 0)
    {
      int null = open ("/dev/null", O_WRONLY);
      dup2 (null, 1);
      ptrace (PT_TRACE_ME, 0, nullptr, 0);
      execl (path, "tracee", "exit", "9", (char *) nullptr);
      _exit (127);
    }
  int status;
  ASSERT_EQ (fbsd_waitpid (-1, &status, 0), child);
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGTRAP);
  // It prints to our output and stops with SIGUSR2 before exiting 9.
  ASSERT_EQ (ptrace (PT_CONTINUE, child, (caddr_t) 1, 0), 0);
  ASSERT_EQ (fbsd_waitpid (-1, &status, 0), child);
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGUSR2);
  ASSERT_EQ (ptrace (PT_CONTINUE, child, (caddr_t) 1, 0), 0);
  ASSERT_EQ (fbsd_waitpid (-1, &status, 0), child);
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 9);
  EXPECT_EQ (fbsd_waitpid (-1, &status, 0), -1);
  EXPECT_EQ (errno, ECHILD);
}

// A program the layer started runs on by itself once let go.
TEST_F (RunControl, DetachFromStartedProgram)
{
  tracee_session s ({"exit", "5"});
  s.run_to_ready ();
  ASSERT_EQ (ptrace (PT_DETACH, s.pid (), (caddr_t) 1, 0), 0);
  int status;
  ASSERT_EQ (::waitpid (s.pid (), &status, 0), s.pid ());
  ASSERT_TRUE (WIFEXITED (status)) << std::hex << status;
  EXPECT_EQ (WEXITSTATUS (status), 5);
}

TEST_F (RunControl, WordTransfers)
{
  tracee_session s ({"bp"});
  s.run_to_ready ();
  errno = 0;
  int word = ptrace (PT_READ_D, s.pid (), (caddr_t) s.addr.counter, 0);
  EXPECT_EQ (errno, 0);
  EXPECT_EQ (word, 0);
  EXPECT_EQ (ptrace (PT_WRITE_D, s.pid (), (caddr_t) s.addr.counter, 41), 0);
  EXPECT_EQ (s.read_int (s.addr.counter), 41);
  // The program checks that marker () ran once on top of 0; 41 + 1 fails.
  int status = s.run_to_exit ();
  ASSERT_TRUE (WIFEXITED (status));
  EXPECT_EQ (WEXITSTATUS (status), 1);
}

} // namespace
} // namespace compat_test
