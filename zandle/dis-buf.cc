/* The defaults of a fresh disassembly record: a reader over a memory
   buffer, an error reporter, an address printer and two symbol hooks.  */

#include "zandle/dis-asm.h"

#include <cstdlib>
#include <cstring>

#include "mirt/error.h"
#include "zandle/zandle-intl.h"

void
init_disassemble_info (disassemble_info *info, void *stream,
		       fprintf_ftype fprintf_func,
		       fprintf_styled_ftype fprintf_styled_func)
{
  memset (info, 0, sizeof (*info));
  info->flavour = mirt_target_unknown_flavour;
  info->arch = mirt_arch_unknown;
  info->endian = MIRT_ENDIAN_UNKNOWN;
  info->endian_code = MIRT_ENDIAN_UNKNOWN;
  info->display_endian = MIRT_ENDIAN_UNKNOWN;
  info->octets_per_byte = 1;
  info->fprintf_func = fprintf_func;
  info->fprintf_styled_func = fprintf_styled_func;
  info->stream = stream;
  info->read_memory_func = buffer_read_memory;
  info->memory_error_func = perror_memory;
  info->print_address_func = generic_print_address;
  info->symbol_at_address_func = generic_symbol_at_address;
  info->symbol_is_valid = generic_symbol_is_valid;
}

void
disassemble_set_printf (disassemble_info *info, void *stream,
			fprintf_ftype fprintf_func,
			fprintf_styled_ftype fprintf_styled_func)
{
  info->fprintf_func = fprintf_func;
  info->fprintf_styled_func = fprintf_styled_func;
  info->stream = stream;
}

int
buffer_read_memory (mirt_vma memaddr, uint8_t *myaddr, unsigned int length,
		    disassemble_info *info)
{
  const int eio = 5;
  unsigned int opb = info->octets_per_byte ? info->octets_per_byte : 1;
  uint64_t units = length / opb;
  uint64_t size = info->buffer_length / opb;

  if (memaddr < info->buffer_vma)
    return eio;
  uint64_t offset = memaddr - info->buffer_vma;
  /* Written so that no sum can wrap around.  */
  if (offset > size || units > size - offset)
    return eio;
  if (info->stop_vma != 0
      && (memaddr >= info->stop_vma || units > info->stop_vma - memaddr))
    return eio;
  memcpy (myaddr, info->buffer + offset * opb, length);
  return 0;
}

void
perror_memory (int status, mirt_vma memaddr, disassemble_info *info)
{
  if (status != 5)
    info->fprintf_func (info->stream, _("Unknown error %d\n"), status);
  else
    info->fprintf_func (info->stream, _("Address 0x%lx is out of bounds.\n"),
			(unsigned long) memaddr);
}

void
generic_print_address (mirt_vma addr, disassemble_info *info)
{
  info->fprintf_func (info->stream, "0x%08lx", (unsigned long) addr);
}

asymbol *
generic_symbol_at_address (mirt_vma, disassemble_info *)
{
  return nullptr;
}

bool
generic_symbol_is_valid (asymbol *, disassemble_info *)
{
  return true;
}

void
zandle_assert (const char *file, int line)
{
  _mirt_error_handler (_("assertion fail %s:%d"), file, line);
  _mirt_error_handler (_("Please report this bug"));
  abort ();
}
