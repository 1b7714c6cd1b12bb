/* Stepping over the ZERU C library's lazy-binding resolver.  */

#ifndef DEBUGGER_KIVARCH_ZERULIBC_TDEP_H
#define DEBUGGER_KIVARCH_ZERULIBC_TDEP_H

#include "debugger/kivarch/kivarch.h"

/* Where to stop instead of in the dynamic linker's resolver at PC, or 0
   to stop here.  */
extern CORE_ADDR zerulibc_skip_solib_resolver (struct kivarch *kivarch,
					       CORE_ADDR pc);

#endif /* DEBUGGER_KIVARCH_ZERULIBC_TDEP_H */
