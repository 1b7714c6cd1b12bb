// sysctl for the process information the debugger's native target reads
// (the CTL_KERN, KERN_PROC family), answered from /proc.

#ifndef COMPAT_SYS_SYSCTL_H
#define COMPAT_SYS_SYSCTL_H

#include <stddef.h>
#include <sys/types.h>

#include "compat/kinfo.h"

#define CTL_KERN 1
#define KERN_PROC 14
#define KERN_PROC_PID 1
#define KERN_PROC_ARGS 7
#define KERN_PROC_PATHNAME 12
#define KERN_PROC_VMMAP 32
#define KERN_PROC_FILEDESC 33
#define KERN_PROC_AUXV 36
#define KERN_PROC_PS_STRINGS 38

#ifdef __cplusplus
extern "C" {
#endif

// As the BSD sysctl: with OLDP null, *OLDLENP receives the size needed;
// otherwise up to *OLDLENP bytes are stored and *OLDLENP set to the
// length; a buffer too small for the answer fails with ENOMEM.  Nothing
// can be set (NEWP must be null).
int fbsd_sysctl (const int *name, unsigned namelen, void *oldp,
                 size_t *oldlenp, const void *newp, size_t newlen);

#ifdef __cplusplus
}
#endif

#define sysctl fbsd_sysctl

#endif
