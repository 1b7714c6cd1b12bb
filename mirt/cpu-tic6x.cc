/* Architecture records of tic6x.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_tic6x_arch[1] = {
  {32, 32, 8, mirt_arch_tic6x, 0U, "tic6x", "tic6x", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
