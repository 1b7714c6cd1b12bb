/* Architecture records of cr16.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_cr16_arch[1] = {
  {16, 32, 8, mirt_arch_cr16, 1U, "cr16", "cr16", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
