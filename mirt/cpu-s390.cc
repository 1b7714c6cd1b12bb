/* Architecture records of s390.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_s390_arch[2] = {
  {64, 64, 8, mirt_arch_s390, 64U, "s390", "s390:64-bit", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_s390_arch[1], 0},
  {32, 32, 8, mirt_arch_s390, 31U, "s390", "s390:31-bit", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
