/* Architecture records of mmix.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mmix_arch[1] = {
  {64, 64, 8, mirt_arch_mmix, 0U, "mmix", "mmix", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
