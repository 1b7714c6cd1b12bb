/* Architecture records of visium.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_visium_arch[1] = {
  {32, 32, 8, mirt_arch_visium, 1U, "visium", "visium", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
