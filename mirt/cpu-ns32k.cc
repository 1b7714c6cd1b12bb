/* Architecture records of ns32k.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_ns32k_arch[2] = {
  {32, 32, 8, mirt_arch_ns32k, 32032U, "ns32k", "ns32k:32032", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_ns32k_arch[1], 0},
  {32, 32, 8, mirt_arch_ns32k, 32532U, "ns32k", "ns32k:32532", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
