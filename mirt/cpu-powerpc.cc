/* Architecture records of powerpc.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include "mirt/mirt.h"

constexpr mirt_arch_row powerpc_rows[] = {
  {64, 64, 8, mirt_arch_powerpc, 64U, "powerpc", "powerpc:common64", 3, true,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 32U, "powerpc", "powerpc:common", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 603U, "powerpc", "powerpc:603", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 6031U, "powerpc", "powerpc:EC603e", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 604U, "powerpc", "powerpc:604", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 403U, "powerpc", "powerpc:403", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 601U, "powerpc", "powerpc:601", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 620U, "powerpc", "powerpc:620", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 630U, "powerpc", "powerpc:630", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 35U, "powerpc", "powerpc:a35", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 642U, "powerpc", "powerpc:rs64ii", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 643U, "powerpc", "powerpc:rs64iii", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 7400U, "powerpc", "powerpc:7400", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 500U, "powerpc", "powerpc:e500", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 5001U, "powerpc", "powerpc:e500mc", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 5005U, "powerpc", "powerpc:e500mc64", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 860U, "powerpc", "powerpc:MPC8XX", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 750U, "powerpc", "powerpc:750", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {32, 32, 8, mirt_arch_powerpc, 83U, "powerpc", "powerpc:titan", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {16, 32, 8, mirt_arch_powerpc, 84U, "powerpc", "powerpc:vle", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_powerpc, 5006U, "powerpc", "powerpc:e5500", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
  {64, 64, 8, mirt_arch_powerpc, 5007U, "powerpc", "powerpc:e6500", 3, false,
   mirt_powerpc_arch_compatible, mirt_default_arch_scan, mirt_powerpc_arch_nop_fill},
};

constexpr mirt_arch_chain<std::size (powerpc_rows)> mirt_powerpc_arch
  = mirt_build_arch_chain (mirt_powerpc_arch, powerpc_rows);

const mirt_arch_info *
mirt_powerpc_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  MIRT_ASSERT (a->arch == mirt_arch_powerpc);
  if (b->arch == mirt_arch_rs6000)
    return b->mach == 6000 ? a : nullptr;
  if (b->arch != mirt_arch_powerpc)
    return nullptr;
  /* VLE code mixes with any 32-bit PowerPC code.  */
  if (a->mach == 84 && b->word_bits == 32)
    return a;
  if (b->mach == 84 && a->word_bits == 32)
    return b;
  return mirt_default_arch_compatible (a, b);
}

void *
mirt_powerpc_arch_nop_fill (uint64_t count, bool big_endian, bool code)
{
  if (count == 0)
    return nullptr;
  uint8_t *fill = static_cast<uint8_t *> (mirt_default_arch_fill (count, false, false));
  if (fill != nullptr && code && count % 4 == 0)
    for (uint64_t i = 0; i < count; i += 4)
      fill[big_endian ? i : i + 3] = 0x60;
  return fill;
}
