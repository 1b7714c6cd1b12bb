/* Architecture records of tilegx.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_tilegx_arch[2] = {
  {64, 64, 8, mirt_arch_tilegx, 1U, "tilegx", "tilegx", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_tilegx_arch[1], 0},
  {32, 32, 8, mirt_arch_tilegx, 2U, "tilegx", "tilegx32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
