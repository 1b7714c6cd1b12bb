/* Architecture records of m32r.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row m32r_rows[] = {
  {32, 32, 8, mirt_arch_m32r, 1U, "m32r", "m32r", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m32r, 120U, "m32r", "m32rx", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m32r, 50U, "m32r", "m32r2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m32r_rows)> mirt_m32r_arch
  = mirt_build_arch_chain (mirt_m32r_arch, m32r_rows);
