/* Architecture records of ip2k.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row ip2k_rows[] = {
  {32, 16, 8, mirt_arch_ip2k, 2U, "ip2k", "ip2022ext", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 16, 8, mirt_arch_ip2k, 1U, "ip2k", "ip2022", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (ip2k_rows)> mirt_ip2k_arch
  = mirt_build_arch_chain (mirt_ip2k_arch, ip2k_rows);
