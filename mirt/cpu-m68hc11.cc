/* Architecture records of m68hc11.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_m68hc11_arch[1] = {
  {16, 16, 8, mirt_arch_m68hc11, 0U, "m68hc11", "m68hc11", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
