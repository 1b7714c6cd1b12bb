/* Architecture records of microblaze.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_microblaze_arch[1] = {
  {32, 32, 8, mirt_arch_microblaze, 0U, "microblaze", "MicroBlaze", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
