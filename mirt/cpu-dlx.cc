/* Architecture records of dlx.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row dlx_rows[] = {
  {32, 32, 8, mirt_arch_dlx, 0U, "dlx", "dlx", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (dlx_rows)> mirt_dlx_arch
  = mirt_build_arch_chain (mirt_dlx_arch, dlx_rows);
