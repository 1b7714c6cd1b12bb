// kinfo_getvmmap and kinfo_getfile: the packed sysctl answers spread out
// into arrays of full-size records.

#include "compat/libutil.h"
#include "compat/sys-sysctl.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Fetches the KERN_PROC answer WHAT of PID and unpacks its records into a
// malloc'ed array of RECORD_SIZE-byte records.
void *
unpack (pid_t pid, int what, size_t record_size, size_t min_size, int *cntp)
{
  int mib[4] = {CTL_KERN, KERN_PROC, what, (int) pid};
  size_t len = 0;
  if (sysctl (mib, 4, nullptr, &len, nullptr, 0) != 0)
    return nullptr;
  // The answer may grow between the two calls.
  std::vector<char> packed;
  for (int attempt = 0;; attempt++)
    {
      packed.resize (len * 4 / 3 + 4096);
      len = packed.size ();
      if (sysctl (mib, 4, packed.data (), &len, nullptr, 0) == 0)
        break;
      if (errno != ENOMEM || attempt == 4)
        return nullptr;
    }

  std::vector<size_t> starts;
  for (size_t at = 0; at + sizeof (int) <= len;)
    {
      int size;
      memcpy (&size, packed.data () + at, sizeof size);
      if (size < (int) min_size || at + (size_t) size > len)
        break;
      starts.push_back (at);
      at += (size_t) size;
    }
  char *array = (char *) calloc (starts.empty () ? 1 : starts.size (), record_size);
  if (array == nullptr)
    {
      errno = ENOMEM;
      return nullptr;
    }
  for (size_t i = 0; i < starts.size (); i++)
    {
      int size;
      memcpy (&size, packed.data () + starts[i], sizeof size);
      size_t n = (size_t) size < record_size ? (size_t) size : record_size;
      memcpy (array + i * record_size, packed.data () + starts[i], n);
      // Each array element is a full record.
      int full = (int) record_size;
      memcpy (array + i * record_size, &full, sizeof full);
    }
  *cntp = (int) starts.size ();
  return array;
}

} // namespace

extern "C" struct kinfo_vmentry *
kinfo_getvmmap (pid_t pid, int *cntp)
{
  return (struct kinfo_vmentry *) unpack (pid, KERN_PROC_VMMAP,
                                          sizeof (struct kinfo_vmentry),
                                          offsetof (struct kinfo_vmentry, kve_path), cntp);
}

extern "C" struct kinfo_file *
kinfo_getfile (pid_t pid, int *cntp)
{
  return (struct kinfo_file *) unpack (pid, KERN_PROC_FILEDESC,
                                       sizeof (struct kinfo_file),
                                       offsetof (struct kinfo_file, kf_path), cntp);
}
