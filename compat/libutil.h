// The two process-information routines of the BSD libutil that the
// debugger's native target uses.

#ifndef COMPAT_LIBUTIL_H
#define COMPAT_LIBUTIL_H

#include <sys/types.h>

#include "compat/kinfo.h"

#ifdef __cplusplus
extern "C" {
#endif

// The memory map of PID as an array of *CNTP full-size records, allocated
// with malloc (the caller frees it), or null with errno set.
struct kinfo_vmentry *kinfo_getvmmap (pid_t pid, int *cntp);

// The open files of PID (with the working directory, root directory and
// executable as entries of their own), the same way.
struct kinfo_file *kinfo_getfile (pid_t pid, int *cntp);

#ifdef __cplusplus
}
#endif

#endif
