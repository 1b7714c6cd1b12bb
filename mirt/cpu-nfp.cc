/* Architecture records of nfp.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_nfp_arch[2] = {
  {32, 64, 8, mirt_arch_nfp, 24576U, "nfp", "NFP-6xxx", 3, true,
   mirt_nfp_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nfp_arch[1], 0},
  {32, 64, 8, mirt_arch_nfp, 12800U, "nfp", "NFP-32xx", 3, false,
   mirt_nfp_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_nfp_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
