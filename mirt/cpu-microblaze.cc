/* Architecture records of microblaze.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row microblaze_rows[] = {
  {32, 32, 8, mirt_arch_microblaze, 0U, "microblaze", "MicroBlaze", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (microblaze_rows)> mirt_microblaze_arch
  = mirt_build_arch_chain (mirt_microblaze_arch, microblaze_rows);
