// Process information (sysctl, kinfo_getvmmap, kinfo_getfile) and the
// randomisation control, checked against /proc for this test process.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/libutil.h"
#include "compat/sys-procctl.h"
#include "compat/sys-sysctl.h"

namespace compat_test {
namespace {

std::string
slurp (const std::string &path)
{
  std::ifstream in (path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf ();
  return ss.str ();
}

std::vector<char>
proc_sysctl (int what, pid_t pid)
{
  int mib[4] = {CTL_KERN, KERN_PROC, what, pid};
  size_t len = 0;
  EXPECT_EQ (sysctl (mib, 4, nullptr, &len, nullptr, 0), 0) << strerror (errno);
  // The answer can grow between the two calls.
  std::vector<char> buf;
  for (int attempt = 0; attempt < 8; attempt++)
    {
      buf.resize (len * 2 + 4096);
      len = buf.size ();
      if (sysctl (mib, 4, buf.data (), &len, nullptr, 0) == 0)
        {
          buf.resize (len);
          return buf;
        }
      EXPECT_EQ (errno, ENOMEM);
    }
  ADD_FAILURE () << "the answer kept growing";
  return buf;
}

bool
sigset_has (const uint32_t words[4], int sig)
{
  return (words[(sig - 1) / 32] >> ((sig - 1) % 32)) & 1;
}

void
on_usr1 (int)
{
}

TEST (ProcInfo, ProcessRecordMatchesProc)
{
  struct sigaction old_usr1, old_urg, sa;
  memset (&sa, 0, sizeof sa);
  sa.sa_handler = on_usr1;
  sigaction (SIGUSR1, &sa, &old_usr1);
  sa.sa_handler = SIG_IGN;
  sigaction (SIGURG, &sa, &old_urg);

  std::vector<char> raw = proc_sysctl (KERN_PROC_PID, getpid ());
  ASSERT_EQ (raw.size (), sizeof (struct kinfo_proc));
  struct kinfo_proc kp;
  memcpy (&kp, raw.data (), sizeof kp);
  sigaction (SIGUSR1, &old_usr1, nullptr);
  sigaction (SIGURG, &old_urg, nullptr);

  EXPECT_EQ (kp.ki_structsize, 1088);
  EXPECT_EQ (kp.ki_layout, 0);
  EXPECT_EQ (kp.ki_pid, getpid ());
  EXPECT_EQ (kp.ki_ppid, getppid ());
  EXPECT_EQ (kp.ki_pgid, getpgrp ());
  EXPECT_EQ (kp.ki_sid, getsid (0));
  EXPECT_EQ (kp.ki_uid, geteuid ());
  EXPECT_EQ (kp.ki_ruid, getuid ());
  EXPECT_EQ (kp.ki_rgid, getgid ());
  EXPECT_EQ (kp.ki_groups[0], getegid ());
  EXPECT_GE (kp.ki_ngroups, 1);
  std::string comm = slurp ("/proc/self/comm");
  comm.erase (comm.find ('\n'));
  EXPECT_EQ (std::string (kp.ki_comm), comm.substr (0, COMMLEN));
  EXPECT_EQ (kp.ki_stat, SRUN);
  EXPECT_GE (kp.ki_numthreads, 1);
  EXPECT_GT (kp.ki_size, 0u);
  EXPECT_GT (kp.ki_rssize, 0);
  EXPECT_GT (kp.ki_start.tv_sec, 1000000000) << "seconds since the epoch";
  EXPECT_LE (kp.ki_start.tv_sec, time (nullptr));
  EXPECT_TRUE (sigset_has (kp.ki_sigcatch, SIGUSR1));
  EXPECT_TRUE (sigset_has (kp.ki_sigignore, SIGURG));
  EXPECT_FALSE (sigset_has (kp.ki_sigignore, SIGUSR1));
  EXPECT_GT (kp.ki_rusage.ru_maxrss, 0);
}

TEST (ProcInfo, SizesAndErrors)
{
  int mib[4] = {CTL_KERN, KERN_PROC, KERN_PROC_PID, getpid ()};
  size_t len = 0;
  ASSERT_EQ (sysctl (mib, 4, nullptr, &len, nullptr, 0), 0);
  EXPECT_EQ (len, sizeof (struct kinfo_proc));
  char small[16];
  len = sizeof small;
  EXPECT_EQ (sysctl (mib, 4, small, &len, nullptr, 0), -1);
  EXPECT_EQ (errno, ENOMEM);

  struct
  {
    int what;
    pid_t pid;
    int error;
  } cases[] = {
    {KERN_PROC_PID, 0x3ffffff, ESRCH},
    {KERN_PROC_VMMAP, 0x3ffffff, ESRCH},
    {KERN_PROC_PS_STRINGS, getpid (), ENOENT},
    {12345, getpid (), ENOENT},
  };
  for (auto &c : cases)
    {
      int m[4] = {CTL_KERN, KERN_PROC, c.what, c.pid};
      len = 0;
      EXPECT_EQ (sysctl (m, 4, nullptr, &len, nullptr, 0), -1) << c.what;
      EXPECT_EQ (errno, c.error) << c.what;
    }
  int three[3] = {CTL_KERN, KERN_PROC, KERN_PROC_PID};
  EXPECT_EQ (sysctl (three, 3, nullptr, &len, nullptr, 0), -1);
  int cnt = 0;
  EXPECT_EQ (kinfo_getvmmap (0x3ffffff, &cnt), nullptr);
  EXPECT_EQ (kinfo_getfile (0x3ffffff, &cnt), nullptr);
}

TEST (ProcInfo, PathArgumentsAndAuxv)
{
  std::vector<char> path = proc_sysctl (KERN_PROC_PATHNAME, getpid ());
  char exe[1024];
  ssize_t n = readlink ("/proc/self/exe", exe, sizeof exe);
  ASSERT_GT (n, 0);
  ASSERT_FALSE (path.empty ());
  EXPECT_EQ (path.back (), '\0');
  EXPECT_EQ (std::string (path.data ()), std::string (exe, (size_t) n));

  std::vector<char> args = proc_sysctl (KERN_PROC_ARGS, getpid ());
  std::string cmdline = slurp ("/proc/self/cmdline");
  EXPECT_EQ (std::string (args.begin (), args.end ()), cmdline);

  std::vector<char> auxv = proc_sysctl (KERN_PROC_AUXV, getpid ());
  EXPECT_EQ (std::string (auxv.begin (), auxv.end ()), slurp ("/proc/self/auxv"));
  EXPECT_EQ (auxv.size () % 16, 0u);
}

int global_data = 1;

TEST (ProcInfo, MemoryMap)
{
  // The packed form: each record's size, at least the fixed part, a
  // multiple of 8, and the records end exactly at the end.
  std::vector<char> packed = proc_sysctl (KERN_PROC_VMMAP, getpid ());
  size_t at = 0;
  while (at < packed.size ())
    {
      int size;
      memcpy (&size, packed.data () + at, sizeof size);
      ASSERT_GE (size, 136);
      ASSERT_EQ (size % 8, 0);
      at += (size_t) size;
    }
  EXPECT_EQ (at, packed.size ());

  int cnt = 0;
  struct kinfo_vmentry *map = kinfo_getvmmap (getpid (), &cnt);
  ASSERT_NE (map, nullptr);
  ASSERT_GT (cnt, 3);
  char exe[1024];
  ssize_t n = readlink ("/proc/self/exe", exe, sizeof exe - 1);
  exe[n > 0 ? n : 0] = '\0';
  void *heap = malloc (64);
  int on_stack = 0;

  auto find = [&] (const void *p) -> const struct kinfo_vmentry * {
    for (int i = 0; i < cnt; i++)
      if ((uint64_t) (uintptr_t) p >= map[i].kve_start
          && (uint64_t) (uintptr_t) p < map[i].kve_end)
        return &map[i];
    return nullptr;
  };
  for (int i = 0; i < cnt; i++)
    {
      EXPECT_EQ (map[i].kve_structsize, (int) sizeof (struct kinfo_vmentry));
      EXPECT_LT (map[i].kve_start, map[i].kve_end);
      if (i > 0)
        {
          EXPECT_LE (map[i - 1].kve_end, map[i].kve_start);
        }
    }
  const struct kinfo_vmentry *text = find ((const void *) &slurp);
  ASSERT_NE (text, nullptr);
  EXPECT_EQ (text->kve_protection, KVME_PROT_READ | KVME_PROT_EXEC);
  EXPECT_EQ (text->kve_type, KVME_TYPE_VNODE);
  EXPECT_STREQ (text->kve_path, exe);
  EXPECT_NE (text->kve_flags & KVME_FLAG_COW, 0);

  const struct kinfo_vmentry *data = find (&global_data);
  ASSERT_NE (data, nullptr);
  EXPECT_EQ (data->kve_protection & (KVME_PROT_READ | KVME_PROT_WRITE),
             KVME_PROT_READ | KVME_PROT_WRITE);

  const struct kinfo_vmentry *stack = find (&on_stack);
  ASSERT_NE (stack, nullptr);
  EXPECT_EQ (stack->kve_type, KVME_TYPE_DEFAULT);
  EXPECT_NE (stack->kve_flags & KVME_FLAG_GROWS_DOWN, 0);
  EXPECT_STREQ (stack->kve_path, "");

  const struct kinfo_vmentry *h = find (heap);
  ASSERT_NE (h, nullptr);
  EXPECT_EQ (h->kve_type, KVME_TYPE_DEFAULT);
  free (heap);
  free (map);
}

TEST (ProcInfo, OpenFiles)
{
  char tmpl[] = "/tmp/compat-files-XXXXXX";
  int file = mkstemp (tmpl);
  ASSERT_GE (file, 0);
  ASSERT_EQ (write (file, "hello, world", 12), 12);
  ASSERT_EQ (lseek (file, 5, SEEK_SET), 5);
  int appending = open (tmpl, O_WRONLY | O_APPEND);
  int pipefd[2];
  ASSERT_EQ (pipe (pipefd), 0);

  int tcp = socket (AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in sin;
  memset (&sin, 0, sizeof sin);
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  ASSERT_EQ (bind (tcp, (struct sockaddr *) &sin, sizeof sin), 0);
  ASSERT_EQ (listen (tcp, 1), 0);
  socklen_t sl = sizeof sin;
  getsockname (tcp, (struct sockaddr *) &sin, &sl);

  int local = socket (AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un sun;
  memset (&sun, 0, sizeof sun);
  sun.sun_family = AF_UNIX;
  snprintf (sun.sun_path, sizeof sun.sun_path, "%s.sock", tmpl);
  ASSERT_EQ (bind (local, (struct sockaddr *) &sun, sizeof sun), 0);

  int cnt = 0;
  struct kinfo_file *files = kinfo_getfile (getpid (), &cnt);
  ASSERT_NE (files, nullptr);
  auto by_fd = [&] (int fd) -> const struct kinfo_file * {
    for (int i = 0; i < cnt; i++)
      if (files[i].kf_fd == fd)
        return &files[i];
    return nullptr;
  };

  char cwd[1024];
  ASSERT_NE (getcwd (cwd, sizeof cwd), nullptr);
  const struct kinfo_file *c = by_fd (KF_FD_TYPE_CWD);
  ASSERT_NE (c, nullptr);
  EXPECT_EQ (c->kf_type, KF_TYPE_VNODE);
  EXPECT_EQ (c->kf_vnode_type, KF_VTYPE_VDIR);
  EXPECT_STREQ (c->kf_path, cwd);
  const struct kinfo_file *text = by_fd (KF_FD_TYPE_TEXT);
  ASSERT_NE (text, nullptr);
  EXPECT_EQ (text->kf_structsize, (int) sizeof (struct kinfo_file));

  const struct kinfo_file *f = by_fd (file);
  ASSERT_NE (f, nullptr);
  EXPECT_EQ (f->kf_type, KF_TYPE_VNODE);
  EXPECT_EQ (f->kf_vnode_type, KF_VTYPE_VREG);
  EXPECT_STREQ (f->kf_path, tmpl);
  EXPECT_EQ (f->kf_offset, 5);
  EXPECT_EQ (f->kf_flags & (KF_FLAG_READ | KF_FLAG_WRITE), KF_FLAG_READ | KF_FLAG_WRITE);

  const struct kinfo_file *a = by_fd (appending);
  ASSERT_NE (a, nullptr);
  EXPECT_EQ (a->kf_flags & (KF_FLAG_READ | KF_FLAG_WRITE | KF_FLAG_APPEND),
             KF_FLAG_WRITE | KF_FLAG_APPEND);

  const struct kinfo_file *p = by_fd (pipefd[0]);
  ASSERT_NE (p, nullptr);
  EXPECT_EQ (p->kf_type, KF_TYPE_PIPE);
  EXPECT_LT (p->kf_offset, 0);

  const struct kinfo_file *t = by_fd (tcp);
  ASSERT_NE (t, nullptr);
  EXPECT_EQ (t->kf_type, KF_TYPE_SOCKET);
  EXPECT_EQ (t->kf_sock_domain, FBSD_AF_INET);
  EXPECT_EQ (t->kf_sock_type, 1);
  EXPECT_EQ (t->kf_sock_protocol, 6);
  const unsigned char *sa = (const unsigned char *) &t->kf_sa_local;
  EXPECT_EQ (sa[1], FBSD_AF_INET);
  EXPECT_EQ (memcmp (sa + 2, &sin.sin_port, 2), 0) << "port in network order";
  EXPECT_EQ (memcmp (sa + 4, &sin.sin_addr, 4), 0);

  const struct kinfo_file *u = by_fd (local);
  ASSERT_NE (u, nullptr);
  EXPECT_EQ (u->kf_sock_domain, FBSD_AF_UNIX);
  EXPECT_EQ (u->kf_sock_type, 1);
  EXPECT_STREQ ((const char *) &u->kf_sa_local + 2, sun.sun_path);

  free (files);
  close (file);
  close (appending);
  close (pipefd[0]);
  close (pipefd[1]);
  close (tcp);
  close (local);
  unlink (sun.sun_path);
  unlink (tmpl);
}

TEST (ProcInfo, RandomisationControlIsInherited)
{
  int saved = 0;
  ASSERT_EQ (procctl (P_PID, getpid (), PROC_ASLR_STATUS, &saved), 0);
  int mode = PROC_ASLR_FORCE_DISABLE;
  ASSERT_EQ (procctl (P_PID, getpid (), PROC_ASLR_CTL, &mode), 0);
  int now = 0;
  ASSERT_EQ (procctl (P_PID, getpid (), PROC_ASLR_STATUS, &now), 0);
  EXPECT_EQ (now, PROC_ASLR_FORCE_DISABLE) << "and no longer active";

  // A child started now runs without randomisation.
  pid_t child = fork ();
  if (child == 0)
    {
      int m = 0;
      _exit (procctl (P_PID, 0, PROC_ASLR_STATUS, &m) == 0
             && (m & ~PROC_ASLR_ACTIVE) == PROC_ASLR_FORCE_DISABLE ? 0 : 1);
    }
  int status;
  ASSERT_EQ (waitpid (child, &status, 0), child);
  EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);

  int restore = saved & ~PROC_ASLR_ACTIVE;
  ASSERT_EQ (procctl (P_PID, getpid (), PROC_ASLR_CTL, &restore), 0);
  ASSERT_EQ (procctl (P_PID, getpid (), PROC_ASLR_STATUS, &now), 0);
  EXPECT_EQ (now, saved);

  EXPECT_EQ (procctl (P_PID, getppid (), PROC_ASLR_STATUS, &now), -1);
  int bogus = 99;
  EXPECT_EQ (procctl (P_PID, getpid (), PROC_ASLR_CTL, &bogus), -1);
  EXPECT_EQ (errno, EINVAL);
}

} // namespace
} // namespace compat_test
