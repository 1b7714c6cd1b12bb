/* Architecture records of mn10300.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mn10300_rows[] = {
  {32, 32, 8, mirt_arch_mn10300, 300U, "mn10300", "mn10300", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mn10300, 330U, "am33", "am33", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mn10300, 332U, "am33_2", "am33-2", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mn10300_rows)> mirt_mn10300_arch
  = mirt_build_arch_chain (mirt_mn10300_arch, mn10300_rows);
