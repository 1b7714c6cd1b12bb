/* Architecture records of epiphany.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_epiphany_arch[2] = {
  {32, 32, 8, mirt_arch_epiphany, 2U, "epiphany", "epiphany32", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_epiphany_arch[1], 0},
  {32, 32, 8, mirt_arch_epiphany, 1U, "epiphany", "epiphany16", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
