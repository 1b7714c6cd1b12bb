/* Architecture records of xtensa.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_xtensa_arch[1] = {
  {32, 32, 8, mirt_arch_xtensa, 1U, "xtensa", "xtensa", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
