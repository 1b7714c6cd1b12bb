/* Architecture records of m9s12x.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_m9s12x_arch[1] = {
  {16, 32, 8, mirt_arch_m9s12x, 0U, "m9s12x", "m9s12x", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
