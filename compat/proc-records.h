// Building the BSD process-information records from /proc.  Internal to
// compat/.

#ifndef COMPAT_PROC_RECORDS_H
#define COMPAT_PROC_RECORDS_H

#include <sys/types.h>

#include <cstring>
#include <string>
#include <vector>

#include "compat/kinfo.h"

namespace compat {

// Whole-file and link reads; false with errno set on failure.
bool read_text (const std::string &path, std::string *out);
bool read_link (const std::string &path, std::string *out);

bool fill_kinfo_proc (pid_t pid, struct kinfo_proc *kp);

// Packed sequences of records, each as long as its structure-size field
// says (the fixed part plus the path, rounded up to 8 bytes).
bool pack_vmmap (pid_t pid, std::vector<char> *out);
bool pack_files (pid_t pid, std::vector<char> *out);

// The size a packed record with PATH takes, for a record whose path
// starts at PATH_OFFSET.
inline size_t
packed_size (size_t path_offset, const char *path)
{
  size_t n = path_offset + strnlen (path, KF_PATH_MAX - 1) + 1;
  return (n + 7) & ~(size_t) 7;
}

} // namespace compat

#endif
