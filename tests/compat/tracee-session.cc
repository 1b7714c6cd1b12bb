#include "tests/compat/tracee-session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

tracee_session::tracee_session (const std::vector<std::string> &args)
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
  const char *path = tracee_path ();

  pid_ = vfork ();
  if (pid_ == 0)
    {
      dup2 (in[0], 0);
      dup2 (out[1], 1);
      if (ptrace (PT_TRACE_ME, 0, nullptr, 0) != 0)
        _exit (126);
      execv (path, argv.data ());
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
  unsigned long long m, w, e, c, p;
  ASSERT_EQ (sscanf (line.c_str (), "marker=%llx watched=%llx escape=%llx "
                     "counter=%llx progress=%llx", &m, &w, &e, &c, &p), 5)
    << line;
  addr.marker = m;
  addr.watched = w;
  addr.escape = e;
  addr.counter = c;
  addr.progress = p;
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

} // namespace compat_test
