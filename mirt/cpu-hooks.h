/* The compatibility, name-matching and filler hooks that individual
   processors put in their architecture records instead of the defaults,
   and the few helpers other code shares with them.  */

#ifndef MIRT_CPU_HOOKS_H
#define MIRT_CPU_HOOKS_H

#include <cstdint>

#include "mirt/arch-info.h"

/* x86.  */
const mirt_arch_info *mirt_i386_arch_compatible (const mirt_arch_info *a,
						 const mirt_arch_info *b);
void *mirt_arch_i386_short_nop_fill (uint64_t count, bool big_endian, bool code);
void *mirt_arch_x86_64_nop_fill (uint64_t count, bool big_endian, bool code);

/* AArch64 and ARM.  */
const mirt_arch_info *mirt_aarch64_arch_compatible (const mirt_arch_info *a,
						    const mirt_arch_info *b);
bool mirt_aarch64_arch_scan (const mirt_arch_info *info, const char *text);
const mirt_arch_info *mirt_arm_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
bool mirt_arm_arch_scan (const mirt_arch_info *info, const char *text);

/* Other processors with hooks of their own.  */
const mirt_arch_info *mirt_arc_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
const mirt_arch_info *mirt_avr_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
const mirt_arch_info *mirt_cris_arch_compatible (const mirt_arch_info *a,
						 const mirt_arch_info *b);
const mirt_arch_info *mirt_h8300_arch_compatible (const mirt_arch_info *a,
						  const mirt_arch_info *b);
bool mirt_h8300_arch_scan (const mirt_arch_info *info, const char *text);
const mirt_arch_info *mirt_kvx_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
bool mirt_kvx_arch_scan (const mirt_arch_info *info, const char *text);
bool mirt_m32c_arch_scan (const mirt_arch_info *info, const char *text);
const mirt_arch_info *mirt_m68k_arch_compatible (const mirt_arch_info *a,
						 const mirt_arch_info *b);
unsigned int mirt_m68k_mach_to_features (uint64_t mach);
uint64_t mirt_m68k_features_to_mach (unsigned int features);
const mirt_arch_info *mirt_mips_arch_compatible (const mirt_arch_info *a,
						 const mirt_arch_info *b);
const mirt_arch_info *mirt_msp430_arch_compatible (const mirt_arch_info *a,
						   const mirt_arch_info *b);
const mirt_arch_info *mirt_nfp_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
const mirt_arch_info *mirt_nios2_arch_compatible (const mirt_arch_info *a,
						  const mirt_arch_info *b);
const mirt_arch_info *mirt_powerpc_arch_compatible (const mirt_arch_info *a,
						    const mirt_arch_info *b);
void *mirt_powerpc_arch_nop_fill (uint64_t count, bool big_endian, bool code);
const mirt_arch_info *mirt_rs6000_arch_compatible (const mirt_arch_info *a,
						   const mirt_arch_info *b);
const mirt_arch_info *mirt_riscv_arch_compatible (const mirt_arch_info *a,
						  const mirt_arch_info *b);
bool mirt_riscv_arch_scan (const mirt_arch_info *info, const char *text);
const mirt_arch_info *mirt_score_arch_compatible (const mirt_arch_info *a,
						  const mirt_arch_info *b);
const mirt_arch_info *mirt_spu_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
bool mirt_tic4x_arch_scan (const mirt_arch_info *info, const char *text);
const mirt_arch_info *mirt_z80_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);
const mirt_arch_info *mirt_z8k_arch_compatible (const mirt_arch_info *a,
						const mirt_arch_info *b);

#endif /* MIRT_CPU_HOOKS_H */
