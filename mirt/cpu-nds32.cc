/* Architecture records of nds32.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row nds32_rows[] = {
  {32, 32, 8, mirt_arch_nds32, 1U, "nds32", "n1", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nds32, 2U, "nds32", "n1h", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nds32, 3U, "nds32", "n1h_v2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nds32, 4U, "nds32", "n1h_v3", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_nds32, 5U, "nds32", "n1h_v3m", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (nds32_rows)> mirt_nds32_arch
  = mirt_build_arch_chain (mirt_nds32_arch, nds32_rows);
