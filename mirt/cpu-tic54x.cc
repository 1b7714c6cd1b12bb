/* Architecture records of tic54x.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_tic54x_arch[1] = {
  {16, 16, 16, mirt_arch_tic54x, 0U, "tic54x", "tms320c54x", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
