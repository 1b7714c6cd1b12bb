/* The x86 printer's options: mode, syntax, mnemonic flavour, address
   and operand size, and the ISA variant; and their help text.  */

#include <cstring>

#include "zandle/i386-dis-state.h"
#include "zandle/zandle-intl.h"

namespace {

bool
starts_with (const char *piece, const char *option)
{
  return strncmp (piece, option, strlen (option)) == 0;
}

void
set_sizeflag (x86_insn_state *ins, int *sizeflag, int set, int clear)
{
  (void) ins;
  *sizeflag = (*sizeflag | set) & ~clear;
}

} // namespace

void
i386_parse_options (x86_insn_state *ins, const char *p, int *sizeflag)
{
  if (p == nullptr)
    return;
  while (*p != '\0')
    {
      if (starts_with (p, "amd64"))
	ins->isa64 = isa_amd64;
      else if (starts_with (p, "intel64"))
	ins->isa64 = isa_intel64;
      else if (starts_with (p, "x86-64"))
	{
	  ins->mode = mode_64bit;
	  set_sizeflag (ins, sizeflag, AFLAG | DFLAG, 0);
	}
      else if (starts_with (p, "i386"))
	{
	  ins->mode = mode_32bit;
	  set_sizeflag (ins, sizeflag, AFLAG | DFLAG, 0);
	}
      else if (starts_with (p, "i8086"))
	{
	  ins->mode = mode_16bit;
	  set_sizeflag (ins, sizeflag, 0, AFLAG | DFLAG);
	}
      else if (starts_with (p, "intel"))
	{
	  if (starts_with (p + 5, "-mnemonic"))
	    ins->intel_mnemonic = true;
	  else
	    ins->intel_syntax = true;
	}
      else if (starts_with (p, "att"))
	{
	  ins->intel_syntax = false;
	  if (starts_with (p + 3, "-mnemonic"))
	    ins->intel_mnemonic = false;
	}
      else if (starts_with (p, "addr"))
	{
	  if (ins->mode == mode_64bit)
	    {
	      if (p[4] == '3' && p[5] == '2')
		set_sizeflag (ins, sizeflag, 0, AFLAG);
	      else if (p[4] == '6' && p[5] == '4')
		set_sizeflag (ins, sizeflag, AFLAG, 0);
	    }
	  else
	    {
	      if (p[4] == '1' && p[5] == '6')
		set_sizeflag (ins, sizeflag, 0, AFLAG);
	      else if (p[4] == '3' && p[5] == '2')
		set_sizeflag (ins, sizeflag, AFLAG, 0);
	    }
	}
      else if (starts_with (p, "data"))
	{
	  if (p[4] == '1' && p[5] == '6')
	    set_sizeflag (ins, sizeflag, 0, DFLAG);
	  else if (p[4] == '3' && p[5] == '2')
	    set_sizeflag (ins, sizeflag, DFLAG, 0);
	}
      else if (starts_with (p, "suffix"))
	set_sizeflag (ins, sizeflag, SUFFIX_ALWAYS, 0);

      p = strchr (p, ',');
      if (p == nullptr)
	break;
      p++;
    }
}

void
print_i386_disassembler_options (FILE *stream)
{
  fprintf (stream, _("\n\
The following i386/x86-64 specific disassembler options are supported for use\n\
with the -M switch (multiple options should be separated by commas):\n"));
  fprintf (stream, _("  x86-64      Disassemble in 64bit mode\n"));
  fprintf (stream, _("  i386        Disassemble in 32bit mode\n"));
  fprintf (stream, _("  i8086       Disassemble in 16bit mode\n"));
  fprintf (stream, _("  att         Display instruction in AT&T syntax\n"));
  fprintf (stream, _("  intel       Display instruction in Intel syntax\n"));
  fprintf (stream, _("  att-mnemonic  (AT&T syntax only)\n"
		     "              Display instruction with AT&T mnemonic\n"));
  fprintf (stream, _("  intel-mnemonic  (AT&T syntax only)\n"
		     "              Display instruction with Intel mnemonic\n"));
  fprintf (stream, _("  addr64      Assume 64bit address size\n"));
  fprintf (stream, _("  addr32      Assume 32bit address size\n"));
  fprintf (stream, _("  addr16      Assume 16bit address size\n"));
  fprintf (stream, _("  data32      Assume 32bit data size\n"));
  fprintf (stream, _("  data16      Assume 16bit data size\n"));
  fprintf (stream, _("  suffix      Always display instruction suffix in AT&T syntax\n"));
  fprintf (stream, _("  amd64       Display instruction in AMD64 ISA\n"));
  fprintf (stream, _("  intel64     Display instruction in Intel64 ISA\n"));
}
