/* Architecture records of iamcu.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row iamcu_rows[] = {
  {32, 32, 8, mirt_arch_iamcu, 260U, "iamcu", "iamcu", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill},
  {32, 32, 8, mirt_arch_iamcu, 261U, "iamcu:intel", "iamcu:intel", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill},
};

constexpr mirt_arch_chain<std::size (iamcu_rows)> mirt_iamcu_arch
  = mirt_build_arch_chain (mirt_iamcu_arch, iamcu_rows);
