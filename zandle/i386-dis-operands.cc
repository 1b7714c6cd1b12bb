/* x86 operand handlers: registers, memory operands, immediates, branch
   targets and the fix-ups that adjust a template from the operand
   bytes.  Everything written carries in-band style markers.  */

#include "zandle/i386-dis-state.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "zandle/zandle-intl.h"

namespace {

const char names64[32][8] = {
  "%rax", "%rcx", "%rdx", "%rbx", "%rsp", "%rbp", "%rsi", "%rdi", "%r8",
  "%r9", "%r10", "%r11", "%r12", "%r13", "%r14", "%r15", "%r16", "%r17",
  "%r18", "%r19", "%r20", "%r21", "%r22", "%r23", "%r24", "%r25", "%r26",
  "%r27", "%r28", "%r29", "%r30", "%r31",
};
const char names32[32][8] = {
  "%eax", "%ecx", "%edx", "%ebx", "%esp", "%ebp", "%esi", "%edi", "%r8d",
  "%r9d", "%r10d", "%r11d", "%r12d", "%r13d", "%r14d", "%r15d", "%r16d",
  "%r17d", "%r18d", "%r19d", "%r20d", "%r21d", "%r22d", "%r23d", "%r24d",
  "%r25d", "%r26d", "%r27d", "%r28d", "%r29d", "%r30d", "%r31d",
};
const char names16[32][8] = {
  "%ax", "%cx", "%dx", "%bx", "%sp", "%bp", "%si", "%di", "%r8w", "%r9w",
  "%r10w", "%r11w", "%r12w", "%r13w", "%r14w", "%r15w", "%r16w", "%r17w",
  "%r18w", "%r19w", "%r20w", "%r21w", "%r22w", "%r23w", "%r24w", "%r25w",
  "%r26w", "%r27w", "%r28w", "%r29w", "%r30w", "%r31w",
};
const char names8rex[32][8] = {
  "%al", "%cl", "%dl", "%bl", "%spl", "%bpl", "%sil", "%dil", "%r8b",
  "%r9b", "%r10b", "%r11b", "%r12b", "%r13b", "%r14b", "%r15b", "%r16b",
  "%r17b", "%r18b", "%r19b", "%r20b", "%r21b", "%r22b", "%r23b", "%r24b",
  "%r25b", "%r26b", "%r27b", "%r28b", "%r29b", "%r30b", "%r31b",
};
const char names8[8][8] = {
  "%al", "%cl", "%dl", "%bl", "%ah", "%ch", "%dh", "%bh",
};
const char names_seg[8][4] = {
  "%es", "%cs", "%ss", "%ds", "%fs", "%gs", "%?", "%?",
};
const char names_mm[8][8] = {
  "%mm0", "%mm1", "%mm2", "%mm3", "%mm4", "%mm5", "%mm6", "%mm7",
};
const char names_xmm[32][8] = {
  "%xmm0", "%xmm1", "%xmm2", "%xmm3", "%xmm4", "%xmm5", "%xmm6", "%xmm7",
  "%xmm8", "%xmm9", "%xmm10", "%xmm11", "%xmm12", "%xmm13", "%xmm14",
  "%xmm15", "%xmm16", "%xmm17", "%xmm18", "%xmm19", "%xmm20", "%xmm21",
  "%xmm22", "%xmm23", "%xmm24", "%xmm25", "%xmm26", "%xmm27", "%xmm28",
  "%xmm29", "%xmm30", "%xmm31",
};
const char names_ymm[32][8] = {
  "%ymm0", "%ymm1", "%ymm2", "%ymm3", "%ymm4", "%ymm5", "%ymm6", "%ymm7",
  "%ymm8", "%ymm9", "%ymm10", "%ymm11", "%ymm12", "%ymm13", "%ymm14",
  "%ymm15", "%ymm16", "%ymm17", "%ymm18", "%ymm19", "%ymm20", "%ymm21",
  "%ymm22", "%ymm23", "%ymm24", "%ymm25", "%ymm26", "%ymm27", "%ymm28",
  "%ymm29", "%ymm30", "%ymm31",
};
const char names_zmm[32][8] = {
  "%zmm0", "%zmm1", "%zmm2", "%zmm3", "%zmm4", "%zmm5", "%zmm6", "%zmm7",
  "%zmm8", "%zmm9", "%zmm10", "%zmm11", "%zmm12", "%zmm13", "%zmm14",
  "%zmm15", "%zmm16", "%zmm17", "%zmm18", "%zmm19", "%zmm20", "%zmm21",
  "%zmm22", "%zmm23", "%zmm24", "%zmm25", "%zmm26", "%zmm27", "%zmm28",
  "%zmm29", "%zmm30", "%zmm31",
};
const char names_tmm[8][8] = {
  "%tmm0", "%tmm1", "%tmm2", "%tmm3", "%tmm4", "%tmm5", "%tmm6", "%tmm7",
};
const char names_mask[8][8] = {
  "%k0", "%k1", "%k2", "%k3", "%k4", "%k5", "%k6", "%k7",
};
const char names_bnd[4][8] = {
  "%bnd0", "%bnd1", "%bnd2", "%bnd3",
};

const char *const index16_att[8] = {
  "%bx,%si", "%bx,%di", "%bp,%si", "%bp,%di", "%si", "%di", "%bp", "%bx",
};
const char *const index16_intel[8] = {
  "bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx",
};
const char *const rounding_text[4] = { "{rn-", "{rd-", "{ru-", "{rz-" };

void
append_styled (x86_insn_state *ins, disassembler_style style, const char *text)
{
  char *p = ins->obufp;
  *p++ = STYLE_MARKER;
  *p++ = '0' + style;
  *p++ = STYLE_MARKER;
  size_t n = strlen (text);
  memcpy (p, text, n + 1);
  ins->obufp = p + n;
}

__attribute__ ((format (printf, 3, 4))) void
append_format (x86_insn_state *ins, disassembler_style style, const char *fmt, ...)
{
  char tmp[64];
  va_list ap;
  va_start (ap, fmt);
  vsnprintf (tmp, sizeof tmp, fmt, ap);
  va_end (ap);
  append_styled (ins, style, tmp);
}

/* Read an immediate or displacement of N bytes, little-endian.  */
bool
get_le (x86_insn_state *ins, int n, uint64_t *v)
{
  if (!i386_fetch_bytes (ins, ins->codep + n))
    return false;
  uint64_t value = 0;
  for (int i = n - 1; i >= 0; i--)
    value = (value << 8) | ins->codep[i];
  ins->codep += n;
  *v = value;
  return true;
}

/* The same, sign-extended from its N bytes.  */
bool
get_le_signed (x86_insn_state *ins, int n, int64_t *v)
{
  uint64_t u;
  if (!get_le (ins, n, &u))
    return false;
  int unused_bits = 64 - 8 * n;
  *v = (int64_t) (u << unused_bits) >> unused_bits;
  return true;
}

bool get8 (x86_insn_state *ins, uint64_t *v) { return get_le (ins, 1, v); }
bool get16 (x86_insn_state *ins, uint64_t *v) { return get_le (ins, 2, v); }
bool get32 (x86_insn_state *ins, uint64_t *v) { return get_le (ins, 4, v); }
bool get64 (x86_insn_state *ins, uint64_t *v) { return get_le (ins, 8, v); }
bool get8s (x86_insn_state *ins, int64_t *v) { return get_le_signed (ins, 1, v); }
bool get16s (x86_insn_state *ins, int64_t *v) { return get_le_signed (ins, 2, v); }
bool get32s (x86_insn_state *ins, int64_t *v) { return get_le_signed (ins, 4, v); }

void
print_operand_value (x86_insn_state *ins, uint64_t value, disassembler_style style)
{
  if (ins->mode != mode_64bit)
    value &= 0xffffffff;
  append_format (ins, style, "0x%lx", (unsigned long) value);
}

void
print_immediate (x86_insn_state *ins, uint64_t value)
{
  if (ins->mode != mode_64bit)
    value &= 0xffffffff;
  append_format (ins, dis_style_immediate, ins->intel_syntax ? "0x%lx" : "$0x%lx",
		 (unsigned long) value);
}

void
print_displacement (x86_insn_state *ins, int64_t value)
{
  uint64_t magnitude = (uint64_t) value;
  if (value < 0)
    {
      append_styled (ins, dis_style_address_offset, "-");
      magnitude = 0 - magnitude;
    }
  append_format (ins, dis_style_address_offset, "0x%lx", (unsigned long) magnitude);
}

void
set_op (x86_insn_state *ins, uint64_t op, bool riprel)
{
  ins->op_index[ins->op_ad] = ins->op_ad;
  ins->op_address[ins->op_ad] = op;
  ins->op_riprel[ins->op_ad] = riprel;
  if (ins->mode == mode_64bit && !riprel)
    ins->op_address[ins->op_ad] = op;
  else if (!riprel)
    ins->op_address[ins->op_ad] = op & 0xffffffff;
}

void
append_mnemonic (x86_insn_state *ins, const char *suffix)
{
  size_t n = strlen (suffix);
  if (ins->mnemonicendp + n < ins->obuf + sizeof ins->obuf)
    {
      memcpy (ins->mnemonicendp, suffix, n + 1);
      ins->mnemonicendp += n;
    }
}

/* Inserts TEXT into the mnemonic BEFORE characters from its end.  */
void
insert_mnemonic (x86_insn_state *ins, const char *text, int before)
{
  size_t n = strlen (text);
  char *at = ins->mnemonicendp - before;
  if (at < ins->obuf || ins->mnemonicendp + n >= ins->obuf + sizeof ins->obuf)
    return;
  memmove (at + n, at, before + 1);
  memcpy (at, text, n);
  ins->mnemonicendp += n;
}

void
skip_modrm (x86_insn_state *ins)
{
  if (!ins->modrm_skipped)
    {
      ins->codep++;
      ins->modrm_skipped = true;
    }
}

bool
is_vsib (int mode)
{
  return mode == m_vsib_dword_index || mode == m_vsib_qword_index;
}

bool
is_bound_mode (int mode)
{
  return mode == m_bnd_addr || mode == m_bnd_addr_norip;
}

int
vector_scale (x86_insn_state *ins, int mode)
{
  int length_shift = ins->vex.length == 128 ? 4 : ins->vex.length == 256 ? 5 : 6;
  int w = ins->vex.w ? 1 : 0;
  switch (mode)
    {
    case m_byte: case m_byte_swapped: case m_dword_reg_byte_mem: return 0;
    case m_word: case m_word_swapped: case m_dword_reg_word_mem: return 1;
    case m_dword: case m_dword_swapped: return 2;
    case m_qword: case m_qword_swapped: return 3;
    case m_xmm: return 4;
    case m_ymm: return 5;
    case m_vec: return ins->vex.b ? 2 + w : length_shift;
    case m_vec_gather: return 2 + w;
    case m_vec_bw_units: return w;
    case m_vec_no_bcst: case m_vec_swapped: return length_shift;
    case m_vec_fp16: return ins->vex.b ? w + 1 : length_shift;
    case m_vec_half: return length_shift - 1;
    case m_vec_half_bcst: return ins->vex.b ? 2 + w : length_shift - 1;
    case m_vec_half_fp16_bcst: return ins->vex.b ? w + 1 : length_shift - 1;
    case m_vec_quarter_word: return length_shift - 3;
    case m_vec_quarter: return length_shift - 2;
    case m_vec_quarter_fp16_bcst: return ins->vex.b ? w + 1 : length_shift - 2;
    case m_vec_ymm_half: return ins->vex.length == 128 ? length_shift - 1 : length_shift;
    case m_dq: return ins->mode == mode_64bit ? 2 + w : 2;
    case m_vsib_dword_index: case m_vsib_qword_index: return 2 + w;
    case m_mask_reg: case m_mask_reg_bd: return 0;
    default:
      /* A mode with no element size: the displacement is taken as
	 written rather than stopping the debugger on odd input.  */
      return 0;
    }
}

void
intel_operand_size (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->vex.b && ins->vex.evex && ins->evex_type == evex_default)
    {
      switch (mode)
	{
	case m_vec_fp16: case m_vec_half_fp16_bcst: case m_vec_quarter_fp16_bcst:
	  append_styled (ins, dis_style_text, "WORD BCST ");
	  ins->evex_used |= 2;
	  return;
	case m_vec: case m_vec_half_bcst: case m_vec_gather:
	  append_styled (ins, dis_style_text, ins->vex.w ? "QWORD BCST " : "DWORD BCST ");
	  ins->evex_used |= 2;
	  return;
	default:
	  ins->vex.no_broadcast = true;
	  return;
	}
    }
  const char *kw = nullptr;
  auto by_length = [&] (const char *a, const char *b, const char *c) {
    if (ins->vex_encoding == vex_none || ins->vex.length == 128)
      return a;
    ins->evex_used |= 2;
    return ins->vex.length == 256 ? b : c;
  };
  switch (mode)
    {
    case m_byte: case m_byte_swapped: case m_dword_reg_byte_mem:
      kw = "BYTE PTR "; break;
    case m_word: case m_word_swapped: case m_dword_reg_word_mem:
      kw = "WORD PTR "; break;
    case m_dword: case m_dword_swapped:
      kw = "DWORD PTR "; break;
    case m_qword: case m_qword_swapped:
      kw = "QWORD PTR "; break;
    case m_tbyte: kw = "TBYTE PTR "; break;
    case m_oword: kw = "OWORD PTR "; break;
    case m_xmm: kw = "XMMWORD PTR "; break;
    case m_ymm: kw = "YMMWORD PTR "; break;
    case m_opsize: case m_opsize_swapped: case m_indirect_opsize:
    case m_stack_opsize:
      i386_used_rex (ins, REX_W);
      if ((ins->rex & REX_W)
	  || (ins->mode == mode_64bit
	      && ((mode == m_indirect_opsize
		   && (ins->isa64 == isa_intel64 || (sizeflag & DFLAG)))
		  || (mode == m_stack_opsize && (sizeflag & DFLAG)))))
	kw = "QWORD PTR ";
      else
	{
	  kw = (sizeflag & DFLAG) ? "DWORD PTR " : "WORD PTR ";
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case m_opsize_nonquad:
      i386_used_rex (ins, REX_W);
      kw = ((sizeflag & DFLAG) || (ins->rex & REX_W)) ? "DWORD PTR " : "WORD PTR ";
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case m_ptrsize:
      kw = ins->mode == mode_64bit ? "QWORD PTR " : "DWORD PTR ";
      break;
    case m_opsize_pair:
      kw = (sizeflag & DFLAG) ? "QWORD PTR " : "DWORD PTR ";
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case m_movsxd:
      kw = (!(sizeflag & DFLAG) && ins->isa64 == isa_intel64) ? "WORD PTR "
	: "DWORD PTR ";
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case m_dq:
      i386_used_rex (ins, REX_W);
      kw = (ins->rex & REX_W) || ins->vex.w ? "QWORD PTR " : "DWORD PTR ";
      break;
    case m_far_ptr:
      kw = (sizeflag & DFLAG) ? "FWORD PTR " : "DWORD PTR ";
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case m_vec: case m_vec_gather: case m_vec_bw_units: case m_vec_no_bcst:
    case m_vec_swapped: case m_vec_fp16:
      kw = by_length ("XMMWORD PTR ", "YMMWORD PTR ", "ZMMWORD PTR ");
      break;
    case m_vec_half: case m_vec_half_bcst: case m_vec_half_fp16_bcst:
      kw = by_length ("QWORD PTR ", "XMMWORD PTR ", "YMMWORD PTR ");
      break;
    case m_vec_quarter_word:
      kw = by_length ("WORD PTR ", "DWORD PTR ", "QWORD PTR ");
      break;
    case m_vec_quarter: case m_vec_quarter_fp16_bcst:
      kw = by_length ("DWORD PTR ", "QWORD PTR ", "XMMWORD PTR ");
      break;
    case m_vec_ymm_half:
      kw = by_length ("QWORD PTR ", "YMMWORD PTR ", "ZMMWORD PTR ");
      break;
    case m_vsib_dword_index: case m_vsib_qword_index:
      kw = ins->vex.w ? "QWORD PTR " : "DWORD PTR ";
      break;
    case m_mask_reg:
      kw = ins->vex.w ? "QWORD PTR " : "WORD PTR ";
      break;
    case m_mask_reg_bd:
      kw = ins->vex.w ? "DWORD PTR " : "BYTE PTR ";
      break;
    default:
      break;
    }
  if (kw != nullptr)
    append_styled (ins, dis_style_text, kw);
}

/* Appends the name of a vector register of the right width.  */
void
print_vector_reg (x86_insn_state *ins, int reg, int mode)
{
  const char (*names)[8];
  if (mode == m_vec_half || mode == m_vec_half_bcst || mode == m_vec_half_fp16_bcst)
    {
      if (ins->vex.length == 512)
	{
	  ins->evex_used |= 2;
	  names = names_ymm;
	}
      else
	names = names_xmm;
    }
  else if (mode == m_ymm)
    names = names_ymm;
  else if (mode == m_tmm)
    {
      if (reg > 7)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return;
	}
      names = names_tmm;
    }
  else if (ins->vex_encoding == vex_none
	   || mode == m_byte || mode == m_word || mode == m_dword
	   || mode == m_word_swapped || mode == m_qword || mode == m_xmm
	   || mode == m_vec_quarter_word || mode == m_vec_quarter
	   || mode == m_vec_quarter_fp16_bcst || mode == m_scalar
	   || mode == m_dword_swapped || mode == m_qword_swapped)
    names = names_xmm;
  else
    {
      int length = ins->vex.length;
      if (mode == m_vsib_qword_index && !ins->vex.w)
	length = length == 512 ? 256 : 128;
      ins->evex_used |= 2;
      names = length == 128 ? names_xmm : length == 256 ? names_ymm : names_zmm;
    }
  i386_append_register (ins, names[reg & 31]);
}

bool
op_memory (x86_insn_state *ins, int mode, int sizeflag)
{
  int shift = 0;
  if (ins->vex.evex && ins->evex_type == evex_default)
    {
      if (ins->vex.zeroing)
	ins->illegal_masking = true;
      shift = vector_scale (ins, mode);
    }

  i386_used_rex (ins, REX_B);
  if (ins->intel_syntax)
    intel_operand_size (ins, mode, sizeflag);
  if (ins->active_seg_prefix)
    {
      static const struct { int bit; const char *name; } segs[] = {
	{ PREFIX_CS, "%cs" }, { PREFIX_SS, "%ss" }, { PREFIX_DS, "%ds" },
	{ PREFIX_ES, "%es" }, { PREFIX_FS, "%fs" }, { PREFIX_GS, "%gs" },
      };
      for (const auto &s : segs)
	if (ins->active_seg_prefix & s.bit)
	  {
	    ins->used_prefixes |= s.bit;
	    i386_append_register (ins, s.name);
	    append_styled (ins, dis_style_text, ":");
	  }
    }

  if ((sizeflag & AFLAG) || ins->mode == mode_64bit)
    {
      bool addr32flag = ins->mode == mode_64bit
	? (!(sizeflag & AFLAG) && !is_bound_mode (mode)) : true;
      bool havesib = false, havebase = true, haveindex = false;
      bool needindex = false, needaddr32 = false, riprel = false;
      int base = ins->modrm.rm;
      int vindex = 0, scale = 0;
      int64_t disp = 0;

      if (base == 4)
	{
	  /* The SIB byte may lie past what was fetched so far.  */
	  if (!i386_fetch_bytes (ins, ins->codep + 1))
	    return false;
	  ins->sib.scale = (*ins->codep >> 6) & 3;
	  ins->sib.index = (*ins->codep >> 3) & 7;
	  ins->sib.base = *ins->codep & 7;
	  havesib = true;
	  vindex = ins->sib.index;
	  i386_used_rex (ins, REX_X);
	  if (ins->rex & REX_X)
	    vindex += 8;
	  if (is_vsib (mode))
	    {
	      if (ins->vex_encoding == vex_none)
		{
		  i386_bad_operand (ins);
		  return true;
		}
	      if (ins->vex.evex)
		{
		  if (ins->rex2 & REX_X)
		    {
		      i386_bad_operand (ins);
		      return true;
		    }
		  if (!ins->vex.v)
		    vindex += 16;
		}
	      haveindex = true;
	    }
	  else
	    {
	      if (ins->rex2 & REX_X)
		vindex += 16;
	      haveindex = vindex != 4;
	    }
	  scale = ins->sib.scale;
	  base = ins->sib.base;
	  ins->codep++;
	}
      else if (is_vsib (mode) || mode == m_sib_mem)
	{
	  i386_bad_operand (ins);
	  return true;
	}
      int rbase = base + ((ins->rex & REX_B) ? 8 : 0) + ((ins->rex2 & REX_B) ? 16 : 0);
      if (ins->rex2 & REX_B)
	ins->rex2_used |= REX_B;
      if (ins->rex2 & REX_X && havesib && !is_vsib (mode))
	ins->rex2_used |= REX_X;

      switch (ins->modrm.mod)
	{
	case 0:
	  if (base == 5)
	    {
	      havebase = false;
	      if (ins->mode == mode_64bit && !havesib)
		riprel = true;
	      if (!get32s (ins, &disp))
		return false;
	      if (riprel && mode == m_bnd_addr_norip)
		{
		  append_styled (ins, dis_style_text, "(bad)");
		  return true;
		}
	    }
	  break;
	case 1:
	  if (!get8s (ins, &disp))
	    return false;
	  disp = (int64_t) ((uint64_t) disp << shift);
	  break;
	case 2:
	  if (!get32s (ins, &disp))
	    return false;
	  break;
	}

      if (havesib && !havebase && !haveindex && ins->mode != mode_16bit)
	{
	  if (ins->mode == mode_64bit)
	    {
	      if (addr32flag)
		{
		  disp &= 0xffffffff;
		  needindex = true;
		}
	      needaddr32 = true;
	    }
	  else
	    needindex = true;
	}

      bool havedisp = havebase || needindex || (havesib && (haveindex || scale != 0));
      const char (*gpr)[8] = addr32flag ? names32 : names64;

      if (!ins->intel_syntax && (ins->modrm.mod != 0 || base == 5))
	{
	  if (havedisp || riprel)
	    print_displacement (ins, disp);
	  else
	    print_operand_value (ins, disp, dis_style_address_offset);
	  if (riprel)
	    {
	      set_op (ins, disp, true);
	      append_styled (ins, dis_style_text, "(");
	      i386_append_register (ins, addr32flag ? "%eip" : "%rip");
	      append_styled (ins, dis_style_text, ")");
	    }
	}

      if ((havebase || haveindex || needindex || needaddr32 || riprel)
	  && !(ins->mode == mode_64bit && is_bound_mode (mode)))
	ins->used_prefixes |= PREFIX_ADDR;

      if (havedisp || (ins->intel_syntax && riprel))
	{
	  char open[2] = { ins->open_char, 0 };
	  append_styled (ins, dis_style_text, open);
	  if (ins->intel_syntax && riprel)
	    {
	      set_op (ins, disp, true);
	      i386_append_register (ins, addr32flag ? "%eip" : "%rip");
	    }
	  if (havebase)
	    i386_append_register (ins, gpr[rbase]);
	  if (havesib
	      && (scale != 0 || needindex || haveindex || (havebase && base != 4)))
	    {
	      if (!ins->intel_syntax || havebase)
		{
		  char sep[2] = { ins->separator_char, 0 };
		  append_styled (ins, dis_style_text, sep);
		}
	      if (haveindex)
		{
		  if (is_vsib (mode))
		    {
		      if (ins->mode != mode_64bit && vindex >= 16)
			append_styled (ins, dis_style_text, "(bad)");
		      else if (mode == m_vsib_dword_index && ins->vex.w)
			{
			  /* Dword indexes of qword elements: half as wide.  */
			  int length = ins->vex.length;
			  i386_append_register (ins, length == 512 ? names_ymm[vindex]
						: names_xmm[vindex]);
			}
		      else
			print_vector_reg (ins, vindex, mode);
		    }
		  else
		    i386_append_register (ins, gpr[vindex]);
		}
	      else
		i386_append_register (ins, addr32flag ? "%eiz" : "%riz");
	      char sc[2] = { ins->scale_char, 0 };
	      append_styled (ins, dis_style_text, sc);
	      append_format (ins, dis_style_immediate, "%d", 1 << scale);
	    }
	  if (ins->intel_syntax && (disp != 0 || ins->modrm.mod != 0 || base == 5))
	    {
	      if (!havedisp || disp >= 0)
		append_styled (ins, dis_style_text, "+");
	      if (havedisp)
		print_displacement (ins, disp);
	      else
		print_operand_value (ins, disp, dis_style_address_offset);
	    }
	  char close[2] = { ins->close_char, 0 };
	  append_styled (ins, dis_style_text, close);
	  if (is_vsib (mode) && ins->op_ad == 3 && haveindex)
	    {
	      int dest = ins->modrm.reg + ((ins->rex & REX_R) ? 8 : 0)
			 + ((ins->rex2 & REX_R) ? 16 : 0);
	      if (dest == vindex)
		append_styled (ins, dis_style_text, "/(bad)");
	    }
	}
      else if (ins->intel_syntax)
	{
	  if (ins->modrm.mod != 0 || base == 5)
	    {
	      if (!ins->active_seg_prefix)
		{
		  i386_append_register (ins, "%ds");
		  append_styled (ins, dis_style_text, ":");
		}
	      print_operand_value (ins, disp, dis_style_text);
	    }
	}
    }
  else
    {
      /* 16-bit addressing.  */
      if (is_bound_mode (mode) || is_vsib (mode))
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return true;
	}
      ins->used_prefixes |= PREFIX_ADDR;
      int64_t disp = 0;
      switch (ins->modrm.mod)
	{
	case 0:
	  if (ins->modrm.rm == 6)
	    {
	      if (!get16s (ins, &disp))
		return false;
	    }
	  break;
	case 1:
	  if (!get8s (ins, &disp))
	    return false;
	  disp = (int64_t) ((uint64_t) disp << shift);
	  break;
	case 2:
	  if (!get16s (ins, &disp))
	    return false;
	  break;
	}
      if (!ins->intel_syntax && (ins->modrm.mod != 0 || ins->modrm.rm == 6))
	print_displacement (ins, disp);
      if (ins->modrm.mod != 0 || ins->modrm.rm != 6)
	{
	  char open[2] = { ins->open_char, 0 };
	  append_styled (ins, dis_style_text, open);
	  append_styled (ins, dis_style_register,
			 ins->intel_syntax ? index16_intel[ins->modrm.rm]
			 : index16_att[ins->modrm.rm]);
	  if (ins->intel_syntax && (disp != 0 || ins->modrm.mod != 0))
	    {
	      if (disp >= 0)
		append_styled (ins, dis_style_text, "+");
	      print_displacement (ins, disp);
	    }
	  char close[2] = { ins->close_char, 0 };
	  append_styled (ins, dis_style_text, close);
	}
      else if (ins->intel_syntax)
	{
	  if (!ins->active_seg_prefix)
	    {
	      i386_append_register (ins, "%ds");
	      append_styled (ins, dis_style_text, ":");
	    }
	  print_operand_value (ins, disp & 0xffff, dis_style_text);
	}
    }

  if (ins->vex.evex && ins->vex.b && ins->evex_type == evex_default)
    {
      ins->evex_used |= 1;
      if (!ins->vex.no_broadcast && !(ins->intel_syntax && (ins->evex_used & 2)))
	{
	  int len = ins->vex.length;
	  const char *bc = nullptr;
	  if (mode == m_vec_fp16)
	    bc = len == 128 ? "{1to8}" : len == 256 ? "{1to16}" : "{1to32}";
	  else if (mode == m_qword || mode == m_vec_ymm_half)
	    ins->vex.no_broadcast = true;
	  else if (ins->vex.w || mode == m_vec_half_bcst || mode == m_vec_quarter_fp16_bcst)
	    {
	      if (mode == m_vec || mode == m_vec_half_bcst || mode == m_vec_quarter_fp16_bcst
		  || mode == m_vec_gather)
		bc = len == 128 ? "{1to2}" : len == 256 ? "{1to4}" : "{1to8}";
	      else
		ins->vex.no_broadcast = true;
	    }
	  else if (mode == m_vec || mode == m_vec_half_fp16_bcst || mode == m_vec_gather)
	    bc = len == 128 ? "{1to4}" : len == 256 ? "{1to8}" : "{1to16}";
	  else
	    ins->vex.no_broadcast = true;
	  if (bc != nullptr)
	    append_styled (ins, dis_style_text, bc);
	}
      if (ins->vex.no_broadcast)
	append_styled (ins, dis_style_text, "{bad}");
    }
  return true;
}

bool
op_rel_target (x86_insn_state *ins, int64_t disp, uint64_t mask, uint64_t segment)
{
  uint64_t next = ins->start_pc + (ins->codep - ins->start_codep);
  uint64_t target = ((next + disp) & mask) | segment;
  if (ins->mode != mode_64bit)
    target &= 0xffffffff;
  set_op (ins, target, false);
  append_format (ins, dis_style_text, "0x%lx", (unsigned long) target);
  return true;
}

} // namespace

void
i386_used_rex (x86_insn_state *ins, int bit)
{
  if (bit == 0)
    {
      ins->rex_used |= REX_OPCODE;
      return;
    }
  if (ins->rex & bit)
    ins->rex_used |= bit | REX_OPCODE;
  if (ins->rex2 & bit)
    {
      ins->rex2_used |= bit;
      ins->rex_used |= REX_OPCODE;
    }
}

void
i386_append_text (x86_insn_state *ins, const char *text)
{
  append_styled (ins, dis_style_text, text);
}

void
i386_append_register (x86_insn_state *ins, const char *name)
{
  append_styled (ins, dis_style_register, ins->intel_syntax ? name + 1 : name);
}

void
i386_bad_operand (x86_insn_state *ins)
{
  append_styled (ins, dis_style_text, "(bad)");
  ins->codep = ins->bad_codep;
}

void
i386_print_register (x86_insn_state *ins, int reg, int rexmask, int mode,
		     int sizeflag)
{
  i386_used_rex (ins, rexmask);
  if (ins->rex & rexmask)
    reg += 8;
  if (ins->rex2 & rexmask)
    reg += 16;
  if (ins->vex.evex && ins->vex.mask_register_specifier && mode != m_mask_reg
      && mode != m_mask_reg_bd)
    ins->illegal_masking = true;

  const char (*names)[8] = nullptr;
  switch (mode)
    {
    case m_byte: case m_byte_swapped:
      if (reg & 4)
	i386_used_rex (ins, 0);
      /* EVEX, like any REX, makes the byte registers uniform: spl, not
	 ah, even when no inverted R, X or B bit is set.  */
      names = (ins->rex || ins->last_rex2_prefix >= 0 || ins->vex.evex)
	? names8rex : names8;
      break;
    case m_word: case m_word_swapped:
      names = names16;
      break;
    case m_dword: case m_dword_swapped: case m_dword_reg_byte_mem:
    case m_dword_reg_word_mem:
      names = names32;
      break;
    case m_qword: case m_qword_swapped:
      names = names64;
      break;
    case m_ptrsize: case m_bnd_addr: case m_bnd_addr_norip:
      names = ins->mode == mode_64bit ? names64 : names32;
      break;
    case m_bnd: case m_bnd_swapped:
      if (reg > 3)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return;
	}
      names = names_bnd;
      break;
    case m_mask_reg: case m_mask_reg_bd:
      if (reg > 7)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return;
	}
      names = names_mask;
      break;
    case m_addrsize:
      if (ins->prefixes & PREFIX_ADDR)
	{
	  ins->used_prefixes |= PREFIX_ADDR;
	  if (ins->last_addr_prefix >= 0)
	    ins->all_prefixes[ins->last_addr_prefix] = 0;
	  names = ins->mode == mode_32bit ? names16 : names32;
	}
      else
	names = ins->mode == mode_64bit ? names64
	  : ins->mode == mode_32bit ? names32 : names16;
      break;
    case m_indirect_opsize: case m_stack_opsize:
      if (ins->mode == mode_64bit
	  && ((mode == m_indirect_opsize && ins->isa64 == isa_intel64)
	      || (sizeflag & DFLAG) || (ins->rex & REX_W)))
	{
	  names = names64;
	  break;
	}
      /* Fall through.  */
    case m_opsize: case m_opsize_swapped: case m_dq: case m_movsxd:
    case m_eAX_nonquad:
      if (mode != m_movsxd && mode != m_eAX_nonquad)
	i386_used_rex (ins, REX_W);
      if ((ins->rex & REX_W) && mode != m_movsxd && mode != m_eAX_nonquad)
	names = names64;
      else if (mode == m_dq)
	names = names32;
      else if (mode == m_movsxd)
	{
	  names = (!(sizeflag & DFLAG) && ins->isa64 == isa_intel64) ? names16
	    : names32;
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      else
	{
	  names = ((sizeflag & DFLAG) || (ins->rex & REX_W)) ? names32 : names16;
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case m_none:
      return;
    default:
      append_styled (ins, dis_style_text, _("<internal disassembler error>"));
      return;
    }
  i386_append_register (ins, names[reg & 31]);
}

bool
i386_op_rm (x86_insn_state *ins, int mode, int sizeflag)
{
  ZANDLE_ASSERT (ins->need_modrm);
  skip_modrm (ins);
  if (ins->modrm.mod == 3)
    {
      if ((sizeflag & SUFFIX_ALWAYS)
	  && (mode == m_byte_swapped || mode == m_opsize_swapped
	      || mode == m_bnd_swapped))
	append_mnemonic (ins, ".s");
      if (mode == m_bnd_addr || mode == m_bnd_addr_norip)
	{
	  i386_print_register (ins, ins->modrm.rm, REX_B, m_ptrsize, sizeflag);
	  return true;
	}
      if (mode == m_far_ptr)
	{
	  i386_bad_operand (ins);
	  return true;
	}
      if (mode == m_x87_float || mode == m_tbyte || mode == m_oword
	  || mode == m_opsize_pair || mode == m_opsize_nonquad)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return true;
	}
      i386_print_register (ins, ins->modrm.rm, REX_B, mode, sizeflag);
      return true;
    }
  /* Scatters are the memory destinations that take a mask.  */
  if (ins->vex.mask_register_specifier && !is_vsib (mode))
    ins->illegal_masking = true;
  return op_memory (ins, mode, sizeflag);
}

bool
i386_op_reg (x86_insn_state *ins, int mode, int sizeflag)
{
  i386_print_register (ins, ins->modrm.reg, REX_R, mode, sizeflag);
  return true;
}

bool
i386_op_seg (x86_insn_state *ins, int mode, int sizeflag)
{
  if (mode == m_word)
    {
      i386_append_register (ins, names_seg[ins->modrm.reg]);
      return true;
    }
  return i386_op_rm (ins, ins->modrm.mod == 3 ? mode : m_word, sizeflag);
}

bool
i386_op_mmx_reg (x86_insn_state *ins, int, int)
{
  int reg = ins->modrm.reg;
  if (ins->prefixes & PREFIX_DATA)
    {
      ins->used_prefixes |= PREFIX_DATA;
      i386_used_rex (ins, REX_R);
      if (ins->rex & REX_R)
	reg += 8;
      i386_append_register (ins, names_xmm[reg]);
    }
  else
    i386_append_register (ins, names_mm[reg]);
  return true;
}

bool
i386_op_mmx_rm (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3)
    {
      if (ins->intel_syntax
	  && (mode == m_opsize || mode == m_opsize_swapped || mode == m_mmx_qword))
	mode = (ins->prefixes & PREFIX_DATA) ? m_vec : m_qword;
      return i386_op_rm (ins, mode, sizeflag);
    }
  if ((sizeflag & SUFFIX_ALWAYS) && mode == m_opsize_swapped)
    append_mnemonic (ins, ".s");
  i386_used_rex (ins, 0);
  skip_modrm (ins);
  int reg = ins->modrm.rm;
  if (ins->prefixes & PREFIX_DATA)
    {
      ins->used_prefixes |= PREFIX_DATA;
      i386_used_rex (ins, REX_B);
      if (ins->rex & REX_B)
	reg += 8;
      i386_append_register (ins, names_xmm[reg]);
    }
  else
    i386_append_register (ins, names_mm[reg]);
  return true;
}

bool
i386_op_mmx_rm_only (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3)
    return i386_op_mmx_rm (ins, mode, sizeflag);
  skip_modrm (ins);
  i386_used_rex (ins, 0);
  i386_append_register (ins, names_mm[ins->modrm.rm]);
  return true;
}

bool
i386_op_mxc (x86_insn_state *ins, int, int)
{
  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
  i386_append_register (ins, names_mm[ins->modrm.reg]);
  return true;
}

bool
i386_op_vec_reg (x86_insn_state *ins, int mode, int)
{
  int reg = ins->modrm.reg;
  i386_used_rex (ins, REX_R);
  if (ins->rex & REX_R)
    reg += 8;
  if (ins->vex.evex && (ins->rex2 & REX_R))
    reg += 16;
  if (mode == m_scalar)
    ins->vex.no_broadcast = true;
  if (mode == m_tmm)
    ins->modrm.reg = reg;
  if (mode == m_mask_reg || mode == m_mask_reg_bd)
    {
      if (reg > 7)
	append_styled (ins, dis_style_text, "(bad)");
      else
	i386_append_register (ins, names_mask[reg]);
      return true;
    }
  print_vector_reg (ins, reg, mode);
  return true;
}

bool
i386_op_vec_rm (x86_insn_state *ins, int mode, int sizeflag)
{
  if (mode == m_dq)
    mode = ins->vex.w ? m_qword : m_dword;
  if (ins->modrm.mod != 3)
    {
      skip_modrm (ins);
      return op_memory (ins, mode, sizeflag);
    }
  skip_modrm (ins);
  int reg = ins->modrm.rm;
  i386_used_rex (ins, REX_B);
  if (ins->rex & REX_B)
    reg += 8;
  if (ins->rex2 & REX_B)
    reg += 16;
  if (ins->vex.evex)
    {
      i386_used_rex (ins, REX_X);
      if (ins->rex & REX_X)
	reg += 16;
    }
  if ((sizeflag & SUFFIX_ALWAYS)
      && (mode == m_word_swapped || mode == m_dword_swapped
	  || mode == m_qword_swapped || mode == m_vec_swapped))
    append_mnemonic (ins, ".s");
  if (mode == m_tmm)
    ins->modrm.rm = reg;
  if (mode == m_mask_reg || mode == m_mask_reg_bd)
    {
      if (reg > 7)
	append_styled (ins, dis_style_text, "(bad)");
      else
	i386_append_register (ins, names_mask[reg]);
      return true;
    }
  print_vector_reg (ins, reg, mode);
  return true;
}

bool
i386_op_reg_only (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3 || (mode == m_xmm && ins->vex.length > 128))
    {
      i386_bad_operand (ins);
      return true;
    }
  switch (mode)
    {
    case m_dword: case m_qword: case m_dq: case m_mask_reg: case m_opsize:
      return i386_op_rm (ins, mode, sizeflag);
    case m_mmx_qword:
      return i386_op_mmx_rm (ins, m_vec, sizeflag);
    default:
      return i386_op_vec_rm (ins, mode, sizeflag);
    }
}

bool
i386_op_mem_only (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod == 3)
    {
      i386_bad_operand (ins);
      return true;
    }
  if (mode == m_vec)
    ins->vex.no_broadcast = true;
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_op_vvvv (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->vex_encoding == vex_none)
    return true;
  if (ins->evex_type == evex_from_legacy)
    {
      ins->evex_used |= 1;
      if (!ins->vex.b)
	return true;
    }
  int reg = ins->vex.register_specifier;
  ins->vex.register_specifier = 0;
  if (ins->mode != mode_64bit)
    {
      if (ins->vex.evex && !ins->vex.v)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return true;
	}
      reg &= 7;
    }
  else if (ins->vex.evex && !ins->vex.v)
    reg += 16;

  const char (*names)[8];
  switch (mode)
    {
    case m_vsib_dword_index: case m_vsib_qword_index:
      names = (ins->vex.length == 128 || (mode == m_vsib_qword_index && !ins->vex.w))
	? names_xmm : names_ymm;
      {
	int dest = ins->modrm.reg + ((ins->rex & REX_R) ? 8 : 0);
	int index = ins->sib.index + ((ins->rex & REX_X) ? 8 : 0);
	bool bad_dest = dest == reg;
	bool bad_index = ins->has_sib && (index == reg || index == dest);
	i386_append_register (ins, names[reg]);
	if (bad_dest || bad_index)
	  append_styled (ins, dis_style_text, "/(bad)");
	/* Mark the other operand of each coincidence: the destination in
	   buffer 0, the memory operand with the index in buffer 1.  */
	char *save = ins->obufp;
	if (bad_dest || (ins->has_sib && index == dest))
	  {
	    ins->obufp = ins->op_out[0] + strlen (ins->op_out[0]);
	    append_styled (ins, dis_style_text, "/(bad)");
	  }
	if (bad_index)
	  {
	    ins->obufp = ins->op_out[1] + strlen (ins->op_out[1]);
	    append_styled (ins, dis_style_text, "/(bad)");
	  }
	ins->obufp = save;
      }
      return true;
    case m_tmm:
      if (reg > 7)
	{
	  append_styled (ins, dis_style_text, "(bad)");
	  return true;
	}
      i386_append_register (ins, names_tmm[reg]);
      if (reg == ins->modrm.reg || reg == ins->modrm.rm
	  || ins->modrm.reg == ins->modrm.rm)
	append_styled (ins, dis_style_text, "/(bad)");
      return true;
    case m_scalar: case m_xmm:
      i386_append_register (ins, names_xmm[reg]);
      return true;
    default:
      break;
    }

  switch (ins->vex.length)
    {
    case 512:
      ins->evex_used |= 2;
      if (mode == m_mask_reg || mode == m_mask_reg_bd)
	break;
      i386_append_register (ins, names_zmm[reg]);
      return true;
    case 256:
      if (mode == m_vec || mode == m_vec_no_bcst || mode == m_vec_swapped
	  || mode == m_vec_fp16 || mode == m_vec_bw_units)
	{
	  ins->evex_used |= 2;
	  i386_append_register (ins, names_ymm[reg]);
	  return true;
	}
      if (mode == m_mask_reg || mode == m_mask_reg_bd)
	break;
      append_styled (ins, dis_style_text, "(bad)");
      return true;
    default:
      switch (mode)
	{
	case m_byte:
	  i386_append_register (ins, names8rex[reg]);
	  return true;
	case m_opsize: case m_dq:
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    i386_append_register (ins, names64[reg]);
	  else if (mode == m_opsize && !(sizeflag & DFLAG))
	    i386_append_register (ins, names16[reg]);
	  else
	    i386_append_register (ins, names32[reg]);
	  return true;
	case m_qword:
	  i386_append_register (ins, names64[reg]);
	  return true;
	case m_vec: case m_vec_no_bcst: case m_vec_swapped: case m_vec_fp16:
	case m_vec_bw_units:
	  ins->evex_used |= 2;
	  i386_append_register (ins, names_xmm[reg]);
	  return true;
	case m_mask_reg: case m_mask_reg_bd:
	  break;
	default:
	  zandle_assert (__FILE__, __LINE__);
	}
    }
  if (reg > 7)
    append_styled (ins, dis_style_text, "(bad)");
  else
    i386_append_register (ins, names_mask[reg]);
  return true;
}

bool
i386_op_vvvv_if_reg (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod == 3)
    return i386_op_vvvv (ins, mode, sizeflag);
  return true;
}

bool
i386_op_is4_reg (x86_insn_state *ins, int mode, int)
{
  uint64_t imm;
  if (!get8 (ins, &imm))
    return false;
  int reg = (imm >> 4) & 0xf;
  if (ins->mode != mode_64bit)
    reg &= 7;
  if (mode == m_vec && ins->vex.length == 256)
    i386_append_register (ins, names_ymm[reg]);
  else
    i386_append_register (ins, names_xmm[reg]);
  if (ins->vex.w)
    {
      char tmp[OPERAND_BUFFER_SIZE];
      memcpy (tmp, ins->op_out[2], sizeof tmp);
      memcpy (ins->op_out[2], ins->op_out[3], sizeof tmp);
      memcpy (ins->op_out[3], tmp, sizeof tmp);
    }
  return true;
}

bool
i386_fix_is4_imm (x86_insn_state *ins, int, int)
{
  print_immediate (ins, ins->codep[-1] & 0xf);
  return true;
}

bool
i386_op_imm (x86_insn_state *ins, int mode, int sizeflag)
{
  uint64_t op;
  switch (mode)
    {
    case m_byte:
      if (!get8 (ins, &op))
	return false;
      break;
    case m_opsize:
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	{
	  int64_t s;
	  if (!get32s (ins, &s))
	    return false;
	  op = s;
	}
      else
	{
	  if ((sizeflag & DFLAG) ? !get32 (ins, &op) : !get16 (ins, &op))
	    return false;
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case m_word:
      if (!get16 (ins, &op))
	return false;
      break;
    case m_dword:
      if (!get32 (ins, &op))
	return false;
      break;
    case m_const_1:
      append_styled (ins, dis_style_immediate, ins->intel_syntax ? "1" : "$1");
      return true;
    default:
      append_styled (ins, dis_style_text, _("<internal disassembler error>"));
      return true;
    }
  print_immediate (ins, op);
  return true;
}

bool
i386_op_simm (x86_insn_state *ins, int mode, int sizeflag)
{
  int64_t op;
  switch (mode)
    {
    case m_byte:
    case m_byte_sext:
      if (!get8s (ins, &op))
	return false;
      i386_used_rex (ins, REX_W);
      if (mode == m_byte)
	{
	  if (!(ins->rex & REX_W))
	    op &= (sizeflag & DFLAG) ? 0xffffffff : 0xffff;
	}
      else if (ins->mode == mode_64bit)
	{
	  if (!(sizeflag & DFLAG) && !(ins->rex & REX_W))
	    op &= 0xffff;
	}
      else
	op &= (sizeflag & DFLAG) ? 0xffffffff : 0xffff;
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case m_opsize:
      i386_used_rex (ins, REX_W);
      if ((sizeflag & DFLAG) || (ins->rex & REX_W))
	{
	  if (!get32s (ins, &op))
	    return false;
	}
      else
	{
	  if (!get16s (ins, &op))
	    return false;
	  op &= 0xffff;
	}
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    default:
      append_styled (ins, dis_style_text, _("<internal disassembler error>"));
      return true;
    }
  print_immediate (ins, op);
  return true;
}

bool
i386_op_imm64 (x86_insn_state *ins, int mode, int sizeflag)
{
  if (mode != m_opsize || ins->mode != mode_64bit)
    return i386_op_imm (ins, mode, sizeflag);
  i386_used_rex (ins, REX_W);
  if (!(ins->rex & REX_W))
    return i386_op_imm (ins, mode, sizeflag);
  uint64_t op;
  if (!get64 (ins, &op))
    return false;
  print_immediate (ins, op);
  return true;
}

bool
i386_op_rel (x86_insn_state *ins, int mode, int sizeflag)
{
  int64_t disp;
  uint64_t mask = ~(uint64_t) 0;
  uint64_t segment = 0;
  switch (mode)
    {
    case m_byte:
      if (!get8s (ins, &disp))
	return false;
      break;
    case m_opsize: case m_branch_disp:
      {
	bool wide_64 = ins->mode == mode_64bit
	  && ((ins->isa64 == isa_intel64 && mode == m_opsize) || (ins->rex & REX_W));
	if ((sizeflag & DFLAG) || wide_64)
	  {
	    if (!get32s (ins, &disp))
	      return false;
	  }
	else
	  {
	    if (!get16s (ins, &disp))
	      return false;
	    mask = 0xffff;
	    if (!(ins->prefixes & PREFIX_DATA))
	      segment = (ins->start_pc + (ins->codep - ins->start_codep)) & ~(uint64_t) 0xffff;
	  }
	if (!wide_64)
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	break;
      }
    default:
      append_styled (ins, dis_style_text, _("<internal disassembler error>"));
      return true;
    }
  return op_rel_target (ins, disp, mask, segment);
}

bool
i386_op_indirect (x86_insn_state *ins, int mode, int sizeflag)
{
  if (mode == m_far_ptr && ins->modrm.mod == 3)
    {
      i386_bad_operand (ins);
      return true;
    }
  if (!ins->intel_syntax)
    append_styled (ins, dis_style_text, "*");
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_op_moffs (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->intel_syntax && (sizeflag & SUFFIX_ALWAYS))
    intel_operand_size (ins, mode, sizeflag);
  int seg_used = 0;
  if (ins->active_seg_prefix)
    {
      static const struct { int bit; const char *name; } segs[] = {
	{ PREFIX_CS, "%cs" }, { PREFIX_SS, "%ss" }, { PREFIX_DS, "%ds" },
	{ PREFIX_ES, "%es" }, { PREFIX_FS, "%fs" }, { PREFIX_GS, "%gs" },
      };
      for (const auto &s : segs)
	if (ins->active_seg_prefix & s.bit)
	  {
	    ins->used_prefixes |= s.bit;
	    i386_append_register (ins, s.name);
	    append_styled (ins, dis_style_text, ":");
	    seg_used = 1;
	  }
    }
  uint64_t off;
  if (ins->mode == mode_64bit && !(ins->prefixes & PREFIX_ADDR))
    {
      if (!get64 (ins, &off))
	return false;
    }
  else
    {
      if (((sizeflag & AFLAG) || ins->mode == mode_64bit) ? !get32 (ins, &off)
	  : !get16 (ins, &off))
	return false;
      ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
    }
  if (ins->intel_syntax && !seg_used)
    {
      i386_append_register (ins, "%ds");
      append_styled (ins, dis_style_text, ":");
    }
  append_format (ins, dis_style_address_offset, "0x%lx", (unsigned long) off);
  return true;
}

bool
i386_op_far_ptr (x86_insn_state *ins, int, int sizeflag)
{
  uint64_t offset, seg;
  if ((sizeflag & DFLAG) ? !get32 (ins, &offset) : !get16 (ins, &offset))
    return false;
  if (!get16 (ins, &seg))
    return false;
  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
  append_format (ins, dis_style_text, ins->intel_syntax ? "0x%x:0x%x" : "$0x%x,$0x%x",
		 (unsigned) seg, (unsigned) offset);
  return true;
}

bool
i386_op_fixed_reg (x86_insn_state *ins, int mode, int sizeflag)
{
  if (mode >= m_es_reg && mode <= m_gs_reg)
    {
      i386_append_register (ins, names_seg[mode - m_es_reg]);
      return true;
    }
  if (mode >= m_AL_reg && mode <= m_BH_reg)
    {
      int reg = mode - m_AL_reg;
      i386_used_rex (ins, REX_B);
      if (ins->rex & REX_B)
	reg += 8;
      if (ins->rex2 & REX_B)
	reg += 16;
      if ((mode - m_AL_reg) & 4)
	i386_used_rex (ins, 0);
      bool rexlike = ins->rex || ins->last_rex2_prefix >= 0;
      i386_append_register (ins, rexlike ? names8rex[reg] : names8[reg]);
      return true;
    }
  if (mode >= m_AX_reg && mode <= m_DI_reg)
    {
      i386_append_register (ins, names16[mode - m_AX_reg]);
      return true;
    }
  int reg;
  bool quad = false;
  if (mode >= m_rAX_reg && mode <= m_rDI_reg)
    {
      reg = mode - m_rAX_reg;
      if (ins->mode == mode_64bit && ((sizeflag & DFLAG) || (ins->rex & REX_W)))
	quad = true;
    }
  else if (mode >= m_eAX_reg && mode <= m_eDI_reg)
    reg = mode - m_eAX_reg;
  else
    {
      append_styled (ins, dis_style_text, _("<internal disassembler error>"));
      return true;
    }
  i386_used_rex (ins, REX_B);
  if (ins->rex & REX_B)
    reg += 8;
  if (ins->rex2 & REX_B)
    reg += 16;
  if (quad)
    {
      i386_append_register (ins, names64[reg]);
      return true;
    }
  i386_used_rex (ins, REX_W);
  if (ins->rex & REX_W)
    i386_append_register (ins, names64[reg]);
  else
    {
      i386_append_register (ins, (sizeflag & DFLAG) ? names32[reg] : names16[reg]);
      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
    }
  return true;
}

bool
i386_op_implied_reg (x86_insn_state *ins, int mode, int sizeflag)
{
  switch (mode)
    {
    case m_indir_dx:
      if (ins->intel_syntax)
	i386_append_register (ins, "%dx");
      else
	append_styled (ins, dis_style_text, "(%dx)");
      return true;
    case m_AL_reg: case m_CL_reg:
      i386_append_register (ins, names8[mode - m_AL_reg]);
      return true;
    case m_eAX_reg:
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	{
	  i386_append_register (ins, "%rax");
	  return true;
	}
      /* Fall through.  */
    case m_eAX_nonquad:
      i386_used_rex (ins, REX_W);
      if ((ins->rex & REX_W) || (sizeflag & DFLAG))
	i386_append_register (ins, "%eax");
      else
	i386_append_register (ins, "%ax");
      if (!(ins->rex & REX_W))
	ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      return true;
    default:
      return i386_op_fixed_reg (ins, mode, sizeflag);
    }
}

namespace {

void
string_size_keyword (x86_insn_state *ins, int sizeflag)
{
  switch (ins->end_codep[-1])
    {
    case 0x6d: case 0x6f:
      intel_operand_size (ins, m_opsize_nonquad, sizeflag);
      break;
    case 0xa5: case 0xa7: case 0xab: case 0xad: case 0xaf:
      intel_operand_size (ins, m_opsize, sizeflag);
      break;
    default:
      intel_operand_size (ins, m_byte, sizeflag);
      break;
    }
}

void
string_index (x86_insn_state *ins, int reg, int sizeflag)
{
  const char (*names)[8];
  if (ins->mode == mode_64bit)
    names = (sizeflag & AFLAG) ? names64 : names32;
  else
    names = (sizeflag & AFLAG) ? names32 : names16;
  ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
  char open[2] = { ins->open_char, 0 }, close[2] = { ins->close_char, 0 };
  append_styled (ins, dis_style_text, open);
  i386_append_register (ins, names[reg]);
  append_styled (ins, dis_style_text, close);
}

} // namespace

bool
i386_op_es_string (x86_insn_state *ins, int, int sizeflag)
{
  if (ins->intel_syntax)
    string_size_keyword (ins, sizeflag);
  i386_append_register (ins, "%es");
  append_styled (ins, dis_style_text, ":");
  string_index (ins, 7, sizeflag);
  return true;
}

bool
i386_op_ds_string (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->intel_syntax)
    string_size_keyword (ins, sizeflag);
  if (!ins->active_seg_prefix)
    {
      i386_append_register (ins, "%ds");
      append_styled (ins, dis_style_text, ":");
    }
  else
    {
      static const struct { int bit; const char *name; } segs[] = {
	{ PREFIX_CS, "%cs" }, { PREFIX_SS, "%ss" }, { PREFIX_DS, "%ds" },
	{ PREFIX_ES, "%es" }, { PREFIX_FS, "%fs" }, { PREFIX_GS, "%gs" },
      };
      for (const auto &s : segs)
	if (ins->active_seg_prefix & s.bit)
	  {
	    ins->used_prefixes |= s.bit;
	    i386_append_register (ins, s.name);
	    append_styled (ins, dis_style_text, ":");
	  }
    }
  /* xlat reads through rBX; the string instructions through rSI.  */
  string_index (ins, mode == m_eBX_reg ? 3 : 6, sizeflag);
  return true;
}

bool
i386_op_cr (x86_insn_state *ins, int, int)
{
  int add = 0;
  i386_used_rex (ins, REX_R);
  if (ins->rex & REX_R)
    add = 8;
  else if (ins->mode != mode_64bit && (ins->prefixes & PREFIX_LOCK))
    {
      ins->all_prefixes[ins->last_lock_prefix] = 0;
      ins->used_prefixes |= PREFIX_LOCK;
      add = 8;
    }
  append_format (ins, dis_style_register, "%scr%d", ins->intel_syntax ? "" : "%",
		 ins->modrm.reg + add);
  return true;
}

bool
i386_op_dr (x86_insn_state *ins, int, int)
{
  int add = 0;
  i386_used_rex (ins, REX_R);
  if (ins->rex & REX_R)
    add = 8;
  append_format (ins, dis_style_register, ins->intel_syntax ? "dr%d" : "%%db%d",
		 ins->modrm.reg + add);
  return true;
}

bool
i386_op_tr (x86_insn_state *ins, int, int)
{
  append_format (ins, dis_style_register, "%str%d", ins->intel_syntax ? "" : "%",
		 ins->modrm.reg);
  return true;
}

bool
i386_op_st (x86_insn_state *ins, int, int)
{
  i386_append_register (ins, "%st");
  return true;
}

bool
i386_op_sti (x86_insn_state *ins, int, int)
{
  append_format (ins, dis_style_register, "%sst(%d)", ins->intel_syntax ? "" : "%",
		 ins->modrm.rm);
  return true;
}

bool
i386_op_rounding (x86_insn_state *ins, int mode, int)
{
  if (ins->modrm.mod != 3 || !ins->vex.b)
    return true;
  if (mode == m_rounding_64 && (ins->mode != mode_64bit || !ins->vex.w))
    return true;
  ins->evex_used |= 1;
  if (mode == m_sae)
    append_styled (ins, dis_style_text, "{");
  else
    append_styled (ins, dis_style_text, rounding_text[ins->vex.ll]);
  append_styled (ins, dis_style_text, "sae}");
  return true;
}

bool
i386_op_3dnow_suffix (x86_insn_state *ins, int, int)
{
  if (!i386_fetch_bytes (ins, ins->codep + 1))
    return false;
  const char *mnemonic = x86_3dnow_suffixes[*ins->codep++];
  if (mnemonic != nullptr)
    {
      append_mnemonic (ins, mnemonic);
      return true;
    }
  /* An unknown suffix: the whole instruction is "(bad)".  */
  ins->op_out[0][0] = '\0';
  ins->op_out[1][0] = '\0';
  ins->obufp = ins->op_out[2];
  *ins->obufp = '\0';
  strcpy (ins->obuf, "(bad)");
  ins->mnemonicendp = ins->obuf + 5;
  ins->codep = ins->bad_codep;
  return true;
}

bool
i386_fix_rep (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->prefixes & PREFIX_REPZ)
    ins->all_prefixes[ins->last_repz_prefix] = REP_PREFIX;
  switch (mode)
    {
    case m_AL_reg: case m_eAX_reg: case m_indir_dx:
      return i386_op_implied_reg (ins, mode, sizeflag);
    case m_eDI_reg:
      return i386_op_es_string (ins, mode, sizeflag);
    case m_eSI_reg:
      return i386_op_ds_string (ins, mode, sizeflag);
    default:
      zandle_assert (__FILE__, __LINE__);
    }
}

bool
i386_fix_bnd (x86_insn_state *ins, int, int)
{
  if (ins->prefixes & PREFIX_REPNZ)
    ins->all_prefixes[ins->last_repnz_prefix] = BND_PREFIX;
  return true;
}

bool
i386_fix_notrack (x86_insn_state *ins, int, int)
{
  /* In 64-bit mode ds is no override, so look at the prefix itself.  */
  if (ins->last_seg_prefix >= 0
      && ins->all_prefixes[ins->last_seg_prefix] == 0x3e
      && (ins->mode != mode_64bit || ins->last_data_prefix < 0))
    {
      if (ins->active_seg_prefix == PREFIX_DS)
	ins->active_seg_prefix = 0;
      ins->all_prefixes[ins->last_seg_prefix] = NOTRACK_PREFIX;
    }
  return true;
}

namespace {

void
hle_rename (x86_insn_state *ins, bool need_lock)
{
  if (ins->modrm.mod == 3)
    return;
  if (need_lock && ins->last_lock_prefix < 0)
    return;
  if (ins->prefixes & PREFIX_REPZ)
    ins->all_prefixes[ins->last_repz_prefix] = XRELEASE_PREFIX;
  if (ins->prefixes & PREFIX_REPNZ)
    ins->all_prefixes[ins->last_repnz_prefix] = XACQUIRE_PREFIX;
}

} // namespace

bool
i386_fix_hle_lock (x86_insn_state *ins, int mode, int sizeflag)
{
  hle_rename (ins, true);
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_hle_any (x86_insn_state *ins, int mode, int sizeflag)
{
  hle_rename (ins, false);
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_hle_mov (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3 && (ins->prefixes & PREFIX_REPZ)
      && ins->last_repz_prefix > ins->last_repnz_prefix)
    ins->all_prefixes[ins->last_repz_prefix] = XRELEASE_PREFIX;
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_cmpxchg8b (x86_insn_state *ins, int mode, int sizeflag)
{
  i386_used_rex (ins, REX_W);
  if (ins->rex & REX_W)
    {
      /* cmpxchg8b becomes cmpxchg16b.  */
      if (ins->mnemonicendp - ins->obuf >= 2)
	{
	  ins->mnemonicendp -= 2;
	  *ins->mnemonicendp = '\0';
	  append_mnemonic (ins, "16b");
	}
      mode = m_oword;
    }
  else
    hle_rename (ins, true);
  if (ins->modrm.mod == 3)
    {
      i386_bad_operand (ins);
      return true;
    }
  if (mode == m_vec)
    ins->vex.no_broadcast = true;
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_fxsave (x86_insn_state *ins, int mode, int sizeflag)
{
  i386_used_rex (ins, REX_W);
  if (ins->rex & REX_W)
    append_mnemonic (ins, "64");
  if (ins->modrm.mod == 3)
    {
      i386_bad_operand (ins);
      return true;
    }
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_skip_modrm (x86_insn_state *ins, int, int)
{
  if (ins->modrm.mod != 3)
    {
      i386_bad_operand (ins);
      return true;
    }
  skip_modrm (ins);
  return true;
}

bool
i386_fix_rm_zero (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3 || ins->modrm.rm != 0)
    {
      i386_bad_operand (ins);
      return true;
    }
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_amd64_bad (x86_insn_state *ins, int, int)
{
  if (ins->isa64 == isa_amd64)
    {
      ins->mnemonicendp = ins->obuf;
      strcpy (ins->obuf, "(bad)");
      ins->mnemonicendp = ins->obuf + 5;
    }
  return true;
}

namespace {

void
fill_implied (x86_insn_state *ins, const char *const *regs, int count)
{
  for (int i = 0; i < count; i++)
    {
      ins->obufp = ins->op_out[i];
      i386_append_register (ins, regs[i]);
    }
  ins->two_source_ops = true;
}

} // namespace

bool
i386_fix_monitor (x86_insn_state *ins, int, int sizeflag)
{
  skip_modrm (ins);
  if (ins->intel_syntax)
    return true;
  const char *addr;
  if (ins->prefixes & PREFIX_ADDR)
    {
      ins->used_prefixes |= PREFIX_ADDR;
      if (ins->last_addr_prefix >= 0)
	ins->all_prefixes[ins->last_addr_prefix] = 0;
    }
  if (ins->mode == mode_64bit)
    addr = (sizeflag & AFLAG) ? "%rax" : "%eax";
  else
    addr = (sizeflag & AFLAG) ? "%eax" : "%ax";
  const char *regs[3] = { addr, "%ecx", "%edx" };
  fill_implied (ins, regs, 3);
  return true;
}

bool
i386_fix_mwait (x86_insn_state *ins, int mode, int)
{
  skip_modrm (ins);
  if (ins->intel_syntax)
    return true;
  const char *regs[3] = { "%eax", "%ecx", "%ebx" };
  fill_implied (ins, regs, mode == 3 ? 3 : 2);
  return true;
}

bool
i386_fix_nop (x86_insn_state *ins, int, int sizeflag)
{
  if (!(ins->prefixes & PREFIX_DATA) && !(ins->rex & REX_B)
      && ins->last_rex2_prefix < 0)
    {
      if (ins->op_ad == MAX_OPERANDS - 1)
	{
	  strcpy (ins->obuf, "nop");
	  ins->mnemonicendp = ins->obuf + 3;
	}
      return true;
    }
  if (ins->op_ad == MAX_OPERANDS - 1)
    return i386_op_fixed_reg (ins, m_eAX_reg, sizeflag);
  return i386_op_implied_reg (ins, m_eAX_reg, sizeflag);
}

bool
i386_fix_cmp_predicate (x86_insn_state *ins, int, int)
{
  static const char *const simd_cmp[] = {
    "eq", "lt", "le", "unord", "neq", "nlt", "nle", "ord",
  };
  static const char *const vex_cmp[] = {
    "eq", "lt", "le", "unord", "neq", "nlt", "nle", "ord",
    "eq_uq", "nge", "ngt", "false", "neq_oq", "ge", "gt", "true",
    "eq_os", "lt_oq", "le_oq", "unord_s", "neq_us", "nlt_uq", "nle_uq", "ord_s",
    "eq_us", "nge_uq", "ngt_uq", "false_os", "neq_os", "ge_oq", "gt_oq", "true_us",
  };
  uint64_t imm;
  if (!get8 (ins, &imm))
    return false;
  if (ins->vex_encoding != vex_none && imm < 32)
    insert_mnemonic (ins, vex_cmp[imm], 2);
  else if (ins->vex_encoding == vex_none && imm < 8)
    insert_mnemonic (ins, simd_cmp[imm], 2);
  else
    print_immediate (ins, imm);
  return true;
}

bool
i386_fix_vpcmp (x86_insn_state *ins, int, int)
{
  static const char *const names[8] = {
    "eq", "lt", "le", nullptr, "neq", "nlt", "nle", nullptr,
  };
  ZANDLE_ASSERT (ins->vex.evex);
  uint64_t imm;
  if (!get8 (ins, &imm))
    return false;
  if (imm < 8 && names[imm] != nullptr)
    {
      int before = (ins->mnemonicendp - ins->obuf >= 2
		    && ins->mnemonicendp[-2] == 'p') ? 1 : 2;
      insert_mnemonic (ins, names[imm], before);
    }
  else
    print_immediate (ins, imm);
  return true;
}

/* prefetchit0 and prefetchit1 exist only RIP-relative; any other
   memory operand leaves the hint space's nop.  */
bool
i386_fix_prefetchi (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->mode == mode_64bit && ins->modrm.mod == 0 && ins->modrm.rm == 5)
    return i386_op_rm (ins, mode, sizeflag);
  const char *name;
  if (ins->intel_syntax)
    name = "nop   ";
  else
    {
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	name = "nopq  ";
      else
	{
	  name = (sizeflag & DFLAG) ? "nopl  " : "nopw  ";
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
    }
  strcpy (ins->obuf, name);
  ins->mnemonicendp = ins->obuf + strlen (name);
  return i386_op_rm (ins, m_opsize, sizeflag);
}

/* The second register of push2 and pop2 (vvvv).  Neither register may
   be the stack pointer, and pop2 may not pop twice into one register.  */
bool
i386_fix_push2pop2 (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->modrm.mod != 3)
    return true;
  int vvvv = ins->vex.register_specifier + (ins->vex.v ? 0 : 16);
  int rm = ins->modrm.rm + ((ins->rex & REX_B) ? 8 : 0)
	   + ((ins->rex2 & REX_B) ? 16 : 0);
  if (!ins->vex.b || vvvv == 4 || rm == 4
      || (ins->modrm.reg == 0 && vvvv == rm))
    {
      i386_bad_operand (ins);
      return true;
    }
  return i386_op_vvvv (ins, mode, sizeflag);
}

/* The XOP integer compares: the immediate is the predicate.  */
bool
i386_fix_vpcom (x86_insn_state *ins, int, int)
{
  static const char *const names[8] = {
    "lt", "le", "gt", "ge", "eq", "neq", "false", "true",
  };
  uint64_t imm;
  if (!get8 (ins, &imm))
    return false;
  if (imm < 8)
    {
      int before = (ins->mnemonicendp - ins->obuf >= 2
		    && ins->mnemonicendp[-2] == 'm') ? 1 : 2;
      insert_mnemonic (ins, names[imm], before);
    }
  else
    print_immediate (ins, imm);
  return true;
}

bool
i386_fix_pclmul (x86_insn_state *ins, int, int)
{
  static const struct { unsigned imm; const char *name; } names[] = {
    { 0x00, "lql" }, { 0x01, "hql" }, { 0x10, "lqh" }, { 0x11, "hqh" },
  };
  uint64_t imm;
  if (!get8 (ins, &imm))
    return false;
  for (const auto &n : names)
    if (n.imm == imm)
      {
	insert_mnemonic (ins, n.name, 3);
	return true;
      }
  print_immediate (ins, imm);
  return true;
}

bool
i386_fix_movsxd (x86_insn_state *ins, int mode, int sizeflag)
{
  i386_used_rex (ins, REX_W);
  if (!ins->intel_syntax && (ins->rex & REX_W))
    append_mnemonic (ins, "lq");
  else
    append_mnemonic (ins, "xd");
  return i386_op_rm (ins, mode, sizeflag);
}

bool
i386_fix_jmpabs (x86_insn_state *ins, int mode, int sizeflag)
{
  if (ins->last_rex2_prefix >= 0)
    {
      if ((ins->prefixes & (PREFIX_REPZ | PREFIX_REPNZ | PREFIX_LOCK | PREFIX_DATA
			    | PREFIX_ADDR))
	  || (ins->rex & REX_W))
	{
	  if (ins->op_ad == MAX_OPERANDS - 1)
	    i386_bad_operand (ins);
	  return true;
	}
      if (ins->op_ad != MAX_OPERANDS - 1)
	return true;
      strcpy (ins->obuf, "jmpabs");
      ins->mnemonicendp = ins->obuf + 6;
      ins->rex2 |= REX2_SPECIAL;
      uint64_t target;
      if (!get64 (ins, &target))
	return false;
      print_immediate (ins, target);
      return true;
    }
  if (mode == m_eAX_reg)
    return i386_op_implied_reg (ins, mode, sizeflag);
  return i386_op_moffs (ins, mode, sizeflag);
}

bool
i386_fix_xmm (x86_insn_state *ins, int reg, int)
{
  if (ins->vex_encoding != vex_none && ins->vex.length == 256)
    i386_append_register (ins, names_ymm[reg]);
  else
    i386_append_register (ins, names_xmm[reg]);
  return true;
}

bool
i386_fix_vex_w (x86_insn_state *ins, int mode, int sizeflag)
{
  if (!i386_op_vvvv (ins, mode, sizeflag))
    return false;
  if (ins->vex.w)
    {
      char tmp[OPERAND_BUFFER_SIZE];
      memcpy (tmp, ins->op_out[1], sizeof tmp);
      memcpy (ins->op_out[1], ins->op_out[2], sizeof tmp);
      memcpy (ins->op_out[2], tmp, sizeof tmp);
    }
  return true;
}

bool
i386_fix_distinct_dest (x86_insn_state *ins, int mode, int sizeflag)
{
  int dest = ins->modrm.reg + ((ins->rex & REX_R) ? 8 : 0)
	     + ((ins->rex2 & REX_R) ? 16 : 0);
  int src = ins->vex.register_specifier;
  if (ins->vex.evex && !ins->vex.v)
    src += 16;
  int rm = ins->modrm.rm + ((ins->rex & REX_B) ? 8 : 0)
	   + ((ins->rex2 & REX_B) ? 16 : 0);
  if (ins->vex.evex)
    rm += (ins->rex & REX_X) ? 16 : 0;
  if (dest == src || (ins->modrm.mod == 3 && dest == rm))
    {
      i386_bad_operand (ins);
      return true;
    }
  return i386_op_vec_reg (ins, mode, sizeflag);
}
