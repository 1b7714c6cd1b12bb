/* Architecture records of mep.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mep_rows[] = {
  {32, 32, 8, mirt_arch_mep, 1U, "mep", "mep", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mep, 26673U, "mep", "h1", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mep, 25397U, "mep", "c5", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mep_rows)> mirt_mep_arch
  = mirt_build_arch_chain (mirt_mep_arch, mep_rows);
