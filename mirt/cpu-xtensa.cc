/* Architecture records of xtensa.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row xtensa_rows[] = {
  {32, 32, 8, mirt_arch_xtensa, 1U, "xtensa", "xtensa", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (xtensa_rows)> mirt_xtensa_arch
  = mirt_build_arch_chain (mirt_xtensa_arch, xtensa_rows);
