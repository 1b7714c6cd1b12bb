/* x86 instruction decoding: prefixes, REX/REX2/VEX/XOP/EVEX, the walk
   through the opcode tables, the checks that make an encoding "(bad)",
   and the assembly of the final line.  */

#include "zandle/i386-dis-state.h"

#include <cstdarg>
#include <cstring>

#include "zandle/zandle-intl.h"

namespace {

const char *const rex_names[16] = {
  "rex", "rex.B", "rex.X", "rex.XB", "rex.R", "rex.RB", "rex.RX", "rex.RXB",
  "rex.W", "rex.WB", "rex.WX", "rex.WXB", "rex.WR", "rex.WRB", "rex.WRX",
  "rex.WRXB",
};

/* The name of a prefix byte or pseudo-prefix code, or null.  */
const char *
prefix_name (address_mode mode, int pref, int sizeflag)
{
  if (pref >= 0x40 && pref <= 0x4f)
    return rex_names[pref - 0x40];
  switch (pref)
    {
    case 0xf3: return "repz";
    case 0xf2: return "repnz";
    case 0xf0: return "lock";
    case 0x2e: return "cs";
    case 0x36: return "ss";
    case 0x3e: return "ds";
    case 0x26: return "es";
    case 0x64: return "fs";
    case 0x65: return "gs";
    case 0x66: return (sizeflag & DFLAG) ? "data16" : "data32";
    case 0x67:
      if (mode == mode_64bit)
	return (sizeflag & AFLAG) ? "addr32" : "addr64";
      return (sizeflag & AFLAG) ? "addr16" : "addr32";
    case 0x9b: return "fwait";
    case 0xd5: return "rex2";
    case REP_PREFIX: return "rep";
    case XACQUIRE_PREFIX: return "xacquire";
    case XRELEASE_PREFIX: return "xrelease";
    case BND_PREFIX: return "bnd";
    case NOTRACK_PREFIX: return "notrack";
    default: return nullptr;
    }
}

/* Sends TEXT to the styled callback, cutting it at every in-band style
   marker.  */
void
print_styled_text (disassemble_info *info, disassembler_style style,
		   const char *text)
{
  const char *start = text;
  const char *p = text;
  while (*p != '\0')
    {
      if (p[0] == STYLE_MARKER && p[1] != '\0' && p[2] == STYLE_MARKER
	  && ((p[1] >= '0' && p[1] <= '9') || (p[1] >= 'a' && p[1] <= 'f')
	      || (p[1] >= 'A' && p[1] <= 'F')))
	{
	  if (p != start
	      && info->fprintf_styled_func (info->stream, style, "%.*s",
					    (int) (p - start), start) < 0)
	    return;
	  style = (p[1] >= '0' && p[1] <= '9')
	    ? (disassembler_style) (p[1] - '0') : dis_style_text;
	  p += 3;
	  start = p;
	  continue;
	}
      p++;
    }
  if (p != start)
    info->fprintf_styled_func (info->stream, style, "%.*s", (int) (p - start),
			       start);
}

/* Formats into a small staging area, then prints it with its markers
   honoured.  */
__attribute__ ((format (printf, 3, 4))) void
styled_printf (disassemble_info *info, disassembler_style style,
	       const char *fmt, ...)
{
  char staging[40];
  va_list ap;
  va_start (ap, fmt);
  int n = vsnprintf (staging, sizeof staging, fmt, ap);
  va_end (ap);
  ZANDLE_ASSERT (n >= 0 && n < (int) sizeof staging);
  print_styled_text (info, style, staging);
}

/* Prints the prefix list by name: the instruction could not be decoded
   past them, so each becomes an instruction of its own.  */
int
print_prefix_names (x86_insn_state *ins, int sizeflag, int count)
{
  int printed = 0;
  for (int i = 0; i < count && i < MAX_PREFIXES; i++)
    {
      if (ins->all_prefixes[i] == 0)
	continue;
      const char *name = prefix_name (ins->mode, ins->all_prefixes[i], sizeflag);
      if (name == nullptr)
	continue;
      if (printed > 0)
	print_styled_text (ins->info, dis_style_text, " ");
      print_styled_text (ins->info, dis_style_mnemonic, name);
      printed++;
    }
  return printed;
}

enum prefix_scan_result { scan_ok, scan_print_prefixes, scan_fetch_error };

prefix_scan_result
scan_prefixes (x86_insn_state *ins)
{
  int i = 0;
  int length = 0;
  while (length < MAX_INSN_LENGTH - 1)
    {
      if (!i386_fetch_bytes (ins, ins->codep + 1))
	return scan_fetch_error;
      int newrex = 0;
      uint8_t byte = *ins->codep;
      switch (byte)
	{
	case 0x40: case 0x41: case 0x42: case 0x43:
	case 0x44: case 0x45: case 0x46: case 0x47:
	case 0x48: case 0x49: case 0x4a: case 0x4b:
	case 0x4c: case 0x4d: case 0x4e: case 0x4f:
	  if (ins->mode != mode_64bit)
	    return scan_ok;
	  newrex = byte;
	  ins->last_rex_prefix = i;
	  break;
	case 0xd5:
	  if (ins->mode != mode_64bit)
	    return scan_ok;
	  if (ins->last_rex_prefix >= 0)
	    return scan_print_prefixes;
	  if (!i386_fetch_bytes (ins, ins->codep + 2))
	    return scan_fetch_error;
	  ins->rex2_payload = ins->codep[1];
	  ins->rex2 = ins->rex2_payload >> 4;
	  ins->rex = (ins->rex2_payload & 0xf) | REX_OPCODE;
	  ins->codep += 2;
	  ins->last_rex2_prefix = i;
	  ins->all_prefixes[i] = 0xd5;
	  return scan_ok;
	case 0xf3:
	  ins->prefixes |= PREFIX_REPZ;
	  ins->last_repz_prefix = i;
	  break;
	case 0xf2:
	  ins->prefixes |= PREFIX_REPNZ;
	  ins->last_repnz_prefix = i;
	  break;
	case 0xf0:
	  ins->prefixes |= PREFIX_LOCK;
	  ins->last_lock_prefix = i;
	  break;
	case 0x2e: case 0x36: case 0x3e: case 0x26:
	  ins->prefixes |= byte == 0x2e ? PREFIX_CS : byte == 0x36 ? PREFIX_SS
			   : byte == 0x3e ? PREFIX_DS : PREFIX_ES;
	  ins->last_seg_prefix = i;
	  if (ins->mode != mode_64bit)
	    ins->active_seg_prefix = ins->prefixes
	      & (byte == 0x2e ? PREFIX_CS : byte == 0x36 ? PREFIX_SS
		 : byte == 0x3e ? PREFIX_DS : PREFIX_ES);
	  break;
	case 0x64: case 0x65:
	  ins->prefixes |= byte == 0x64 ? PREFIX_FS : PREFIX_GS;
	  ins->last_seg_prefix = i;
	  ins->active_seg_prefix = byte == 0x64 ? PREFIX_FS : PREFIX_GS;
	  break;
	case 0x66:
	  ins->prefixes |= PREFIX_DATA;
	  ins->last_data_prefix = i;
	  break;
	case 0x67:
	  ins->prefixes |= PREFIX_ADDR;
	  ins->last_addr_prefix = i;
	  break;
	case 0x9b:
	  ins->fwait_prefix = i;
	  if (ins->prefixes || ins->rex)
	    {
	      ins->prefixes |= PREFIX_FWAIT;
	      ins->codep++;
	      if (ins->rex)
		{
		  ins->rex_used = ins->rex;
		  return scan_print_prefixes;
		}
	      return scan_ok;
	    }
	  ins->prefixes = PREFIX_FWAIT;
	  break;
	default:
	  return scan_ok;
	}
      /* A REX prefix must come last.  */
      if (ins->rex)
	{
	  ins->rex_used = ins->rex;
	  return scan_print_prefixes;
	}
      if (byte != 0x9b)
	ins->all_prefixes[i++] = byte;
      ins->rex = newrex;
      ins->codep++;
      length++;
    }
  return scan_print_prefixes;
}

/* The mandatory-prefix column of a legacy instruction: 0 none, 1 f3,
   2 66, 3 f2.  */
int
select_prefix_column (x86_insn_state *ins, const x86_opcode_entry *row)
{
  if (ins->vex_encoding != vex_none)
    switch (ins->vex.prefix)
      {
      case 0xf3: return 1;
      case 0x66: return 2;
      case 0xf2: return 3;
      default: return 0;
      }

  int vindex = 0;
  int prefix = 0;
  int last = -1;
  if (ins->prefixes & (PREFIX_REPZ | PREFIX_REPNZ))
    {
      if (ins->last_repz_prefix > ins->last_repnz_prefix)
	{
	  vindex = 1;
	  prefix = PREFIX_REPZ;
	  last = ins->last_repz_prefix;
	}
      else
	{
	  vindex = 3;
	  prefix = PREFIX_REPNZ;
	  last = ins->last_repnz_prefix;
	}
      /* An entry that ignores the prefix leaves it to be printed.  */
      if (row[vindex].name == nullptr
	  && ((row[vindex].prefix_requirement >> 16) & prefix))
	vindex = 0;
    }
  if (vindex == 0 && (ins->prefixes & PREFIX_DATA))
    {
      vindex = 2;
      prefix = PREFIX_DATA;
      last = ins->last_data_prefix;
    }
  if (vindex != 0)
    {
      ins->used_prefixes |= prefix;
      ins->all_prefixes[last] = 0;
    }
  return vindex;
}

const x86_opcode_entry *
evex_from_vex_check (x86_insn_state *ins)
{
  ins->evex_type = evex_from_vex;
  if (ins->mode != mode_64bit || (ins->vex.mask_register_specifier & 3)
      || ins->vex.ll != 0 || ins->vex.zeroing || ins->vex.b)
    return &x86_bad_entry;
  return nullptr;
}

void
split_modrm (x86_insn_state *ins)
{
  ins->modrm.mod = (*ins->codep >> 6) & 3;
  ins->modrm.reg = (*ins->codep >> 3) & 7;
  ins->modrm.rm = *ins->codep & 7;
}

int
implied_prefix (int pp)
{
  static const int codes[4] = { 0, 0x66, 0xf3, 0xf2 };
  return codes[pp & 3];
}

/* The VEX three-byte (c4), two-byte (c5) and XOP (8f) prefixes.  */
const x86_opcode_entry *
decode_vex (x86_insn_state *ins, int kind)
{
  const x86_opcode_entry *dp;
  int vbytes = kind == LINK_VEX_C5 ? 2 : 3;
  if (!i386_fetch_bytes (ins, ins->codep + vbytes))
    return nullptr;
  uint8_t *p = ins->codep;
  const x86_opcode_entry *map;
  int vex_table_index = 0;
  if (kind == LINK_VEX_C5)
    {
      ins->rex = (p[0] & 0x80) ? 0 : REX_R;
      ins->vex.w = false;
      ins->vex.register_specifier = (~p[0] >> 3) & 0xf;
      ins->vex.length = (p[0] & 4) ? 256 : 128;
      ins->vex.prefix = implied_prefix (p[0]);
      ins->vex_encoding = vex_2byte;
      ins->codep += 2;
      map = x86_vex_maps[0];
    }
  else
    {
      ins->rex = ~(p[0] >> 5) & 7;
      int mapno = p[0] & 0x1f;
      if (kind == LINK_XOP)
	{
	  if (mapno < 8 || mapno > 10)
	    return &x86_bad_entry;
	  map = x86_xop_maps[mapno - 8];
	}
      else
	{
	  switch (mapno)
	    {
	    case 1: vex_table_index = 0; break;
	    case 2: vex_table_index = 1; break;
	    case 3: vex_table_index = 2; break;
	    case 7: vex_table_index = 7; break;
	    default: return &x86_bad_entry;
	    }
	  map = vex_table_index == 7 ? nullptr : x86_vex_maps[vex_table_index];
	}
      ins->vex.w = (p[1] & 0x80) != 0;
      if (ins->mode == mode_64bit)
	{
	  if (ins->vex.w)
	    ins->rex |= REX_W;
	}
      else if (kind == LINK_XOP)
	ins->rex &= ~REX_B;
      else
	ins->rex = 0;
      ins->vex.register_specifier = (~p[1] >> 3) & 0xf;
      ins->vex.length = (p[1] & 4) ? 256 : 128;
      ins->vex.prefix = implied_prefix (p[1]);
      ins->vex_encoding = vex_3byte;
      ins->codep += 3;
    }
  /* Everything up to and including the opcode is the short "(bad)".  */
  uint8_t opcode = ins->codep[-1];
  ins->end_codep = ins->codep;
  ins->bad_codep = ins->codep;
  if (kind == LINK_XOP)
    {
      dp = &map[opcode];
      if (ins->vex.prefix != 0)
	dp = &x86_bad_entry;
    }
  else if (map == nullptr)
    dp = opcode == 0xf8 ? &x86_map7_entry : &x86_bad_entry;
  else
    dp = &map[opcode];

  bool has_modrm = !(vex_table_index == 0 && opcode == 0x77 && kind != LINK_XOP);
  ins->need_modrm = has_modrm;
  if (has_modrm)
    {
      if (!i386_fetch_bytes (ins, ins->codep + 1))
	return nullptr;
      split_modrm (ins);
    }
  return dp;
}

const x86_opcode_entry *
decode_evex (x86_insn_state *ins)
{
  ins->two_source_ops = false;
  ins->vex.evex = true;
  if (!i386_fetch_bytes (ins, ins->codep + 4))
    return nullptr;
  uint8_t *p = ins->codep;
  const x86_opcode_entry *dp = nullptr;
  bool bad = false;

  if (p[0] & 0x08)
    ins->rex2 |= 1;            /* B4 */
  if (!(p[0] & 0x10))
    ins->rex2 |= REX_R;        /* R4 */
  ins->rex = ~(p[0] >> 5) & 7;
  int mapno = p[0] & 7;
  const x86_opcode_entry *map = nullptr;
  switch (mapno)
    {
    case 1: map = x86_evex_maps[0]; break;
    case 2: map = x86_evex_maps[1]; break;
    case 3: map = x86_evex_maps[2]; break;
    case 4:
      map = x86_evex_maps[3];
      ins->evex_type = evex_from_legacy;
      if (ins->mode != mode_64bit)
	bad = true;
      break;
    case 5: map = x86_evex_maps[4]; break;
    case 6: map = x86_evex_maps[5]; break;
    case 7: map = nullptr; break;
    default: bad = true; break;
    }

  ins->vex.w = (p[1] & 0x80) != 0;
  if (ins->vex.w && ins->mode == mode_64bit)
    ins->rex |= REX_W;
  ins->vex.register_specifier = (~p[1] >> 3) & 0xf;
  if (!(p[1] & 4))
    ins->rex2 |= REX_X;        /* X4 */
  ins->vex.prefix = implied_prefix (p[1]);

  ins->vex.ll = (p[2] >> 5) & 3;
  ins->vex.b = (p[2] & 0x10) != 0;
  ins->vex.v = (p[2] & 0x08) != 0;
  ins->vex.mask_register_specifier = p[2] & 7;
  ins->vex.zeroing = (p[2] & 0x80) != 0;
  ins->vex.nf = (p[2] & 0x04) != 0;

  if (ins->mode == mode_64bit)
    {
      if (ins->evex_type == evex_from_legacy && !ins->vex.b
	  && (ins->vex.register_specifier != 0 || !ins->vex.v
	      || (ins->vex.mask_register_specifier & 3) || ins->vex.ll
	      || ins->vex.zeroing))
	bad = true;
    }
  else
    {
      if (ins->evex_type != evex_default)
	bad = true;
      if (ins->rex2 & (1 | REX_X))
	bad = true;
      ins->rex &= ~REX_B;
      ins->rex2 &= ~(1 | REX_X | REX_R);
    }

  ins->vex_encoding = vex_evex;
  ins->codep += 4;
  ins->end_codep = ins->codep;
  ins->bad_codep = ins->codep;
  uint8_t opcode = ins->codep[-1];
  if (!bad)
    {
      if (map == nullptr)
	dp = opcode == 0xf8 ? &x86_map7_entry : &x86_bad_entry;
      else
	dp = &map[opcode];
    }
  ins->need_modrm = true;
  if (!i386_fetch_bytes (ins, ins->codep + 1))
    return nullptr;
  split_modrm (ins);

  if (ins->modrm.mod == 3)
    {
      if (ins->rex2 & REX_X)
	bad = true;
      if (ins->vex.b && ins->evex_type != evex_from_legacy)
	ins->vex.length = 512;
      else
	goto by_ll;
    }
  else
    {
    by_ll:
      switch (ins->vex.ll)
	{
	case 0: ins->vex.length = 128; break;
	case 1: ins->vex.length = 256; break;
	case 2: ins->vex.length = 512; break;
	default: bad = true; break;
	}
    }
  return bad ? &x86_bad_entry : dp;
}

/* Walks link entries until one with a template.  Null means a fetch
   failed.  */
const x86_opcode_entry *
select_entry (x86_insn_state *ins, const x86_opcode_entry *dp)
{
  while (dp != nullptr && dp->name == nullptr)
    {
      int kind = dp->op[0].mode;
      int row = dp->op[1].mode;
      switch (kind)
	{
	case LINK_BAD:
	  dp = &x86_bad_entry;
	  break;
	case LINK_REG:
	  dp = &x86_reg_groups[row][ins->modrm.reg];
	  break;
	case LINK_MOD:
	  dp = &x86_mod_rows[row][ins->modrm.mod == 3 ? 1 : 0];
	  break;
	case LINK_RM:
	  dp = &x86_rm_groups[row][ins->modrm.rm];
	  break;
	case LINK_PREFIX:
	  dp = &x86_prefix_rows[row][select_prefix_column (ins, x86_prefix_rows[row].data ())];
	  break;
	case LINK_MODE64:
	  dp = &x86_mode64_rows[row][ins->mode == mode_64bit ? 1 : 0];
	  break;
	case LINK_EVEX_FROM_VEX:
	  if (const x86_opcode_entry *bad = evex_from_vex_check (ins))
	    dp = bad;
	  else
	    dp = &x86_mode64_rows[row][1];
	  break;
	case LINK_EVEX_FROM_VEX_PREFIX:
	  if (const x86_opcode_entry *bad = evex_from_vex_check (ins))
	    dp = bad;
	  else
	    dp = &x86_prefix_rows[row][select_prefix_column (ins, x86_prefix_rows[row].data ())];
	  break;
	case LINK_EVEX_FROM_VEX_W:
	  if (const x86_opcode_entry *bad = evex_from_vex_check (ins))
	    dp = bad;
	  else
	    dp = &x86_vex_w_rows[row][ins->vex.w ? 1 : 0];
	  break;
	case LINK_EVEX_FROM_VEX_W_MEM:
	  if (const x86_opcode_entry *bad = evex_from_vex_check (ins))
	    dp = bad;
	  else if (ins->modrm.mod == 3)
	    dp = &x86_bad_entry;
	  else
	    dp = &x86_vex_w_rows[row][ins->vex.w ? 1 : 0];
	  break;
	case LINK_3BYTE:
	  if (ins->last_rex2_prefix >= 0)
	    return nullptr;
	  if (!i386_fetch_bytes (ins, ins->codep + 2))
	    return nullptr;
	  dp = &x86_three_byte_maps[row][*ins->codep];
	  ins->codep++;
	  ins->end_codep = ins->codep;
	  ins->need_modrm = true;
	  split_modrm (ins);
	  break;
	case LINK_XOP:
	case LINK_VEX_C4:
	case LINK_VEX_C5:
	  dp = decode_vex (ins, kind);
	  break;
	case LINK_VEX_LEN:
	  ZANDLE_ASSERT (ins->vex_encoding != vex_none);
	  switch (ins->vex.length)
	    {
	    case 128: dp = &x86_vex_len_rows[row][0]; break;
	    case 512:
	      if (!ins->vex.evex)
		{
		  dp = &x86_bad_entry;
		  break;
		}
	      /* Fall through.  */
	    case 256: dp = &x86_vex_len_rows[row][1]; break;
	    default: zandle_assert (__FILE__, __LINE__);
	    }
	  break;
	case LINK_VEX_W:
	  ZANDLE_ASSERT (ins->vex_encoding != vex_none);
	  dp = &x86_vex_w_rows[row][ins->vex.w ? 1 : 0];
	  break;
	case LINK_EVEX:
	  dp = decode_evex (ins);
	  break;
	case LINK_EVEX_LEN:
	  ZANDLE_ASSERT (ins->vex.evex);
	  switch (ins->vex.length)
	    {
	    case 128: dp = &x86_evex_len_rows[row][0]; break;
	    case 256: dp = &x86_evex_len_rows[row][1]; break;
	    case 512: dp = &x86_evex_len_rows[row][2]; break;
	    default: zandle_assert (__FILE__, __LINE__);
	    }
	  break;
	default:
	  zandle_assert (__FILE__, __LINE__);
	}
    }
  return dp;
}

bool
decode_x87 (x86_insn_state *ins, int sizeflag)
{
  int opcode = ins->end_codep[-1];
  if (ins->modrm.mod != 3)
    {
      int fp_index = (opcode - 0xd8) * 8 + ins->modrm.reg;
      i386_expand_template (ins, x86_float_mem[fp_index], sizeflag);
      ins->op_ad = 2;
      ins->obufp = ins->op_out[0];
      return i386_op_rm (ins, x86_float_mem_mode[fp_index], sizeflag);
    }
  ZANDLE_ASSERT (ins->need_modrm);
  ins->codep++;
  ins->modrm_skipped = true;
  const x86_opcode_entry *dp = &x86_float_reg[opcode - 0xd8][ins->modrm.reg];
  if (dp->name == nullptr)
    {
      /* A group: ModRM.rm picks the template.  */
      i386_expand_template (ins, x86_float_groups[dp->op[0].mode][ins->modrm.rm],
			    sizeflag);
      if (opcode == 0xdf && *(ins->codep - 1) == 0xe0)
	{
	  ins->obufp = ins->op_out[0];
	  i386_append_register (ins, "%ax");
	}
      return true;
    }
  i386_expand_template (ins, dp->name, sizeflag);
  for (int i = 0; i < 2; i++)
    if (dp->op[i].handler != nullptr)
      {
	ins->op_ad = 2 - i;
	ins->obufp = ins->op_out[i];
	if (!dp->op[i].handler (ins, dp->op[i].mode, sizeflag))
	  return false;
      }
  return true;
}

/* Whether the final entry's prefix requirement is broken.  */
bool
prefix_requirement_fails (x86_insn_state *ins, const x86_opcode_entry *dp)
{
  uint32_t req = dp->prefix_requirement & ~PREFIX_REX2_ILLEGAL;
  if (req == PREFIX_DATA_REQ)
    {
      if (ins->vex_encoding != vex_none ? ins->vex.prefix == 0
	  : !(ins->prefixes & PREFIX_DATA))
	return true;
      ins->used_prefixes |= PREFIX_DATA;
      req = PREFIX_OPCODE;
    }
  if (req == PREFIX_OPCODE)
    {
      if (ins->vex_encoding != vex_none)
	{
	  if ((ins->vex.prefix == 0xf3 || ins->vex.prefix == 0xf2)
	      && !(ins->used_prefixes & (PREFIX_REPZ | PREFIX_REPNZ)))
	    return true;
	  if (ins->vex.prefix == 0x66 && !(ins->used_prefixes & PREFIX_DATA))
	    return true;
	}
      else
	{
	  if ((ins->prefixes & (PREFIX_REPZ | PREFIX_REPNZ))
	      && !(ins->used_prefixes & (PREFIX_REPZ | PREFIX_REPNZ)))
	    return true;
	  if ((ins->prefixes & (PREFIX_REPZ | PREFIX_REPNZ | PREFIX_DATA))
	      == PREFIX_DATA && !(ins->used_prefixes & PREFIX_DATA))
	    return true;
	}
      if (ins->vex.evex && (dp->prefix_requirement & ~PREFIX_REX2_ILLEGAL) != PREFIX_DATA_REQ
	  && ((ins->used_prefixes & PREFIX_DATA) != 0) != ins->vex.w)
	return true;
      return false;
    }
  if (req == PREFIX_NP_OR_DATA)
    return ins->vex.prefix == 0xf3 || ins->vex.prefix == 0xf2;
  if (req == PREFIX_NO_PREFIX)
    return ins->vex.prefix != 0;
  if (req == PREFIX_IGNORED)
    {
      static const struct { int bit; int8_t x86_insn_state::*pos; int byte; } ign[] = {
	{ PREFIX_DATA, &x86_insn_state::last_data_prefix, 0x66 },
	{ PREFIX_REPZ, &x86_insn_state::last_repz_prefix, 0xf3 },
	{ PREFIX_REPNZ, &x86_insn_state::last_repnz_prefix, 0xf2 },
      };
      for (const auto &p : ign)
	if (ins->prefixes & p.bit)
	  {
	    ins->used_prefixes &= ~p.bit;
	    if (ins->*p.pos >= 0)
	      ins->all_prefixes[ins->*p.pos] = p.byte;
	  }
    }
  return false;
}

int
fetch_error_result (x86_insn_state *ins, int sizeflag)
{
  uint8_t *buf = ins->fetch->the_buffer;
  if (ins->codep <= buf && ins->fetch->fetched == 0)
    return -1;
  const char *name = nullptr;
  if (ins->prefixes || ins->fwait_prefix >= 0 || ins->rex
      || ins->last_rex2_prefix >= 0)
    name = prefix_name (ins->mode, buf[0], sizeflag);
  if (name != nullptr)
    print_styled_text (ins->info, dis_style_mnemonic, name);
  else
    {
      print_styled_text (ins->info, dis_style_assembler_directive, ".byte ");
      styled_printf (ins->info, dis_style_immediate, "%#x", buf[0]);
    }
  return 1;
}

bool
is_rounding_slot (const x86_opcode_entry *dp, int i)
{
  return dp->op[i].handler == i386_op_rounding;
}

int
print_insn (mirt_vma pc, disassemble_info *info, int intel_syntax)
{
  x86_insn_state ins_storage;
  x86_insn_state *ins = &ins_storage;
  memset (ins, 0, sizeof (*ins));
  x86_fetch_state fetch;
  memset (&fetch, 0, sizeof fetch);

  ins->info = info;
  ins->fetch = &fetch;
  ins->start_codep = ins->codep = fetch.the_buffer;
  ins->end_codep = ins->codep;
  ins->last_lock_prefix = ins->last_repz_prefix = ins->last_repnz_prefix = -1;
  ins->last_data_prefix = ins->last_addr_prefix = ins->last_rex_prefix = -1;
  ins->last_rex2_prefix = ins->last_seg_prefix = ins->fwait_prefix = -1;
  for (int i = 0; i < MAX_OPERANDS; i++)
    ins->op_index[i] = -1;
  ins->start_pc = pc;

  int sizeflag;
  if (info->mach & mirt_mach_i386_i386)
    {
      ins->mode = mode_32bit;
      sizeflag = AFLAG | DFLAG;
    }
  else if (info->mach == mirt_mach_i386_i8086)
    {
      ins->mode = mode_16bit;
      sizeflag = 0;
    }
  else
    {
      ins->mode = mode_64bit;
      sizeflag = AFLAG | DFLAG;
    }
  if (intel_syntax == -1)
    intel_syntax = (info->mach & mirt_mach_i386_intel_syntax) != 0;
  ins->intel_syntax = intel_syntax;
  ins->intel_mnemonic = false;

  i386_parse_options (ins, info->disassembler_options, &sizeflag);

  if (ins->intel_syntax)
    {
      ins->open_char = '[';
      ins->close_char = ']';
      ins->separator_char = '+';
      ins->scale_char = '*';
    }
  else
    {
      ins->open_char = '(';
      ins->close_char = ')';
      ins->separator_char = ',';
      ins->scale_char = ',';
    }

  info->bytes_per_line = 7;
  info->private_data = &fetch;
  fetch.start_address = pc;
  fetch.orig_sizeflag = sizeflag;
  fetch.fetched = 0;
  ins->obufp = ins->obuf;

  int result = 0;
  const x86_opcode_entry *dp = nullptr;
  int prefix_length = 0;
  int i;
  char *op_txt[MAX_OPERANDS];
  bool needcomma;

  switch (scan_prefixes (ins))
    {
    case scan_ok:
      break;
    case scan_print_prefixes:
      result = print_prefix_names (ins, sizeflag, MAX_PREFIXES);
      goto out;
    case scan_fetch_error:
      goto fetch_error_out;
    }

  ins->nr_prefixes = ins->codep - ins->start_codep;
  if (!i386_fetch_bytes (ins, ins->codep + 1))
    goto fetch_error_out;

  ins->two_source_ops = *ins->codep == 0x62 || *ins->codep == 0xc8;
  ins->bad_codep = ins->codep + 1;

  if ((ins->prefixes & PREFIX_FWAIT)
      && (*ins->codep < 0xd8 || *ins->codep > 0xdf))
    {
      /* The prefixes before the fwait stand alone, then fwait itself.  */
      int n = 0;
      for (i = 0; i < ins->fwait_prefix && i < MAX_PREFIXES; i++)
	if (ins->all_prefixes[i])
	  {
	    const char *name = prefix_name (ins->mode, ins->all_prefixes[i], sizeflag);
	    if (name != nullptr)
	      {
		print_styled_text (info, dis_style_mnemonic, name);
		print_styled_text (info, dis_style_text, " ");
		n++;
	      }
	  }
      print_styled_text (info, dis_style_mnemonic, "fwait");
      result = n + 1;
      goto out;
    }

  {
    const uint8_t *has_modrm;
    if (ins->last_rex2_prefix >= 0)
      {
	if (ins->rex2 & REX2_M)
	  {
	    dp = &x86_two_byte_map[*ins->codep];
	    has_modrm = x86_two_byte_has_modrm;
	  }
	else
	  {
	    dp = &x86_one_byte_map[*ins->codep];
	    has_modrm = x86_one_byte_has_modrm;
	  }
      }
    else if (*ins->codep == 0x0f)
      {
	if (!i386_fetch_bytes (ins, ins->codep + 2))
	  goto fetch_error_out;
	ins->codep++;
	dp = &x86_two_byte_map[*ins->codep];
	has_modrm = x86_two_byte_has_modrm;
      }
    else
      {
	dp = &x86_one_byte_map[*ins->codep];
	has_modrm = x86_one_byte_has_modrm;
      }
    ins->need_modrm = has_modrm[*ins->codep];
    ins->codep++;
    ins->end_codep = ins->codep;
  }

  if (ins->prefixes & PREFIX_DATA)
    sizeflag ^= DFLAG;
  if (ins->prefixes & PREFIX_ADDR)
    sizeflag ^= AFLAG;

  if (ins->need_modrm)
    {
      if (!i386_fetch_bytes (ins, ins->codep + 1))
	goto fetch_error_out;
      split_modrm (ins);
    }

  if (dp->name == nullptr && dp->op[0].mode == LINK_X87)
    {
      i386_fetch_sib (ins, sizeflag);
      if (!decode_x87 (ins, sizeflag))
	goto fetch_error_out;
    }
  else
    {
      dp = select_entry (ins, dp);
      if (dp == nullptr)
	goto fetch_error_out;

      if (ins->evex_type == evex_from_legacy && ins->vex.prefix == 0x66)
	sizeflag ^= DFLAG;
      if (ins->evex_type != evex_default)
	ins->vex.mask_register_specifier &= 3;
      else
	ins->vex.nf = false;

      i386_expand_template (ins, dp->name, sizeflag);
      i386_fetch_sib (ins, sizeflag);

      for (i = 0; i < MAX_OPERANDS; ++i)
	{
	  ins->obufp = ins->op_out[i];
	  ins->op_ad = MAX_OPERANDS - 1 - i;
	  if (dp->op[i].handler != nullptr
	      && !dp->op[i].handler (ins, dp->op[i].mode, sizeflag))
	    goto fetch_error_out;
	  if (i == 0 && ins->vex.evex)
	    {
	      if (ins->vex.mask_register_specifier)
		{
		  static const char *const kregs[8] = {
		    "%k0", "%k1", "%k2", "%k3", "%k4", "%k5", "%k6", "%k7" };
		  i386_append_text (ins, "{");
		  i386_append_register (ins, kregs[ins->vex.mask_register_specifier]);
		  i386_append_text (ins, "}");
		  if (ins->vex.zeroing)
		    i386_append_text (ins, "{z}");
		}
	      else if (ins->vex.zeroing)
		{
		  i386_append_text (ins, "{bad}");
		  continue;
		}
	      if ((ins->vex.zeroing && dp->op[0].mode == m_mask_reg)
		  || ((dp->op[0].mode == m_vsib_dword_index
		       || dp->op[0].mode == m_vsib_qword_index)
		      && (!ins->vex.mask_register_specifier || ins->vex.zeroing)))
		ins->illegal_masking = true;
	      if (ins->illegal_masking)
		i386_append_text (ins, "/(bad)");
	    }
	}

      if (ins->vex.nf)
	{
	  ins->obufp = ins->op_out[MAX_OPERANDS - 1] + strlen (ins->op_out[MAX_OPERANDS - 1]);
	  i386_append_text (ins, "{bad-nf}");
	}
      if (ins->modrm.mod == 3 && ins->vex.b && ins->evex_type == evex_default
	  && !(ins->evex_used & 1))
	{
	  static const char *const rc[4] = { "{rn-", "{rd-", "{ru-", "{rz-" };
	  for (i = 0; i < MAX_OPERANDS; ++i)
	    if (ins->op_out[i][0] == '\0')
	      {
		ins->obufp = ins->op_out[i];
		i386_append_text (ins, rc[ins->vex.ll]);
		i386_append_text (ins, "bad}");
		break;
	      }
	}
    }

  /* Branch information.  */
  info->insn_info_valid = 0;
  info->branch_delay_insns = 0;
  info->data_size = 0;
  info->insn_type = dis_noninsn;
  info->target = 0;
  info->target2 = 0;
  if (dp != nullptr)
    {
      int branch_mask = 0;
      for (i = 0; i < MAX_OPERANDS; i++)
	{
	  if (dp->op[i].handler == i386_op_rel || dp->op[i].handler == i386_op_indirect)
	    branch_mask |= 1;
	  else if (dp->op[i].handler == i386_fix_bnd
		   || (dp->op[i].handler == nullptr && dp->op[i].mode == 0))
	    branch_mask |= 2;
	  else if (dp->op[i].mode == m_cond_jump || dp->op[i].mode == m_loop_jcxz)
	    branch_mask |= 4;
	}
      if ((branch_mask & 3) == 3)
	{
	  if (branch_mask & 4)
	    info->insn_type = dis_condbranch;
	  else if (dp->name != nullptr && strncmp (dp->name, "call", 4) == 0)
	    info->insn_type = dis_jsr;
	  else
	    info->insn_type = dis_branch;
	}
    }

  /* Encodings whose fields contradict their entry.  */
  if (ins->vex.register_specifier != 0
      || (dp != nullptr && ins->last_rex2_prefix >= 0
	  && (dp->prefix_requirement & PREFIX_REX2_ILLEGAL)
	  && !(ins->rex2 & REX2_SPECIAL))
      || (dp != nullptr && prefix_requirement_fails (ins, dp)))
    {
      print_styled_text (info, dis_style_text, "(bad)");
      result = ins->end_codep - ins->start_codep;
      /* Prefixes and a vector prefix can reach past the longest
	 instruction the processor accepts; never claim more.  */
      if (result > MAX_INSN_LENGTH)
	result = MAX_INSN_LENGTH;
      goto out;
    }

  /* Prefixes the instruction did not consume.  */
  if (ins->rex != 0 && ins->vex_encoding == vex_none
      && (ins->rex & 0xf) == (ins->rex_used & 0xf) && ins->last_rex_prefix >= 0)
    {
      if (ins->rex_used & REX_OPCODE || (ins->rex & 0xf) != 0)
	ins->all_prefixes[ins->last_rex_prefix] = 0;
    }
  if (ins->last_rex_prefix >= 0 && ins->rex == REX_OPCODE
      && (ins->rex_used & REX_OPCODE))
    ins->all_prefixes[ins->last_rex_prefix] = 0;
  if (ins->last_rex2_prefix >= 0
      && ((ins->rex2 & REX2_SPECIAL)
	  || (((ins->rex2 & 7) & ~(ins->rex2_used & 7)) == 0
	      && (ins->rex & 0xf) == (ins->rex_used & 0xf)
	      && (ins->rex2 & 7) != 0)))
    ins->all_prefixes[ins->last_rex2_prefix] = 0;
  if (ins->last_seg_prefix >= 0 && ins->active_seg_prefix != 0
      && (ins->used_prefixes & ins->active_seg_prefix))
    ins->all_prefixes[ins->last_seg_prefix] = 0;
  if ((ins->prefixes & PREFIX_ADDR) && (ins->used_prefixes & PREFIX_ADDR)
      && ins->last_addr_prefix >= 0)
    ins->all_prefixes[ins->last_addr_prefix] = 0;
  if ((ins->prefixes & PREFIX_DATA) && (ins->used_prefixes & PREFIX_DATA)
      && ins->vex_encoding == vex_none && ins->last_data_prefix >= 0)
    ins->all_prefixes[ins->last_data_prefix] = 0;

  prefix_length = 0;
  for (i = 0; i < MAX_PREFIXES; i++)
    if (ins->all_prefixes[i])
      {
	const char *name = prefix_name (ins->mode, ins->all_prefixes[i],
					fetch.orig_sizeflag);
	ZANDLE_ASSERT (name != nullptr);
	if (ins->all_prefixes[i] == 0xd5)
	  {
	    styled_printf (info, dis_style_mnemonic, "{%s 0x%x} ", name,
			   ins->rex2_payload);
	    prefix_length += strlen (name) + 8;
	  }
	else
	  {
	    styled_printf (info, dis_style_mnemonic, "%s ", name);
	    prefix_length += strlen (name) + 1;
	  }
      }

  if (ins->codep - ins->start_codep > MAX_INSN_LENGTH)
    {
      print_styled_text (info, dis_style_text, "(bad)");
      result = MAX_INSN_LENGTH;
      goto out;
    }

  /* The mnemonic, padded to a column when operands follow.  */
  {
    bool any_operand = false;
    for (i = 0; i < MAX_OPERANDS; i++)
      if (ins->op_out[i][0])
	any_operand = true;
    size_t mlen = strlen (ins->obuf);
    if (any_operand)
      {
	for (size_t col = mlen + prefix_length; col < 6 && mlen + 1 < sizeof ins->obuf; col++)
	  ins->obuf[mlen++] = ' ';
	ins->obuf[mlen++] = ' ';
	ins->obuf[mlen] = '\0';
      }
    print_styled_text (info, dis_style_mnemonic, ins->obuf);
  }

  /* Operands, in the order of the syntax.  */
  {
    bool swap_rounding = false;
    if (ins->intel_syntax || ins->two_source_ops)
      {
	for (i = 0; i < MAX_OPERANDS; ++i)
	  op_txt[i] = ins->op_out[i];
	if (ins->intel_syntax && dp != nullptr && is_rounding_slot (dp, 2)
	    && dp->op[3].handler == i386_op_rm && dp->op[4].handler == nullptr)
	  {
	    op_txt[2] = ins->op_out[3];
	    op_txt[3] = ins->op_out[2];
	    swap_rounding = true;
	  }
	for (i = 0; i < (MAX_OPERANDS >> 1); ++i)
	  {
	    int j = MAX_OPERANDS - 1 - i;
	    std::swap (ins->op_index[i], ins->op_index[j]);
	    std::swap (ins->op_riprel[i], ins->op_riprel[j]);
	  }
      }
    else
      for (i = 0; i < MAX_OPERANDS; ++i)
	op_txt[MAX_OPERANDS - 1 - i] = ins->op_out[i];

    needcomma = false;
    for (i = 0; i < MAX_OPERANDS; ++i)
      if (*op_txt[i])
	{
	  bool attach = false;
	  if (ins->intel_syntax && dp != nullptr)
	    {
	      if (i == 2 && is_rounding_slot (dp, 2) && !swap_rounding)
		attach = true;
	      if (i == 3 && (is_rounding_slot (dp, 3) || swap_rounding))
		attach = true;
	    }
	  if (needcomma && !attach)
	    print_styled_text (info, dis_style_text, ",");
	  needcomma = true;
	  if (ins->op_index[i] != -1 && !ins->op_riprel[i])
	    {
	      mirt_vma target = ins->op_address[ins->op_index[i]];
	      if (info->insn_type != dis_noninsn)
		{
		  info->insn_info_valid = 1;
		  info->branch_delay_insns = 0;
		  info->data_size = 0;
		  info->target = target;
		  info->target2 = 0;
		}
	      info->print_address_func (target, info);
	    }
	  else
	    print_styled_text (info, dis_style_text, op_txt[i]);
	}

    for (i = 0; i < MAX_OPERANDS; i++)
      if (ins->op_index[i] != -1 && ins->op_riprel[i])
	{
	  print_styled_text (info, dis_style_comment_start, "        # ");
	  info->print_address_func ((mirt_vma) (ins->start_pc
						+ (ins->codep - ins->start_codep)
						+ ins->op_address[ins->op_index[i]]),
				    info);
	  break;
	}
  }
  result = ins->codep - ins->start_codep;
  goto out;

fetch_error_out:
  result = fetch_error_result (ins, fetch.orig_sizeflag);

out:
  info->private_data = nullptr;
  return result;
}

} // namespace

bool
i386_fetch_bytes (x86_insn_state *ins, const uint8_t *until)
{
  x86_fetch_state *f = ins->fetch;
  unsigned int needed = until - f->the_buffer;
  if (needed <= f->fetched)
    return true;
  int status = -1;
  mirt_vma addr = f->start_address + f->fetched;
  if (needed <= sizeof f->the_buffer)
    status = ins->info->read_memory_func (addr, f->the_buffer + f->fetched,
					  needed - f->fetched, ins->info);
  if (status != 0)
    {
      if (f->fetched == 0)
	ins->info->memory_error_func (status, addr, ins->info);
      return false;
    }
  f->fetched = needed;
  return true;
}

bool
i386_fetch_modrm (x86_insn_state *ins)
{
  if (!i386_fetch_bytes (ins, ins->codep + 1))
    return false;
  split_modrm (ins);
  return true;
}

void
i386_fetch_sib (x86_insn_state *ins, int sizeflag)
{
  if (ins->need_modrm && ((sizeflag & AFLAG) || ins->mode == mode_64bit)
      && ins->modrm.mod != 3 && ins->modrm.rm == 4)
    {
      if (!i386_fetch_bytes (ins, ins->codep + 2))
	{
	  /* The operand handler will see the failure itself.  */
	  ins->has_sib = false;
	  return;
	}
      ins->sib.index = (ins->codep[1] >> 3) & 7;
      ins->sib.scale = (ins->codep[1] >> 6) & 3;
      ins->sib.base = ins->codep[1] & 7;
      ins->has_sib = true;
    }
  else
    ins->has_sib = false;
}

int
print_insn_i386 (mirt_vma pc, disassemble_info *info)
{
  return print_insn (pc, info, -1);
}

int
print_insn_i386_att (mirt_vma pc, disassemble_info *info)
{
  return print_insn (pc, info, 0);
}

int
print_insn_i386_intel (mirt_vma pc, disassemble_info *info)
{
  return print_insn (pc, info, 1);
}
