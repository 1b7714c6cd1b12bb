/* Architecture records of avr.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row avr_rows[] = {
  {8, 16, 8, mirt_arch_avr, 2U, "avr", "avr", 1, true,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 1U, "avr", "avr:1", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 2U, "avr", "avr:2", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 25U, "avr", "avr:25", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 22, 8, mirt_arch_avr, 3U, "avr", "avr:3", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 22, 8, mirt_arch_avr, 31U, "avr", "avr:31", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 35U, "avr", "avr:35", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 4U, "avr", "avr:4", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 22, 8, mirt_arch_avr, 5U, "avr", "avr:5", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 22, 8, mirt_arch_avr, 51U, "avr", "avr:51", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 22, 8, mirt_arch_avr, 6U, "avr", "avr:6", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 16, 8, mirt_arch_avr, 100U, "avr", "avr:100", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 101U, "avr", "avr:101", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 102U, "avr", "avr:102", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 103U, "avr", "avr:103", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 104U, "avr", "avr:104", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 105U, "avr", "avr:105", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 106U, "avr", "avr:106", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {8, 24, 8, mirt_arch_avr, 107U, "avr", "avr:107", 1, false,
   mirt_avr_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (avr_rows)> mirt_avr_arch
  = mirt_build_arch_chain (mirt_avr_arch, avr_rows);

const mirt_arch_info *
mirt_avr_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  if (a->mach == b->mach)
    return a;
  if (a->mach == 6 || b->mach == 6)
    return nullptr;
  if (a->mach < 6 && b->mach < 6)
    {
      if ((a->mach == 3 && b->mach == 4) || (a->mach == 4 && b->mach == 3))
	return nullptr;
      return a->mach > b->mach ? a : b;
    }
  /* The extended families keep the instructions of their base family
     only; the pair combines to the base.  */
  static const uint64_t pairs[][2] = {{2, 25}, {3, 31}, {3, 35}, {5, 51}};
  for (const auto &pair : pairs)
    if ((a->mach == pair[0] && b->mach == pair[1])
	|| (a->mach == pair[1] && b->mach == pair[0]))
      return a->mach < b->mach ? a : b;
  return nullptr;
}
