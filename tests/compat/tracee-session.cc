#include "tests/compat/tracee-session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace compat_test {

const char *
tracee_path ()
{
  return COMPAT_TRACEE;
}

std::string
read_line (int fd)
{
  std::string line;
  char c;
  for (;;)
    {
      ssize_t n = read (fd, &c, 1);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0 || c == '\n')
        return line;
      line += c;
    }
}

tracee_session::tracee_session (const std::vector<std::string> &args,
                                const char *program)
{
  int in[2], out[2];
  if (pipe2 (in, O_CLOEXEC) != 0 || pipe2 (out, O_CLOEXEC) != 0)
    ADD_FAILURE () << "pipe: " << strerror (errno);

  std::vector<std::string> argv_storage = {"tracee"};
  argv_storage.insert (argv_storage.end (), args.begin (), args.end ());
  std::vector<char *> argv;
  for (auto &a : argv_storage)
    argv.push_back (const_cast<char *> (a.c_str ()));
  argv.push_back (nullptr);
  program_ = program != nullptr ? program : tracee_path ();

  pid_ = vfork ();
  if (pid_ == 0)
    {
      dup2 (in[0], 0);
      dup2 (out[1], 1);
      if (ptrace (PT_TRACE_ME, 0, nullptr, 0) != 0)
        _exit (126);
      execv (program_, argv.data ());
      _exit (127);
    }
  close (in[0]);
  close (out[1]);
  to_child = in[1];
  from_child = out[0];

  int status = wait ();
  EXPECT_TRUE (WIFSTOPPED (status)) << std::hex << status;
  EXPECT_EQ (WSTOPSIG (status), SIGTRAP);
  struct ptrace_lwpinfo pl = lwpinfo ();
  EXPECT_NE (pl.pl_flags & PL_FLAG_EXEC, 0) << "the first stop is the exec";
}

tracee_session::~tracee_session ()
{
  if (!done_ && pid_ > 0)
    {
      ptrace (PT_KILL, pid_, nullptr, 0);
      int status;
      while (fbsd_waitpid (pid_, &status, 0) == pid_ && WIFSTOPPED (status))
        ;
    }
  close (to_child);
  close (from_child);
}

int
tracee_session::wait ()
{
  int status = 0;
  pid_t r = fbsd_waitpid (pid_, &status, 0);
  EXPECT_EQ (r, pid_) << strerror (errno);
  if (r == pid_ && !WIFSTOPPED (status))
    done_ = true;
  return status;
}

void
tracee_session::run_to_ready ()
{
  resume ();
  int status = wait ();
  ASSERT_TRUE (WIFSTOPPED (status));
  ASSERT_EQ (WSTOPSIG (status), SIGUSR2);
  std::string line = read_line (from_child);
  unsigned long long m, w, e, c, p, sc, h;
  ASSERT_EQ (sscanf (line.c_str (), "marker=%llx watched=%llx escape=%llx "
                     "counter=%llx progress=%llx syscall=%llx handler=%llx",
                     &m, &w, &e, &c, &p, &sc, &h), 7)
    << line;
  addr.marker = m;
  addr.watched = w;
  addr.escape = e;
  addr.counter = c;
  addr.progress = p;
  addr.syscall_insn = sc;
  addr.handler = h;
}

struct ptrace_lwpinfo
tracee_session::lwpinfo (pid_t id)
{
  struct ptrace_lwpinfo pl;
  memset (&pl, 0, sizeof pl);
  EXPECT_EQ (ptrace (PT_LWPINFO, id ? id : pid_, (caddr_t) &pl, sizeof pl), 0)
    << strerror (errno);
  return pl;
}

struct reg
tracee_session::regs (pid_t id)
{
  struct reg r;
  memset (&r, 0, sizeof r);
  EXPECT_EQ (ptrace (PT_GETREGS, id ? id : pid_, (caddr_t) &r, 0), 0)
    << strerror (errno);
  return r;
}

uint64_t
tracee_session::read_word (uint64_t a)
{
  uint64_t word = 0;
  struct ptrace_io_desc io = {PIOD_READ_D, (void *) a, &word, sizeof word};
  EXPECT_EQ (ptrace (PT_IO, pid_, (caddr_t) &io, 0), 0) << strerror (errno);
  EXPECT_EQ (io.piod_len, sizeof word);
  return word;
}

int
tracee_session::read_int (uint64_t a)
{
  return (int) read_word (a);
}

void
tracee_session::write_bytes (uint64_t a, const void *bytes, size_t len)
{
  struct ptrace_io_desc io = {PIOD_WRITE_I, (void *) a, const_cast<void *> (bytes), len};
  EXPECT_EQ (ptrace (PT_IO, pid_, (caddr_t) &io, 0), 0) << strerror (errno);
  EXPECT_EQ (io.piod_len, len);
}

void
tracee_session::resume (int request, int sig, pid_t id)
{
  EXPECT_EQ (ptrace (request, id ? id : pid_, (caddr_t) 1, sig), 0)
    << strerror (errno);
}

int
tracee_session::run_to_exit ()
{
  for (;;)
    {
      resume ();
      int status = wait ();
      if (!WIFSTOPPED (status))
        return status;
    }
}

namespace {

sigset_t
chld_set ()
{
  sigset_t set;
  sigemptyset (&set);
  sigaddset (&set, SIGCHLD);
  return set;
}

double
now ()
{
  struct timespec t;
  clock_gettime (CLOCK_MONOTONIC, &t);
  return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

} // namespace

sigchld_guard::sigchld_guard ()
{
  sigset_t set = chld_set ();
  pthread_sigmask (SIG_BLOCK, &set, &old_);
  drain ();
}

sigchld_guard::~sigchld_guard ()
{
  drain ();
  pthread_sigmask (SIG_SETMASK, &old_, nullptr);
}

void
sigchld_guard::drain ()
{
  sigset_t set = chld_set ();
  struct timespec zero = {0, 0};
  while (sigtimedwait (&set, nullptr, &zero) == SIGCHLD)
    ;
}

pid_t
async_wait (pid_t pid, int *status, int seconds)
{
  sigset_t set = chld_set ();
  double deadline = now () + seconds;
  for (;;)
    {
      double left = deadline - now ();
      if (left <= 0)
        return 0;
      struct timespec slice = {(time_t) left,
                               (long) ((left - (double) (time_t) left) * 1e9)};
      if (sigtimedwait (&set, nullptr, &slice) != SIGCHLD)
        {
          if (errno == EINTR)
            continue;
          return 0;
        }
      pid_t r = fbsd_waitpid (pid, status, WNOHANG);
      if (r != 0)
        return r;
    }
}

char
thread_state (pid_t pid, pid_t tid)
{
  char path[96], buf[512];
  snprintf (path, sizeof path, "/proc/%d/task/%d/stat", (int) pid, (int) tid);
  int fd = open (path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  ssize_t n = read (fd, buf, sizeof buf - 1);
  close (fd);
  buf[n > 0 ? n : 0] = '\0';
  const char *p = strrchr (buf, ')');
  return p != nullptr && p[1] == ' ' ? p[2] : 0;
}

bool
wait_until_traced_stops (pid_t pid, const std::vector<pid_t> &tids, int seconds)
{
  double deadline = now () + seconds;
  for (;;)
    {
      bool all = true;
      for (pid_t tid : tids)
        if (thread_state (pid, tid) != 't')
          all = false;
      if (all)
        return true;
      if (now () > deadline)
        return false;
      sched_yield ();
    }
}

std::vector<pid_t>
thread_ids (pid_t pid)
{
  std::vector<pid_t> ids;
  char path[64];
  snprintf (path, sizeof path, "/proc/%d/task", (int) pid);
  if (DIR *d = opendir (path))
    {
      while (struct dirent *e = readdir (d))
        if (atoi (e->d_name) > 0)
          ids.push_back (atoi (e->d_name));
      closedir (d);
    }
  return ids;
}

} // namespace compat_test
