/* Architecture records of ft32.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_ft32_arch[2] = {
  {32, 32, 8, mirt_arch_ft32, 1U, "ft32", "ft32", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_ft32_arch[1], 0},
  {32, 32, 8, mirt_arch_ft32, 2U, "ft32", "ft32b", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
