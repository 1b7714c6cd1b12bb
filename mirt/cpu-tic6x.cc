/* Architecture records of tic6x.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row tic6x_rows[] = {
  {32, 32, 8, mirt_arch_tic6x, 0U, "tic6x", "tic6x", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tic6x_rows)> mirt_tic6x_arch
  = mirt_build_arch_chain (mirt_tic6x_arch, tic6x_rows);
