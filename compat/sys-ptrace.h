// The process-tracing interface of the debugger's native target:
// ptrace with BSD requests and records, waitpid with BSD stop reporting,
// and kill, implemented over the host's per-thread tracing.
//
// This header maps the BSD names (PT_*, PTRACE_* event bits, ptrace) onto
// the layer.  The host's <sys/ptrace.h> declares the same names with other
// meanings, so the two may not meet in one translation unit.

#ifndef COMPAT_SYS_PTRACE_H
#define COMPAT_SYS_PTRACE_H

#ifdef _SYS_PTRACE_H
#error "compat/sys-ptrace.h and the host's <sys/ptrace.h> cannot share a translation unit"
#endif
// Keep a later #include <sys/ptrace.h> from declaring the host's meanings
// of these names; code that needs them then fails to compile.
#define _SYS_PTRACE_H 1

#include <sys/types.h>
#include <sys/wait.h>

#include "compat/ptrace-abi.h"

#define PT_TRACE_ME FBSD_PT_TRACE_ME
#define PT_READ_I FBSD_PT_READ_I
#define PT_READ_D FBSD_PT_READ_D
#define PT_WRITE_I FBSD_PT_WRITE_I
#define PT_WRITE_D FBSD_PT_WRITE_D
#define PT_CONTINUE FBSD_PT_CONTINUE
#define PT_KILL FBSD_PT_KILL
#define PT_STEP FBSD_PT_STEP
#define PT_ATTACH FBSD_PT_ATTACH
#define PT_DETACH FBSD_PT_DETACH
#define PT_IO FBSD_PT_IO
#define PT_LWPINFO FBSD_PT_LWPINFO
#define PT_GETNUMLWPS FBSD_PT_GETNUMLWPS
#define PT_GETLWPLIST FBSD_PT_GETLWPLIST
#define PT_SUSPEND FBSD_PT_SUSPEND
#define PT_RESUME FBSD_PT_RESUME
#define PT_SYSCALL FBSD_PT_SYSCALL
#define PT_GET_EVENT_MASK FBSD_PT_GET_EVENT_MASK
#define PT_SET_EVENT_MASK FBSD_PT_SET_EVENT_MASK
#define PT_GETREGS FBSD_PT_GETREGS
#define PT_SETREGS FBSD_PT_SETREGS
#define PT_GETFPREGS FBSD_PT_GETFPREGS
#define PT_SETFPREGS FBSD_PT_SETFPREGS
#define PT_GETDBREGS FBSD_PT_GETDBREGS
#define PT_SETDBREGS FBSD_PT_SETDBREGS
#define PT_GETREGSET FBSD_PT_GETREGSET
#define PT_SETREGSET FBSD_PT_SETREGSET
#define PT_GETXSTATE_INFO FBSD_PT_GETXSTATE_INFO
#define PT_GETXSTATE FBSD_PT_GETXSTATE
#define PT_SETXSTATE FBSD_PT_SETXSTATE
#define PT_GETFSBASE FBSD_PT_GETFSBASE
#define PT_SETFSBASE FBSD_PT_SETFSBASE
#define PT_GETGSBASE FBSD_PT_GETGSBASE
#define PT_SETGSBASE FBSD_PT_SETGSBASE
#define PT_GETORIGRAX FBSD_PT_GETORIGRAX
#define PT_SETORIGRAX FBSD_PT_SETORIGRAX

#define PTRACE_EXEC FBSD_PTRACE_EXEC
#define PTRACE_SCE FBSD_PTRACE_SCE
#define PTRACE_SCX FBSD_PTRACE_SCX
#define PTRACE_SYSCALL FBSD_PTRACE_SYSCALL
#define PTRACE_FORK FBSD_PTRACE_FORK
#define PTRACE_LWP FBSD_PTRACE_LWP
#define PTRACE_VFORK FBSD_PTRACE_VFORK
#define PTRACE_DEFAULT FBSD_PTRACE_DEFAULT


#include "compat/ptrace-entry.h"

#define ptrace fbsd_ptrace

#endif
