/* Architecture records of ia64.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_ia64_arch[2] = {
  {64, 64, 8, mirt_arch_ia64, 64U, "ia64", "ia64-elf64", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_ia64_arch[1], 0},
  {64, 32, 8, mirt_arch_ia64, 32U, "ia64", "ia64-elf32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
