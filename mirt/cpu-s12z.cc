/* Architecture records of s12z.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row s12z_rows[] = {
  {16, 24, 8, mirt_arch_s12z, 0U, "s12z", "s12z", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (s12z_rows)> mirt_s12z_arch
  = mirt_build_arch_chain (mirt_s12z_arch, s12z_rows);
