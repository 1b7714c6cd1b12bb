/* Architecture records of pdp11.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row pdp11_rows[] = {
  {16, 16, 8, mirt_arch_pdp11, 0U, "pdp11", "pdp11", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (pdp11_rows)> mirt_pdp11_arch
  = mirt_build_arch_chain (mirt_pdp11_arch, pdp11_rows);
