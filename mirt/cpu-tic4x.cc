/* Architecture records of tic4x.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row tic4x_rows[] = {
  {32, 32, 32, mirt_arch_tic4x, 40U, "tic4x", "tms320c4x", 0, true,
   mirt_default_arch_compatible, mirt_tic4x_arch_scan, mirt_default_arch_fill},
  {32, 32, 32, mirt_arch_tic4x, 30U, "tic3x", "tms320c3x", 0, false,
   mirt_default_arch_compatible, mirt_tic4x_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (tic4x_rows)> mirt_tic4x_arch
  = mirt_build_arch_chain (mirt_tic4x_arch, tic4x_rows);

/* Accepts "c3x", "C4x", "tic4x", "4" and the like, not the printable
   names.  */
bool
mirt_tic4x_arch_scan (const mirt_arch_info *info, const char *text)
{
  if (text[0] == 't' && text[1] == 'i')
    text += 2;
  if (*text == 'c' || *text == 'C')
    text++;
  uint64_t mach;
  if (*text == '3')
    mach = 30;
  else if (*text == '4')
    mach = 40;
  else
    return false;
  return info->mach == mach;
}
