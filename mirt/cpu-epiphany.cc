/* Architecture records of epiphany.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row epiphany_rows[] = {
  {32, 32, 8, mirt_arch_epiphany, 2U, "epiphany", "epiphany32", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_epiphany, 1U, "epiphany", "epiphany16", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (epiphany_rows)> mirt_epiphany_arch
  = mirt_build_arch_chain (mirt_epiphany_arch, epiphany_rows);
