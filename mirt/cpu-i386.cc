/* Architecture records of i386.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <cstring>

constexpr mirt_arch_row i386_rows[] = {
  {32, 32, 8, mirt_arch_i386, 4U, "i386", "i386", 3, true,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill},
  {64, 64, 8, mirt_arch_i386, 8U, "i386", "i386:x86-64", 3, false,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_x86_64_nop_fill},
  {64, 64, 8, mirt_arch_i386, 16U, "i386", "i386:x64-32", 3, false,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_x86_64_nop_fill},
  {32, 32, 8, mirt_arch_i386, 2U, "i8086", "i8086", 3, false,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill},
  {32, 32, 8, mirt_arch_i386, 5U, "i386:intel", "i386:intel", 3, true,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_i386_short_nop_fill},
  {64, 64, 8, mirt_arch_i386, 9U, "i386:intel", "i386:x86-64:intel", 3, false,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_x86_64_nop_fill},
  {64, 64, 8, mirt_arch_i386, 17U, "i386:intel", "i386:x64-32:intel", 3, false,
   mirt_i386_arch_compatible, mirt_default_arch_scan, mirt_arch_x86_64_nop_fill},
};

constexpr mirt_arch_chain<std::size (i386_rows)> mirt_i386_arch
  = mirt_build_arch_chain (mirt_i386_arch, i386_rows);

/* x64-32 code keeps 64-bit registers but 32-bit pointers, so it links
   with neither x86-64 nor i386 code.  */
const mirt_arch_info *
mirt_i386_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  const mirt_arch_info *compat = mirt_default_arch_compatible (a, b);
  if (compat != nullptr && ((a->mach ^ b->mach) & mirt_mach_x64_32) != 0)
    return nullptr;
  return compat;
}

void *
mirt_arch_i386_short_nop_fill (uint64_t count, bool, bool code)
{
  uint8_t *fill = static_cast<uint8_t *> (mirt_default_arch_fill (count, false, false));
  if (fill != nullptr && code)
    {
      uint64_t i = 0;
      for (; i + 2 <= count; i += 2)
	fill[i] = 0x66, fill[i + 1] = 0x90;
      if (i < count)
	fill[i] = 0x90;
    }
  return fill;
}

/* The recommended multi-byte no-operation instructions, by length.  */
static const uint8_t x86_64_nops[10][10] = {
  {0x90},
  {0x66, 0x90},
  {0x0f, 0x1f, 0x00},
  {0x0f, 0x1f, 0x40, 0x00},
  {0x0f, 0x1f, 0x44, 0x00, 0x00},
  {0x66, 0x0f, 0x1f, 0x44, 0x00, 0x00},
  {0x0f, 0x1f, 0x80, 0x00, 0x00, 0x00, 0x00},
  {0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
  {0x66, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
  {0x66, 0x2e, 0x0f, 0x1f, 0x84, 0x00, 0x00, 0x00, 0x00, 0x00},
};

void *
mirt_arch_x86_64_nop_fill (uint64_t count, bool, bool code)
{
  uint8_t *fill = static_cast<uint8_t *> (mirt_default_arch_fill (count, false, false));
  if (fill != nullptr && code)
    {
      uint64_t i = 0;
      for (; i + 10 <= count; i += 10)
	std::memcpy (fill + i, x86_64_nops[9], 10);
      if (i < count)
	std::memcpy (fill + i, x86_64_nops[count - i - 1], count - i);
    }
  return fill;
}
