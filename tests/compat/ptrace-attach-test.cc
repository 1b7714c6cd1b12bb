// Attaching to a program that runs on its own, and leaving it again.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/compat/tracee-session.h"

namespace compat_test {
namespace {

class Attach : public ::testing::Test
{
protected:
  void SetUp () override { alarm (60); }
  void TearDown () override
  {
    if (pid_ > 0)
      {
        ::kill (pid_, SIGKILL);
        int status;
        waitpid (pid_, &status, 0);
      }
    alarm (0);
  }

  // Starts the spinning program untraced, with NTHREADS extra threads, and
  // waits until it says it runs.
  void start (int nthreads)
  {
    int out[2];
    ASSERT_EQ (pipe2 (out, O_CLOEXEC), 0);
    std::string n = std::to_string (nthreads);
    const char *path = tracee_path ();
    pid_ = fork ();
    if (pid_ == 0)
      {
        dup2 (out[1], 1);
        execl (path, "tracee", "spin", n.c_str (), (char *) nullptr);
        _exit (127);
      }
    close (out[1]);
    EXPECT_EQ (read_line (out[0]), "spinning");
    close (out[0]);
  }

  char state ()
  {
    char path[64], buf[512];
    snprintf (path, sizeof path, "/proc/%d/stat", (int) pid_);
    int fd = open (path, O_RDONLY);
    ssize_t n = read (fd, buf, sizeof buf - 1);
    close (fd);
    buf[n > 0 ? n : 0] = '\0';
    const char *p = strrchr (buf, ')');
    return p != nullptr ? p[2] : '?';
  }

  pid_t pid_ = -1;
};

TEST_F (Attach, AttachStopsWithSigstopAndDetachLetsGo)
{
  start (2);
  ASSERT_EQ (ptrace (PT_ATTACH, pid_, nullptr, 0), 0) << strerror (errno);
  int status;
  ASSERT_EQ (fbsd_waitpid (pid_, &status, 0), pid_);
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGSTOP);
  EXPECT_EQ (fbsd_waitpid (pid_, &status, WNOHANG), 0) << "one stop only";

  struct ptrace_lwpinfo pl;
  ASSERT_EQ (ptrace (PT_LWPINFO, pid_, (caddr_t) &pl, sizeof pl), 0);
  EXPECT_NE (pl.pl_lwpid, pid_);
  EXPECT_EQ (pl.pl_siginfo.si_signo, SIGSTOP);
  EXPECT_EQ (ptrace (PT_GETNUMLWPS, pid_, nullptr, 0), 3);
  struct reg r;
  ASSERT_EQ (ptrace (PT_GETREGS, pid_, (caddr_t) &r, 0), 0);
  EXPECT_EQ (r.r_cs, FBSD_GSEL_UCODE);
  EXPECT_EQ (ptrace (PT_ATTACH, pid_, nullptr, 0), -1) << "already traced";

  ASSERT_EQ (ptrace (PT_DETACH, pid_, (caddr_t) 1, 0), 0);
  EXPECT_EQ (ptrace (PT_CONTINUE, pid_, (caddr_t) 1, 0), -1);
  EXPECT_EQ (errno, ESRCH);
  // Running again, and not stopped by a left-over SIGSTOP.
  char st = state ();
  EXPECT_TRUE (st == 'R' || st == 'S') << st;
  EXPECT_EQ (waitpid (pid_, &status, WNOHANG | WUNTRACED), 0);
}

TEST_F (Attach, AttachedProcessRunsAndStopsAgain)
{
  start (0);
  ASSERT_EQ (ptrace (PT_ATTACH, pid_, nullptr, 0), 0);
  int status;
  ASSERT_EQ (fbsd_waitpid (-1, &status, 0), pid_) << "any traced process";
  ASSERT_EQ (ptrace (PT_CONTINUE, pid_, (caddr_t) 1, 0), 0);
  ASSERT_EQ (fbsd_kill (pid_, SIGSTOP), 0);
  ASSERT_EQ (fbsd_waitpid (pid_, &status, 0), pid_);
  ASSERT_TRUE (WIFSTOPPED (status));
  EXPECT_EQ (WSTOPSIG (status), SIGSTOP);
  ASSERT_EQ (ptrace (PT_KILL, pid_, nullptr, 0), 0);
  ASSERT_EQ (fbsd_waitpid (pid_, &status, 0), pid_);
  EXPECT_TRUE (WIFSIGNALED (status));
  pid_ = -1;
}

TEST_F (Attach, WaitingNeverReapsUntracedChildren)
{
  start (0);
  // A child of ours that nobody traces is left alone...
  int status;
  EXPECT_EQ (fbsd_waitpid (-1, &status, WNOHANG), -1);
  EXPECT_EQ (errno, ECHILD);
  ::kill (pid_, SIGKILL);
  // ...so its exit is still there for its owner.
  EXPECT_EQ (waitpid (pid_, &status, 0), pid_);
  EXPECT_TRUE (WIFSIGNALED (status));
  pid_ = -1;
}

} // namespace
} // namespace compat_test
