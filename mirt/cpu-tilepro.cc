/* Architecture records of tilepro.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row tilepro_rows[] = {
  {32, 32, 8, mirt_arch_tilepro, 1U, "tilepro", "tilepro", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tilepro_rows)> mirt_tilepro_arch
  = mirt_build_arch_chain (mirt_tilepro_arch, tilepro_rows);
