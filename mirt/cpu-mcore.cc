/* Architecture records of MCore.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mcore_rows[] = {
  {32, 32, 8, mirt_arch_mcore, 0U, "MCore", "MCore", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mcore_rows)> mirt_mcore_arch
  = mirt_build_arch_chain (mirt_mcore_arch, mcore_rows);
