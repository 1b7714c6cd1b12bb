/* Architecture records of v850.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_v850_rh850_arch[8] = {
  {32, 32, 8, mirt_arch_v850_rh850, 1U, "v850", "v850:rh850", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[1], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 1160992309U, "v850", "v850e3v5", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[2], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 1160992309U, "v850", "v850e2v4", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[3], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 1160926771U, "v850", "v850e2v3", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[4], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 17714U, "v850", "v850e2", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[5], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 49U, "v850", "v850e1", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[6], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 69U, "v850", "v850e", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_v850_rh850_arch[7], 0},
  {32, 32, 8, mirt_arch_v850_rh850, 1U, "v850", "v850-rh850", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
