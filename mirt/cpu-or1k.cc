/* Architecture records of or1k.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_or1k_arch[2] = {
  {32, 32, 8, mirt_arch_or1k, 1U, "or1k", "or1k", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_or1k_arch[1], 0},
  {32, 32, 8, mirt_arch_or1k, 2U, "or1knd", "or1knd", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
