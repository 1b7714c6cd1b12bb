/* Architecture records of m32r.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_m32r_arch[3] = {
  {32, 32, 8, mirt_arch_m32r, 1U, "m32r", "m32r", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_m32r_arch[1], 0},
  {32, 32, 8, mirt_arch_m32r, 120U, "m32r", "m32rx", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_m32r_arch[2], 0},
  {32, 32, 8, mirt_arch_m32r, 50U, "m32r", "m32r2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
