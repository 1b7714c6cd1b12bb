/* The definition of the architecture vector, for the code that allocates,
   verifies and dumps it and for its generated accessors.  Nothing else
   includes this header: the rest of the debugger goes through the
   accessors.  */

#ifndef DEBUGGER_KIVARCH_KIVARCH_INTERNAL_H
#define DEBUGGER_KIVARCH_KIVARCH_INTERNAL_H

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/reggroups.h"
#include "kivsupport/kiv-obstack.h"
#include "kivsupport/registry.h"

/* Headers that components' defaults and whole types come from.  */
#include "debugger/kivarch/kivarch-needs.inc"

struct kivarch
{
  bool initialized_p = false;
  auto_obstack obstack;
  registry<kivarch> registry_fields;

  /* Copied from the request; no setters.  */
  const struct mirt_arch_info *arch_info = nullptr;
  enum mirt_endian byte_order = MIRT_ENDIAN_UNKNOWN;
  enum mirt_endian byte_order_for_code = MIRT_ENDIAN_UNKNOWN;
  enum kiv_osabi osabi = KIV_OSABI_UNKNOWN;
  const struct target_desc *target_desc = nullptr;

  kivarch_tdep_up tdep;
  kivarch_dump_tdep_ftype *dump_tdep = nullptr;

#include "debugger/kivarch/kivarch-fields.inc"
};

/* Check a new vector, store its post-defaults, and report every problem
   in one internal error.  */
extern void verify_kivarch (struct kivarch *kivarch);

#endif /* DEBUGGER_KIVARCH_KIVARCH_INTERNAL_H */
