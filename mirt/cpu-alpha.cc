/* Architecture records of alpha.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_alpha_arch[4] = {
  {64, 64, 8, mirt_arch_alpha, 0U, "alpha", "alpha", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_alpha_arch[1], 0},
  {64, 64, 8, mirt_arch_alpha, 16U, "alpha", "alpha:ev4", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_alpha_arch[2], 0},
  {64, 64, 8, mirt_arch_alpha, 32U, "alpha", "alpha:ev5", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_alpha_arch[3], 0},
  {64, 64, 8, mirt_arch_alpha, 48U, "alpha", "alpha:ev6", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
