/* Architecture records of loongarch64.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_loongarch_arch[2] = {
  {32, 64, 8, mirt_arch_loongarch, 2U, "loongarch64", "Loongarch64", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_loongarch_arch[1], 0},
  {32, 32, 8, mirt_arch_loongarch, 1U, "loongarch32", "Loongarch32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
