/* Architecture records of d10v.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row d10v_rows[] = {
  {16, 18, 8, mirt_arch_d10v, 1U, "d10v", "d10v", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 18, 8, mirt_arch_d10v, 2U, "d10v", "d10v:ts2", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 18, 8, mirt_arch_d10v, 3U, "d10v", "d10v:ts3", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (d10v_rows)> mirt_d10v_arch
  = mirt_build_arch_chain (mirt_d10v_arch, d10v_rows);
