/* Architecture records of pdp11.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_pdp11_arch[1] = {
  {16, 16, 8, mirt_arch_pdp11, 0U, "pdp11", "pdp11", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
