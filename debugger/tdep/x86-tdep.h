/* What the i386 and x86-64 back ends share.  */

#ifndef DEBUGGER_TDEP_X86_TDEP_H
#define DEBUGGER_TDEP_X86_TDEP_H

#include "kivsupport/print-utils.h"

/* Whether PC is in one of the thunks that replace indirect branches:
   "__x86_return_thunk", "__x86_indirect_thunk", or that name, "_" and
   one of REGISTER_NAMES[LO] .. REGISTER_NAMES[HI - 1].  */
extern bool x86_in_indirect_branch_thunk (CORE_ADDR pc,
					  const char *const *register_names,
					  int lo, int hi);

#endif /* DEBUGGER_TDEP_X86_TDEP_H */
