/* Architecture records of metag.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_metag_arch[1] = {
  {32, 32, 8, mirt_arch_metag, 1U, "metag", "metag", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
