/* What the i386 and x86-64 back ends share: the test for the
   speculative-execution mitigation thunks.  */

#include "debugger/tdep/x86-tdep.h"

#include <cstring>

#include "debugger/objfiles/minsyms.h"

bool
x86_in_indirect_branch_thunk (CORE_ADDR pc, const char *const *register_names,
			      int lo, int hi)
{
  bound_minimal_symbol bmfun = lookup_minimal_symbol_by_pc (pc);
  if (bmfun.minsym == nullptr)
    return false;

  const char *name = bmfun.minsym->linkage_name ();
  if (name == nullptr)
    return false;

  /* The return thunk.  */
  if (strcmp (name, "__x86_return_thunk") == 0)
    return true;

  static const char prefix[] = "__x86_indirect_thunk";
  if (strncmp (name, prefix, strlen (prefix)) != 0)
    return false;

  const char *rest = name + strlen (prefix);

  /* The thunk through the stack.  */
  if (*rest == '\0')
    return true;

  /* The thunks through one register: "_" and the register's name.  */
  if (*rest != '_' || lo >= hi)
    return false;
  rest++;

  for (int i = lo; i < hi; i++)
    if (strcmp (rest, register_names[i]) == 0)
      return true;

  return false;
}
