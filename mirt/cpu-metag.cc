/* Architecture records of metag.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row metag_rows[] = {
  {32, 32, 8, mirt_arch_metag, 1U, "metag", "metag", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (metag_rows)> mirt_metag_arch
  = mirt_build_arch_chain (mirt_metag_arch, metag_rows);
