/* Architecture records of alpha.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row alpha_rows[] = {
  {64, 64, 8, mirt_arch_alpha, 0U, "alpha", "alpha", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_alpha, 16U, "alpha", "alpha:ev4", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_alpha, 32U, "alpha", "alpha:ev5", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_alpha, 48U, "alpha", "alpha:ev6", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (alpha_rows)> mirt_alpha_arch
  = mirt_build_arch_chain (mirt_alpha_arch, alpha_rows);
