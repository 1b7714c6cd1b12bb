/* Architecture records of visium.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row visium_rows[] = {
  {32, 32, 8, mirt_arch_visium, 1U, "visium", "visium", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (visium_rows)> mirt_visium_arch
  = mirt_build_arch_chain (mirt_visium_arch, visium_rows);
