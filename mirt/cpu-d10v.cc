/* Architecture records of d10v.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_d10v_arch[3] = {
  {16, 18, 8, mirt_arch_d10v, 1U, "d10v", "d10v", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_d10v_arch[1], 0},
  {16, 18, 8, mirt_arch_d10v, 2U, "d10v", "d10v:ts2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_d10v_arch[2], 0},
  {16, 18, 8, mirt_arch_d10v, 3U, "d10v", "d10v:ts3", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
