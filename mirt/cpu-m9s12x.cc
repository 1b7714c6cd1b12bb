/* Architecture records of m9s12x.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row m9s12x_rows[] = {
  {16, 32, 8, mirt_arch_m9s12x, 0U, "m9s12x", "m9s12x", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m9s12x_rows)> mirt_m9s12x_arch
  = mirt_build_arch_chain (mirt_m9s12x_arch, m9s12x_rows);
