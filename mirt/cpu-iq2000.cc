/* Architecture records of iq2000.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_iq2000_arch[2] = {
  {32, 32, 8, mirt_arch_iq2000, 1U, "iq2000", "iq2000", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_iq2000_arch[1], 0},
  {32, 32, 8, mirt_arch_iq2000, 2U, "iq2000", "iq10", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
