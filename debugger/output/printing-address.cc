/* Addresses as text, masked to the architecture's address width.  Kept
   apart so that only code that prints addresses needs the architecture
   framework.  */

#include "kivsupport/print-utils.h"
#include "debugger/output/ui-out.h"
#include "debugger/cli/cli-style.h"
#include "debugger/top/utils.h"

extern int kivarch_addr_bit (kivarch *arch);

static int
address_width (kivarch *arch)
{
  return kivarch_addr_bit (arch);
}

static uint64_t
mask_address (kivarch *arch, uint64_t addr)
{
  int addr_bit = address_width (arch);
  if (addr_bit < 64)
    addr &= ((uint64_t) 1 << addr_bit) - 1;
  return addr;
}

const char *
paddress (kivarch *arch, uint64_t addr)
{
  return hex_string (mask_address (arch, addr));
}

const char *
print_core_address (kivarch *arch, uint64_t address)
{
  int addr_bit = address_width (arch);
  return hex_string_custom (mask_address (arch, address),
			    addr_bit <= 32 ? 8 : 16);
}

void
ui_out::field_core_addr (const char *fldname, struct kivarch *arch,
			 uint64_t address)
{
  field_string (fldname, print_core_address (arch, address),
		address_style.style ());
}
