/* Architecture records of mt.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row mt_rows[] = {
  {32, 32, 8, mirt_arch_mt, 1U, "mt", "ms1", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mt, 2U, "mt", "ms1-003", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_mt, 3U, "mt", "ms2", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (mt_rows)> mirt_mt_arch
  = mirt_build_arch_chain (mirt_mt_arch, mt_rows);
