/* Choosing a printer for an architecture, and the per-architecture
   set-up and release of a disassembly record.  */

#include "zandle/dis-asm.h"

#include <cstdlib>

namespace {

/* Picks the printer for one architecture from the byte order and the
   machine number.  */
typedef disassembler_ftype (*printer_selector) (bool big, unsigned long mach,
						mirt *abfd);

disassembler_ftype
select_i386 (bool, unsigned long, mirt *)
{
  return print_insn_i386;
}

struct dispatch_entry
{
  mirt_architecture arch;
  printer_selector select;
};

/* One row per architecture whose printer this library holds.  The
   printers of the other processors join this table as they are
   written; until then `disassembler` answers null for them, as it does
   for any architecture without a printer.  */
const dispatch_entry dispatch_table[] = {
  { mirt_arch_i386, select_i386 },
  { mirt_arch_iamcu, select_i386 },
};

} // namespace

disassembler_ftype
disassembler (mirt_architecture arch, bool big, unsigned long mach, mirt *abfd)
{
  for (const dispatch_entry &e : dispatch_table)
    if (e.arch == arch)
      return e.select (big, mach, abfd);
  return nullptr;
}

void
disassembler_usage (FILE *stream)
{
  /* Only the processors with options that this library holds print
     their help; the order is fixed with AArch64 first and BPF last.  */
  print_i386_disassembler_options (stream);
}

void
disassemble_init_for_target (disassemble_info *info)
{
  if (info == nullptr)
    return;
  switch (info->arch)
    {
    case mirt_arch_i386:
    case mirt_arch_iamcu:
    case mirt_arch_m68k:
    case mirt_arch_mips:
    case mirt_arch_arc:
    case mirt_arch_bpf:
    case mirt_arch_avr:
    case mirt_arch_loongarch:
      info->created_styled_output = true;
      break;
    case mirt_arch_metag:
    case mirt_arch_pru:
      info->disassembler_needs_relocs = true;
      break;
    case mirt_arch_tic4x:
      info->skip_zeroes = 32;
      break;
    case mirt_arch_ia64:
      info->skip_zeroes = 16;
      break;
    case mirt_arch_mep:
      info->skip_zeroes = 256;
      info->skip_zeroes_at_end = 0;
      break;
    default:
      break;
    }
}

void
disassemble_free_target (disassemble_info *info)
{
  if (info == nullptr)
    return;
  switch (info->arch)
    {
    case mirt_arch_powerpc:
    case mirt_arch_rs6000:
    case mirt_arch_arc:
    case mirt_arch_cris:
    case mirt_arch_mmix:
    case mirt_arch_nfp:
      free (info->private_data);
      break;
    default:
      break;
    }
}
