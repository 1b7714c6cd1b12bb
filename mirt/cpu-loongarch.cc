/* Architecture records of loongarch64.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row loongarch_rows[] = {
  {32, 64, 8, mirt_arch_loongarch, 2U, "loongarch64", "Loongarch64", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_loongarch, 1U, "loongarch32", "Loongarch32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (loongarch_rows)> mirt_loongarch_arch
  = mirt_build_arch_chain (mirt_loongarch_arch, loongarch_rows);
