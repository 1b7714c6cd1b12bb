/* Architecture records of mmix.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mmix_rows[] = {
  {64, 64, 8, mirt_arch_mmix, 0U, "mmix", "mmix", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mmix_rows)> mirt_mmix_arch
  = mirt_build_arch_chain (mirt_mmix_arch, mmix_rows);
