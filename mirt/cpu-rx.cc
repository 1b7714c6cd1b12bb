/* Architecture records of rx.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row rx_rows[] = {
  {32, 32, 8, mirt_arch_rx, 117U, "rx", "rx", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_rx, 118U, "rx", "rx:v2", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_rx, 119U, "rx", "rx:v3", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (rx_rows)> mirt_rx_arch
  = mirt_build_arch_chain (mirt_rx_arch, rx_rows);
