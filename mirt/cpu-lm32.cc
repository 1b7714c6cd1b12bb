/* Architecture records of lm32.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row lm32_rows[] = {
  {32, 32, 8, mirt_arch_lm32, 1U, "lm32", "lm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (lm32_rows)> mirt_lm32_arch
  = mirt_build_arch_chain (mirt_lm32_arch, lm32_rows);
