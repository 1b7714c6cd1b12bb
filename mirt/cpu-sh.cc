/* Architecture records of sh.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-helpers.h"

#include "mirt/mirt.h"

constexpr mirt_arch_row sh_rows[] = {
  {32, 32, 8, mirt_arch_sh, 1U, "sh", "sh", 1, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 32U, "sh", "sh2", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 46U, "sh", "sh2e", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 45U, "sh", "sh-dsp", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 48U, "sh", "sh3", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 49U, "sh", "sh3-nommu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 61U, "sh", "sh3-dsp", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 62U, "sh", "sh3e", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 64U, "sh", "sh4", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 74U, "sh", "sh4a", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 77U, "sh", "sh4al-dsp", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 65U, "sh", "sh4-nofpu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 66U, "sh", "sh4-nommu-nofpu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 75U, "sh", "sh4a-nofpu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 42U, "sh", "sh2a", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 43U, "sh", "sh2a-nofpu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 673U, "sh", "sh2a-nofpu-or-sh4-nommu-nofpu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 674U, "sh", "sh2a-nofpu-or-sh3-nommu", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 675U, "sh", "sh2a-or-sh4", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_sh, 676U, "sh", "sh2a-or-sh3e", 1, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (sh_rows)> mirt_sh_arch
  = mirt_build_arch_chain (mirt_sh_arch, sh_rows);

/* Each machine's instruction-set mask, and that mask with the sets the
   machine's code also runs on.  */
struct sh_arch_set
{
  unsigned long mach;
  unsigned int arch;
  unsigned int arch_up;
};

static const sh_arch_set sh_arch_sets[] = {
  {1, 0x14000001, 0xFC0000FF},   {32, 0x14000002, 0xFC0000FE},
  {46, 0x24000002, 0x6C0000FA},  {45, 0x84000002, 0x8C00004A},
  {42, 0x44000080, 0x44000080},  {43, 0x14000080, 0x54000080},
  {673, 0x14000010, 0xDC0000F0}, {674, 0x14000004, 0xFC0000FC},
  {675, 0x44000010, 0x4C0000F0}, {676, 0x24000010, 0x6C0000F8},
  {48, 0x18000008, 0xF8000068},  {49, 0x14000008, 0xFC000068},
  {61, 0x88000008, 0x88000048},  {62, 0x28000008, 0x68000068},
  {64, 0x48000020, 0x48000060},  {74, 0x48000040, 0x48000040},
  {77, 0x88000040, 0x88000040},  {65, 0x18000020, 0xD8000060},
  {66, 0x14000020, 0xDC000060},  {75, 0x18000040, 0xD8000040},
};

static const sh_arch_set *
sh_find_mach (unsigned long mach)
{
  for (const sh_arch_set &row : sh_arch_sets)
    if (row.mach == mach)
      return &row;
  return nullptr;
}

unsigned int
sh_get_arch_from_mirt_mach (unsigned long mach)
{
  const sh_arch_set *row = sh_find_mach (mach);
  return row != nullptr ? row->arch : 0xFFFFFFFFu;
}

unsigned int
sh_get_arch_up_from_mirt_mach (unsigned long mach)
{
  const sh_arch_set *row = sh_find_mach (mach);
  return row != nullptr ? row->arch_up : 0xFFFFFFFFu;
}

/* The machine whose compatible sets come closest to the request: fewest
   bits beyond it, then fewest of its bits missing.  */
unsigned long
sh_get_mirt_mach_from_arch_set (unsigned int arch_set)
{
  unsigned int mask = (arch_set & 0x10000000u) != 0 ? 0x1FFFFFFFu : 0xFFFFFFFFu;
  unsigned int best = ~arch_set;
  unsigned long result = 0;
  for (const sh_arch_set &row : sh_arch_sets)
    {
      unsigned int t = row.arch_up & mask;
      bool better = (t & ~arch_set) < (best & ~arch_set)
		    || ((t & ~arch_set) == (best & ~arch_set)
			&& (arch_set & ~t) < (arch_set & ~best));
      unsigned int common = t & arch_set;
      if (better && (common & 0xFF) != 0 && (common & 0xC000000) != 0
	  && common >= 0x10000000)
	{
	  best = t;
	  result = row.mach;
	}
    }
  MIRT_ASSERT (result != 0);
  return result;
}
