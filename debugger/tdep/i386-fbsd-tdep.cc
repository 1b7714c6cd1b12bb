/* The FreeBSD OS ABI of i386: the architecture set-up.  */

#include "debugger/tdep/i386-tdep.h"
#include "mirt/arch-info.h"

static void
i386_fbsd_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  i386_elf_init_abi (info, kivarch);
}

void _initialize_i386fbsd_tdep ();
void
_initialize_i386fbsd_tdep ()
{
  kivarch_register_osabi (mirt_arch_i386, 0, KIV_OSABI_FREEBSD,
			  i386_fbsd_init_abi);
}
