/* Architecture records of v850.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row v850_rh850_rows[] = {
  {32, 32, 8, mirt_arch_v850_rh850, 1U, "v850", "v850:rh850", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 1160992309U, "v850", "v850e3v5", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 1160992309U, "v850", "v850e2v4", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 1160926771U, "v850", "v850e2v3", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 17714U, "v850", "v850e2", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 49U, "v850", "v850e1", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 69U, "v850", "v850e", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_v850_rh850, 1U, "v850", "v850-rh850", 2, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (v850_rh850_rows)> mirt_v850_rh850_arch
  = mirt_build_arch_chain (mirt_v850_rh850_arch, v850_rh850_rows);
