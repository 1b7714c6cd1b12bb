/* Architecture records of pru.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_pru_arch[1] = {
  {32, 32, 8, mirt_arch_pru, 0U, "pru", "pru", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
