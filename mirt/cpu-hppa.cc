/* Architecture records of hppa.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row hppa_rows[] = {
  {32, 32, 8, mirt_arch_hppa, 11U, "hppa", "hppa1.1", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_hppa, 25U, "hppa", "hppa2.0w", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_hppa, 20U, "hppa", "hppa2.0", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_hppa, 10U, "hppa", "hppa1.0", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (hppa_rows)> mirt_hppa_arch
  = mirt_build_arch_chain (mirt_hppa_arch, hppa_rows);
