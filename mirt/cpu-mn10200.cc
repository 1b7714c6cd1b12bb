/* Architecture records of mn10200.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mn10200_rows[] = {
  {16, 24, 8, mirt_arch_mn10200, 200U, "mn10200", "mn10200", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mn10200_rows)> mirt_mn10200_arch
  = mirt_build_arch_chain (mirt_mn10200_arch, mn10200_rows);
