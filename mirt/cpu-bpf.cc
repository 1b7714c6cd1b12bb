/* Architecture records of bpf.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_bpf_arch[2] = {
  {64, 64, 8, mirt_arch_bpf, 1U, "bpf", "bpf", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_bpf_arch[1], 0},
  {64, 64, 8, mirt_arch_bpf, 2U, "bpf", "xbpf", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
