/* Architecture records of pru.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row pru_rows[] = {
  {32, 32, 8, mirt_arch_pru, 0U, "pru", "pru", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (pru_rows)> mirt_pru_arch
  = mirt_build_arch_chain (mirt_pru_arch, pru_rows);
