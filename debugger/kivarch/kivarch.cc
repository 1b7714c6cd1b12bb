/* The architecture vector: allocation, release and the accessors that the
   component list does not generate.  */

#include "debugger/kivarch/kivarch-internal.h"

#include "debugger/top/utils.h"
#include "kivsupport/kiv-obstack.h"

unsigned int kivarch_debug = 0;

struct kivarch *
kivarch_alloc (const struct kivarch_info *info, kivarch_tdep_up tdep)
{
  struct kivarch *kivarch = new struct kivarch;

  kivarch->tdep = std::move (tdep);
  kivarch->arch_info = info->mirt_arch_info;
  kivarch->byte_order = info->byte_order;
  kivarch->byte_order_for_code = info->byte_order_for_code;
  kivarch->osabi = info->osabi;
  kivarch->target_desc = info->target_desc;
  return kivarch;
}

void
kivarch_free (struct kivarch *arch)
{
  kiv_assert (arch != NULL);
  kiv_assert (!arch->initialized_p);
  /* The private data goes first, then the per-architecture data of other
     subsystems in key order, then the obstack.  */
  arch->tdep.reset ();
  arch->registry_fields.clear_registry ();
  delete arch;
}

registry<kivarch> *
registry_accessor<kivarch>::get (struct kivarch *kivarch)
{
  return &kivarch->registry_fields;
}

const struct mirt_arch_info *
kivarch_mirt_arch_info (struct kivarch *kivarch)
{
  kiv_assert (kivarch != NULL);
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_mirt_arch_info called\n");
  return kivarch->arch_info;
}

enum mirt_endian
kivarch_byte_order (struct kivarch *kivarch)
{
  kiv_assert (kivarch != NULL);
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_byte_order called\n");
  return kivarch->byte_order;
}

enum mirt_endian
kivarch_byte_order_for_code (struct kivarch *kivarch)
{
  kiv_assert (kivarch != NULL);
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_byte_order_for_code called\n");
  return kivarch->byte_order_for_code;
}

enum kiv_osabi
kivarch_osabi (struct kivarch *kivarch)
{
  kiv_assert (kivarch != NULL);
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_osabi called\n");
  return kivarch->osabi;
}

const struct target_desc *
kivarch_target_desc (struct kivarch *kivarch)
{
  kiv_assert (kivarch != NULL);
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_target_desc called\n");
  return kivarch->target_desc;
}

kivarch_tdep_base *
kivarch_tdep_1 (struct kivarch *kivarch)
{
  if (kivarch_debug >= 2)
    kiv_printf (kiv_stdlog, "kivarch_tdep_1 called\n");
  return kivarch->tdep.get ();
}

bool
kivarch_initialized_p (struct kivarch *kivarch)
{
  return kivarch->initialized_p;
}

struct obstack *
kivarch_obstack (struct kivarch *kivarch)
{
  return &kivarch->obstack;
}

char *
kivarch_obstack_strdup (struct kivarch *kivarch, const char *string)
{
  return obstack_strdup (&kivarch->obstack, string);
}

/* Marks a vector initialised; the registry does it after verification.  */
void
kivarch_mark_initialized (struct kivarch *kivarch,
			  kivarch_dump_tdep_ftype *dump_tdep)
{
  kivarch->dump_tdep = dump_tdep;
  verify_kivarch (kivarch);
  kivarch->initialized_p = true;
}
