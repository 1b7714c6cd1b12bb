/* Architecture records of bpf.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row bpf_rows[] = {
  {64, 64, 8, mirt_arch_bpf, 1U, "bpf", "bpf", 3, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {64, 64, 8, mirt_arch_bpf, 2U, "bpf", "xbpf", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (bpf_rows)> mirt_bpf_arch
  = mirt_build_arch_chain (mirt_bpf_arch, bpf_rows);
