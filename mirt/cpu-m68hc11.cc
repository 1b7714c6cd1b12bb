/* Architecture records of m68hc11.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row m68hc11_rows[] = {
  {16, 16, 8, mirt_arch_m68hc11, 0U, "m68hc11", "m68hc11", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m68hc11_rows)> mirt_m68hc11_arch
  = mirt_build_arch_chain (mirt_m68hc11_arch, m68hc11_rows);
