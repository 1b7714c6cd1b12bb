/* Architecture records of moxie.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row moxie_rows[] = {
  {32, 32, 8, mirt_arch_moxie, 1U, "moxie", "moxie", 2, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (moxie_rows)> mirt_moxie_arch
  = mirt_build_arch_chain (mirt_moxie_arch, moxie_rows);
