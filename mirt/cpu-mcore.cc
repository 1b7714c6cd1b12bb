/* Architecture records of MCore.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mcore_arch[1] = {
  {32, 32, 8, mirt_arch_mcore, 0U, "MCore", "MCore", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
