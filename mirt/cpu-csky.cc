/* Architecture records of csky.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row csky_rows[] = {
  {32, 32, 8, mirt_arch_csky, 0U, "csky", "csky", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 1U, "csky", "csky:ck510", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 2U, "csky", "csky:ck610", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 3U, "csky", "csky:ck801", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 4U, "csky", "csky:ck802", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 5U, "csky", "csky:ck803", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 6U, "csky", "csky:ck807", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 7U, "csky", "csky:ck810", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 8U, "csky", "csky:ck860", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_csky, 0U, "csky", "csky:any", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (csky_rows)> mirt_csky_arch
  = mirt_build_arch_chain (mirt_csky_arch, csky_rows);
