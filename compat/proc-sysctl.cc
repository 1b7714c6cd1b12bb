// The KERN_PROC sysctl answers, read from /proc.

#include "compat/proc-records.h"
#include "compat/sys-sysctl.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace compat {

namespace {

bool
read_file (const std::string &path, std::vector<char> *out)
{
  std::string text;
  if (!read_text (path, &text))
    return false;
  out->assign (text.begin (), text.end ());
  return true;
}

// The answer of one KERN_PROC request, or false with errno set.
bool
proc_answer (int what, pid_t pid, std::vector<char> *out)
{
  std::string base = "/proc/" + std::to_string (pid);
  switch (what)
    {
    case KERN_PROC_PID:
      {
        struct kinfo_proc kp;
        if (!fill_kinfo_proc (pid, &kp))
          return false;
        out->assign ((char *) &kp, (char *) &kp + sizeof kp);
        return true;
      }
    case KERN_PROC_ARGS:
      if (!read_file (base + "/cmdline", out))
        return false;
      return true;
    case KERN_PROC_AUXV:
      return read_file (base + "/auxv", out);
    case KERN_PROC_PATHNAME:
      {
        std::string path;
        if (!read_link (base + "/exe", &path))
          return false;
        out->assign (path.begin (), path.end ());
        out->push_back ('\0');
        return true;
      }
    case KERN_PROC_VMMAP:
      return pack_vmmap (pid, out);
    case KERN_PROC_FILEDESC:
      return pack_files (pid, out);
    case KERN_PROC_PS_STRINGS:
      // This host's processes have no ps_strings record.
      errno = ENOENT;
      return false;
    }
  errno = ENOENT;
  return false;
}

} // namespace

} // namespace compat

extern "C" int
fbsd_sysctl (const int *name, unsigned namelen, void *oldp, size_t *oldlenp,
             const void *newp, size_t newlen)
{
  if (name == nullptr || oldlenp == nullptr)
    {
      errno = EFAULT;
      return -1;
    }
  if (newp != nullptr || newlen != 0)
    {
      errno = EPERM;
      return -1;
    }
  if (namelen != 4 || name[0] != CTL_KERN || name[1] != KERN_PROC)
    {
      errno = ENOENT;
      return -1;
    }
  pid_t pid = name[3] == -1 ? getpid () : name[3];
  if (pid <= 0)
    {
      errno = EINVAL;
      return -1;
    }
  std::vector<char> answer;
  if (!compat::proc_answer (name[2], pid, &answer))
    return -1;
  if (oldp == nullptr)
    {
      *oldlenp = answer.size ();
      return 0;
    }
  if (*oldlenp < answer.size ())
    {
      // As the BSD kernel: fill what fits, report the shortfall.
      memcpy (oldp, answer.data (), *oldlenp);
      errno = ENOMEM;
      return -1;
    }
  memcpy (oldp, answer.data (), answer.size ());
  *oldlenp = answer.size ();
  return 0;
}
