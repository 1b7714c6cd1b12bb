/* The link rows of the legacy maps (and, through the vector rows
   header, those of the vector maps): ModRM.reg groups, ModRM.mod and
   ModRM.rm splits, mandatory-prefix rows and the rows that differ
   between 64-bit mode and the other modes.  */

#include "zandle/i386-dis-operand-macros.h"
#include "zandle/i386-dis-rows.h"
#include "zandle/i386-dis-table-builder.h"
#include "zandle/i386-dis-vex-rows.h"
#include "zandle/i386-dis-fp16-rows.h"
#include "zandle/i386-dis-apx-rows.h"

namespace {

const uint32_t NO_REX2 = PREFIX_REX2_ILLEGAL;

/* The eight arithmetic operations of group 1, and the shifts of group 2,
   with one operand shape.  */
#define GROUP1(suffix, dst, src)                                         \
  { E ("add" suffix, dst, src), E ("or" suffix, dst, src),               \
    E ("adc" suffix, dst, src), E ("sbb" suffix, dst, src),              \
    E ("and" suffix, dst, src), E ("sub" suffix, dst, src),              \
    E ("xor" suffix, dst, src), E ("cmp" suffix, OPND (i386_op_rm, dst.mode), src) }
#define GROUP2(suffix, dst, src)                                         \
  { E ("rol" suffix, dst, src), E ("ror" suffix, dst, src),              \
    E ("rcl" suffix, dst, src), E ("rcr" suffix, dst, src),              \
    E ("shl" suffix, dst, src), E ("shr" suffix, dst, src),              \
    E ("shl" suffix, dst, src), E ("sar" suffix, dst, src) }

constexpr x86_operand EB = Eb, EV = Ev, EBH = Ebh1, EVH = Evh1;

constexpr x86_row_item<8> reg_items[] = {
  { REG_80, GROUP1 ("A", EBH, Ib) },
  { REG_81, GROUP1 ("Q", EVH, Iv) },
  { REG_82, GROUP1 ("A", EBH, Ib) },
  { REG_83, GROUP1 ("Q", EVH, sIb) },
  { REG_8F, { E ("pop{P|}", stackEv), LINK (LINK_XOP, 0), BAD, BAD, BAD,
	      LINK (LINK_XOP, 0), BAD, BAD } },
  { REG_C0, GROUP2 ("A", EB, Ib) },
  { REG_C1, GROUP2 ("Q", EV, Ib) },
  { REG_C6, { E ("movA", Ebh3, Ib), BAD, BAD, BAD, BAD, BAD, BAD,
	      MOD_LINK (MOD_C6_7) } },
  { REG_C7, { E ("movQ", Evh3, Iv), BAD, BAD, BAD, BAD, BAD, BAD,
	      MOD_LINK (MOD_C7_7) } },
  { REG_D0, GROUP2 ("A", EB, I1) },
  { REG_D1, GROUP2 ("Q", EV, I1) },
  { REG_D2, GROUP2 ("A", EB, CL) },
  { REG_D3, GROUP2 ("Q", EV, CL) },
  { REG_F6, { E ("testA", Eb, Ib), E ("testA", Eb, Ib), E ("notA", Ebh1),
	      E ("negA", Ebh1), E ("mulA", Eb), E ("imulA", Eb), E ("divA", Eb),
	      E ("idivA", Eb) } },
  { REG_F7, { E ("testQ", Ev, Iv), E ("testQ", Ev, Iv), E ("notQ", Evh1),
	      E ("negQ", Evh1), E ("mulQ", Ev), E ("imulQ", Ev), E ("divQ", Ev),
	      E ("idivQ", Ev) } },
  { REG_FE, { E ("incA", Ebh1), E ("decA", Ebh1), BAD, BAD, BAD, BAD, BAD, BAD } },
  { REG_FF, { E ("incQ", Evh1), E ("decQ", Evh1),
	      MODE64_LINK (X64_FF_2), E ("{l|}call^", indirEp),
	      MODE64_LINK (X64_FF_4), E ("{l|}jmp^", indirEp),
	      E ("push{P|}", stackEv), BAD } },
  { REG_0F00, { E ("sldtD", Sv), E ("strD", Sv), E ("lldt", Ew), E ("ltr", Ew),
		E ("verr", Ew), E ("verw", Ew), BAD, BAD } },
  { REG_0F01, { MOD_LINK (MOD_0F01_0), MOD_LINK (MOD_0F01_1),
		MOD_LINK (MOD_0F01_2), MOD_LINK (MOD_0F01_3), E ("smswD", Sv),
		MOD_LINK (MOD_0F01_5), E ("lmsw", Ew), MOD_LINK (MOD_0F01_7) } },
  { REG_0F0D, { E ("prefetch", Mb), E ("prefetchw", Mb), E ("prefetchwt1", Mb),
		E ("prefetch", Mb), E ("prefetch", Mb), E ("prefetch", Mb),
		E ("prefetch", Mb), E ("prefetch", Mb) } },
  { REG_0F18, { MOD_LINK (MOD_0F18_0), MOD_LINK (MOD_0F18_1),
		MOD_LINK (MOD_0F18_2), MOD_LINK (MOD_0F18_3), E ("nopQ", Ev),
		E ("nopQ", Ev), MOD_LINK (MOD_0F18_6), MOD_LINK (MOD_0F18_7) } },
  { REG_0F1E_F3_REG, { E ("nopQ", Ev), E ("rdsspK", Rdq), E ("nopQ", Ev),
		       E ("nopQ", Ev), E ("nopQ", Ev), E ("nopQ", Ev),
		       E ("nopQ", Ev), RM_LINK (RM_0F1E_F3_7) } },
  { REG_0F71, { BAD, BAD, E ("psrlw", MS, Ib), BAD, E ("psraw", MS, Ib), BAD,
		E ("psllw", MS, Ib), BAD } },
  { REG_0F72, { BAD, BAD, E ("psrld", MS, Ib), BAD, E ("psrad", MS, Ib), BAD,
		E ("pslld", MS, Ib), BAD } },
  { REG_0F73, { BAD, BAD, E ("psrlq", MS, Ib), EP (PREFIX_DATA_REQ, "psrldq", XS, Ib),
		BAD, BAD, E ("psllq", MS, Ib), EP (PREFIX_DATA_REQ, "pslldq", XS, Ib) } },
  { REG_0FAE_MEM, { PFX_LINK (PFX_0FAE_0), PFX_LINK (PFX_0FAE_1),
		    E ("ldmxcsr", Md), E ("stmxcsr", Md),
		    EP (NO_REX2, "xsave", FXSAVE), EP (NO_REX2, "xrstor", FXSAVE),
		    PFX_LINK (PFX_0FAE_6), PFX_LINK (PFX_0FAE_7) } },
  { REG_0FAE_REG, { PFX_LINK (PFX_0FAE_R0), PFX_LINK (PFX_0FAE_R1),
		    PFX_LINK (PFX_0FAE_R2), PFX_LINK (PFX_0FAE_R3), BAD,
		    E ("lfence", SKIP_MODRM), E ("mfence", SKIP_MODRM),
		    E ("sfence", SKIP_MODRM) } },
  { REG_0FBA, { BAD, BAD, BAD, BAD, E ("btQ", Ev, Ib), E ("btsQ", Evh1, Ib),
		E ("btrQ", Evh1, Ib), E ("btcQ", Evh1, Ib) } },
  { REG_0FC7, { BAD, E ("cmpxchg8b", CMPXCHG8B), BAD,
		EP (NO_REX2, "xrstors", FXSAVE), EP (NO_REX2, "xsavec", FXSAVE),
		EP (NO_REX2, "xsaves", FXSAVE), MOD_LINK (MOD_0FC7_6),
		MOD_LINK (MOD_0FC7_7) } },
};

constexpr auto reg_groups = x86_build_rows_from<8, REG_COUNT> (reg_items, vex_reg_items,
							  apx_reg_items);

constexpr x86_row_item<2> mod_items[] = {
  { MOD_C6_7, { BAD, RM_LINK (RM_C6_7) } },
  { MOD_C7_7, { BAD, RM_LINK (RM_C7_7) } },
  { MOD_0F01_0, { E ("sgdt{Q|Q}", M), RM_LINK (RM_0F01_0) } },
  { MOD_0F01_1, { E ("sidt{Q|Q}", M), RM_LINK (RM_0F01_1) } },
  { MOD_0F01_2, { E ("lgdt{Q|Q}", M), RM_LINK (RM_0F01_2) } },
  { MOD_0F01_3, { E ("lidt{Q|Q}", M), RM_LINK (RM_0F01_3) } },
  { MOD_0F01_5, { BAD, RM_LINK (RM_0F01_5) } },
  { MOD_0F01_7, { E ("invlpg", Mb), RM_LINK (RM_0F01_7) } },
  { MOD_0F12, { E ("movlpX", XM, EXq), E ("movhlps", XM, EXq) } },
  { MOD_0F16, { E ("movhpX", XM, EXq), E ("movlhps", XM, EXq) } },
  { MOD_0F18_0, { E ("prefetchnta", Mb), E ("nopQ", Ev) } },
  { MOD_0F18_1, { E ("prefetcht0", Mb), E ("nopQ", Ev) } },
  { MOD_0F18_2, { E ("prefetcht1", Mb), E ("nopQ", Ev) } },
  { MOD_0F18_3, { E ("prefetcht2", Mb), E ("nopQ", Ev) } },
  /* Instruction prefetches: RIP-relative only, nops otherwise.  */
  { MOD_0F18_6, { E ("prefetchit1", PREFETCHI), E ("nopQ", Ev) } },
  { MOD_0F18_7, { E ("prefetchit0", PREFETCHI), E ("nopQ", Ev) } },
  { MOD_0F1E_F3, { E ("nopQ", Ev), REG_LINK (REG_0F1E_F3_REG) } },
  { MOD_0F71, { BAD, REG_LINK (REG_0F71) } },
  { MOD_0F72, { BAD, REG_LINK (REG_0F72) } },
  { MOD_0F73, { BAD, REG_LINK (REG_0F73) } },
  { MOD_0FAE, { REG_LINK (REG_0FAE_MEM), REG_LINK (REG_0FAE_REG) } },
  { MOD_0FC7_6, { E ("vmptrld", Mq), E ("rdrandS", Ev) } },
  { MOD_0FC7_7, { E ("vmptrst", Mq), E ("rdseedS", Ev) } },
  { MOD_62_32BIT, { E ("bound{S|}", Gv, Ma), LINK (LINK_EVEX, 0) } },
  { MOD_C4_32BIT, { E ("les{S|}", Gv, Mp), LINK (LINK_VEX_C4, 0) } },
  { MOD_C5_32BIT, { E ("lds{S|}", Gv, Mp), LINK (LINK_VEX_C5, 0) } },
};

constexpr auto mod_rows = x86_build_rows_from<2, MOD_COUNT> (mod_items, vex_mod_items,
							  fp16_mod_items);

constexpr x86_row_item<8> rm_items[] = {
  { RM_C6_7, { E ("xabort", SKIP_MODRM, Ib), E ("xabort", SKIP_MODRM, Ib),
	       E ("xabort", SKIP_MODRM, Ib), E ("xabort", SKIP_MODRM, Ib),
	       E ("xabort", SKIP_MODRM, Ib), E ("xabort", SKIP_MODRM, Ib),
	       E ("xabort", SKIP_MODRM, Ib), E ("xabort", SKIP_MODRM, Ib) } },
  { RM_C7_7, { E ("xbeginT", SKIP_MODRM, Jdqw), E ("xbeginT", SKIP_MODRM, Jdqw),
	       E ("xbeginT", SKIP_MODRM, Jdqw), E ("xbeginT", SKIP_MODRM, Jdqw),
	       E ("xbeginT", SKIP_MODRM, Jdqw), E ("xbeginT", SKIP_MODRM, Jdqw),
	       E ("xbeginT", SKIP_MODRM, Jdqw), E ("xbeginT", SKIP_MODRM, Jdqw) } },
  { RM_0F01_0, { E ("enclv", SKIP_MODRM), E ("vmcall", SKIP_MODRM),
		 E ("vmlaunch", SKIP_MODRM), E ("vmresume", SKIP_MODRM),
		 E ("vmxoff", SKIP_MODRM), E ("pconfig", SKIP_MODRM), BAD, BAD } },
  { RM_0F01_1, { E ("monitor", MONITOR), E ("mwait", MWAIT), E ("clac", SKIP_MODRM),
		 E ("stac", SKIP_MODRM), BAD, BAD, BAD, E ("encls", SKIP_MODRM) } },
  { RM_0F01_2, { E ("xgetbv", SKIP_MODRM), E ("xsetbv", SKIP_MODRM), BAD, BAD,
		 E ("vmfunc", SKIP_MODRM), E ("xend", SKIP_MODRM),
		 E ("xtest", SKIP_MODRM), E ("enclu", SKIP_MODRM) } },
  { RM_0F01_3, { E ("vmrun", SKIP_MODRM), E ("vmmcall", SKIP_MODRM),
		 E ("vmload", SKIP_MODRM), E ("vmsave", SKIP_MODRM),
		 E ("stgi", SKIP_MODRM), E ("clgi", SKIP_MODRM),
		 E ("skinit", SKIP_MODRM), E ("invlpga", SKIP_MODRM) } },
  { RM_0F01_5, { BAD, BAD, BAD, BAD, BAD, BAD, E ("rdpkru", SKIP_MODRM),
		 E ("wrpkru", SKIP_MODRM) } },
  { RM_0F01_7, { MODE64_LINK (X64_SWAPGS), E ("rdtscp", SKIP_MODRM),
		 E ("monitorx", MONITOR), E ("mwaitx", MWAITX),
		 E ("clzero", SKIP_MODRM), E ("rdpru", SKIP_MODRM), BAD, BAD } },
  { RM_0F1E_F3_7, { E ("nopQ", Ev), E ("nopQ", Ev), E ("endbr64", SKIP_MODRM),
		    E ("endbr32", SKIP_MODRM), E ("nopQ", Ev), E ("nopQ", Ev),
		    E ("nopQ", Ev), E ("nopQ", Ev) } },
};

constexpr auto rm_groups = x86_build_rows<8, RM_COUNT> (rm_items);

/* Columns: no prefix, f3, 66, f2.  */
constexpr x86_row_item<4> prefix_items[] = {
  { PFX_90, { E ("xchgS", NOP_FIX, NOP_FIX), E ("pause"),
	      E ("xchgS", NOP_FIX, NOP_FIX), EP (PREFIX_IGNORED, nullptr) } },
  { PFX_0F09, { E ("wbinvd"), E ("wbnoinvd"), BAD, BAD } },
  { PFX_0F10, { E ("movups", XM, EXx), E ("movss", XM, EXd), E ("movupd", XM, EXx),
		E ("movsd", XM, EXq) } },
  { PFX_0F11, { E ("movups", EXxS, XM), E ("movss", EXdS, XM),
		E ("movupd", EXxS, XM), E ("movsd", EXqS, XM) } },
  { PFX_0F12, { MOD_LINK (MOD_0F12), E ("movsldup", XM, EXx),
		E ("movlpd", XM, Mq), E ("movddup", XM, EXq) } },
  { PFX_0F16, { MOD_LINK (MOD_0F16), E ("movshdup", XM, EXx),
		E ("movhpd", XM, Mq), BAD } },
  { PFX_0F1E, { E ("nopQ", Ev), MOD_LINK (MOD_0F1E_F3), E ("nopQ", Ev),
		E ("nopQ", Ev) } },
  { PFX_0F2A, { E ("cvtpi2ps", XM, EMCq), E ("cvtsi2ss{%LQ|}", XM, Edq),
		E ("cvtpi2pd", XM, EMCq), E ("cvtsi2sd{%LQ|}", XM, Edq) } },
  { PFX_0F2C, { E ("cvttps2pi", MXC, EXq), E ("cvttss2si", Gdq, EXd),
		E ("cvttpd2pi", MXC, EXx), E ("cvttsd2si", Gdq, EXq) } },
  { PFX_0F2D, { E ("cvtps2pi", MXC, EXq), E ("cvtss2si", Gdq, EXd),
		E ("cvtpd2pi", MXC, EXx), E ("cvtsd2si", Gdq, EXq) } },
  { PFX_0F2E, { E ("ucomiss", XM, EXd), BAD, E ("ucomisd", XM, EXq), BAD } },
  { PFX_0F2F, { E ("comiss", XM, EXd), BAD, E ("comisd", XM, EXq), BAD } },
  { PFX_0F51, { E ("sqrtps", XM, EXx), E ("sqrtss", XM, EXd), E ("sqrtpd", XM, EXx),
		E ("sqrtsd", XM, EXq) } },
  { PFX_0F52, { E ("rsqrtps", XM, EXx), E ("rsqrtss", XM, EXd), BAD, BAD } },
  { PFX_0F53, { E ("rcpps", XM, EXx), E ("rcpss", XM, EXd), BAD, BAD } },
  { PFX_0F58, { E ("addpX", XM, EXx), E ("addss", XM, EXd), E ("addpX", XM, EXx),
		E ("addsd", XM, EXq) } },
  { PFX_0F59, { E ("mulpX", XM, EXx), E ("mulss", XM, EXd), E ("mulpX", XM, EXx),
		E ("mulsd", XM, EXq) } },
  { PFX_0F5A, { E ("cvtps2pd", XM, EXq), E ("cvtss2sd", XM, EXd),
		E ("cvtpd2ps", XM, EXx), E ("cvtsd2ss", XM, EXq) } },
  { PFX_0F5B, { E ("cvtdq2ps", XM, EXx), E ("cvttps2dq", XM, EXx),
		E ("cvtps2dq", XM, EXx), BAD } },
  { PFX_0F5C, { E ("subpX", XM, EXx), E ("subss", XM, EXd), E ("subpX", XM, EXx),
		E ("subsd", XM, EXq) } },
  { PFX_0F5D, { E ("minpX", XM, EXx), E ("minss", XM, EXd), E ("minpX", XM, EXx),
		E ("minsd", XM, EXq) } },
  { PFX_0F5E, { E ("divpX", XM, EXx), E ("divss", XM, EXd), E ("divpX", XM, EXx),
		E ("divsd", XM, EXq) } },
  { PFX_0F5F, { E ("maxpX", XM, EXx), E ("maxss", XM, EXd), E ("maxpX", XM, EXx),
		E ("maxsd", XM, EXq) } },
  { PFX_0F6F, { E ("movq", MX, EM), E ("movdqu", XM, EXx), E ("movdqa", XM, EXx),
		BAD } },
  { PFX_0F70, { E ("pshufw", MX, EM, Ib), E ("pshufhw", XM, EXx, Ib),
		E ("pshufd", XM, EXx, Ib), E ("pshuflw", XM, EXx, Ib) } },
  { PFX_0F7C, { BAD, BAD, E ("haddpd", XM, EXx), E ("haddps", XM, EXx) } },
  { PFX_0F7D, { BAD, BAD, E ("hsubpd", XM, EXx), E ("hsubps", XM, EXx) } },
  { PFX_0F7E, { E ("movK", Edq, MX), E ("movq", XM, EXq), E ("movK", Edq, XM), BAD } },
  { PFX_0F7F, { E ("movq", EMS, MX), E ("movdqu", EXxS, XM),
		E ("movdqa", EXxS, XM), BAD } },
  { PFX_0FAE_0, { E ("fxsave", FXSAVE), BAD, BAD, BAD } },
  { PFX_0FAE_1, { E ("fxrstor", FXSAVE), BAD, BAD, BAD } },
  { PFX_0FAE_6, { EP (NO_REX2, "xsaveopt", FXSAVE), BAD, E ("clwb", Mb), BAD } },
  { PFX_0FAE_7, { E ("clflush", Mb), BAD, E ("clflushopt", Mb), BAD } },
  { PFX_0FAE_R0, { BAD, E ("rdfsbase", Ev), BAD, BAD } },
  { PFX_0FAE_R1, { BAD, E ("rdgsbase", Ev), BAD, BAD } },
  { PFX_0FAE_R2, { BAD, E ("wrfsbase", Ev), BAD, BAD } },
  { PFX_0FAE_R3, { BAD, E ("wrgsbase", Ev), BAD, BAD } },
  { PFX_0FB8, { BAD, E ("popcntS", Gv, Ev), BAD, BAD } },
  { PFX_0FBC, { E ("bsfS", Gv, Ev), E ("tzcntS", Gv, Ev), E ("bsfS", Gv, Ev), BAD } },
  { PFX_0FBD, { E ("bsrS", Gv, Ev), E ("lzcntS", Gv, Ev), E ("bsrS", Gv, Ev), BAD } },
  { PFX_0FC2, { E ("cmpps", XM, EXx, CMP), E ("cmpss", XM, EXd, CMP),
		E ("cmppd", XM, EXx, CMP), E ("cmpsd", XM, EXq, CMP) } },
  { PFX_0FD0, { BAD, BAD, E ("addsubpd", XM, EXx), E ("addsubps", XM, EXx) } },
  { PFX_0FD6, { BAD, E ("movq2dq", XM, MSq), E ("movq", EXqS, XM),
		E ("movdq2q", MX, XSq) } },
  { PFX_0FE6, { BAD, E ("cvtdq2pd", XM, EXq), E ("cvttpd2dq", XM, EXx),
		E ("cvtpd2dq", XM, EXx) } },
  { PFX_0FE7, { E ("movntq", Mq, MX), BAD, E ("movntdq", Mx, XM), BAD } },
  { PFX_0FF0, { BAD, BAD, BAD, E ("lddqu", XM, M) } },
  { PFX_0FF7, { E ("maskmovq", MX, MSq), BAD, E ("maskmovdqu", XM, XS), BAD } },
  { PFX_0F38F0, { E ("movbeS", Gv, Mv), BAD, E ("movbeS", Gv, Mv),
		  E ("crc32{b|}", Gdq, Eb) } },
  { PFX_0F38F1, { E ("movbeS", Mv, Gv), BAD, E ("movbeS", Mv, Gv),
		  E ("crc32{R|}", Gdq, Ev) } },
  { PFX_0F38F6, { BAD, E ("adoxS", Gdq, Edq), E ("adcxS", Gdq, Edq), BAD } },
};

constexpr auto prefix_rows = x86_build_rows_from<4, PFX_COUNT> (prefix_items, vex_prefix_items,
							     vex_kmask_prefix_items,
							     fp16_prefix_items,
							     apx_prefix_items);

/* Columns: 16- and 32-bit modes, 64-bit mode.  */
constexpr x86_row_item<2> mode64_items[] = {
  { X64_06, { E ("push{T|}", ES), BAD } },
  { X64_07, { E ("pop{T|}", ES), BAD } },
  { X64_0E, { E ("push{T|}", CS), BAD } },
  { X64_16, { E ("push{T|}", SS), BAD } },
  { X64_17, { E ("pop{T|}", SS), BAD } },
  { X64_1E, { E ("push{T|}", DS), BAD } },
  { X64_1F, { E ("pop{T|}", DS), BAD } },
  { X64_27, { E ("daa"), BAD } },
  { X64_2F, { E ("das"), BAD } },
  { X64_37, { E ("aaa"), BAD } },
  { X64_3F, { E ("aas"), BAD } },
  { X64_60, { E ("pushaP"), BAD } },
  { X64_61, { E ("popaP"), BAD } },
  { X64_62, { MOD_LINK (MOD_62_32BIT), LINK (LINK_EVEX, 0) } },
  { X64_63, { E ("arpl", Ew, Gw), E ("movs", Gv, MOVSXD) } },
  { X64_82, { REG_LINK (REG_82), BAD } },
  { X64_9A, { E ("{l|}call{T|}", Ap), BAD } },
  { X64_C4, { MOD_LINK (MOD_C4_32BIT), LINK (LINK_VEX_C4, 0) } },
  { X64_C5, { MOD_LINK (MOD_C5_32BIT), LINK (LINK_VEX_C5, 0) } },
  { X64_CE, { E ("into"), BAD } },
  { X64_D4, { E ("aam", Ib), BAD } },
  { X64_D5, { E ("aad", Ib), BAD } },
  { X64_E8, { E ("call{P|}", Jv, BND), EP (NO_REX2, "call@", Jv, BND) } },
  { X64_E9, { E ("jmp{P|}", Jv, BND), EP (NO_REX2, "jmp@", Jv, BND) } },
  { X64_EA, { E ("{l|}jmp{T|}", Ap), BAD } },
  { X64_FF_2, { E ("call{P|}", NOTRACK, indirEv, BND),
		E ("call@", NOTRACK, indirEv, BND) } },
  { X64_FF_4, { E ("jmp{P|}", NOTRACK, indirEv, BND),
		E ("jmp@", NOTRACK, indirEv, BND) } },
  { X64_0F24, { E ("movL", Rd, Td), BAD } },
  { X64_0F26, { E ("movL", Td, Rd), BAD } },
  { X64_SWAPGS, { BAD, E ("swapgs", SKIP_MODRM) } },
};

constexpr auto mode64_rows = x86_build_rows<2, X64_COUNT> (mode64_items);

constexpr auto vex_len_rows = x86_build_rows<2, VLEN_COUNT> (vex_len_items);
constexpr auto vex_w_rows = x86_build_rows_from<2, W_COUNT> (vex_w_items, fp16_w_items,
								  apx_w_items);
constexpr auto evex_len_rows = x86_build_rows<3, EVLEN_COUNT> (evex_len_items);

} // namespace

const x86_opcode_entry x86_bad_entry = { "(bad)", {}, 0 };

const std::array<x86_opcode_entry, 8> *const x86_reg_groups = reg_groups.data ();
const std::array<x86_opcode_entry, 2> *const x86_mod_rows = mod_rows.data ();
const std::array<x86_opcode_entry, 8> *const x86_rm_groups = rm_groups.data ();
const std::array<x86_opcode_entry, 4> *const x86_prefix_rows = prefix_rows.data ();
const std::array<x86_opcode_entry, 2> *const x86_mode64_rows = mode64_rows.data ();
const std::array<x86_opcode_entry, 2> *const x86_vex_len_rows = vex_len_rows.data ();
const std::array<x86_opcode_entry, 2> *const x86_vex_w_rows = vex_w_rows.data ();
const std::array<x86_opcode_entry, 3> *const x86_evex_len_rows = evex_len_rows.data ();
