/* Architecture records of nios2.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_nios2_arch[3] = {
  {32, 32, 8, mirt_arch_nios2, 0U, "nios2", "nios2", 3, true,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nios2_arch[1], 0},
  {32, 32, 8, mirt_arch_nios2, 1U, "nios2", "nios2:r1", 3, false,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nios2_arch[2], 0},
  {32, 32, 8, mirt_arch_nios2, 2U, "nios2", "nios2:r2", 3, false,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_nios2_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch || a->word_bits != b->word_bits)
    return nullptr;
  if (a->mach == 0)
    return a;
  if (b->mach == 0)
    return b;
  return a->mach == b->mach ? a : nullptr;
}
