/* Architecture records of m68hc12.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row m68hc12_rows[] = {
  {16, 32, 8, mirt_arch_m68hc12, 0U, "m68hc12", "m68hc12", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 32, 8, mirt_arch_m68hc12, 2U, "m68hc12", "m68hc12:HCS12", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m68hc12_rows)> mirt_m68hc12_arch
  = mirt_build_arch_chain (mirt_m68hc12_arch, m68hc12_rows);
