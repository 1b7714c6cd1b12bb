/* Architecture records of s390.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row s390_rows[] = {
  {64, 64, 8, mirt_arch_s390, 64U, "s390", "s390:64-bit", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_s390, 31U, "s390", "s390:31-bit", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (s390_rows)> mirt_s390_arch
  = mirt_build_arch_chain (mirt_s390_arch, s390_rows);
