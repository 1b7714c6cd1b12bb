/* Architecture records of z8k.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_z8k_arch[2] = {
  {32, 32, 8, mirt_arch_z8k, 1U, "z8k", "z8001", 1, true,
   mirt_z8k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_z8k_arch[1], 0},
  {32, 16, 8, mirt_arch_z8k, 2U, "z8k", "z8002", 1, false,
   mirt_z8k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_z8k_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
