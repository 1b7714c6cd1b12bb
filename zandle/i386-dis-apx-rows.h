/* The link rows of EVEX map 4, the legacy instructions promoted to
   EVEX: with ND the vvvv register is a new destination, with NF the
   flags are left alone ("{nf}").  Included once, by the file that
   assembles every row table.  */

#ifndef ZANDLE_I386_DIS_APX_ROWS_H
#define ZANDLE_I386_DIS_APX_ROWS_H

#include "zandle/i386-dis-operand-macros.h"
#include "zandle/i386-dis-rows.h"
#include "zandle/i386-dis-table-builder.h"

namespace {

/* Map 4 takes no f3 or f2; 66 is the operand size.  */
#define M4(...) EP (PREFIX_NP_OR_DATA, __VA_ARGS__)

/* Group 1 (cmp's slot holds the conditional compare, not decoded).  */
#define APX_GROUP1(s, dst, src, imm)                                      \
  { M4 ("%NFadd" s, dst, src, imm), M4 ("%NFor" s, dst, src, imm),      \
    M4 ("adc" s, dst, src, imm), M4 ("sbb" s, dst, src, imm),           \
    M4 ("%NFand" s, dst, src, imm), M4 ("%NFsub" s, dst, src, imm),     \
    M4 ("%NFxor" s, dst, src, imm), BAD }
/* Group 2: the rotates through carry have no flag-free form.  */
#define APX_GROUP2(s, dst, src, count)                                    \
  { M4 ("%NFrol" s, dst, src, count), M4 ("%NFror" s, dst, src, count), \
    M4 ("rcl" s, dst, src, count), M4 ("rcr" s, dst, src, count),       \
    M4 ("%NFshl" s, dst, src, count), M4 ("%NFshr" s, dst, src, count), \
    BAD, M4 ("%NFsar" s, dst, src, count) }
/* Group 3 (test's slots hold the conditional test, not decoded).  */
#define APX_GROUP3(s, dst, src)                                           \
  { BAD, BAD, M4 ("not" s, dst, src), M4 ("%NFneg" s, dst, src),        \
    M4 ("%NFmul" s, src), M4 ("%NFimul" s, src), M4 ("%NFdiv" s, src),  \
    M4 ("%NFidiv" s, src) }

constexpr x86_row_item<8> apx_reg_items[] = {
  { REG_EVEX_MAP4_80, APX_GROUP1 ("A", VexGb, Eb, Ib) },
  { REG_EVEX_MAP4_81, APX_GROUP1 ("Q", VexGv, Ev, Iv) },
  { REG_EVEX_MAP4_83, APX_GROUP1 ("Q", VexGv, Ev, sIb) },
  { REG_EVEX_MAP4_8F, { VW_LINK (W_EVEX_MAP4_POP2), BAD, BAD, BAD, BAD, BAD, BAD, BAD } },
  { REG_EVEX_MAP4_C0, APX_GROUP2 ("A", VexGb, Eb, Ib) },
  { REG_EVEX_MAP4_C1, APX_GROUP2 ("Q", VexGv, Ev, Ib) },
  { REG_EVEX_MAP4_D0, APX_GROUP2 ("A", VexGb, Eb, I1) },
  { REG_EVEX_MAP4_D1, APX_GROUP2 ("Q", VexGv, Ev, I1) },
  { REG_EVEX_MAP4_D2, APX_GROUP2 ("A", VexGb, Eb, CL) },
  { REG_EVEX_MAP4_D3, APX_GROUP2 ("Q", VexGv, Ev, CL) },
  { REG_EVEX_MAP4_F6, APX_GROUP3 ("A", VexGb, Eb) },
  { REG_EVEX_MAP4_F7, APX_GROUP3 ("Q", VexGv, Ev) },
  { REG_EVEX_MAP4_FE, { M4 ("%NFincA", VexGb, Eb), M4 ("%NFdecA", VexGb, Eb),
			BAD, BAD, BAD, BAD, BAD, BAD } },
  { REG_EVEX_MAP4_FF, { M4 ("%NFincQ", VexGv, Ev), M4 ("%NFdecQ", VexGv, Ev),
			BAD, BAD, BAD, BAD, VW_LINK (W_EVEX_MAP4_PUSH2), BAD } },
};

/* Columns: none, f3, 66, f2.  The 66 of adcx is part of the opcode, so
   the operands take their size from W alone.  */
constexpr x86_row_item<4> apx_prefix_items[] = {
  { PFX_EVEX_MAP4_66, { BAD, E ("adox", VexGdq, Gdq, Edq), E ("adcx", VexGdq, Gdq, Edq),
			BAD } },
};

/* push2 and pop2 take two 64-bit registers, r/m and vvvv, and need ND;
   W1 adds the balanced-pair hint "p".  */
constexpr x86_row_item<2> apx_w_items[] = {
  { W_EVEX_MAP4_POP2, { M4 ("pop2", PUSH2POP2, Eq), M4 ("pop2p", PUSH2POP2, Eq) } },
  { W_EVEX_MAP4_PUSH2, { M4 ("push2", PUSH2POP2, Eq), M4 ("push2p", PUSH2POP2, Eq) } },
};

} // namespace

#endif /* ZANDLE_I386_DIS_APX_ROWS_H */
