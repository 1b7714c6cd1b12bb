/* Architecture records of crx.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row crx_rows[] = {
  {16, 32, 8, mirt_arch_crx, 1U, "crx", "crx", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (crx_rows)> mirt_crx_arch
  = mirt_build_arch_chain (mirt_crx_arch, crx_rows);
