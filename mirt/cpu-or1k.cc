/* Architecture records of or1k.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row or1k_rows[] = {
  {32, 32, 8, mirt_arch_or1k, 1U, "or1k", "or1k", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_or1k, 2U, "or1knd", "or1knd", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (or1k_rows)> mirt_or1k_arch
  = mirt_build_arch_chain (mirt_or1k_arch, or1k_rows);
