/* Architecture records of lm32.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_lm32_arch[1] = {
  {32, 32, 8, mirt_arch_lm32, 1U, "lm32", "lm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
