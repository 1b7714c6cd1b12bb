/* Architecture records of rs6000.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include "mirt/mirt.h"

const mirt_arch_info mirt_rs6000_arch[4] = {
  {32, 32, 8, mirt_arch_rs6000, 6000U, "rs6000", "rs6000:6000", 3, true,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_rs6000_arch[1], 0},
  {32, 32, 8, mirt_arch_rs6000, 6001U, "rs6000", "rs6000:rs1", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_rs6000_arch[2], 0},
  {32, 32, 8, mirt_arch_rs6000, 6003U, "rs6000", "rs6000:rsc", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_rs6000_arch[3], 0},
  {32, 32, 8, mirt_arch_rs6000, 6002U, "rs6000", "rs6000:rs2", 3, false,
   mirt_rs6000_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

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
