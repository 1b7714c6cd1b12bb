/* Architecture records of nios2.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row nios2_rows[] = {
  {32, 32, 8, mirt_arch_nios2, 0U, "nios2", "nios2", 3, true,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nios2, 1U, "nios2", "nios2:r1", 3, false,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nios2, 2U, "nios2", "nios2:r2", 3, false,
   mirt_nios2_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (nios2_rows)> mirt_nios2_arch
  = mirt_build_arch_chain (mirt_nios2_arch, nios2_rows);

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
