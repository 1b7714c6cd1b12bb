/* Architecture records of msp430.  */

#include "mirt/arch-chains.h"
#include "mirt/cpu-hooks.h"

const mirt_arch_info mirt_msp430_arch[25] = {
  {16, 16, 8, mirt_arch_msp430, 14U, "msp430", "msp:14", 1, true,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[1], 0},
  {16, 16, 8, mirt_arch_msp430, 11U, "msp430", "MSP430", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[2], 0},
  {16, 16, 8, mirt_arch_msp430, 110U, "msp430", "MSP430x11x1", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[3], 0},
  {16, 16, 8, mirt_arch_msp430, 12U, "msp430", "MSP430x12", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[4], 0},
  {16, 16, 8, mirt_arch_msp430, 13U, "msp430", "MSP430x13", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[5], 0},
  {16, 16, 8, mirt_arch_msp430, 14U, "msp430", "MSP430x14", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[6], 0},
  {16, 16, 8, mirt_arch_msp430, 15U, "msp430", "MSP430x15", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[7], 0},
  {16, 16, 8, mirt_arch_msp430, 16U, "msp430", "MSP430x16", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[8], 0},
  {16, 16, 8, mirt_arch_msp430, 20U, "msp430", "MSP430x20", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[9], 0},
  {16, 16, 8, mirt_arch_msp430, 21U, "msp430", "MSP430x21", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[10], 0},
  {16, 16, 8, mirt_arch_msp430, 22U, "msp430", "MSP430x22", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[11], 0},
  {16, 16, 8, mirt_arch_msp430, 23U, "msp430", "MSP430x23", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[12], 0},
  {16, 16, 8, mirt_arch_msp430, 24U, "msp430", "MSP430x24", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[13], 0},
  {16, 16, 8, mirt_arch_msp430, 26U, "msp430", "MSP430x26", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[14], 0},
  {16, 16, 8, mirt_arch_msp430, 31U, "msp430", "MSP430x31", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[15], 0},
  {16, 16, 8, mirt_arch_msp430, 32U, "msp430", "MSP430x32", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[16], 0},
  {16, 16, 8, mirt_arch_msp430, 33U, "msp430", "MSP430x33", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[17], 0},
  {16, 16, 8, mirt_arch_msp430, 41U, "msp430", "MSP430x41", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[18], 0},
  {16, 16, 8, mirt_arch_msp430, 42U, "msp430", "MSP430x42", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[19], 0},
  {16, 16, 8, mirt_arch_msp430, 43U, "msp430", "MSP430x43", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[20], 0},
  {16, 16, 8, mirt_arch_msp430, 43U, "msp430", "MSP430x44", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[21], 0},
  {16, 16, 8, mirt_arch_msp430, 46U, "msp430", "MSP430x46", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[22], 0},
  {16, 16, 8, mirt_arch_msp430, 47U, "msp430", "MSP430x47", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[23], 0},
  {16, 16, 8, mirt_arch_msp430, 54U, "msp430", "MSP430x54", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, &mirt_msp430_arch[24], 0},
  {16, 32, 8, mirt_arch_msp430, 45U, "msp430", "MSP430X", 1, false,
   mirt_msp430_arch_compatible, mirt_default_arch_scan, mirt_default_arch_fill, nullptr, 0},
};

const mirt_arch_info *
mirt_msp430_arch_compatible (const mirt_arch_info *a, const mirt_arch_info *b)
{
  if (a->arch != b->arch)
    return nullptr;
  return a->mach > b->mach ? a : b;
}
