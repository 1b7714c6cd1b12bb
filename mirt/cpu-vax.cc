/* Architecture records of vax.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row vax_rows[] = {
  {32, 32, 8, mirt_arch_vax, 0U, "vax", "vax", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (vax_rows)> mirt_vax_arch
  = mirt_build_arch_chain (mirt_vax_arch, vax_rows);
