/* Architecture records of arc.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <cstring>
#include <initializer_list>

constexpr mirt_arch_row arc_rows[] = {
  {32, 32, 8, mirt_arch_arc, 2U, "arc", "ARC600", 4, true,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 2U, "arc", "A6", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 4U, "arc", "ARC601", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 3U, "arc", "ARC700", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 3U, "arc", "A7", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 5U, "arc", "ARCv2", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 5U, "arc", "EM", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_arc, 5U, "arc", "HS", 4, false,
   mirt_arc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (arc_rows)> mirt_arc_arch
  = mirt_build_arch_chain (mirt_arc_arch, arc_rows);

/* EM and HS are both ARCv2 cores: plain ARCv2 code runs on either.  */
const mirt_arch_info *
mirt_arc_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a == b)
    return a;
  if (a->arch != b->arch || a->word_bits != b->word_bits)
    return nullptr;
  for (const char *core : {"EM", "HS"})
    {
      if (std::strcmp (a->printable_name, core) == 0 && b->mach == 5)
	return a;
      if (std::strcmp (b->printable_name, core) == 0 && a->mach == 5)
	return b;
    }
  return mirt_default_arch_compatible (a, b);
}
