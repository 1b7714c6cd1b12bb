/* Architecture records of m68hc12.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_m68hc12_arch[2] = {
  {16, 32, 8, mirt_arch_m68hc12, 0U, "m68hc12", "m68hc12", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_m68hc12_arch[1], 0},
  {16, 32, 8, mirt_arch_m68hc12, 2U, "m68hc12", "m68hc12:HCS12", 4, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
