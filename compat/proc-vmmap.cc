// The memory map of a process as packed struct kinfo_vmentry records, from
// /proc/PID/maps.

#include "compat/proc-records.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace compat {

namespace {

void
append_record (std::vector<char> *out, const void *record, size_t path_offset,
               const char *path)
{
  size_t size = packed_size (path_offset, path);
  size_t at = out->size ();
  out->resize (at + size, '\0');
  memcpy (out->data () + at, record, size);
  int structsize = (int) size;
  memcpy (out->data () + at, &structsize, sizeof structsize);
}

} // namespace

bool
pack_vmmap (pid_t pid, std::vector<char> *out)
{
  std::string maps;
  if (!read_text ("/proc/" + std::to_string (pid) + "/maps", &maps))
    {
      errno = ESRCH;
      return false;
    }
  out->clear ();
  std::istringstream lines (maps);
  for (std::string line; std::getline (lines, line);)
    {
      unsigned long long start, end, offset, inode;
      char perms[8] = {};
      unsigned major, minor;
      int consumed = 0;
      if (sscanf (line.c_str (), "%llx-%llx %7s %llx %x:%x %llu %n", &start, &end,
                  perms, &offset, &major, &minor, &inode, &consumed) < 7)
        continue;
      std::string path = consumed > 0 ? line.substr ((size_t) consumed) : "";
      while (!path.empty () && path.back () == ' ')
        path.pop_back ();

      struct kinfo_vmentry e;
      memset (&e, 0, sizeof e);
      e.kve_start = start;
      e.kve_end = end;
      e.kve_offset = offset;
      e.kve_vn_fileid = inode;
      e.kve_vn_fsid = ((uint64_t) major << 8) | minor;
      if (perms[0] == 'r')
        e.kve_protection |= KVME_PROT_READ;
      if (perms[1] == 'w')
        e.kve_protection |= KVME_PROT_WRITE;
      if (perms[2] == 'x')
        e.kve_protection |= KVME_PROT_EXEC;
      bool is_private = perms[3] == 'p';

      if (!path.empty () && path[0] == '/')
        {
          e.kve_type = KVME_TYPE_VNODE;
          e.kve_vn_type = 1;   // regular file
          if (is_private)
            e.kve_flags |= KVME_FLAG_COW;
          strncpy (e.kve_path, path.c_str (), KF_PATH_MAX - 1);
        }
      else if (path == "[vvar]" || path == "[vsyscall]"
               || path.compare (0, 6, "[vvar_") == 0)
        {
          // Kernel pages the process cannot read back.
          e.kve_type = KVME_TYPE_DEVICE;
          e.kve_flags |= KVME_FLAG_NOCOREDUMP;
        }
      else if (path == "[vdso]")
        e.kve_type = KVME_TYPE_PHYS;
      else
        {
          e.kve_type = KVME_TYPE_DEFAULT;
          if (path == "[stack]")
            e.kve_flags |= KVME_FLAG_GROWS_DOWN;
        }
      e.kve_ref_count = 1;
      append_record (out, &e, offsetof (struct kinfo_vmentry, kve_path), e.kve_path);
    }
  return true;
}

} // namespace compat
