/* Architecture records of tic30.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_tic30_arch[1] = {
  {32, 32, 8, mirt_arch_tic30, 0U, "tic30", "tms320c30", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
