/* Architecture records of xstormy16.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_xstormy16_arch[1] = {
  {16, 32, 8, mirt_arch_xstormy16, 1U, "xstormy16", "xstormy16", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
