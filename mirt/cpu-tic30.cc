/* Architecture records of tic30.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row tic30_rows[] = {
  {32, 32, 8, mirt_arch_tic30, 0U, "tic30", "tms320c30", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tic30_rows)> mirt_tic30_arch
  = mirt_build_arch_chain (mirt_tic30_arch, tic30_rows);
