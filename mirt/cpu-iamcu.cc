/* Architecture records of iamcu.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_iamcu_arch[2] = {
  {32, 32, 8, mirt_arch_iamcu, 260U, "iamcu", "iamcu", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill, &mirt_iamcu_arch[1], 0},
  {32, 32, 8, mirt_arch_iamcu, 261U, "iamcu:intel", "iamcu:intel", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill, nullptr, 0},
};
