/* Architecture records of tilegx.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row tilegx_rows[] = {
  {64, 64, 8, mirt_arch_tilegx, 1U, "tilegx", "tilegx", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_tilegx, 2U, "tilegx", "tilegx32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tilegx_rows)> mirt_tilegx_arch
  = mirt_build_arch_chain (mirt_tilegx_arch, tilegx_rows);
