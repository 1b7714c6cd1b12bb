/* Architecture records of mn10200.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mn10200_arch[1] = {
  {16, 24, 8, mirt_arch_mn10200, 200U, "mn10200", "mn10200", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
