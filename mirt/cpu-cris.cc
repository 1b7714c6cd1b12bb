/* Architecture records of cris.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_cris_arch[3] = {
  {32, 32, 8, mirt_arch_cris, 255U, "cris", "cris", 1, true,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_cris_arch[1], 0},
  {32, 32, 8, mirt_arch_cris, 32U, "cris", "crisv32", 1, false,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_cris_arch[2], 0},
  {32, 32, 8, mirt_arch_cris, 1032U, "cris", "cris:common_v10_v32", 1, false,
   mirt_cris_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_cris_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  /* The common subset of v10 and v32 defers to the other side.  */
  return a->mach == 1032 ? b : a;
}
