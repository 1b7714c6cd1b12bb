/* Architecture records of dlx.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_dlx_arch[1] = {
  {32, 32, 8, mirt_arch_dlx, 0U, "dlx", "dlx", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
