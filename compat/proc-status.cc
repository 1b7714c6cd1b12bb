// struct kinfo_proc of a process, from /proc/PID/stat and /proc/PID/status.

#include "compat/proc-records.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace compat {

bool
read_text (const std::string &path, std::string *out)
{
  int fd = open (path.c_str (), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  out->clear ();
  char buf[4096];
  for (;;)
    {
      ssize_t n = read (fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        {
          int saved = errno;
          close (fd);
          errno = saved;
          return false;
        }
      if (n == 0)
        break;
      out->append (buf, (size_t) n);
    }
  close (fd);
  return true;
}

bool
read_link (const std::string &path, std::string *out)
{
  char buf[KF_PATH_MAX];
  ssize_t n = readlink (path.c_str (), buf, sizeof buf - 1);
  if (n < 0)
    return false;
  out->assign (buf, (size_t) n);
  return true;
}

namespace {

// A signal mask as /proc prints it (64 bits in hex) into the BSD set of
// four 32-bit words.
void
set_mask (const std::string &hex, uint32_t words[4])
{
  unsigned long long v = strtoull (hex.c_str (), nullptr, 16);
  words[0] = (uint32_t) v;
  words[1] = (uint32_t) (v >> 32);
  words[2] = words[3] = 0;
}

struct timeval
ticks_to_timeval (unsigned long long ticks, long hz)
{
  struct timeval tv;
  tv.tv_sec = (time_t) (ticks / (unsigned long long) hz);
  tv.tv_usec = (suseconds_t) ((ticks % (unsigned long long) hz) * 1000000 / (unsigned long long) hz);
  return tv;
}

char
state_code (char linux_state)
{
  switch (linux_state)
    {
    case 'R': return SRUN;
    case 'S': case 'D': case 'I': return SSLEEP;
    case 'T': case 't': return SSTOP;
    case 'Z': case 'X': case 'x': return SZOMB;
    case 'W': return SWAIT;
    }
  return 0;
}

} // namespace

bool
fill_kinfo_proc (pid_t pid, struct kinfo_proc *kp)
{
  std::string base = "/proc/" + std::to_string (pid);
  std::string stat, status;
  if (!read_text (base + "/stat", &stat) || !read_text (base + "/status", &status))
    {
      errno = ESRCH;
      return false;
    }
  memset (kp, 0, sizeof *kp);
  kp->ki_structsize = sizeof *kp;
  kp->ki_pid = pid;
  kp->ki_tid = pid;

  // The command name is between the first '(' and the last ')'.
  size_t open_paren = stat.find ('('), close_paren = stat.rfind (')');
  if (open_paren == std::string::npos || close_paren == std::string::npos)
    {
      errno = ESRCH;
      return false;
    }
  std::string comm = stat.substr (open_paren + 1, close_paren - open_paren - 1);
  strncpy (kp->ki_comm, comm.c_str (), COMMLEN);

  std::istringstream fields (stat.substr (close_paren + 2));
  std::vector<std::string> f;
  for (std::string w; fields >> w;)
    f.push_back (w);
  // f[0] is field 3 (state) of the stat line.
  auto field = [&] (int n) -> unsigned long long {
    size_t i = (size_t) (n - 3);
    return i < f.size () ? strtoull (f[i].c_str (), nullptr, 10) : 0;
  };
  auto sfield = [&] (int n) -> long long {
    size_t i = (size_t) (n - 3);
    return i < f.size () ? strtoll (f[i].c_str (), nullptr, 10) : 0;
  };
  kp->ki_stat = f.empty () ? 0 : state_code (f[0][0]);
  kp->ki_ppid = (pid_t) field (4);
  kp->ki_pgid = (pid_t) field (5);
  kp->ki_sid = (pid_t) field (6);
  kp->ki_tsid = kp->ki_sid;
  kp->ki_tdev = field (7);
  kp->ki_tdev_freebsd11 = (uint32_t) field (7);
  kp->ki_tpgid = (pid_t) sfield (8);
  long hz = sysconf (_SC_CLK_TCK);
  if (hz <= 0)
    hz = 100;
  kp->ki_rusage.ru_minflt = (long) field (10);
  kp->ki_rusage_ch.ru_minflt = (long) field (11);
  kp->ki_rusage.ru_majflt = (long) field (12);
  kp->ki_rusage_ch.ru_majflt = (long) field (13);
  kp->ki_rusage.ru_utime = ticks_to_timeval (field (14), hz);
  kp->ki_rusage.ru_stime = ticks_to_timeval (field (15), hz);
  kp->ki_rusage_ch.ru_utime = ticks_to_timeval (field (16), hz);
  kp->ki_rusage_ch.ru_stime = ticks_to_timeval (field (17), hz);
  kp->ki_runtime = (field (14) + field (15)) * 1000000ull / (unsigned long long) hz;
  kp->ki_nice = (signed char) sfield (19);
  kp->ki_numthreads = (int) field (20);
  kp->ki_size = field (23);
  long page = sysconf (_SC_PAGESIZE);
  kp->ki_rssize = (int64_t) field (24);

  // The start time is kept in ticks since boot.
  std::string boot;
  unsigned long long btime = 0;
  if (read_text ("/proc/stat", &boot))
    {
      size_t at = boot.find ("btime ");
      if (at != std::string::npos)
        btime = strtoull (boot.c_str () + at + 6, nullptr, 10);
    }
  struct timeval since_boot = ticks_to_timeval (field (22), hz);
  kp->ki_start.tv_sec = (time_t) btime + since_boot.tv_sec;
  kp->ki_start.tv_usec = since_boot.tv_usec;

  std::istringstream lines (status);
  for (std::string line; std::getline (lines, line);)
    {
      size_t colon = line.find (':');
      if (colon == std::string::npos)
        continue;
      std::string key = line.substr (0, colon);
      std::string value = line.substr (colon + 1);
      std::istringstream v (value);
      if (key == "Uid")
        v >> kp->ki_ruid >> kp->ki_uid >> kp->ki_svuid;
      else if (key == "Gid")
        {
          uint32_t egid;
          v >> kp->ki_rgid >> egid >> kp->ki_svgid;
          // The first group is the effective group.
          kp->ki_groups[0] = egid;
          kp->ki_ngroups = 1;
        }
      else if (key == "Groups")
        {
          for (uint32_t g; v >> g && kp->ki_ngroups < KI_NGROUPS;)
            if (g != kp->ki_groups[0])
              kp->ki_groups[kp->ki_ngroups++] = g;
        }
      else if (key == "VmExe" || key == "VmData" || key == "VmStk")
        {
          long long kb = 0;
          v >> kb;
          int64_t pages = page > 0 ? kb * 1024 / page : 0;
          (key == "VmExe" ? kp->ki_tsize : key == "VmData" ? kp->ki_dsize : kp->ki_ssize) = pages;
        }
      else if (key == "VmHWM")
        {
          long kb = 0;
          v >> kb;
          kp->ki_rusage.ru_maxrss = kb;
        }
      else
        {
          std::string hex;
          v >> hex;
          if (key == "SigPnd" || key == "ShdPnd")
            {
              uint32_t words[4];
              set_mask (hex, words);
              for (int i = 0; i < 4; i++)
                kp->ki_siglist[i] |= words[i];
            }
          else if (key == "SigBlk")
            set_mask (hex, kp->ki_sigmask);
          else if (key == "SigIgn")
            set_mask (hex, kp->ki_sigignore);
          else if (key == "SigCgt")
            set_mask (hex, kp->ki_sigcatch);
          else if (key == "TracerPid")
            kp->ki_tracer = atoi (hex.c_str ());
        }
    }
  return true;
}

} // namespace compat
