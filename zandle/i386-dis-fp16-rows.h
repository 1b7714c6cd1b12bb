/* The link rows of the half-precision (AVX512-FP16) instructions: EVEX
   maps 5 and 6, and the 0f 3a rows they share with the single- and
   double-precision forms.  Every half-precision row is EVEX.W0; the
   %XH letter prints "{bad}" for W1 and %XD the same for W0.  Included
   once, by the file that assembles every row table.  */

#ifndef ZANDLE_I386_DIS_FP16_ROWS_H
#define ZANDLE_I386_DIS_FP16_ROWS_H

#include "zandle/i386-dis-operand-macros.h"
#include "zandle/i386-dis-rows.h"
#include "zandle/i386-dis-table-builder.h"

namespace {

/* Packed and scalar half-precision arithmetic: ph without prefix, sh
   with f3.  */
#define FP16_ARITH(op, rc)                                               \
  { E ("v" op "p%XH", XM, Vex, EXxh, rc),                                \
    E ("v" op "s%XH", XMScalar, VexScalar, EXw, rc), BAD, BAD }
/* The complex multiplications: f3 the plain, f2 the conjugate form.  */
#define FP16_COMPLEX_P(op)                                               \
  { BAD, E ("vf" op "cp%XH", XMDistinct, Vex, EXx, EXxEVexR), BAD,       \
    E ("vfc" op "cp%XH", XMDistinct, Vex, EXx, EXxEVexR) }
#define FP16_COMPLEX_S(op)                                               \
  { BAD, E ("vf" op "cs%XH", XMScalarDistinct, VexScalar, EXd, EXxEVexR),\
    BAD, E ("vfc" op "cs%XH", XMScalarDistinct, VexScalar, EXd, EXxEVexR) }

constexpr x86_row_item<4> fp16_prefix_items[] = {
  /* 0f 3a: no prefix is the half-precision form, 66 the older one.  */
  { PFX_EVEX_0F3A_08, { E ("vrndscalep%XH", XM, EXxh, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vrndscaleps", XM, EXx, EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_0A, { E ("vrndscales%XH", XMScalar, VexScalar, EXw, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vrndscaless", XMScalar, VexScalar, EXd,
			    EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_26, { E ("vgetmantp%XH", XM, EXxh, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vgetmantp%XW", XM, EXx, EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_27, { E ("vgetmants%XH", XMScalar, VexScalar, EXw, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vgetmants%XW", XMScalar, VexScalar, EXdq,
			    EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_56, { E ("vreducep%XH", XM, EXxh, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vreducep%XW", XM, EXx, EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_57, { E ("vreduces%XH", XMScalar, VexScalar, EXw, EXxEVexS, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vreduces%XW", XMScalar, VexScalar, EXdq,
			    EXxEVexS, Ib), BAD } },
  { PFX_EVEX_0F3A_66, { E ("vfpclassp%XH%XZ", MaskG, EXxh, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vfpclassp%XW%XZ", MaskG, EXx, Ib), BAD } },
  { PFX_EVEX_0F3A_67, { E ("vfpclasss%XH", MaskG, EXw, Ib), BAD,
			EP (PREFIX_DATA_REQ, "vfpclasss%XW", MaskG, EXdq, Ib), BAD } },
  { PFX_EVEX_0F3A_C2, { E ("vcmpp%XH", MaskG, Vex, EXxh, EXxEVexS, CMP),
			E ("vcmps%XH", MaskG, VexScalar, EXw, EXxEVexS, CMP), BAD, BAD } },

  /* Map 5.  */
  { PFX_EVEX_MAP5_10, { BAD, MOD_LINK (MOD_EVEX_MAP5_10), BAD, BAD } },
  { PFX_EVEX_MAP5_11, { BAD, MOD_LINK (MOD_EVEX_MAP5_11), BAD, BAD } },
  { PFX_EVEX_MAP5_1D, { E ("vcvtss2s%XH", XMScalar, VexScalar, EXd, EXxEVexR), BAD,
			E ("vcvtps2p%XHx%XY", XMxmmq, EXx, EXxEVexR), BAD } },
  { PFX_EVEX_MAP5_2A, { BAD, E ("vcvtsi2sh{%LQ|}", XMScalar, VexScalar, EXxEVexR, Edq),
			BAD, BAD } },
  { PFX_EVEX_MAP5_2C, { BAD, E ("vcvttsh2si", Gdq, EXw, EXxEVexS), BAD, BAD } },
  { PFX_EVEX_MAP5_2D, { BAD, E ("vcvtsh2si", Gdq, EXw, EXxEVexR), BAD, BAD } },
  { PFX_EVEX_MAP5_2E, { E ("vucomis%XH", XMScalar, EXw, EXxEVexS), BAD, BAD, BAD } },
  { PFX_EVEX_MAP5_2F, { E ("vcomis%XH", XMScalar, EXw, EXxEVexS), BAD, BAD, BAD } },
  { PFX_EVEX_MAP5_51, { E ("vsqrtp%XH", XM, EXxh, EXxEVexR),
			E ("vsqrts%XH", XMScalar, VexScalar, EXw, EXxEVexR), BAD, BAD } },
  { PFX_EVEX_MAP5_58, FP16_ARITH ("add", EXxEVexR) },
  { PFX_EVEX_MAP5_59, FP16_ARITH ("mul", EXxEVexR) },
  { PFX_EVEX_MAP5_5A, { E ("vcvtp%XH2pd", XM, EXxmmqdh, EXxEVexS),
			E ("vcvts%XH2sd", XMScalar, VexScalar, EXw, EXxEVexS),
			E ("vcvtp%XD2ph%XZ", XMxmm, EXx, EXxEVexR),
			E ("vcvts%XD2sh", XMScalar, VexScalar, EXq, EXxEVexR) } },
  { PFX_EVEX_MAP5_5B, { VW_LINK (W_EVEX_MAP5_5B_NP),
			E ("vcvttp%XH2dq", XM, EXxmmqh, EXxEVexS),
			E ("vcvtp%XH2dq", XM, EXxmmqh, EXxEVexR), BAD } },
  { PFX_EVEX_MAP5_5C, FP16_ARITH ("sub", EXxEVexR) },
  { PFX_EVEX_MAP5_5D, FP16_ARITH ("min", EXxEVexS) },
  { PFX_EVEX_MAP5_5E, FP16_ARITH ("div", EXxEVexR) },
  { PFX_EVEX_MAP5_5F, FP16_ARITH ("max", EXxEVexS) },
  { PFX_EVEX_MAP5_6E, { BAD, BAD, E ("vmovw", XMScalar, Edqw), BAD } },
  { PFX_EVEX_MAP5_7E, { BAD, BAD, E ("vmovw", Edqw, XMScalar), BAD } },
  { PFX_EVEX_MAP5_78, { E ("vcvttp%XH2udq", XM, EXxmmqh, EXxEVexS),
			E ("vcvttsh2usi", Gdq, EXw, EXxEVexS),
			E ("vcvttp%XH2uqq", XM, EXxmmqdh, EXxEVexS), BAD } },
  { PFX_EVEX_MAP5_79, { E ("vcvtp%XH2udq", XM, EXxmmqh, EXxEVexR),
			E ("vcvtsh2usi", Gdq, EXw, EXxEVexR),
			E ("vcvtp%XH2uqq", XM, EXxmmqdh, EXxEVexR), BAD } },
  { PFX_EVEX_MAP5_7A, { BAD, BAD, E ("vcvttp%XH2qq", XM, EXxmmqdh, EXxEVexS),
			VW_LINK (W_EVEX_MAP5_7A_F2) } },
  { PFX_EVEX_MAP5_7B, { BAD, E ("vcvtusi2sh{%LQ|}", XMScalar, VexScalar, EXxEVexR, Edq),
			E ("vcvtp%XH2qq", XM, EXxmmqdh, EXxEVexR), BAD } },
  { PFX_EVEX_MAP5_7C, { E ("vcvttp%XH2uw", XM, EXxh, EXxEVexS), BAD,
			E ("vcvttp%XH2w", XM, EXxh, EXxEVexS), BAD } },
  { PFX_EVEX_MAP5_7D, { E ("vcvtp%XH2uw", XM, EXxh, EXxEVexR),
			E ("vcvtw2p%XH", XM, EXxh, EXxEVexR),
			E ("vcvtp%XH2w", XM, EXxh, EXxEVexR),
			E ("vcvtuw2p%XH", XM, EXxh, EXxEVexR) } },

  /* Map 6.  */
  { PFX_EVEX_MAP6_13, { E ("vcvts%XH2ss", XMScalar, VexScalar, EXw, EXxEVexS), BAD,
			E ("vcvtp%XH2psx", XM, EXxmmqh, EXxEVexS), BAD } },
  { PFX_EVEX_MAP6_56, FP16_COMPLEX_P ("madd") },
  { PFX_EVEX_MAP6_57, FP16_COMPLEX_S ("madd") },
  { PFX_EVEX_MAP6_D6, FP16_COMPLEX_P ("mul") },
  { PFX_EVEX_MAP6_D7, FP16_COMPLEX_S ("mul") },
};

/* Columns: W0, W1.  */
constexpr x86_row_item<2> fp16_w_items[] = {
  { W_EVEX_MAP5_5B_NP, { E ("vcvtdq2ph%XY", XMxmmq, EXx, EXxEVexR),
			 E ("vcvtqq2ph%XZ", XMxmm, EXx, EXxEVexR) } },
  { W_EVEX_MAP5_7A_F2, { E ("vcvtudq2ph%XY", XMxmmq, EXx, EXxEVexR),
			 E ("vcvtuqq2ph%XZ", XMxmm, EXx, EXxEVexR) } },
};

/* Columns: memory, register.  */
constexpr x86_row_item<2> fp16_mod_items[] = {
  { MOD_EVEX_MAP5_10, { E ("vmovs%XH", XMScalar, EXw),
			E ("vmovs%XH", XMScalar, VexScalar, EXxmm) } },
  { MOD_EVEX_MAP5_11, { E ("vmovs%XH", EXwS, XMScalar),
			E ("vmovs%XH", EXxmm, VexScalar, XMScalar) } },
};

} // namespace

#endif /* ZANDLE_I386_DIS_FP16_ROWS_H */
