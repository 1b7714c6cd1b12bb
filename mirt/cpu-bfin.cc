/* Architecture records of bfin.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_bfin_arch[1] = {
  {16, 32, 8, mirt_arch_bfin, 0U, "bfin", "bfin", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
