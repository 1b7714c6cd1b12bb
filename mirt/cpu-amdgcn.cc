/* Architecture records of amdgcn.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row amdgcn_rows[] = {
  {32, 64, 8, mirt_arch_amdgcn, 44U, "amdgcn", "amdgcn:gfx900", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 46U, "amdgcn", "amdgcn:gfx904", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 47U, "amdgcn", "amdgcn:gfx906", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 48U, "amdgcn", "amdgcn:gfx908", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 63U, "amdgcn", "amdgcn:gfx90a", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 51U, "amdgcn", "amdgcn:gfx1010", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 52U, "amdgcn", "amdgcn:gfx1011", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 53U, "amdgcn", "amdgcn:gfx1012", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 54U, "amdgcn", "amdgcn:gfx1030", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 55U, "amdgcn", "amdgcn:gfx1031", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 56U, "amdgcn", "amdgcn:gfx1032", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 65U, "amdgcn", "amdgcn:gfx1100", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 70U, "amdgcn", "amdgcn:gfx1101", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 64, 8, mirt_arch_amdgcn, 71U, "amdgcn", "amdgcn:gfx1102", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (amdgcn_rows)> mirt_amdgcn_arch
  = mirt_build_arch_chain (mirt_amdgcn_arch, amdgcn_rows);
