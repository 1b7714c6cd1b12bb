/* Architecture records of iq2000.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row iq2000_rows[] = {
  {32, 32, 8, mirt_arch_iq2000, 1U, "iq2000", "iq2000", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_iq2000, 2U, "iq2000", "iq10", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (iq2000_rows)> mirt_iq2000_arch
  = mirt_build_arch_chain (mirt_iq2000_arch, iq2000_rows);
