/* Architecture records of tic54x.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row tic54x_rows[] = {
  {16, 16, 16, mirt_arch_tic54x, 0U, "tic54x", "tms320c54x", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tic54x_rows)> mirt_tic54x_arch
  = mirt_build_arch_chain (mirt_tic54x_arch, tic54x_rows);
