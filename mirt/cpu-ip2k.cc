/* Architecture records of ip2k.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_ip2k_arch[2] = {
  {32, 16, 8, mirt_arch_ip2k, 2U, "ip2k", "ip2022ext", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_ip2k_arch[1], 0},
  {32, 16, 8, mirt_arch_ip2k, 1U, "ip2k", "ip2022", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
