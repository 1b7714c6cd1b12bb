// Process-tracing records and constants of the debugger's native target,
// laid out as the amd64 BSD kernel presents them.
//
// This header is shared by the tracing layer's implementation (which also
// includes the host's <sys/ptrace.h>) and by the facade compat/sys-ptrace.h,
// so nothing here may collide with the host's ptrace names: requests carry
// an FBSD_ prefix and the facade maps the plain names onto them.

#ifndef COMPAT_PTRACE_ABI_H
#define COMPAT_PTRACE_ABI_H

#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

// Requests.
enum
{
  FBSD_PT_TRACE_ME = 0,
  FBSD_PT_READ_I = 1,
  FBSD_PT_READ_D = 2,
  FBSD_PT_WRITE_I = 4,
  FBSD_PT_WRITE_D = 5,
  FBSD_PT_CONTINUE = 7,
  FBSD_PT_KILL = 8,
  FBSD_PT_STEP = 9,
  FBSD_PT_ATTACH = 10,
  FBSD_PT_DETACH = 11,
  FBSD_PT_IO = 12,
  FBSD_PT_LWPINFO = 13,
  FBSD_PT_GETNUMLWPS = 14,
  FBSD_PT_GETLWPLIST = 15,
  FBSD_PT_SUSPEND = 18,
  FBSD_PT_RESUME = 19,
  FBSD_PT_SYSCALL = 22,
  FBSD_PT_GET_EVENT_MASK = 25,
  FBSD_PT_SET_EVENT_MASK = 26,
  FBSD_PT_GETREGS = 33,
  FBSD_PT_SETREGS = 34,
  FBSD_PT_GETFPREGS = 35,
  FBSD_PT_SETFPREGS = 36,
  FBSD_PT_GETDBREGS = 37,
  FBSD_PT_SETDBREGS = 38,
  FBSD_PT_GETREGSET = 42,
  FBSD_PT_SETREGSET = 43,
  FBSD_PT_GETXSTATE_INFO = 68,
  FBSD_PT_GETXSTATE = 69,
  FBSD_PT_SETXSTATE = 70,
  FBSD_PT_GETFSBASE = 71,
  FBSD_PT_SETFSBASE = 72,
  FBSD_PT_GETGSBASE = 73,
  FBSD_PT_SETGSBASE = 74,
  // A Linux program's registers include the system-call number the kernel
  // saved on entry; the Linux target description needs it.  Address: a
  // 64-bit word.
  FBSD_PT_GETORIGRAX = 96,
  FBSD_PT_SETORIGRAX = 97,
};

// Event mask bits (PT_GET_EVENT_MASK / PT_SET_EVENT_MASK).
#define FBSD_PTRACE_EXEC 0x0001
#define FBSD_PTRACE_SCE 0x0002
#define FBSD_PTRACE_SCX 0x0004
#define FBSD_PTRACE_SYSCALL (FBSD_PTRACE_SCE | FBSD_PTRACE_SCX)
#define FBSD_PTRACE_FORK 0x0008
#define FBSD_PTRACE_LWP 0x0010
#define FBSD_PTRACE_VFORK 0x0020
#define FBSD_PTRACE_DEFAULT FBSD_PTRACE_EXEC

// PT_IO operations.
#define PIOD_READ_D 1
#define PIOD_WRITE_D 2
#define PIOD_READ_I 3
#define PIOD_WRITE_I 4

struct ptrace_io_desc
{
  int piod_op;
  void *piod_offs;   // address in the traced process
  void *piod_addr;   // address in the caller
  size_t piod_len;   // in: requested; out: transferred
};

// Events and flags of ptrace_lwpinfo.
#define PL_EVENT_NONE 0
#define PL_EVENT_SIGNAL 1

#define PL_FLAG_SA 0x01
#define PL_FLAG_BOUND 0x02
#define PL_FLAG_SCE 0x04
#define PL_FLAG_SCX 0x08
#define PL_FLAG_EXEC 0x10
#define PL_FLAG_SI 0x20
#define PL_FLAG_FORKED 0x40
#define PL_FLAG_CHILD 0x80
#define PL_FLAG_BORN 0x100
#define PL_FLAG_EXITED 0x200
#define PL_FLAG_VFORKED 0x400
#define PL_FLAG_VFORK_DONE 0x800

// si_code values of the BSD signal information.
#define FBSD_SI_USER 0x10001
#define FBSD_SI_QUEUE 0x10002
#define FBSD_SI_TIMER 0x10003
#define FBSD_SI_ASYNCIO 0x10004
#define FBSD_SI_MESGQ 0x10005
#define FBSD_SI_KERNEL 0x10006
#define FBSD_SI_LWP 0x10007
#define FBSD_TRAP_BRKPT 1
#define FBSD_TRAP_TRACE 2
#define FBSD_FPE_INTOVF 1
#define FBSD_FPE_INTDIV 2
#define FBSD_SEGV_PKUERR 100

typedef int32_t lwpid_t;

// The 80-byte amd64 BSD signal information.  The C library of this host
// defines si_pid, si_addr, si_value... as macros that reach into a member
// called _sifields; the record offers exactly those paths, at the BSD
// offsets, so that code written against the BSD names compiles unchanged
// with <signal.h> in scope.
union fbsd_sigreason
{
  struct { int _trapno; } _fault;
  struct { int _timerid; int _overrun; } _timer;
  struct { int _mqd; } _mesgq;
  struct { long _band; } _poll;
  struct { long __spare1__; int __spare2__[7]; } __spare__;
};

#pragma push_macro ("si_pid")
#pragma push_macro ("si_uid")
#pragma push_macro ("si_status")
#pragma push_macro ("si_addr")
#pragma push_macro ("si_overrun")
#pragma push_macro ("si_band")
#undef si_pid
#undef si_uid
#undef si_status
#undef si_addr
#undef si_overrun
#undef si_band

struct fbsd_siginfo
{
  union
  {
    struct
    {
      int si_signo;
      int si_errno;
      int si_code;
    };
    struct
    {
      char __head[12];
      union __attribute__ ((packed))
      {
        struct { int32_t si_pid; uint32_t si_uid; } _kill;
        struct { int32_t si_pid; uint32_t si_uid; int si_status; } _sigchld;
        struct __attribute__ ((packed)) { char __pad[12]; void *si_addr; } _sigfault;
        struct __attribute__ ((packed)) { char __pad[20]; union sigval si_sigval; } _rt;
        struct __attribute__ ((packed)) { char __pad[28]; int si_tid; int si_overrun; } _timer;
        struct __attribute__ ((packed)) { char __pad[28]; long si_band; } _sigpoll;
      } _sifields;
    };
    struct
    {
      char __head2[40];
      union fbsd_sigreason _reason;
    };
    char __bytes[80];
  };
};
typedef struct fbsd_siginfo fbsd_siginfo_t;
#pragma pop_macro ("si_pid")
#pragma pop_macro ("si_uid")
#pragma pop_macro ("si_status")
#pragma pop_macro ("si_addr")
#pragma pop_macro ("si_overrun")
#pragma pop_macro ("si_band")

// The reason fields have no host macro; these give them their BSD names.
#define si_trapno _reason._fault._trapno
#define si_mqd _reason._mesgq._mqd

// Offsets of the BSD record, for code that copies it byte-wise.
#define FBSD_SIGINFO_SIZE 80
#define FBSD_SI_PID_OFFSET 12
#define FBSD_SI_UID_OFFSET 16
#define FBSD_SI_STATUS_OFFSET 20
#define FBSD_SI_ADDR_OFFSET 24
#define FBSD_SI_VALUE_OFFSET 32
#define FBSD_SI_REASON_OFFSET 40

#define FBSD_MAXCOMLEN 19

struct ptrace_lwpinfo
{
  lwpid_t pl_lwpid;
  int pl_event;
  int pl_flags;
  uint32_t pl_sigmask[4];
  uint32_t pl_siglist[4];
  fbsd_siginfo_t pl_siginfo;
  char pl_tdname[FBSD_MAXCOMLEN + 1];
  pid_t pl_child_pid;
  unsigned int pl_syscall_code;
  unsigned int pl_syscall_narg;
};

// General registers (176 bytes).
struct reg
{
  int64_t r_r15, r_r14, r_r13, r_r12, r_r11, r_r10, r_r9, r_r8;
  int64_t r_rdi, r_rsi, r_rbp, r_rbx, r_rdx, r_rcx, r_rax;
  uint32_t r_trapno;
  uint16_t r_fs, r_gs;
  uint32_t r_err;
  uint16_t r_es, r_ds;
  int64_t r_rip, r_cs, r_rflags, r_rsp, r_ss;
};

// x87/SSE state: the 512-byte FXSAVE image.
struct fpreg
{
  uint64_t fpr_env[4];
  uint8_t fpr_acc[8][16];
  uint8_t fpr_xacc[16][16];
  uint64_t fpr_spare[12];
};

// Debug registers DR0-DR15 (DR4, DR5 and DR8-DR15 read as zero).
struct dbreg
{
  uint64_t dr[16];
};
#define DBREG_DRX(d, x) ((d)->dr[(x)])

struct ptrace_xstate_info
{
  uint64_t xsave_mask;
  uint32_t xsave_len;
};

// The user code selectors the BSD kernel uses; the layer reports these in
// place of the host's (0x33 and 0x23).
#define FBSD_GSEL_UCODE 0x43
#define FBSD_GSEL_UCODE32 0x33

// ELF note types accepted by PT_GETREGSET / PT_SETREGSET.
#define FBSD_NT_PRSTATUS 1
#define FBSD_NT_FPREGSET 2
#define FBSD_NT_X86_XSTATE 0x202

#ifdef __cplusplus
static_assert (sizeof (struct fbsd_siginfo) == FBSD_SIGINFO_SIZE, "siginfo size");
static_assert (offsetof (struct ptrace_lwpinfo, pl_siginfo) == 0x30, "pl_siginfo");
static_assert (sizeof (struct ptrace_lwpinfo) == 160, "ptrace_lwpinfo size");
static_assert (sizeof (struct reg) == 176, "struct reg size");
static_assert (offsetof (struct reg, r_rip) == 136, "r_rip");
static_assert (offsetof (struct reg, r_fs) == 124, "r_fs");
static_assert (offsetof (struct reg, r_es) == 132, "r_es");
static_assert (sizeof (struct fpreg) == 512, "struct fpreg size");
static_assert (sizeof (struct ptrace_xstate_info) == 16, "xstate info size");
#endif

#endif
