/* Strong references to the vectors this library builds.

   The target list refers to every known vector weakly, so that formats
   without a back end drop out; but a weak reference does not pull a back
   end's object file out of the static library.  The list's own file
   refers to this table, which refers to each built vector strongly, so
   every program that recognises files links every built back end.  */

#include "mirt/mirt.h"

#define MIRT_BUILT_VECTOR(id) extern const mirt_target id;
#include "mirt/target-built.def"
#undef MIRT_BUILT_VECTOR

extern const mirt_target *const _mirt_built_vectors[] = {
#define MIRT_BUILT_VECTOR(id) &id,
#include "mirt/target-built.def"
#undef MIRT_BUILT_VECTOR
  nullptr
};
