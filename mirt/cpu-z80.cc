/* Architecture records of z80.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <initializer_list>

constexpr mirt_arch_row z80_rows[] = {
  {16, 16, 8, mirt_arch_z80, 3U, "z80", "z80", 0, true,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 1U, "z80", "z80-strict", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 7U, "z80", "z80-full", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 11U, "z80", "r800", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 8U, "z80", "gbz80", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 2U, "z80", "z180", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 6U, "z80", "z80n", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_z80, 4U, "z80", "ez80-z80", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 24, 8, mirt_arch_z80, 5U, "z80", "ez80-adl", 0, false,
   mirt_z80_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (z80_rows)> mirt_z80_arch
  = mirt_build_arch_chain (mirt_z80_arch, z80_rows);

const mirt_arch_info *
mirt_z80_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != mirt_arch_z80 || b->arch != mirt_arch_z80)
    return nullptr;
  if (a->mach == b->mach)
    return a;
  uint64_t d = b->mach;
  auto in = [d] (std::initializer_list<uint64_t> set) {
    for (uint64_t m : set)
      if (m == d)
	return true;
    return false;
  };
  switch (a->mach)
    {
    case 1:
    case 3:
    case 7:
      if (in ({2, 4, 5, 6, 11}))
	return b;
      if (in ({1, 3, 7}))
	return &mirt_z80_arch.records[0];
      return nullptr;
    case 2:
      if (in ({1, 3, 7}))
	return a;
      return in ({4, 5}) ? b : nullptr;
    case 4:
    case 5:
      if (in ({1, 2, 3, 4, 7}))
	return a;
      return d == 5 ? b : nullptr;
    case 6:
    case 11:
      return in ({1, 3, 7}) ? a : nullptr;
    default:
      return nullptr;
    }
}
