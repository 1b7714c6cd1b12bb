/* Architecture records of cr16.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row cr16_rows[] = {
  {16, 32, 8, mirt_arch_cr16, 1U, "cr16", "cr16", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (cr16_rows)> mirt_cr16_arch
  = mirt_build_arch_chain (mirt_cr16_arch, cr16_rows);
