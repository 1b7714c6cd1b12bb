/* Architecture records of wasm32.  */

#include "mirt/arch-chains.h"

const mirt_arch_info mirt_wasm32_arch[2] = {
  {32, 32, 8, mirt_arch_wasm32, 1U, "wasm32", "wasm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_wasm32_arch[1], 0},
  {32, 32, 8, mirt_arch_wasm32, 1U, "wasm32", "wasm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};
