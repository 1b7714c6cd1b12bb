/* Architecture records of xgate.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_xgate_arch[1] = {
  {16, 32, 8, mirt_arch_xgate, 1U, "xgate", "xgate", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
