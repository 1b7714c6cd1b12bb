/* Architecture records of wasm32.  */

#include "mirt/arch-chains.h"

constexpr mirt_arch_row wasm32_rows[] = {
  {32, 32, 8, mirt_arch_wasm32, 1U, "wasm32", "wasm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {32, 32, 8, mirt_arch_wasm32, 1U, "wasm32", "wasm32", 4, true,
   mirt_default_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (wasm32_rows)> mirt_wasm32_arch
  = mirt_build_arch_chain (mirt_wasm32_arch, wasm32_rows);
