/* x86 mnemonic templates: letters that add size suffixes, branch hints
   and pseudo-prefixes, and brace groups that spell a mnemonic
   differently in AT&T and Intel syntax.  */

#include <cstring>

#include "zandle/i386-dis-state.h"

namespace {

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

/* One expansion of a template into the mnemonic buffer.  A letter may
   follow other letters after its "%" (as in "%LQ"): the last of those is
   its prefix, which picks one of the letter families below.  */
class expander
{
public:
  expander (x86_insn_state *ins, int sizeflag)
    : ins (ins), sizeflag (sizeflag), out (ins->obuf),
      end (ins->obuf + sizeof ins->obuf - 1),
      intel (ins->intel_syntax),
      suffix_always ((sizeflag & SUFFIX_ALWAYS) != 0),
      nd (ins->evex_type == evex_from_legacy && ins->vex.b)
  {
  }

  void run (const char *tmpl);

private:
  x86_insn_state *ins;
  int sizeflag;
  char *out;
  char *end;
  const bool intel;
  const bool suffix_always;
  /* An APX new-data-destination form.  */
  const bool nd;
  /* The template position, for letters that look ahead.  */
  const char *p = nullptr;
  /* "!" seen: the letters that follow take their other meaning.  */
  bool cond = true;
  /* In the Intel alternative of a brace group.  */
  bool alt = false;
  bool evex_printed = false;
  char last_char = 0;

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

  void plain_char (char c);
  void letter (char c, char prefix);
  bool vector_letter (char c);
  bool long_letter (char c);
  bool pseudo_prefix_letter (char c, char prefix);
  void size_letter (char c);
  void other_letter (char c);
};

void
expander::run (const char *tmpl)
{
  int pending = 0;
  char coll[4];
  int ncoll = 0;

  for (p = tmpl; *p != '\0'; p++)
    {
      char c = *p;
      if (c == '%')
	{
	  pending++;
	  continue;
	}
      bool is_letter = (c >= 'A' && c <= 'Z') || c == '@' || c == '^';
      if (is_letter && pending > 0)
	{
	  ZANDLE_ASSERT (ncoll < 4);
	  coll[ncoll++] = c;
	  pending--;
	  continue;
	}
      char prefix = ncoll > 0 ? coll[ncoll - 1] : 0;
      ncoll = 0;

      if (!is_letter)
	plain_char (c);
      else
	{
	  letter (c, prefix);
	  last_char = c;
	}
    }
  *out = '\0';
  ins->mnemonicendp = out;
}

/* Brace groups, "!", and the text of the mnemonic itself.  */
void
expander::plain_char (char c)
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
      return;
    case '|':
      while (*++p != '}')
	ZANDLE_ASSERT (*p != '\0');
      return;
    case '}':
      alt = false;
      return;
    case '!':
      cond = false;
      return;
    default:
      if (ins->evex_type == evex_from_legacy && !nd && !evex_printed
	  && !has_apx_high_regs (ins) && !ins->vex.nf)
	{
	  put_text ("{evex} ");
	  evex_printed = true;
	}
      put (c);
      last_char = c;
      return;
    }
}

void
expander::letter (char c, char prefix)
{
  switch (prefix)
    {
    case 'X':
      if (vector_letter (c))
	return;
      break;
    case 'L':
      if (long_letter (c))
	return;
      break;
    case 0:
      break;
    default:
      if (pseudo_prefix_letter (c, prefix))
	return;
      break;
    }
  switch (c)
    {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'K': case 'L':
    case 'O': case 'Q': case 'R': case 'S': case 'T': case 'P': case '@':
    case 'W': case 'Z': case '^':
      size_letter (c);
      return;
    default:
      other_letter (c);
      return;
    }
}

/* After "X": the vector forms, element sizes and the vector length.  */
bool
expander::vector_letter (char c)
{
  switch (c)
    {
    case 'D':
      if (ins->vex.evex && !ins->vex.w)
	put ("{bad}");
      else
	put ('d');
      return true;
    case 'E':
      if (ins->vex.evex && !ins->vex.b && ins->vex.ll <= 1
	  && !has_apx_high_regs (ins)
	  && !(ins->modrm.mod == 3 && (ins->rex & REX_X))
	  && ins->vex.v && !ins->vex.mask_register_specifier
	  && (!ins->vex.w || strncmp (p + 1, "%DQ", 3) != 0))
	put_text ("{evex} ");
      return true;
    case 'H':
      put (ins->vex.w ? "{bad}" : "h");
      return true;
    case 'S':
      put ((ins->vex.evex && ins->vex.w) ? "{bad}" : "s");
      return true;
    case 'V':
      if (!ins->vex.evex)
	put_text ("{vex} ");
      return true;
    case 'W':
      ZANDLE_ASSERT (ins->vex_encoding != vex_none);
      put (ins->vex.w ? 'd' : 's');
      return true;
    case 'Y':
      if (!intel && ins->vex_encoding != vex_none
	  && ((memory_operand (ins) && !ins->vex.b) || suffix_always))
	{
	  if (ins->vex.length == 128)
	    put ('x');
	  else if (ins->vex.length == 256)
	    put ('y');
	}
      return true;
    case 'Z':
      ZANDLE_ASSERT (ins->vex.evex);
      if (!intel && ((memory_operand (ins) && !ins->vex.b) || suffix_always))
	put (ins->vex.length == 128 ? 'x' : ins->vex.length == 256 ? 'y' : 'z');
      return true;
    default:
      return false;
    }
}

/* After "L": the long forms.  False when the plain letter follows.  */
bool
expander::long_letter (char c)
{
  switch (c)
    {
    case 'B':
    case 'S':
      /* "abs", then the plain letter's suffix.  */
      if (ins->mode == mode_64bit && !(ins->prefixes & PREFIX_ADDR))
	put ("abs");
      return false;
    case 'P':
      if ((ins->prefixes & PREFIX_DATA) || suffix_always
	  || (ins->rex & REX_W))
	{
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    put ('q');
	  else if (!(sizeflag & DFLAG))
	    put ('w');
	  else
	    put (intel ? 'd' : 'l');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      return true;
    case 'Q':
      if (cond)
	{
	  if (!suffix_always && ins->need_modrm && ins->modrm.mod == 3)
	    return true;
	}
      else if (ins->mode != mode_64bit)
	{
	  cond = true;
	  return true;
	}
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	put ('q');
      else if (suffix_always || (ins->mode == mode_64bit && cond))
	put (intel ? 'd' : 'l');
      return true;
    case 'V':
      if (ins->rex & REX_W)
	put ("abs");
      if (intel || !suffix_always)
	return true;
      if (ins->rex & REX_W)
	put ('q');
      else
	{
	  put ((sizeflag & DFLAG) ? 'l' : 'w');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      return true;
    default:
      return false;
    }
}

/* After "M", "N", "C", "D", "B" or "Z": pseudo-prefixes ({evex}, {nf},
   zu) and the forms sized by VEX.W.  False when the plain letter
   follows.  */
bool
expander::pseudo_prefix_letter (char c, char prefix)
{
  if (prefix == 'M' && c == 'E')
    {
      if (memory_operand (ins) && !has_apx_high_regs (ins))
	put_text ("{evex} ");
      evex_printed = true;
      return true;
    }
  if (prefix == 'N' && c == 'F')
    {
      if (ins->vex.nf)
	{
	  put_text ("{nf} ");
	  ins->vex.nf = false;
	  evex_printed = true;
	}
      else if (ins->evex_type == evex_from_vex && !has_apx_high_regs (ins)
	       && ins->vex.v)
	{
	  put_text ("{evex} ");
	  evex_printed = true;
	}
      return true;
    }
  if (prefix == 'C' && c == 'F')
    return true;
  if (prefix == 'D' && c == 'Q')
    {
      put (ins->vex.w ? 'q' : 'd');
      return true;
    }
  if (prefix == 'B' && c == 'W')
    {
      ZANDLE_ASSERT (ins->vex_encoding != vex_none);
      put (ins->vex.w ? 'w' : 'b');
      return true;
    }
  if (prefix == 'Z' && c == 'U')
    {
      if (ins->vex.b)
	put_text ("zu");
      return true;
    }
  return false;
}

/* The operand-size suffixes of AT&T syntax (and the few that Intel
   syntax keeps).  */
void
expander::size_letter (char c)
{
  switch (c)
    {
    case 'A':
      if (intel)
	break;
      if ((memory_operand (ins) && !nd) || suffix_always)
	put ('b');
      break;
    case 'B':
      if (intel)
	break;
      if (suffix_always)
	put ('b');
      break;
    case 'C':
      if (intel && !alt)
	break;
      if ((ins->prefixes & PREFIX_DATA) || suffix_always)
	{
	  if (sizeflag & DFLAG)
	    put (intel ? 'd' : 'l');
	  else
	    put (intel ? 'w' : 's');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case 'D':
      if (intel || !suffix_always)
	break;
      i386_used_rex (ins, REX_W);
      if (memory_operand (ins))
	put ('w');
      else if (ins->rex & REX_W)
	put ('q');
      else
	{
	  put ((sizeflag & DFLAG) ? 'l' : 'w');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case 'G':
      if (intel || !(suffix_always || last_char == 's'))
	break;
      if ((ins->rex & REX_W) || (sizeflag & DFLAG))
	put ('l');
      else
	put ('w');
      if (!(ins->rex & REX_W))
	ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case 'K':
      i386_used_rex (ins, REX_W);
      put ((ins->rex & REX_W) ? 'q' : 'd');
      break;
    case 'L':
      if (intel || !suffix_always)
	break;
      put ((ins->rex & REX_W) ? 'q' : 'l');
      break;
    case 'O':
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	put ('o');
      else
	{
	  put ((intel && (sizeflag & DFLAG)) ? 'q' : 'd');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case '@':
      if (ins->mode == mode_64bit
	  && (ins->isa64 == isa_intel64 || (ins->rex & REX_W)
	      || !(ins->prefixes & PREFIX_DATA)))
	{
	  if (suffix_always && !intel)
	    put ('q');
	  break;
	}
      /* Fall through.  */
    case 'P':
      if (!cond && ins->last_rex2_prefix >= 0 && (ins->rex & REX_W))
	{
	  put ('p');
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
	  put ((sizeflag & DFLAG) ? (intel ? 'd' : 'l') : 'w');
	  ins->used_prefixes |= PREFIX_DATA;
	}
      else if (suffix_always && !intel)
	{
	  if (ins->mode == mode_64bit)
	    put ('q');
	  else
	    put ((sizeflag & DFLAG) ? 'l' : 'w');
	}
      break;
    case 'Q':
      if (intel && !alt)
	break;
      i386_used_rex (ins, REX_W);
      if ((memory_operand (ins) && !nd) || suffix_always)
	{
	  if (ins->rex & REX_W)
	    put ('q');
	  else
	    {
	      if (sizeflag & DFLAG)
		put (intel ? 'd' : 'l');
	      else
		put ('w');
	      ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	    }
	}
      break;
    case 'R':
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	put ('q');
      else if (sizeflag & DFLAG)
	put (intel ? 'd' : 'l');
      else
	put ('w');
      if (intel && p[1] == '\0'
	  && ((ins->rex & REX_W) || (sizeflag & DFLAG)))
	put ('e');
      if (!(ins->rex & REX_W))
	ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
      break;
    case 'S':
      if (intel || !suffix_always)
	break;
      if (ins->rex & REX_W)
	put ('q');
      else
	{
	  put ((sizeflag & DFLAG) ? 'l' : 'w');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case 'W':
      i386_used_rex (ins, REX_W);
      if (ins->rex & REX_W)
	put (intel ? 'd' : 'l');
      else
	{
	  put ((sizeflag & DFLAG) ? 'w' : 'b');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    case 'Z':
      ins->modrm.mod = 3;
      if (!intel && suffix_always)
	put (ins->mode == mode_64bit ? 'q' : 'l');
      break;
    case '^':
      if (intel)
	break;
      if (ins->mode == mode_64bit && ins->isa64 == isa_intel64)
	{
	  i386_used_rex (ins, REX_W);
	  if (ins->rex & REX_W)
	    {
	      put ('q');
	      break;
	    }
	}
      if ((ins->prefixes & PREFIX_DATA) || suffix_always)
	{
	  put ((sizeflag & DFLAG) ? 'l' : 'w');
	  ins->used_prefixes |= ins->prefixes & PREFIX_DATA;
	}
      break;
    default:
      zandle_assert (__FILE__, __LINE__);
    }
}

/* Address-size letters, branch hints, fwait, the Intel mnemonic switch,
   the "v" of VEX forms, the packed-single/double letter and masking.  */
void
expander::other_letter (char c)
{
  switch (c)
    {
    case 'E':
      if (ins->mode == mode_64bit)
	put ((sizeflag & AFLAG) ? 'r' : 'e');
      else if (sizeflag & AFLAG)
	put ('e');
      ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
      break;
    case 'F':
      if (intel)
	break;
      if ((ins->prefixes & PREFIX_ADDR) || suffix_always)
	{
	  if (sizeflag & AFLAG)
	    put (ins->mode == mode_64bit ? 'q' : 'l');
	  else
	    put (ins->mode == mode_64bit ? 'l' : 'w');
	  ins->used_prefixes |= ins->prefixes & PREFIX_ADDR;
	}
      break;
    case 'H':
      if (intel)
	break;
      if ((ins->prefixes & (PREFIX_CS | PREFIX_DS)) == PREFIX_CS
	  || (ins->prefixes & (PREFIX_CS | PREFIX_DS)) == PREFIX_DS)
	{
	  int hint = ins->prefixes & (PREFIX_CS | PREFIX_DS);
	  ins->used_prefixes |= hint;
	  ins->active_seg_prefix = hint;
	  put (",p");
	  put (hint == PREFIX_DS ? 't' : 'n');
	}
      break;
    case 'M':
      if (ins->intel_mnemonic != cond)
	put ('r');
      break;
    case 'N':
      if (ins->prefixes & PREFIX_FWAIT)
	ins->used_prefixes |= PREFIX_FWAIT;
      else
	put ('n');
      break;
    case 'V':
      if (ins->vex_encoding != vex_none)
	put ('v');
      break;
    case 'X':
      if (ins->vex_encoding != vex_none ? ins->vex.prefix == 0x66
	  : (ins->prefixes & PREFIX_DATA) != 0)
	{
	  put ('d');
	  ins->used_prefixes |= PREFIX_DATA;
	}
      else
	put ('s');
      break;
    case 'Y':
      if (ins->vex.mask_register_specifier)
	ins->illegal_masking = true;
      break;
    default:
      zandle_assert (__FILE__, __LINE__);
    }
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
  expander (ins, sizeflag).run (tmpl);
  return true;
}
