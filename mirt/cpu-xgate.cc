/* Architecture records of xgate.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row xgate_rows[] = {
  {16, 32, 8, mirt_arch_xgate, 1U, "xgate", "xgate", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (xgate_rows)> mirt_xgate_arch
  = mirt_build_arch_chain (mirt_xgate_arch, xgate_rows);
