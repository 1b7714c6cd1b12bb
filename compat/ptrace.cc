// The BSD requests, each carried out on the layer's view of the traced
// processes.

#include "compat/ptrace-entry.h"
#include "compat/tracer.h"

#include <elf.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/uio.h>
#include <sys/user.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace compat {

namespace {

int
fail (int error)
{
  errno = error;
  return -1;
}

// The LWP a request names: the given LWP, or for a process id the LWP
// that reported the current stop.
lwp_state *
target_lwp (tracer &t, proc_state *p, pid_t id)
{
  if (is_lwp_id (id))
    return t.find_lwp (p, tid_of_lwp_id (id));
  return t.default_lwp (p);
}

// Register requests need the thread in a stop of the host.
lwp_state *
stopped_lwp (tracer &t, pid_t id, proc_state **pp = nullptr)
{
  proc_state *p = t.find_owner (id);
  if (p == nullptr || p->exited)
    {
      errno = ESRCH;
      return nullptr;
    }
  lwp_state *l = target_lwp (t, p, id);
  if (l == nullptr || l->exited)
    {
      errno = ESRCH;
      return nullptr;
    }
  if (!l->stopped || p->state != run_state::stopped)
    {
      errno = EBUSY;
      return nullptr;
    }
  if (pp != nullptr)
    *pp = p;
  return l;
}

int
transfer (tracer &t, proc_state *p, bool write, uint64_t addr, void *buf,
          size_t len, size_t *done)
{
  int fd = t.mem_fd (p);
  if (fd < 0)
    return -1;
  size_t total = 0;
  while (total < len)
    {
      ssize_t n = write
                    ? pwrite (fd, (char *) buf + total, len - total, (off_t) (addr + total))
                    : pread (fd, (char *) buf + total, len - total, (off_t) (addr + total));
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      total += (size_t) n;
    }
  *done = total;
  if (total == 0 && len != 0)
    return fail (EFAULT);
  return 0;
}

int
do_io (tracer &t, pid_t id, struct ptrace_io_desc *desc)
{
  proc_state *p = t.find_owner (id);
  if (p == nullptr || p->exited)
    return fail (ESRCH);
  if (desc == nullptr)
    return fail (EFAULT);
  bool write;
  switch (desc->piod_op)
    {
    case PIOD_READ_D:
    case PIOD_READ_I:
      write = false;
      break;
    case PIOD_WRITE_D:
    case PIOD_WRITE_I:
      write = true;
      break;
    default:
      return fail (EINVAL);
    }
  size_t done = 0;
  int r = transfer (t, p, write, (uint64_t) (uintptr_t) desc->piod_offs,
                    desc->piod_addr, desc->piod_len, &done);
  desc->piod_len = done;
  return r;
}

int
do_lwpinfo (tracer &t, pid_t id, struct ptrace_lwpinfo *out, int size)
{
  proc_state *p = t.find_owner (id);
  if (p == nullptr || p->exited)
    return fail (ESRCH);
  if (p->state != run_state::stopped)
    return fail (EBUSY);
  if (out == nullptr || size < 0)
    return fail (EINVAL);
  // The process's information is that of the LWP that reported the
  // stop, even when the report was its exit.
  lwp_state *l = nullptr;
  if (!is_lwp_id (id) && p->reporter != 0)
    l = t.find_lwp (p, p->reporter);
  if (l == nullptr)
    l = target_lwp (t, p, id);
  if (l == nullptr || (l->exited && l->tid != p->reporter))
    return fail (ESRCH);

  const lwp_event &ev = l->has_event ? l->event : l->info;
  struct ptrace_lwpinfo info;
  memset (&info, 0, sizeof info);
  info.pl_lwpid = lwp_id_of_tid (l->tid);
  info.pl_event = ev.pl_event;
  info.pl_flags = ev.flags;
  if ((ev.flags & PL_FLAG_SI) != 0)
    info.pl_siginfo = ev.siginfo;
  info.pl_child_pid = ev.child_pid;
  info.pl_syscall_code = ev.syscall_code;
  info.pl_syscall_narg = ev.syscall_narg;
  if (!l->exited)
    {
      char path[96];
      snprintf (path, sizeof path, "/proc/%d/task/%d/comm", (int) p->pid,
                (int) l->tid);
      if (FILE *f = fopen (path, "r"))
        {
          if (fgets (info.pl_tdname, sizeof info.pl_tdname, f) != nullptr)
            info.pl_tdname[strcspn (info.pl_tdname, "\n")] = '\0';
          fclose (f);
        }
    }
  memcpy (out, &info, (size_t) size < sizeof info ? (size_t) size : sizeof info);
  return 0;
}

int
do_resume (tracer &t, int request, pid_t id, caddr_t addr, int data)
{
  proc_state *p = t.find_owner (id);
  if (p == nullptr || p->exited)
    return fail (ESRCH);
  if (p->state != run_state::stopped)
    return fail (EBUSY);
  lwp_state *l = target_lwp (t, p, id);
  if (l == nullptr || l->exited)
    return fail (ESRCH);
  if (addr != (caddr_t) 1)
    {
      // Resume at a new address.
      struct reg r;
      if (get_regs (l->tid, &r) != 0)
        return -1;
      r.r_rip = (int64_t) (uintptr_t) addr;
      if (set_regs (l->tid, &r) != 0)
        return -1;
    }
  return t.resume (p, request == FBSD_PT_STEP ? l->tid : 0, l->tid, data,
                   request == FBSD_PT_SYSCALL);
}

// The size of a register set of the host, found by reading it into a
// buffer large enough for any of them.
long
regset_size (pid_t tid, int type)
{
  std::vector<char> scratch (1 << 16);
  struct iovec iov = {scratch.data (), scratch.size ()};
  if (ptrace (PTRACE_GETREGSET, tid, (void *) (long) type, &iov) != 0)
    return -1;
  return (long) iov.iov_len;
}

int
do_regset (pid_t tid, bool set, struct iovec *iov, int type)
{
  if (iov == nullptr)
    return fail (EFAULT);
  if (type == FBSD_NT_PRSTATUS)
    {
      // The BSD general-register record, not the host's.
      if (iov->iov_base == nullptr)
        {
          iov->iov_len = sizeof (struct reg);
          return 0;
        }
      if (iov->iov_len < sizeof (struct reg))
        return fail (EINVAL);
      iov->iov_len = sizeof (struct reg);
      return set ? set_regs (tid, (struct reg *) iov->iov_base)
                 : get_regs (tid, (struct reg *) iov->iov_base);
    }
  if (iov->iov_base == nullptr)
    {
      long size = regset_size (tid, type);
      if (size < 0)
        return -1;
      iov->iov_len = (size_t) size;
      return 0;
    }
  return ptrace (set ? PTRACE_SETREGSET : PTRACE_GETREGSET, tid,
                 (void *) (long) type, iov) == 0 ? 0 : -1;
}

int
do_xstate_info (pid_t tid, struct ptrace_xstate_info *out, int size)
{
  if (out == nullptr || size != (int) sizeof *out)
    return fail (EINVAL);
  std::vector<unsigned char> area (1 << 16);
  struct iovec iov = {area.data (), area.size ()};
  if (ptrace (PTRACE_GETREGSET, tid, (void *) (long) NT_X86_XSTATE, &iov) != 0)
    return fail (EOPNOTSUPP);
  // The host keeps the enabled-feature mask (XCR0) in the software bytes
  // of the FXSAVE image, at offset 464.
  uint64_t xcr0 = 0;
  if (iov.iov_len >= 472)
    memcpy (&xcr0, area.data () + 464, sizeof xcr0);
  out->xsave_mask = xcr0;
  out->xsave_len = (uint32_t) iov.iov_len;
  return 0;
}

int
do_dbregs (tracer &t, pid_t id, bool set, struct dbreg *d)
{
  proc_state *p;
  lwp_state *l = stopped_lwp (t, id, &p);
  if (l == nullptr)
    return -1;
  if (d == nullptr)
    return fail (EFAULT);
  if (!set)
    {
      memset (d, 0, sizeof *d);
      for (int n : {0, 1, 2, 3, 6, 7})
        if (get_debug_register (l->tid, n, &d->dr[n]) != 0)
          return -1;
      return 0;
    }
  // Bits 10-15 of DR7 are reserved and must be written as 0, and only the
  // low 32 bits exist.
  if ((d->dr[7] & 0xffffffff0000fc00ULL) != 0)
    return fail (EINVAL);
  // Addresses first, then the control register that refers to them.
  if (set_debug_register (l->tid, 7, 0) != 0)
    return fail (EINVAL);
  for (int n = 0; n < 4; n++)
    if (set_debug_register (l->tid, n, d->dr[n]) != 0)
      return fail (EINVAL);
  if (set_debug_register (l->tid, 7, d->dr[7]) != 0)
    return fail (EINVAL);
  set_debug_register (l->tid, 6, d->dr[6]);
  memcpy (l->dr, d->dr, sizeof l->dr);
  l->dr_pending = false;
  return 0;
}

int
do_base (pid_t tid, bool set, bool gs, uint64_t *value)
{
  if (value == nullptr)
    return fail (EFAULT);
  struct user_regs_struct u;
  if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) != 0)
    return -1;
  unsigned long long &base = gs ? u.gs_base : u.fs_base;
  if (!set)
    {
      *value = base;
      return 0;
    }
  base = *value;
  return ptrace (PTRACE_SETREGS, tid, nullptr, &u) == 0 ? 0 : -1;
}

int
do_orig_rax (pid_t tid, bool set, uint64_t *value)
{
  if (value == nullptr)
    return fail (EFAULT);
  struct user_regs_struct u;
  if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) != 0)
    return -1;
  if (!set)
    {
      *value = u.orig_rax;
      return 0;
    }
  u.orig_rax = *value;
  return ptrace (PTRACE_SETREGS, tid, nullptr, &u) == 0 ? 0 : -1;
}

int
dispatch (int request, pid_t id, caddr_t addr, int data)
{
  tracer &t = tracer::get ();

  switch (request)
    {
    case FBSD_PT_TRACE_ME:
      return ptrace (PTRACE_TRACEME, 0, nullptr, nullptr) == 0 ? 0 : -1;

    case FBSD_PT_ATTACH:
      return t.attach (id);

    case FBSD_PT_CONTINUE:
    case FBSD_PT_STEP:
    case FBSD_PT_SYSCALL:
      return do_resume (t, request, id, addr, data);

    case FBSD_PT_IO:
      return do_io (t, id, (struct ptrace_io_desc *) addr);

    case FBSD_PT_LWPINFO:
      return do_lwpinfo (t, id, (struct ptrace_lwpinfo *) addr, data);
    }

  proc_state *p = t.find_owner (id);
  if (p == nullptr || p->exited)
    return fail (ESRCH);

  switch (request)
    {
    case FBSD_PT_READ_I:
    case FBSD_PT_READ_D:
      {
        int word = 0;
        size_t done;
        if (transfer (t, p, false, (uint64_t) (uintptr_t) addr, &word,
                      sizeof word, &done) != 0 || done != sizeof word)
          return fail (EFAULT);
        errno = 0;
        return word;
      }

    case FBSD_PT_WRITE_I:
    case FBSD_PT_WRITE_D:
      {
        size_t done;
        if (transfer (t, p, true, (uint64_t) (uintptr_t) addr, &data,
                      sizeof data, &done) != 0 || done != sizeof data)
          return fail (EFAULT);
        return 0;
      }

    case FBSD_PT_KILL:
      return t.kill_proc (p);

    case FBSD_PT_DETACH:
      if (addr != (caddr_t) 1 && p->state == run_state::stopped)
        {
          lwp_state *l = t.default_lwp (p);
          struct reg r;
          if (l == nullptr || get_regs (l->tid, &r) != 0)
            return -1;
          r.r_rip = (int64_t) (uintptr_t) addr;
          if (set_regs (l->tid, &r) != 0)
            return -1;
        }
      if (data < 0 || data >= NSIG)
        return fail (EINVAL);
      return t.detach (p, data);

    case FBSD_PT_GETNUMLWPS:
      {
        int n = 0;
        for (auto &entry : p->lwps)
          if (!entry.second.exited)
            n++;
        return n;
      }

    case FBSD_PT_GETLWPLIST:
      {
        if (addr == nullptr || data < 0)
          return fail (EINVAL);
        lwpid_t *list = (lwpid_t *) addr;
        int n = 0;
        for (auto &entry : p->lwps)
          {
            if (n >= data)
              break;
            if (!entry.second.exited)
              list[n++] = lwp_id_of_tid (entry.first);
          }
        return n;
      }

    case FBSD_PT_SUSPEND:
    case FBSD_PT_RESUME:
      {
        lwp_state *l = target_lwp (t, p, id);
        if (l == nullptr)
          return fail (ESRCH);
        l->suspended = request == FBSD_PT_SUSPEND;
        return 0;
      }

    case FBSD_PT_GET_EVENT_MASK:
      if (addr == nullptr || data != (int) sizeof (int))
        return fail (EINVAL);
      memcpy (addr, &p->event_mask, sizeof (int));
      return 0;

    case FBSD_PT_SET_EVENT_MASK:
      if (addr == nullptr || data != (int) sizeof (int))
        return fail (EINVAL);
      memcpy (&p->event_mask, addr, sizeof (int));
      return 0;
    }

  // The rest act on the registers of one stopped thread.
  lwp_state *l = stopped_lwp (t, id);
  if (l == nullptr)
    return -1;
  pid_t tid = l->tid;

  switch (request)
    {
    case FBSD_PT_GETREGS:
      return addr == nullptr ? fail (EFAULT) : get_regs (tid, (struct reg *) addr);
    case FBSD_PT_SETREGS:
      return addr == nullptr ? fail (EFAULT) : set_regs (tid, (struct reg *) addr);
    case FBSD_PT_GETFPREGS:
      return ptrace (PTRACE_GETFPREGS, tid, nullptr, addr) == 0 ? 0 : -1;
    case FBSD_PT_SETFPREGS:
      return ptrace (PTRACE_SETFPREGS, tid, nullptr, addr) == 0 ? 0 : -1;
    case FBSD_PT_GETDBREGS:
    case FBSD_PT_SETDBREGS:
      return do_dbregs (t, id, request == FBSD_PT_SETDBREGS, (struct dbreg *) addr);
    case FBSD_PT_GETREGSET:
    case FBSD_PT_SETREGSET:
      return do_regset (tid, request == FBSD_PT_SETREGSET, (struct iovec *) addr, data);
    case FBSD_PT_GETXSTATE_INFO:
      return do_xstate_info (tid, (struct ptrace_xstate_info *) addr, data);
    case FBSD_PT_GETXSTATE:
    case FBSD_PT_SETXSTATE:
      {
        if (addr == nullptr || data <= 0)
          return fail (EINVAL);
        struct iovec iov = {addr, (size_t) data};
        return ptrace (request == FBSD_PT_SETXSTATE ? PTRACE_SETREGSET : PTRACE_GETREGSET,
                       tid, (void *) (long) NT_X86_XSTATE, &iov) == 0 ? 0 : -1;
      }
    case FBSD_PT_GETFSBASE:
    case FBSD_PT_SETFSBASE:
      return do_base (tid, request == FBSD_PT_SETFSBASE, false, (uint64_t *) addr);
    case FBSD_PT_GETGSBASE:
    case FBSD_PT_SETGSBASE:
      return do_base (tid, request == FBSD_PT_SETGSBASE, true, (uint64_t *) addr);
    case FBSD_PT_GETORIGRAX:
    case FBSD_PT_SETORIGRAX:
      return do_orig_rax (tid, request == FBSD_PT_SETORIGRAX, (uint64_t *) addr);
    }
  return fail (EINVAL);
}

} // namespace

} // namespace compat

extern "C" int
fbsd_ptrace (int request, pid_t id, caddr_t addr, int data)
{
  return compat::dispatch (request, id, addr, data);
}

extern "C" pid_t
fbsd_waitpid (pid_t pid, int *status, int options)
{
  return compat::tracer::get ().wait (pid, status, options);
}

extern "C" int
fbsd_kill (pid_t pid, int sig)
{
  return ::kill (pid, sig);
}
