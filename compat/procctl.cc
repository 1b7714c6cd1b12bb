// Address-space randomisation through the host's personality flag.

#include "compat/sys-procctl.h"

#include <sys/personality.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

bool
system_randomises ()
{
  FILE *f = fopen ("/proc/sys/kernel/randomize_va_space", "r");
  if (f == nullptr)
    return true;
  int level = 1;
  if (fscanf (f, "%d", &level) != 1)
    level = 1;
  fclose (f);
  return level != 0;
}

} // namespace

extern "C" int
fbsd_procctl (idtype_t idtype, id_t id, int cmd, void *data)
{
  if (idtype != P_PID || (id != 0 && id != (id_t) getpid ()))
    {
      errno = idtype == P_PID ? EPERM : EINVAL;
      return -1;
    }
  if (data == nullptr)
    {
      errno = EFAULT;
      return -1;
    }
  int current = personality (0xffffffff);
  if (current == -1)
    return -1;
  bool disabled = (current & ADDR_NO_RANDOMIZE) != 0;

  switch (cmd)
    {
    case PROC_ASLR_STATUS:
      {
        int mode = disabled ? PROC_ASLR_FORCE_DISABLE : PROC_ASLR_NOFORCE;
        if (!disabled && system_randomises ())
          mode |= (int) PROC_ASLR_ACTIVE;
        *(int *) data = mode;
        return 0;
      }
    case PROC_ASLR_CTL:
      {
        int wanted = *(int *) data;
        int flags;
        if (wanted == PROC_ASLR_FORCE_DISABLE)
          flags = current | ADDR_NO_RANDOMIZE;
        else if (wanted == PROC_ASLR_FORCE_ENABLE || wanted == PROC_ASLR_NOFORCE)
          flags = current & ~ADDR_NO_RANDOMIZE;
        else
          {
            errno = EINVAL;
            return -1;
          }
        return personality ((unsigned long) flags) == -1 ? -1 : 0;
      }
    }
  errno = EINVAL;
  return -1;
}
