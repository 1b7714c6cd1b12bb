/* Architecture records of msp430.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

constexpr mirt_arch_row msp430_rows[] = {
  {16, 16, 8, mirt_arch_msp430, 14U, "msp430", "msp:14", 1, true,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 11U, "msp430", "MSP430", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 110U, "msp430", "MSP430x11x1", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 12U, "msp430", "MSP430x12", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 13U, "msp430", "MSP430x13", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 14U, "msp430", "MSP430x14", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 15U, "msp430", "MSP430x15", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 16U, "msp430", "MSP430x16", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 20U, "msp430", "MSP430x20", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 21U, "msp430", "MSP430x21", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 22U, "msp430", "MSP430x22", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 23U, "msp430", "MSP430x23", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 24U, "msp430", "MSP430x24", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 26U, "msp430", "MSP430x26", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 31U, "msp430", "MSP430x31", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 32U, "msp430", "MSP430x32", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 33U, "msp430", "MSP430x33", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 41U, "msp430", "MSP430x41", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 42U, "msp430", "MSP430x42", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 43U, "msp430", "MSP430x43", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 43U, "msp430", "MSP430x44", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 46U, "msp430", "MSP430x46", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 47U, "msp430", "MSP430x47", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 16, 8, mirt_arch_msp430, 54U, "msp430", "MSP430x54", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
  {16, 32, 8, mirt_arch_msp430, 45U, "msp430", "MSP430X", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill},
};

constexpr mirt_arch_chain<std::size (msp430_rows)> mirt_msp430_arch
  = mirt_build_arch_chain (mirt_msp430_arch, msp430_rows);

const mirt_arch_info *
mirt_msp430_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  return a->mach > b->mach ? a : b;
}
