/* Architecture records of ns32k.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row ns32k_rows[] = {
  {32, 32, 8, mirt_arch_ns32k, 32032U, "ns32k", "ns32k:32032", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_ns32k, 32532U, "ns32k", "ns32k:32532", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (ns32k_rows)> mirt_ns32k_arch
  = mirt_build_arch_chain (mirt_ns32k_arch, ns32k_rows);
