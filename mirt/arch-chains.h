/* The chains of architecture records, one per processor family; each
   record's next field links the chain in order.  */

#ifndef MIRT_ARCH_CHAINS_H
#define MIRT_ARCH_CHAINS_H

#include "mirt/arch-info.h"

extern const mirt_arch_info mirt_aarch64_arch[4];
extern const mirt_arch_info mirt_alpha_arch[4];
extern const mirt_arch_info mirt_amdgcn_arch[14];
extern const mirt_arch_info mirt_arc_arch[8];
extern const mirt_arch_info mirt_arm_arch[29];
extern const mirt_arch_info mirt_avr_arch[19];
extern const mirt_arch_info mirt_bfin_arch[1];
extern const mirt_arch_info mirt_cr16_arch[1];
extern const mirt_arch_info mirt_cris_arch[3];
extern const mirt_arch_info mirt_crx_arch[1];
extern const mirt_arch_info mirt_csky_arch[10];
extern const mirt_arch_info mirt_d10v_arch[3];
extern const mirt_arch_info mirt_d30v_arch[1];
extern const mirt_arch_info mirt_dlx_arch[1];
extern const mirt_arch_info mirt_bpf_arch[2];
extern const mirt_arch_info mirt_epiphany_arch[2];
extern const mirt_arch_info mirt_fr30_arch[1];
extern const mirt_arch_info mirt_frv_arch[8];
extern const mirt_arch_info mirt_h8300_arch[7];
extern const mirt_arch_info mirt_hppa_arch[4];
extern const mirt_arch_info mirt_i386_arch[7];
extern const mirt_arch_info mirt_iamcu_arch[2];
extern const mirt_arch_info mirt_ia64_arch[2];
extern const mirt_arch_info mirt_ip2k_arch[2];
extern const mirt_arch_info mirt_iq2000_arch[2];
extern const mirt_arch_info mirt_kvx_arch[9];
extern const mirt_arch_info mirt_lm32_arch[1];
extern const mirt_arch_info mirt_loongarch_arch[2];
extern const mirt_arch_info mirt_m32c_arch[2];
extern const mirt_arch_info mirt_m32r_arch[3];
extern const mirt_arch_info mirt_m68hc11_arch[1];
extern const mirt_arch_info mirt_m68hc12_arch[2];
extern const mirt_arch_info mirt_m9s12x_arch[1];
extern const mirt_arch_info mirt_m9s12xg_arch[1];
extern const mirt_arch_info mirt_s12z_arch[1];
extern const mirt_arch_info mirt_m68k_arch[42];
extern const mirt_arch_info mirt_mcore_arch[1];
extern const mirt_arch_info mirt_mep_arch[3];
extern const mirt_arch_info mirt_metag_arch[1];
extern const mirt_arch_info mirt_microblaze_arch[1];
extern const mirt_arch_info mirt_mips_arch[50];
extern const mirt_arch_info mirt_mmix_arch[1];
extern const mirt_arch_info mirt_mn10200_arch[1];
extern const mirt_arch_info mirt_mn10300_arch[3];
extern const mirt_arch_info mirt_moxie_arch[1];
extern const mirt_arch_info mirt_ft32_arch[2];
extern const mirt_arch_info mirt_msp430_arch[25];
extern const mirt_arch_info mirt_mt_arch[3];
extern const mirt_arch_info mirt_nds32_arch[5];
extern const mirt_arch_info mirt_nfp_arch[2];
extern const mirt_arch_info mirt_nios2_arch[3];
extern const mirt_arch_info mirt_ns32k_arch[2];
extern const mirt_arch_info mirt_or1k_arch[2];
extern const mirt_arch_info mirt_pdp11_arch[1];
extern const mirt_arch_info mirt_powerpc_arch[22];
extern const mirt_arch_info mirt_pru_arch[1];
extern const mirt_arch_info mirt_riscv_arch[3];
extern const mirt_arch_info mirt_rl78_arch[1];
extern const mirt_arch_info mirt_rs6000_arch[4];
extern const mirt_arch_info mirt_rx_arch[3];
extern const mirt_arch_info mirt_s390_arch[2];
extern const mirt_arch_info mirt_score_arch[2];
extern const mirt_arch_info mirt_sh_arch[20];
extern const mirt_arch_info mirt_sparc_arch[22];
extern const mirt_arch_info mirt_spu_arch[1];
extern const mirt_arch_info mirt_tic30_arch[1];
extern const mirt_arch_info mirt_tic4x_arch[2];
extern const mirt_arch_info mirt_tic54x_arch[1];
extern const mirt_arch_info mirt_tic6x_arch[1];
extern const mirt_arch_info mirt_tilegx_arch[2];
extern const mirt_arch_info mirt_tilepro_arch[1];
extern const mirt_arch_info mirt_v850_arch[7];
extern const mirt_arch_info mirt_v850_rh850_arch[8];
extern const mirt_arch_info mirt_vax_arch[1];
extern const mirt_arch_info mirt_visium_arch[1];
extern const mirt_arch_info mirt_wasm32_arch[2];
extern const mirt_arch_info mirt_xstormy16_arch[1];
extern const mirt_arch_info mirt_xtensa_arch[1];
extern const mirt_arch_info mirt_xgate_arch[1];
extern const mirt_arch_info mirt_z80_arch[9];
extern const mirt_arch_info mirt_z8k_arch[2];

#endif /* MIRT_ARCH_CHAINS_H */
