/* Architecture records of hppa.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_hppa_arch[4] = {
  {32, 32, 8, mirt_arch_hppa, 11U, "hppa", "hppa1.1", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_hppa_arch[1], 0},
  {64, 64, 8, mirt_arch_hppa, 25U, "hppa", "hppa2.0w", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_hppa_arch[2], 0},
  {32, 32, 8, mirt_arch_hppa, 20U, "hppa", "hppa2.0", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_hppa_arch[3], 0},
  {32, 32, 8, mirt_arch_hppa, 10U, "hppa", "hppa1.0", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
