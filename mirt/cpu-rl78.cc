/* Architecture records of rl78.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row rl78_rows[] = {
  {32, 32, 8, mirt_arch_rl78, 117U, "rl78", "rl78", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (rl78_rows)> mirt_rl78_arch
  = mirt_build_arch_chain (mirt_rl78_arch, rl78_rows);
