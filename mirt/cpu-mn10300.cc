/* Architecture records of mn10300.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_mn10300_arch[3] = {
  {32, 32, 8, mirt_arch_mn10300, 300U, "mn10300", "mn10300", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mn10300_arch[1], 0},
  {32, 32, 8, mirt_arch_mn10300, 330U, "am33", "am33", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_mn10300_arch[2], 0},
  {32, 32, 8, mirt_arch_mn10300, 332U, "am33_2", "am33-2", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
