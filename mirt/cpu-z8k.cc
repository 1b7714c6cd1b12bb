/* Architecture records of z8k.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row z8k_rows[] = {
  {32, 32, 8, mirt_arch_z8k, 1U, "z8k", "z8001", 1, true,
   mirt_z8k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 16, 8, mirt_arch_z8k, 2U, "z8k", "z8002", 1, false,
   mirt_z8k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (z8k_rows)> mirt_z8k_arch
  = mirt_build_arch_chain (mirt_z8k_arch, z8k_rows);

const mirt_arch_info *
mirt_z8k_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
