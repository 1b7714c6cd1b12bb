// The host's signal information seen as the BSD record: codes renumbered,
// fields moved to their BSD offsets.  Signal numbers stay the host's, as
// every other signal number the layer reports.

#include "compat/tracer.h"

#include <signal.h>

#include <cstring>

namespace compat {

int
host_to_fbsd_si_code (int signo, int code)
{
  switch (code)
    {
    case SI_USER: return FBSD_SI_USER;
    case SI_QUEUE: return FBSD_SI_QUEUE;
    case SI_TIMER: return FBSD_SI_TIMER;
    case SI_MESGQ: return FBSD_SI_MESGQ;
    case SI_ASYNCIO: return FBSD_SI_ASYNCIO;
    case SI_SIGIO: return FBSD_SI_KERNEL;
    case SI_TKILL: return FBSD_SI_LWP;
    case SI_KERNEL:
      // The host reports an int3 this way.
      return signo == SIGTRAP ? FBSD_TRAP_BRKPT : FBSD_SI_KERNEL;
    }
  if (code <= 0)
    return code;
  switch (signo)
    {
    case SIGTRAP:
      // Single steps, hardware breakpoints and watchpoints are all trace
      // traps to the BSD kernel; DR6 tells them apart.
      if (code == TRAP_BRKPT)
        return FBSD_TRAP_BRKPT;
      if (code == TRAP_TRACE || code == TRAP_BRANCH || code == TRAP_HWBKPT)
        return FBSD_TRAP_TRACE;
      return code;
    case SIGFPE:
      if (code == FPE_INTDIV)
        return FBSD_FPE_INTDIV;
      if (code == FPE_INTOVF)
        return FBSD_FPE_INTOVF;
      return code;
    case SIGSEGV:
      return code == SEGV_PKUERR ? FBSD_SEGV_PKUERR : code;
    case SIGBUS:
      // Machine-check errors have no BSD code of their own.
      return code == BUS_MCEERR_AR || code == BUS_MCEERR_AO ? BUS_OBJERR : code;
    }
  return code;
}

void
host_to_fbsd_siginfo (const void *host_siginfo, fbsd_siginfo_t *out)
{
  siginfo_t si;
  memcpy (&si, host_siginfo, sizeof si);
  memset (out, 0, sizeof *out);
  out->si_signo = si.si_signo;
  out->si_errno = si.si_errno;
  out->si_code = host_to_fbsd_si_code (si.si_signo, si.si_code);

  if (si.si_code <= 0)
    {
      // Sent by a process: kill, sigqueue, tgkill, a timer, a queue.
      if (si.si_code == SI_TIMER)
        {
          out->_reason._timer._timerid = si.si_timerid;
          out->_reason._timer._overrun = si.si_overrun;
          out->si_value = si.si_value;
          return;
        }
      out->si_pid = si.si_pid;
      out->si_uid = si.si_uid;
      if (si.si_code == SI_QUEUE || si.si_code == SI_MESGQ)
        out->si_value = si.si_value;
      return;
    }

  switch (si.si_signo)
    {
    case SIGCHLD:
      out->si_pid = si.si_pid;
      out->si_uid = si.si_uid;
      out->si_status = si.si_status;
      break;
    case SIGILL:
    case SIGFPE:
    case SIGSEGV:
    case SIGBUS:
    case SIGTRAP:
      out->si_addr = si.si_addr;
      if (si.si_signo == SIGTRAP)
        // The amd64 trap numbers: breakpoint 3, trace 10.
        out->_reason._fault._trapno = out->si_code == FBSD_TRAP_BRKPT ? 3 : 10;
      break;
    case SIGPOLL:
      out->_reason._poll._band = si.si_band;
      break;
    }
}

} // namespace compat
