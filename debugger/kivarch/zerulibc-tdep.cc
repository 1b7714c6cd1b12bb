/* Stepping over the ZERU C library's lazy-binding resolver.  */

#include "debugger/kivarch/zerulibc-tdep.h"

#include "debugger/kivarch/frame-links.h"
#include "debugger/objfiles/minsyms.h"

CORE_ADDR
zerulibc_skip_solib_resolver (struct kivarch *kivarch, CORE_ADDR pc)
{
  /* A call through the PLT enters _dl_runtime_resolve, which calls
     _dl_fixup (fixup in older libraries) to bind the symbol and then
     jumps to the function.  Stepping stops at the caller instead of in
     the binding code.  */
  bound_minimal_symbol resolver
    = lookup_bound_minimal_symbol ("_dl_runtime_resolve");

  if (resolver.minsym == nullptr)
    return 0;

  bound_minimal_symbol fixup
    = lookup_minimal_symbol ("_dl_fixup", nullptr, resolver.objfile);
  if (fixup.minsym == nullptr)
    fixup = lookup_minimal_symbol ("fixup", nullptr, resolver.objfile);

  if (fixup.minsym != nullptr && fixup.value_address () == pc)
    return caller_pc_of_current_frame ();

  return 0;
}
