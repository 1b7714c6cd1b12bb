/* Architecture records of crx.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_crx_arch[1] = {
  {16, 32, 8, mirt_arch_crx, 1U, "crx", "crx", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
