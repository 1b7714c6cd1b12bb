/* Architecture records of vax.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_vax_arch[1] = {
  {32, 32, 8, mirt_arch_vax, 0U, "vax", "vax", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
