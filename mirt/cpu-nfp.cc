/* Architecture records of nfp.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row nfp_rows[] = {
  {32, 64, 8, mirt_arch_nfp, 24576U, "nfp", "NFP-6xxx", 3, true,
   mirt_nfp_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_nfp, 12800U, "nfp", "NFP-32xx", 3, false,
   mirt_nfp_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (nfp_rows)> mirt_nfp_arch
  = mirt_build_arch_chain (mirt_nfp_arch, nfp_rows);

const mirt_arch_info *
mirt_nfp_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  return a->arch == b->arch && a->mach == b->mach ? a : nullptr;
}
