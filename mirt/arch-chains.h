/* The chains of architecture records, one per processor family; each
   record's next field links the chain in order.  */

#ifndef MIRT_ARCH_CHAINS_H
#define MIRT_ARCH_CHAINS_H

#include <cstddef>
#include <iterator>

#include "mirt/arch-info.h"

/* One processor's chain: its records in order, records[0] the head.  */
template <size_t N>
struct mirt_arch_chain
{
  mirt_arch_info records[N];
};

/* The chain SELF of ROWS, each record linked to the one after it and the
   last to nothing.  Used as the constant initialiser of SELF itself:
     constexpr mirt_arch_chain<std::size (x_rows)> mirt_x_arch
       = mirt_build_arch_chain (mirt_x_arch, x_rows);
   so that neither the links nor the count are written by hand; the
   declaration below must agree with the rows' count or the file does
   not compile.  */
template <size_t N>
constexpr mirt_arch_chain<N>
mirt_build_arch_chain (const mirt_arch_chain<N> &self,
		       const mirt_arch_row (&rows)[N])
{
  mirt_arch_chain<N> chain {};
  for (size_t i = 0; i < N; i++)
    {
      chain.records[i] = { rows[i],
			   i + 1 < N ? &self.records[i + 1] : nullptr, 0 };
    }
  return chain;
}

/* The chains, one per processor family.  */

extern const mirt_arch_chain<4> mirt_aarch64_arch;
extern const mirt_arch_chain<4> mirt_alpha_arch;
extern const mirt_arch_chain<14> mirt_amdgcn_arch;
extern const mirt_arch_chain<8> mirt_arc_arch;
extern const mirt_arch_chain<29> mirt_arm_arch;
extern const mirt_arch_chain<19> mirt_avr_arch;
extern const mirt_arch_chain<1> mirt_bfin_arch;
extern const mirt_arch_chain<1> mirt_cr16_arch;
extern const mirt_arch_chain<3> mirt_cris_arch;
extern const mirt_arch_chain<1> mirt_crx_arch;
extern const mirt_arch_chain<10> mirt_csky_arch;
extern const mirt_arch_chain<3> mirt_d10v_arch;
extern const mirt_arch_chain<1> mirt_d30v_arch;
extern const mirt_arch_chain<1> mirt_dlx_arch;
extern const mirt_arch_chain<2> mirt_bpf_arch;
extern const mirt_arch_chain<2> mirt_epiphany_arch;
extern const mirt_arch_chain<1> mirt_fr30_arch;
extern const mirt_arch_chain<8> mirt_frv_arch;
extern const mirt_arch_chain<7> mirt_h8300_arch;
extern const mirt_arch_chain<4> mirt_hppa_arch;
extern const mirt_arch_chain<7> mirt_i386_arch;
extern const mirt_arch_chain<2> mirt_iamcu_arch;
extern const mirt_arch_chain<2> mirt_ia64_arch;
extern const mirt_arch_chain<2> mirt_ip2k_arch;
extern const mirt_arch_chain<2> mirt_iq2000_arch;
extern const mirt_arch_chain<9> mirt_kvx_arch;
extern const mirt_arch_chain<1> mirt_lm32_arch;
extern const mirt_arch_chain<2> mirt_loongarch_arch;
extern const mirt_arch_chain<2> mirt_m32c_arch;
extern const mirt_arch_chain<3> mirt_m32r_arch;
extern const mirt_arch_chain<1> mirt_m68hc11_arch;
extern const mirt_arch_chain<2> mirt_m68hc12_arch;
extern const mirt_arch_chain<1> mirt_m9s12x_arch;
extern const mirt_arch_chain<1> mirt_m9s12xg_arch;
extern const mirt_arch_chain<1> mirt_s12z_arch;
extern const mirt_arch_chain<42> mirt_m68k_arch;
extern const mirt_arch_chain<1> mirt_mcore_arch;
extern const mirt_arch_chain<3> mirt_mep_arch;
extern const mirt_arch_chain<1> mirt_metag_arch;
extern const mirt_arch_chain<1> mirt_microblaze_arch;
extern const mirt_arch_chain<50> mirt_mips_arch;
extern const mirt_arch_chain<1> mirt_mmix_arch;
extern const mirt_arch_chain<1> mirt_mn10200_arch;
extern const mirt_arch_chain<3> mirt_mn10300_arch;
extern const mirt_arch_chain<1> mirt_moxie_arch;
extern const mirt_arch_chain<2> mirt_ft32_arch;
extern const mirt_arch_chain<25> mirt_msp430_arch;
extern const mirt_arch_chain<3> mirt_mt_arch;
extern const mirt_arch_chain<5> mirt_nds32_arch;
extern const mirt_arch_chain<2> mirt_nfp_arch;
extern const mirt_arch_chain<3> mirt_nios2_arch;
extern const mirt_arch_chain<2> mirt_ns32k_arch;
extern const mirt_arch_chain<2> mirt_or1k_arch;
extern const mirt_arch_chain<1> mirt_pdp11_arch;
extern const mirt_arch_chain<22> mirt_powerpc_arch;
extern const mirt_arch_chain<1> mirt_pru_arch;
extern const mirt_arch_chain<3> mirt_riscv_arch;
extern const mirt_arch_chain<1> mirt_rl78_arch;
extern const mirt_arch_chain<4> mirt_rs6000_arch;
extern const mirt_arch_chain<3> mirt_rx_arch;
extern const mirt_arch_chain<2> mirt_s390_arch;
extern const mirt_arch_chain<2> mirt_score_arch;
extern const mirt_arch_chain<20> mirt_sh_arch;
extern const mirt_arch_chain<22> mirt_sparc_arch;
extern const mirt_arch_chain<1> mirt_spu_arch;
extern const mirt_arch_chain<1> mirt_tic30_arch;
extern const mirt_arch_chain<2> mirt_tic4x_arch;
extern const mirt_arch_chain<1> mirt_tic54x_arch;
extern const mirt_arch_chain<1> mirt_tic6x_arch;
extern const mirt_arch_chain<2> mirt_tilegx_arch;
extern const mirt_arch_chain<1> mirt_tilepro_arch;
extern const mirt_arch_chain<7> mirt_v850_arch;
extern const mirt_arch_chain<8> mirt_v850_rh850_arch;
extern const mirt_arch_chain<1> mirt_vax_arch;
extern const mirt_arch_chain<1> mirt_visium_arch;
extern const mirt_arch_chain<2> mirt_wasm32_arch;
extern const mirt_arch_chain<1> mirt_xstormy16_arch;
extern const mirt_arch_chain<1> mirt_xtensa_arch;
extern const mirt_arch_chain<1> mirt_xgate_arch;
extern const mirt_arch_chain<9> mirt_z80_arch;
extern const mirt_arch_chain<2> mirt_z8k_arch;

#endif /* MIRT_ARCH_CHAINS_H */
