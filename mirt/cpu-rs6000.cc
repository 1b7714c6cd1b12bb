/* Architecture records of rs6000.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include "mirt/mirt.h"

constexpr mirt_arch_row rs6000_rows[] = {
  {32, 32, 8, mirt_arch_rs6000, 6000U, "rs6000", "rs6000:6000", 3, true,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_rs6000, 6001U, "rs6000", "rs6000:rs1", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_rs6000, 6003U, "rs6000", "rs6000:rsc", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_rs6000, 6002U, "rs6000", "rs6000:rs2", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (rs6000_rows)> mirt_rs6000_arch
  = mirt_build_arch_chain (mirt_rs6000_arch, rs6000_rows);

const mirt_arch_info *
mirt_rs6000_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  MIRT_ASSERT (a->arch == mirt_arch_rs6000);
  if (b->arch == mirt_arch_powerpc)
    return a->mach == 6000 ? b : nullptr;
  if (b->arch == mirt_arch_rs6000)
    return mirt_default_arch_compatible (a, b);
  return nullptr;
}
