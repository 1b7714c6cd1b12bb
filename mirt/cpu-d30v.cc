/* Architecture records of d30v.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row d30v_rows[] = {
  {32, 32, 8, mirt_arch_d30v, 0U, "d30v", "d30v", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (d30v_rows)> mirt_d30v_arch
  = mirt_build_arch_chain (mirt_d30v_arch, d30v_rows);
