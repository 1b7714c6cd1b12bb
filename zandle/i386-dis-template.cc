/* x86 mnemonic templates: letters that add size suffixes, branch hints
   and pseudo-prefixes, and brace groups that spell a mnemonic
   differently in AT&T and Intel syntax.  */

#include <cstring>

#include "zandle/i386-dis-state.h"

namespace {

struct expander
{
  x86_insn_state *ins;
  int sizeflag;
  char *out;
  char *end;

  void put (char c)
  {
    if (out < end)
      *out++ = c;
  }
  void put (const char *s)
  {
    while (*s)
      put (*s++);
  }
  /* A piece in text style inside the mnemonic buffer.  */
  void put_text (const char *s)
  {
    put (STYLE_MARKER);
    put ('0');
    put (STYLE_MARKER);
    put (s);
    put (STYLE_MARKER);
    put ('1');
    put (STYLE_MARKER);
  }
};

bool
has_apx_high_regs (x86_insn_state *ins)
{
  return (ins->rex2 & 7) != 0;
}

bool
memory_operand (x86_insn_state *ins)
{
  return ins->need_modrm && ins->modrm.mod != 3;
}

} // namespace

bool
i386_expand_template (x86_insn_state *ins, const char *tmpl, int sizeflag)
{
  if (strncmp (tmpl, "(bad)", 5) == 0)
    {
      strcpy (ins->obuf, "(bad)");
      ins->mnemonicendp = ins->obuf + 5;
      return true;
    }

  expander e { ins, sizeflag, ins->obuf, ins->obuf + sizeof ins->obuf - 1 };
  bool cond = true;
  bool alt = false;
  bool evex_printed = false;
  int pending = 0;
  char coll[4];
  int ncoll = 0;
  const bool intel = ins->intel_syntax;
  const bool suffix_always = (sizeflag & SUFFIX_ALWAYS) != 0;
  const bool nd = ins->evex_type == evex_from_legacy && ins->vex.b;
  char last_char = 0;

  for (const char *p = tmpl; *p != '\0'; p++)
    {
      char c = *p;
      if (c == '%')
	{
	  pending++;
	  continue;
	}
      bool letter = (c >= 'A' && c <= 'Z') || c == '@' || c == '^';
      if (letter && pending > 0)
	{
	  ZANDLE_ASSERT (ncoll < 4);
	  coll[ncoll++] = c;
	  pending--;
	  continue;
	}
      char prefix = ncoll > 0 ? coll[ncoll - 1] : 0;
      ncoll = 0;

      if (!letter)
	{
	  switch (c)
	    {
	    case '{':
	      if (intel)
		{
		  while (*++p != '|')
		    ZANDLE_ASSERT (*p != '\0');
		  alt = true;
		}
	      continue;
	    case '|':
	      while (*++p != '}')
		ZANDLE_ASSERT (*p != '\0');
	      continue;
	    case '}':
	      alt = false;
	      continue;
	    case '!':
	      cond = false;
	      continue;
	    default:
	      if (ins->evex_type == evex_from_legacy && !nd && !evex_printed
		  && !has_apx_high_regs (ins) && !ins->vex.nf)
		{
		  e.put_text ("{evex} ");
		  evex_printed = true;
		}
	      e.put (c);
	      last_char = c;
	      continue;
	    }
	}

      switch (c)
	{
	case 'A':
	  if (intel)
	    break;
	  if ((memory_operand (ins) && !nd) || suffix_always)
	    e.put ('b');
	  break;
	case 'B':
	  if (prefix == 'L')
	    {
	      if (ins->mode == mode_64bit && !(ins->prefixes & PREFIX_ADDR))
		e.put ("abs");
	    }
	  if (intel)
	    break;
	  if (suffix_always)
	    e.put ('b');
	  break;
	case 'C':
	  if (intel && !alt)
	    break;
	  if ((ins->prefixes & PREFIX_DATA) || suffix_always)
	    {
	      if (sizeflag & DFLAG)
		e.put (intel ? 'd' : 'l');
	      else
		e.put (intel ? 'w' : 's');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	case 'D':
	  if (prefix == 'X')
	    {
	      if (ins->vex.evex && !ins->vex.w)
		e.put ("{bad}");
	      else
		e.put ('d');
	      break;
	    }
	  if (intel || !suffix_always)
	    break;
	  i386_used_rex (ins, REX_W);
	  if (memory_operand (ins))
	    e.put ('w');
	  else if (ins->rex & REX_W)
	    e.put ('q');
	  else
	    {
	      e.put ((sizeflag & DFLAG) ? 'l' : 'w');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	case 'E':
	  if (prefix == 'M')
	    {
	      if (memory_operand (ins) && !has_apx_high_regs (ins))
		e.put_text ("{evex} ");
	      evex_printed = true;
	      break;
	    }
	  if (prefix == 'X')
	    {
	      if (ins->vex.evex && !ins->vex.b && ins->vex.ll <= 1
		  && !has_apx_high_regs (ins)
		  && !(ins->modrm.mod == 3 && (ins->rex & REX_X))
		  && ins->vex.v && !ins->vex.mask_register_specifier
		  && (!ins->vex.w || strncmp (p + 1, "%DQ", 3) != 0))
		e.put_text ("{evex} ");
	      break;
	    }
	  if (ins->mode == mode_64bit)
	    e.put ((sizeflag & AFLAG) ? 'r' : 'e');
	  else if (sizeflag & AFLAG)
	    e.put ('e');
	  ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
	  break;
	case 'F':
	  if (prefix == 'N')
	    {
	      if (ins->vex.nf)
		{
		  e.put_text ("{nf} ");
		  ins->vex.nf = false;
		  evex_printed = true;
		}
	      else if (ins->evex_type == evex_from_vex && !has_apx_high_regs (ins)
		       && ins->vex.v)
		{
		  e.put_text ("{evex} ");
		  evex_printed = true;
		}
	      break;
	    }
	  if (prefix == 'C')
	    break;
	  if (intel)
	    break;
	  if ((ins->prefixes & PREFIX_ADDR) || suffix_always)
	    {
	      if (sizeflag & AFLAG)
		e.put (ins->mode == mode_64bit ? 'q' : 'l');
	      else
		e.put (ins->mode == mode_64bit ? 'l' : 'w');
	      ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
	    }
	  break;
	case 'G':
	  if (intel || !(suffix_always || last_char == 's'))
	    break;
	  if ((ins->rex & REX_W) || (sizeflag & DFLAG))
	    e.put ('l');
	  else
	    e.put ('w');
	  if (!(ins->rex & REX_W))
	    ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	  break;
	case 'H':
	  if (prefix == 'X')
	    {
	      e.put (ins->vex.w ? "{bad}" : "h");
	      break;
	    }
	  if (intel)
	    break;
	  if ((ins->prefixes & (PREFIX_CS | PREFIX_DS)) == PREFIX_CS
	      || (ins->prefixes & (PREFIX_CS | PREFIX_DS)) == PREFIX_DS)
	    {
	      int hint = ins->prefixes & (PREFIX_CS | PREFIX_DS);
	      ins->used_prefixes |= hint;
	      ins->active_seg_prefix = hint;
	      e.put (",p");
	      e.put (hint == PREFIX_DS ? 't' : 'n');
	    }
	  break;
	case 'K':
	  i386_used_rex (ins, REX_W);
	  e.put ((ins->rex & REX_W) ? 'q' : 'd');
	  break;
	case 'L':
	  if (intel || !suffix_always)
	    break;
	  e.put ((ins->rex & REX_W) ? 'q' : 'l');
	  break;
	case 'M':
	  if (ins->intel_mnemonic != cond)
	    e.put ('r');
	  break;
	case 'N':
	  if (ins->prefixes & PREFIX_FWAIT)
	    ins->used_prefixes |= PREFIX_FWAIT;
	  else
	    e.put ('n');
	  break;
	case 'O':
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    e.put ('o');
	  else
	    {
	      e.put ((intel && (sizeflag & DFLAG)) ? 'q' : 'd');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	case '@':
	  if (ins->mode == mode_64bit
	      && (ins->isa64 == isa_intel64 || (ins->rex & REX_W)
		  || !(ins->prefixes & PREFIX_DATA)))
	    {
	      if (suffix_always && !intel)
		e.put ('q');
	      break;
	    }
	  /* Fall through.  */
	case 'P':
	  if (prefix == 'L')
	    {
	      if ((ins->prefixes & PREFIX_DATA) || suffix_always
		  || (ins->rex & REX_W))
		{
		  i386_used_rex (ins, REX_W);
		  if (ins->rex & REX_W)
		    e.put ('q');
		  else if (!(sizeflag & DFLAG))
		    e.put ('w');
		  else
		    e.put (intel ? 'd' : 'l');
		  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
		}
	      break;
	    }
	  if (!cond && ins->last_rex2_prefix >= 0 && (ins->rex & REX_W))
	    {
	      e.put ('p');
	      ins->rex2 |= REX2_SPECIAL;
	    }
	  if (intel)
	    break;
	  if (!suffix_always
	      && (!cond || (ins->need_modrm && ins->modrm.mod == 3)))
	    break;
	  /* Fall through.  */
	case 'T':
	  if (intel && c == 'T' && !alt)
	    {
	      if (!(ins->prefixes & PREFIX_DATA) || (ins->rex & REX_W))
		break;
	    }
	  if ((ins->prefixes & PREFIX_DATA) && !(ins->rex & REX_W))
	    {
	      e.put ((sizeflag & DFLAG) ? (intel ? 'd' : 'l') : 'w');
	      ins->used_prefixes |= PREFIX_DATA;
	    }
	  else if (suffix_always && !intel)
	    {
	      if (ins->mode == mode_64bit)
		e.put ('q');
	      else
		e.put ((sizeflag & DFLAG) ? 'l' : 'w');
	    }
	  break;
	case 'Q':
	  if (prefix == 'D')
	    {
	      e.put (ins->vex.w ? 'q' : 'd');
	      break;
	    }
	  if (prefix == 'L')
	    {
	      if (cond)
		{
		  if (!suffix_always && ins->need_modrm && ins->modrm.mod == 3)
		    break;
		}
	      else if (ins->mode != mode_64bit)
		{
		  cond = true;
		  break;
		}
	      i386_used_rex (ins, REX_W);
	      if (ins->rex & REX_W)
		e.put ('q');
	      else if (suffix_always || (ins->mode == mode_64bit && cond))
		e.put (intel ? 'd' : 'l');
	      break;
	    }
	  if (intel && !alt)
	    break;
	  i386_used_rex (ins, REX_W);
	  if ((memory_operand (ins) && !nd) || suffix_always)
	    {
	      if (ins->rex & REX_W)
		e.put ('q');
	      else
		{
		  if (sizeflag & DFLAG)
		    e.put (intel ? 'd' : 'l');
		  else
		    e.put ('w');
		  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
		}
	    }
	  break;
	case 'R':
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    e.put ('q');
	  else if (sizeflag & DFLAG)
	    e.put (intel ? 'd' : 'l');
	  else
	    e.put ('w');
	  if (intel && p[1] == '\0'
	      && ((ins->rex & REX_W) || (sizeflag & DFLAG)))
	    e.put ('e');
	  if (!(ins->rex & REX_W))
	    ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	  break;
	case 'S':
	  if (prefix == 'X')
	    {
	      e.put ((ins->vex.evex && ins->vex.w) ? "{bad}" : "s");
	      break;
	    }
	  if (prefix == 'L')
	    {
	      if (ins->mode == mode_64bit && !(ins->prefixes & PREFIX_ADDR))
		e.put ("abs");
	    }
	  if (intel || !suffix_always)
	    break;
	  if (ins->rex & REX_W)
	    e.put ('q');
	  else
	    {
	      e.put ((sizeflag & DFLAG) ? 'l' : 'w');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	case 'V':
	  if (prefix == 'L')
	    {
	      if (ins->rex & REX_W)
		e.put ("abs");
	      if (intel || !suffix_always)
		break;
	      if (ins->rex & REX_W)
		e.put ('q');
	      else
		{
		  e.put ((sizeflag & DFLAG) ? 'l' : 'w');
		  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
		}
	      break;
	    }
	  if (prefix == 'X')
	    {
	      if (!ins->vex.evex)
		e.put_text ("{vex} ");
	      break;
	    }
	  if (ins->vex_encoding != vex_none)
	    e.put ('v');
	  break;
	case 'W':
	  if (prefix == 'B')
	    {
	      ZANDLE_ASSERT (ins->vex_encoding != vex_none);
	      e.put (ins->vex.w ? 'w' : 'b');
	      break;
	    }
	  if (prefix == 'X')
	    {
	      ZANDLE_ASSERT (ins->vex_encoding != vex_none);
	      e.put (ins->vex.w ? 'd' : 's');
	      break;
	    }
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    e.put (intel ? 'd' : 'l');
	  else
	    {
	      e.put ((sizeflag & DFLAG) ? 'w' : 'b');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	case 'X':
	  if (ins->vex_encoding != vex_none ? ins->vex.prefix == 0x66
	      : (ins->prefixes & PREFIX_DATA) != 0)
	    {
	      e.put ('d');
	      ins->used_prefixes |= PREFIX_DATA;
	    }
	  else
	    e.put ('s');
	  break;
	case 'Y':
	  if (prefix == 'X')
	    {
	      if (!intel && ins->vex_encoding != vex_none
		  && ((memory_operand (ins) && !ins->vex.b) || suffix_always))
		{
		  if (ins->vex.length == 128)
		    e.put ('x');
		  else if (ins->vex.length == 256)
		    e.put ('y');
		}
	      break;
	    }
	  if (ins->vex.mask_register_specifier)
	    ins->illegal_masking = true;
	  break;
	case 'Z':
	  if (prefix == 'X')
	    {
	      ZANDLE_ASSERT (ins->vex.evex);
	      if (!intel && ((memory_operand (ins) && !ins->vex.b) || suffix_always))
		e.put (ins->vex.length == 128 ? 'x' : ins->vex.length == 256 ? 'y' : 'z');
	      break;
	    }
	  ins->modrm.mod = 3;
	  if (!intel && suffix_always)
	    e.put (ins->mode == mode_64bit ? 'q' : 'l');
	  break;
	case 'U':
	  if (prefix == 'Z')
	    {
	      if (ins->vex.b)
		e.put_text ("zu");
	      break;
	    }
	  zandle_assert (__FILE__, __LINE__);
	case '^':
	  if (intel)
	    break;
	  if (ins->mode == mode_64bit && ins->isa64 == isa_intel64)
	    {
	      i386_used_rex (ins, REX_W);
	      if (ins->rex & REX_W)
		{
		  e.put ('q');
		  break;
		}
	    }
	  if ((ins->prefixes & PREFIX_DATA) || suffix_always)
	    {
	      e.put ((sizeflag & DFLAG) ? 'l' : 'w');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	  break;
	default:
	  zandle_assert (__FILE__, __LINE__);
	}
      last_char = c;
    }
  *e.out = '\0';
  ins->mnemonicendp = e.out;
  return true;
}
