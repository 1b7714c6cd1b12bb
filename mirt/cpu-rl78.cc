/* Architecture records of rl78.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_rl78_arch[1] = {
  {32, 32, 8, mirt_arch_rl78, 117U, "rl78", "rl78", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
