/* Architecture records of m32c.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

#include <cstring>

constexpr mirt_arch_row m32c_rows[] = {
  {32, 32, 8, mirt_arch_m32c, 117U, "m32c", "m16c", 4, true,
   mirt_default_arch_compatible, mirt_m32c_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_m32c, 120U, "m32c", "m32c", 3, false,
   mirt_default_arch_compatible, mirt_m32c_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (m32c_rows)> mirt_m32c_arch
  = mirt_build_arch_chain (mirt_m32c_arch, m32c_rows);

/* "m32c" is the arch name of both records; it must find the M32C
   record although M16C is the default.  */
bool
mirt_m32c_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (info->mach == 117 && std::strcmp (text, "m32c") == 0)
    return false;
  return mirt_default_arch_scan (info, text);
}
