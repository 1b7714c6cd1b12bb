/* Architecture records of kvx.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <strings.h>

constexpr mirt_arch_row kvx_rows[] = {
  {32, 32, 8, mirt_arch_kvx, 1U, "kvx", "kvx:kv3-1", 4, true,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_kvx, 4U, "kvx", "kvx:kv3-2", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_kvx, 7U, "kvx", "kvx:kv4-1", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 2U, "kvx", "kvx:kv3-1:64", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 5U, "kvx", "kvx:kv3-2:64", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 8U, "kvx", "kvx:kv4-1:64", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 3U, "kvx", "kvx:kv3-1:usr", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 6U, "kvx", "kvx:kv3-2:usr", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_kvx, 9U, "kvx", "kvx:kv4-1:usr", 4, false,
   mirt_kvx_arch_compatible, mirt_kvx_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (kvx_rows)> mirt_kvx_arch
  = mirt_build_arch_chain (mirt_kvx_arch, kvx_rows);

const mirt_arch_info *
mirt_kvx_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  uint64_t lo = a->mach < b->mach ? a->mach : b->mach;
  uint64_t hi = a->mach < b->mach ? b->mach : a->mach;
  if ((lo == 2 && hi == 3) || (lo == 5 && hi == 6))
    return a->mach == hi ? a : b;
  if (a->is_default)
    return b;
  if (b->is_default || a->mach == b->mach)
    return a;
  return nullptr;
}

bool
mirt_kvx_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (strcasecmp (text, info->printable_name) == 0)
    return true;
  return strcasecmp (text, "kvx") == 0 && info->is_default;
}
