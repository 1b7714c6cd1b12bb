/* Architecture records of mep.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mep_arch[3] = {
  {32, 32, 8, mirt_arch_mep, 1U, "mep", "mep", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mep_arch[1], 0},
  {32, 32, 8, mirt_arch_mep, 26673U, "mep", "h1", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mep_arch[2], 0},
  {32, 32, 8, mirt_arch_mep, 25397U, "mep", "c5", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
