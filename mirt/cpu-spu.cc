/* Architecture records of spu.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include "mirt/mirt.h"

constexpr mirt_arch_row spu_rows[] = {
  {32, 32, 8, mirt_arch_spu, 256U, "spu", "spu:256K", 3, true,
   mirt_spu_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (spu_rows)> mirt_spu_arch
  = mirt_build_arch_chain (mirt_spu_arch, spu_rows);

const mirt_arch_info *
mirt_spu_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  MIRT_ASSERT (a->arch == mirt_arch_spu);
  if (b->arch != mirt_arch_spu)
    return nullptr;
  return mirt_default_arch_compatible (a, b);
}
