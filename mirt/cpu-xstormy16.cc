/* Architecture records of xstormy16.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row xstormy16_rows[] = {
  {16, 32, 8, mirt_arch_xstormy16, 1U, "xstormy16", "xstormy16", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (xstormy16_rows)> mirt_xstormy16_arch
  = mirt_build_arch_chain (mirt_xstormy16_arch, xstormy16_rows);
