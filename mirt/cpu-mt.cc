/* Architecture records of mt.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mt_arch[3] = {
  {32, 32, 8, mirt_arch_mt, 1U, "mt", "ms1", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mt_arch[1], 0},
  {32, 32, 8, mirt_arch_mt, 2U, "mt", "ms1-003", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mt_arch[2], 0},
  {32, 32, 8, mirt_arch_mt, 3U, "mt", "ms2", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
