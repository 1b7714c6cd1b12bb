/* Architecture records of s12z.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_s12z_arch[1] = {
  {16, 24, 8, mirt_arch_s12z, 0U, "s12z", "s12z", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
