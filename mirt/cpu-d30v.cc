/* Architecture records of d30v.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_d30v_arch[1] = {
  {32, 32, 8, mirt_arch_d30v, 0U, "d30v", "d30v", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
