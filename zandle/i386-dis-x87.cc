/* The x87 escape (d8-df) tables and the 3DNow! suffix table.  */

#include "zandle/i386-dis-operand-macros.h"

/* Memory forms by (opcode - d8) * 8 + ModRM.reg.  */
const char *const x86_float_mem[64] = {
  /* d8 */
  "fadd{s|}", "fmul{s|}", "fcom{s|}", "fcomp{s|}",
  "fsub{s|}", "fsubr{s|}", "fdiv{s|}", "fdivr{s|}",
  /* d9 */
  "fld{s|}", "(bad)", "fst{s|}", "fstp{s|}",
  "fldenv{C|C}", "fldcw", "fNstenv{C|C}", "fNstcw",
  /* da */
  "fiadd{l|}", "fimul{l|}", "ficom{l|}", "ficomp{l|}",
  "fisub{l|}", "fisubr{l|}", "fidiv{l|}", "fidivr{l|}",
  /* db */
  "fild{l|}", "fisttp{l|}", "fist{l|}", "fistp{l|}",
  "(bad)", "fld{t|}", "(bad)", "fstp{t|}",
  /* dc */
  "fadd{l|}", "fmul{l|}", "fcom{l|}", "fcomp{l|}",
  "fsub{l|}", "fsubr{l|}", "fdiv{l|}", "fdivr{l|}",
  /* dd */
  "fld{l|}", "fisttp{ll|}", "fst{l|}", "fstp{l|}",
  "frstor{C|C}", "(bad)", "fNsave{C|C}", "fNstsw",
  /* de */
  "fiadd{s|}", "fimul{s|}", "ficom{s|}", "ficomp{s|}",
  "fisub{s|}", "fisubr{s|}", "fidiv{s|}", "fidivr{s|}",
  /* df */
  "fild{s|}", "fisttp{s|}", "fist{s|}", "fistp{s|}",
  "fbld", "fild{ll|}", "fbstp", "fistp{ll|}",
};

/* The operand size of each memory form.  */
const uint8_t x86_float_mem_mode[64] = {
  /* d8 */ m_dword, m_dword, m_dword, m_dword, m_dword, m_dword, m_dword, m_dword,
  /* d9 */ m_dword, 0, m_dword, m_dword, m_x87_float, m_word, m_x87_float, m_word,
  /* da */ m_dword, m_dword, m_dword, m_dword, m_dword, m_dword, m_dword, m_dword,
  /* db */ m_dword, m_dword, m_dword, m_dword, 0, m_tbyte, 0, m_tbyte,
  /* dc */ m_qword, m_qword, m_qword, m_qword, m_qword, m_qword, m_qword, m_qword,
  /* dd */ m_qword, m_qword, m_qword, m_qword, m_x87_float, 0, m_x87_float, m_word,
  /* de */ m_word, m_word, m_word, m_word, m_word, m_word, m_word, m_word,
  /* df */ m_word, m_word, m_word, m_word, m_tbyte, m_qword, m_tbyte, m_qword,
};

#define FGRP(n) { nullptr, { { nullptr, n } }, 0 }
#define FBAD E ("(bad)")

/* Register forms by (opcode - d8, ModRM.reg); a null template is a group
   whose ModRM.rm picks the template.  */
const x86_opcode_entry x86_float_reg[8][8] = {
  /* d8 */
  { E ("fadd", ST, STi), E ("fmul", ST, STi), E ("fcom", STi), E ("fcomp", STi),
    E ("fsub", ST, STi), E ("fsubr", ST, STi), E ("fdiv", ST, STi), E ("fdivr", ST, STi) },
  /* d9 */
  { E ("fld", STi), E ("fxch", STi), FGRP (0), FBAD, FGRP (1), FGRP (2), FGRP (3), FGRP (4) },
  /* da */
  { E ("fcmovb", ST, STi), E ("fcmove", ST, STi), E ("fcmovbe", ST, STi),
    E ("fcmovu", ST, STi), FBAD, FGRP (5), FBAD, FBAD },
  /* db */
  { E ("fcmovnb", ST, STi), E ("fcmovne", ST, STi), E ("fcmovnbe", ST, STi),
    E ("fcmovnu", ST, STi), FGRP (6), E ("fucomi", ST, STi), E ("fcomi", ST, STi), FBAD },
  /* dc */
  { E ("fadd", STi, ST), E ("fmul", STi, ST), FBAD, FBAD,
    E ("fsub{!M|r}", STi, ST), E ("fsub{M|}", STi, ST),
    E ("fdiv{!M|r}", STi, ST), E ("fdiv{M|}", STi, ST) },
  /* dd */
  { E ("ffree", STi), FBAD, E ("fst", STi), E ("fstp", STi), E ("fucom", STi),
    E ("fucomp", STi), FBAD, FBAD },
  /* de */
  { E ("faddp", STi, ST), E ("fmulp", STi, ST), FBAD, FGRP (7),
    E ("fsub{!M|r}p", STi, ST), E ("fsub{M|}p", STi, ST),
    E ("fdiv{!M|r}p", STi, ST), E ("fdiv{M|}p", STi, ST) },
  /* df */
  { E ("ffreep", STi), FBAD, FBAD, FBAD, FGRP (8), E ("fucomip", ST, STi),
    E ("fcomip", ST, STi), FBAD },
};

const char *const x86_float_groups[][8] = {
  /* d9 d0-d7 */
  { "fnop", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)" },
  /* d9 e0-e7 */
  { "fchs", "fabs", "(bad)", "(bad)", "ftst", "fxam", "(bad)", "(bad)" },
  /* d9 e8-ef */
  { "fld1", "fldl2t", "fldl2e", "fldpi", "fldlg2", "fldln2", "fldz", "(bad)" },
  /* d9 f0-f7 */
  { "f2xm1", "fyl2x", "fptan", "fpatan", "fxtract", "fprem1", "fdecstp", "fincstp" },
  /* d9 f8-ff */
  { "fprem", "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin", "fcos" },
  /* da e8-ef */
  { "(bad)", "fucompp", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)" },
  /* db e0-e7 */
  { "fNeni(8087 only)", "fNdisi(8087 only)", "fNclex", "fNinit",
    "fNsetpm(287 only)", "frstpm(287 only)", "(bad)", "(bad)" },
  /* de d8-df */
  { "(bad)", "fcompp", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)" },
  /* df e0-e7 */
  { "fNstsw", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)", "(bad)" },
};

namespace {

struct suffix_item
{
  int byte;
  const char *name;
};

constexpr suffix_item three_dnow_items[] = {
  { 0x0c, "pi2fw" }, { 0x0d, "pi2fd" }, { 0x1c, "pf2iw" }, { 0x1d, "pf2id" },
  { 0x8a, "pfnacc" }, { 0x8e, "pfpnacc" }, { 0x90, "pfcmpge" }, { 0x94, "pfmin" },
  { 0x96, "pfrcp" }, { 0x97, "pfrsqrt" }, { 0x9a, "pfsub" }, { 0x9e, "pfadd" },
  { 0xa0, "pfcmpgt" }, { 0xa4, "pfmax" }, { 0xa6, "pfrcpit1" }, { 0xa7, "pfrsqit1" },
  { 0xaa, "pfsubr" }, { 0xae, "pfacc" }, { 0xb0, "pfcmpeq" }, { 0xb4, "pfmul" },
  { 0xb6, "pfrcpit2" }, { 0xb7, "pmulhrw" }, { 0xbb, "pswapd" }, { 0xbf, "pavgusb" },
};

constexpr std::array<const char *, 256>
build_3dnow ()
{
  std::array<const char *, 256> table {};
  for (const suffix_item &item : three_dnow_items)
    table[item.byte] = item.name;
  return table;
}

constexpr auto three_dnow = build_3dnow ();

} // namespace

/* 3DNow! instructions by the suffix byte that follows their operands.  */
const char *const *const x86_3dnow_suffixes = three_dnow.data ();
