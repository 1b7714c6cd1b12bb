/* Architecture records of fr30.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_fr30_arch[1] = {
  {32, 32, 8, mirt_arch_fr30, 1179792176U, "fr30", "fr30", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
