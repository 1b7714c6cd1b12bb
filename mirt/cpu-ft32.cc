/* Architecture records of ft32.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row ft32_rows[] = {
  {32, 32, 8, mirt_arch_ft32, 1U, "ft32", "ft32", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_ft32, 2U, "ft32", "ft32b", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (ft32_rows)> mirt_ft32_arch
  = mirt_build_arch_chain (mirt_ft32_arch, ft32_rows);
