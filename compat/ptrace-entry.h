// Entry points of the tracing layer, without the BSD name mapping (so that
// the layer's own implementation, which sees the host's ptrace names, can
// include it too).

#ifndef COMPAT_PTRACE_ENTRY_H
#define COMPAT_PTRACE_ENTRY_H

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// ptrace (request, pid or LWP id, address, data): BSD semantics.  Returns
// -1 with errno set on failure; PT_READ_* return the word read (check
// errno), PT_GETNUMLWPS and PT_GETLWPLIST a count.
int fbsd_ptrace (int request, pid_t id, caddr_t addr, int data);

// waitpid for traced processes: one report per stop of a whole process,
// in the BSD status encoding.  PID -1 means any traced process; children
// the layer does not trace are never waited for.  Only WNOHANG is honoured.
pid_t fbsd_waitpid (pid_t pid, int *status, int options);

// kill.  A SIGSTOP sent to a traced process gives exactly one stop report:
// the layer reports the signal's delivery and never lets it turn into a
// job-control stop of every thread.
int fbsd_kill (pid_t pid, int sig);

#ifdef __cplusplus
}
#endif

#endif
