/* Architecture records of m68k.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <initializer_list>

#include "mirt/mirt.h"

constexpr mirt_arch_row m68k_rows[] = {
  {32, 32, 8, mirt_arch_m68k, 0U, "m68k", "m68k", 2, true,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 1U, "m68k", "m68k:68000", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 2U, "m68k", "m68k:68008", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 3U, "m68k", "m68k:68010", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 4U, "m68k", "m68k:68020", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 5U, "m68k", "m68k:68030", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 6U, "m68k", "m68k:68040", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 7U, "m68k", "m68k:68060", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 8U, "m68k", "m68k:cpu32", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 9U, "m68k", "m68k:fido", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 10U, "m68k", "m68k:isa-a:nodiv", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 11U, "m68k", "m68k:isa-a", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 12U, "m68k", "m68k:isa-a:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 13U, "m68k", "m68k:isa-a:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 14U, "m68k", "m68k:isa-aplus", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 15U, "m68k", "m68k:isa-aplus:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 16U, "m68k", "m68k:isa-aplus:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 17U, "m68k", "m68k:isa-b:nousp", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 18U, "m68k", "m68k:isa-b:nousp:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 19U, "m68k", "m68k:isa-b:nousp:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 20U, "m68k", "m68k:isa-b", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 21U, "m68k", "m68k:isa-b:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 22U, "m68k", "m68k:isa-b:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 23U, "m68k", "m68k:isa-b:float", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 24U, "m68k", "m68k:isa-b:float:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 25U, "m68k", "m68k:isa-b:float:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 26U, "m68k", "m68k:isa-c", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 27U, "m68k", "m68k:isa-c:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 28U, "m68k", "m68k:isa-c:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 29U, "m68k", "m68k:isa-c:nodiv", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 30U, "m68k", "m68k:isa-c:nodiv:mac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 31U, "m68k", "m68k:isa-c:nodiv:emac", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 10U, "m68k", "m68k:5200", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 12U, "m68k", "m68k:5206e", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 12U, "m68k", "m68k:5307", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 18U, "m68k", "m68k:5407", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 16U, "m68k", "m68k:528x", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 16U, "m68k", "m68k:521x", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 13U, "m68k", "m68k:5249", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 25U, "m68k", "m68k:547x", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 25U, "m68k", "m68k:548x", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m68k, 25U, "m68k", "m68k:cfv4e", 2, false,
   mirt_m68k_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m68k_rows)> mirt_m68k_arch
  = mirt_build_arch_chain (mirt_m68k_arch, m68k_rows);

/* Instruction-set features of each machine; combining two machines
   combines their features.  */
static const unsigned int m68k_features[32] = {
  0, 0xC1, 0xC1, 0xC2, 0xC4, 0xC8, 0xD0, 0xE0,
  0x140, 0x240, 0x4000, 0x6000, 0x6400, 0x6800, 0x4E000, 0x4E400,
  0x4E800, 0x16000, 0x16400, 0x16800, 0x56000, 0x56400, 0x56800, 0x57000,
  0x57400, 0x57800, 0x66000, 0x66400, 0x66800, 0x64000, 0x64400, 0x64800,
};

unsigned int
mirt_m68k_mach_to_features (uint64_t mach)
{
  return mach < 32 ? m68k_features[mach] : 0;
}

static unsigned int
bit_count (unsigned int bits)
{
  unsigned int n = 0;
  for (; bits != 0; bits &= bits - 1)
    n++;
  return n;
}

uint64_t
mirt_m68k_features_to_mach (unsigned int features)
{
  uint64_t superset = 0;
  unsigned int best_missing = 99, best_extra = 99;
  for (uint64_t mach = 0; mach < 32; mach++)
    {
      unsigned int have = m68k_features[mach];
      if (have == features)
	return mach;
      unsigned int missing = bit_count (features & ~have);
      unsigned int extra = bit_count (have & ~features);
      if (extra < best_extra || missing < best_missing)
	{
	  superset = mach;
	  if (missing < best_missing)
	    best_missing = missing;
	  if (extra < best_extra)
	    best_extra = extra;
	}
    }
  return superset;
}

/* Set once the CPU32/fido warning has been given.  */
static bool warned_cpu32_fido;

const mirt_arch_info *
mirt_m68k_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch || a->word_bits != b->word_bits)
    return nullptr;
  if (a->mach == 0)
    return b;
  if (b->mach == 0)
    return a;
  if (a->mach <= 7 && b->mach <= 7)
    return a->mach > b->mach ? a : b;
  if (a->mach <= 7 || b->mach <= 7)
    return nullptr;

  unsigned int features = mirt_m68k_mach_to_features (a->mach)
			  | mirt_m68k_mach_to_features (b->mach);
  for (unsigned int clash : {0x4100u, 0x4200u, 0x18000u, 0x30000u, 0xC00u})
    if ((features & clash) == clash)
      return nullptr;
  if ((a->mach == 8 && b->mach == 9) || (a->mach == 9 && b->mach == 8))
    {
      features = 0x240;
      if (!warned_cpu32_fido)
	{
	  warned_cpu32_fido = true;
	  _mirt_error_handler ("warning: linking CPU32 objects with fido objects");
	}
    }
  return mirt_lookup_arch (mirt_arch_m68k, mirt_m68k_features_to_mach (features));
}
