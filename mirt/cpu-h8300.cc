/* Architecture records of h8300.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"
#include "mirt/cpu-helpers.h"

#include "mirt/mirt.h"

constexpr mirt_arch_row h8300_rows[] = {
  {16, 16, 8, mirt_arch_h8300, 1U, "h8300", "h8300", 1, true,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_h8300, 2U, "h8300h", "h8300h", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_h8300, 3U, "h8300s", "h8300s", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 16, 8, mirt_arch_h8300, 4U, "h8300hn", "h8300hn", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 16, 8, mirt_arch_h8300, 5U, "h8300sn", "h8300sn", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_h8300, 6U, "h8300sx", "h8300sx", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
  {32, 16, 8, mirt_arch_h8300, 7U, "h8300sxn", "h8300sxn", 1, false,
   mirt_h8300_arch_compatible, mirt_h8300_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (h8300_rows)> mirt_h8300_arch
  = mirt_build_arch_chain (mirt_h8300_arch, h8300_rows);

const mirt_arch_info *
mirt_h8300_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  if (a->mach == b->mach)
    return a;
  uint64_t lo = a->mach < b->mach ? a->mach : b->mach;
  uint64_t hi = a->mach < b->mach ? b->mach : a->mach;
  if ((lo == 3 && hi == 6) || (lo == 5 && hi == 7))
    return a->mach == hi ? a : b;
  return nullptr;
}

bool
mirt_h8300_arch_scan (const mirt_arch_info *info, const char *text)
{
  const char *p = text;
  if (*p != 'h' && *p != 'H')
    return false;
  p++;
  if (*p++ != '8')
    return false;
  if (*p == '/')
    p++;
  if (p[0] != '3' || p[1] != '0' || p[2] != '0')
    return false;
  p += 3;
  if (*p == '-')
    p++;
  /* "h8300:h8300s" names the same machine as "h8300s".  */
  if (*p == ':')
    return mirt_h8300_arch_scan (info, p + 1);

  uint64_t mach = 1;
  if (*p == 'h' || *p == 'H')
    mach = (p[1] == 'n' || p[1] == 'N') ? 4 : 2;
  else if (*p == 's' || *p == 'S')
    {
      if (p[1] == 'n' || p[1] == 'N')
	mach = 5;
      else if (p[1] == 'x' || p[1] == 'X')
	mach = (p[2] == 'n' || p[2] == 'N') ? 7 : 6;
      else
	mach = 3;
    }
  return info->mach == mach;
}

/* Addresses of the 16-bit-address variants are sign-extended from bit 15,
   those of the H8/300H from bit 23.  */
uint64_t
mirt_h8300_pad_address (mirt *abfd, uint64_t address)
{
  address &= 0xffffffffu;
  switch (mirt_get_mach (abfd))
    {
    case 1:
    case 4:
    case 5:
    case 7:
      if (address >= 0x8000)
	address |= 0xffff0000u;
      return address;
    case 3:
    case 6:
      return address;
    case 2:
      if (address >= 0x800000)
	address |= 0xff000000u;
      return address;
    default:
      _mirt_internal_abort (__FILE__, __LINE__, __func__);
    }
}
