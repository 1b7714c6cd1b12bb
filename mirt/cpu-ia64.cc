/* Architecture records of ia64.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row ia64_rows[] = {
  {64, 64, 8, mirt_arch_ia64, 64U, "ia64", "ia64-elf64", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 32, 8, mirt_arch_ia64, 32U, "ia64", "ia64-elf32", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (ia64_rows)> mirt_ia64_arch
  = mirt_build_arch_chain (mirt_ia64_arch, ia64_rows);
