// Register records: the host's general registers seen as the BSD
// `struct reg', and the debug registers of one thread.

#include "compat/tracer.h"

#include <stddef.h>
#include <sys/ptrace.h>
#include <sys/user.h>

#include <cerrno>

namespace compat {

namespace {

// The host's user code selectors and the ones the BSD kernel uses.
const uint64_t host_ucode64 = 0x33;
const uint64_t host_ucode32 = 0x23;

int64_t
cs_to_fbsd (uint64_t cs)
{
  if (cs == host_ucode64)
    return FBSD_GSEL_UCODE;
  if (cs == host_ucode32)
    return FBSD_GSEL_UCODE32;
  return (int64_t) cs;
}

uint64_t
cs_to_host (int64_t cs)
{
  if (cs == FBSD_GSEL_UCODE)
    return host_ucode64;
  if (cs == FBSD_GSEL_UCODE32)
    return host_ucode32;
  return (uint64_t) cs;
}

} // namespace

int
get_regs (pid_t tid, struct reg *r)
{
  struct user_regs_struct u;
  if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) != 0)
    return -1;
  *r = {};
  r->r_r15 = u.r15;
  r->r_r14 = u.r14;
  r->r_r13 = u.r13;
  r->r_r12 = u.r12;
  r->r_r11 = u.r11;
  r->r_r10 = u.r10;
  r->r_r9 = u.r9;
  r->r_r8 = u.r8;
  r->r_rdi = u.rdi;
  r->r_rsi = u.rsi;
  r->r_rbp = u.rbp;
  r->r_rbx = u.rbx;
  r->r_rdx = u.rdx;
  r->r_rcx = u.rcx;
  r->r_rax = u.rax;
  r->r_fs = (uint16_t) u.fs;
  r->r_gs = (uint16_t) u.gs;
  r->r_es = (uint16_t) u.es;
  r->r_ds = (uint16_t) u.ds;
  r->r_rip = u.rip;
  r->r_cs = cs_to_fbsd (u.cs);
  r->r_rflags = u.eflags;
  r->r_rsp = u.rsp;
  r->r_ss = u.ss;
  return 0;
}

int
set_regs (pid_t tid, const struct reg *r)
{
  struct user_regs_struct u;
  if (ptrace (PTRACE_GETREGS, tid, nullptr, &u) != 0)
    return -1;
  // A thread stopped inside an interrupted system call is restarted by
  // the kernel, which moves the program counter back over the system-call
  // instruction.  A debugger that moves the program counter elsewhere
  // means to leave the call: forget it, as the BSD kernel would.
  if ((uint64_t) r->r_rip != u.rip)
    u.orig_rax = (unsigned long long) -1;
  u.r15 = r->r_r15;
  u.r14 = r->r_r14;
  u.r13 = r->r_r13;
  u.r12 = r->r_r12;
  u.r11 = r->r_r11;
  u.r10 = r->r_r10;
  u.r9 = r->r_r9;
  u.r8 = r->r_r8;
  u.rdi = r->r_rdi;
  u.rsi = r->r_rsi;
  u.rbp = r->r_rbp;
  u.rbx = r->r_rbx;
  u.rdx = r->r_rdx;
  u.rcx = r->r_rcx;
  u.rax = r->r_rax;
  u.rip = r->r_rip;
  u.cs = cs_to_host (r->r_cs);
  u.eflags = r->r_rflags;
  u.rsp = r->r_rsp;
  u.ss = r->r_ss;
  // Loading a segment selector also reloads its base on this host; leave
  // the selectors alone unless they really change.
  if (r->r_fs != (uint16_t) u.fs)
    u.fs = r->r_fs;
  if (r->r_gs != (uint16_t) u.gs)
    u.gs = r->r_gs;
  if (r->r_es != (uint16_t) u.es)
    u.es = r->r_es;
  if (r->r_ds != (uint16_t) u.ds)
    u.ds = r->r_ds;
  return ptrace (PTRACE_SETREGS, tid, nullptr, &u) == 0 ? 0 : -1;
}

int
get_debug_register (pid_t tid, int n, uint64_t *value)
{
  errno = 0;
  long v = ptrace (PTRACE_PEEKUSER, tid,
                   (void *) (offsetof (struct user, u_debugreg) + n * 8), nullptr);
  if (errno != 0)
    return -1;
  *value = (uint64_t) v;
  return 0;
}

int
set_debug_register (pid_t tid, int n, uint64_t value)
{
  return ptrace (PTRACE_POKEUSER, tid,
                 (void *) (offsetof (struct user, u_debugreg) + n * 8),
                 (void *) value) == 0 ? 0 : -1;
}

} // namespace compat
