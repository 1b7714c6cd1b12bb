/* Architecture records of moxie.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_moxie_arch[1] = {
  {32, 32, 8, mirt_arch_moxie, 1U, "moxie", "moxie", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
