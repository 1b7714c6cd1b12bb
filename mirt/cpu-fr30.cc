/* Architecture records of fr30.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row fr30_rows[] = {
  {32, 32, 8, mirt_arch_fr30, 1179792176U, "fr30", "fr30", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (fr30_rows)> mirt_fr30_arch
  = mirt_build_arch_chain (mirt_fr30_arch, fr30_rows);
