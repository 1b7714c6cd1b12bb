// procctl for the address-space randomisation control the debugger uses
// around starting a program.  The mode is the calling process's and is
// inherited across fork and exec, as the host's personality is.

#ifndef COMPAT_SYS_PROCCTL_H
#define COMPAT_SYS_PROCCTL_H

#include <sys/types.h>
#include <sys/wait.h>   // idtype_t, P_PID

#define PROC_ASLR_CTL 13
#define PROC_ASLR_STATUS 14

#define PROC_ASLR_FORCE_ENABLE 1
#define PROC_ASLR_FORCE_DISABLE 2
#define PROC_ASLR_NOFORCE 3
#define PROC_ASLR_ACTIVE 0x80000000

#ifdef __cplusplus
extern "C" {
#endif

// Only P_PID with the caller's own pid (or 0) is supported: the host
// changes randomisation for itself and its future children only.
int fbsd_procctl (idtype_t idtype, id_t id, int cmd, void *data);

#ifdef __cplusplus
}
#endif

#define procctl fbsd_procctl

#endif
