/* Architecture records of cris.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row cris_rows[] = {
  {32, 32, 8, mirt_arch_cris, 255U, "cris", "cris", 1, true,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_cris, 32U, "cris", "crisv32", 1, false,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_cris, 1032U, "cris", "cris:common_v10_v32", 1, false,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (cris_rows)> mirt_cris_arch
  = mirt_build_arch_chain (mirt_cris_arch, cris_rows);

const mirt_arch_info *
mirt_cris_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  /* The common subset of v10 and v32 defers to the other side.  */
  return a->mach == 1032 ? b : a;
}
