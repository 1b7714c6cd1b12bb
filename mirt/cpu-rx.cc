/* Architecture records of rx.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_rx_arch[3] = {
  {32, 32, 8, mirt_arch_rx, 117U, "rx", "rx", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_rx_arch[1], 0},
  {32, 32, 8, mirt_arch_rx, 118U, "rx", "rx:v2", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_rx_arch[2], 0},
  {32, 32, 8, mirt_arch_rx, 119U, "rx", "rx:v3", 3, false,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
