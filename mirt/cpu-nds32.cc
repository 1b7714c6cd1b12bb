/* Architecture records of nds32.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_nds32_arch[5] = {
  {32, 32, 8, mirt_arch_nds32, 1U, "nds32", "n1", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nds32_arch[1], 0},
  {32, 32, 8, mirt_arch_nds32, 2U, "nds32", "n1h", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nds32_arch[2], 0},
  {32, 32, 8, mirt_arch_nds32, 3U, "nds32", "n1h_v2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nds32_arch[3], 0},
  {32, 32, 8, mirt_arch_nds32, 4U, "nds32", "n1h_v3", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_nds32_arch[4], 0},
  {32, 32, 8, mirt_arch_nds32, 5U, "nds32", "n1h_v3m", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
