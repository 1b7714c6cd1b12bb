/* Architecture records of bfin.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row bfin_rows[] = {
  {16, 32, 8, mirt_arch_bfin, 0U, "bfin", "bfin", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (bfin_rows)> mirt_bfin_arch
  = mirt_build_arch_chain (mirt_bfin_arch, bfin_rows);
