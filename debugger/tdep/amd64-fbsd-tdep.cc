/* The FreeBSD OS ABI of x86-64: the architecture set-up.  */

#include "debugger/arch/x86-xstate.h"
#include "debugger/tdep/amd64-tdep.h"
#include "mirt/arch-info.h"

static void
amd64_fbsd_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  amd64_init_abi (info, kivarch,
		  amd64_target_description (X86_XSTATE_SSE_MASK, true));
}

void _initialize_amd64fbsd_tdep ();
void
_initialize_amd64fbsd_tdep ()
{
  kivarch_register_osabi (mirt_arch_i386, mirt_mach_x86_64,
			  KIV_OSABI_FREEBSD, amd64_fbsd_init_abi);
}
