#include "tests/debugger/values/arch/values-test-arch.h"

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/values/type.h"
#include "mirt/arch-info.h"

namespace {

const char *
values_register_name (struct kivarch *, int)
{
  return "r0";
}

struct type *
values_register_type (struct kivarch *arch, int)
{
  return builtin_type (arch)->builtin_int64;
}

CORE_ADDR
values_skip_prologue (struct kivarch *, CORE_ADDR pc)
{
  return pc;
}

int
values_breakpoint_kind_from_pc (struct kivarch *, CORE_ADDR *)
{
  return 1;
}

enum return_value_convention
values_return_value (struct kivarch *, struct value *, struct type *,
		     struct regcache *, kiv_byte *, const kiv_byte *)
{
  return RETURN_VALUE_REGISTER_CONVENTION;
}

struct kivarch *
values_arch_init (struct kivarch_info info, struct kivarch_list *arches)
{
  struct kivarch_list *best = kivarch_list_lookup_by_info (arches, &info);
  if (best != nullptr)
    return best->kivarch;

  struct kivarch *arch = kivarch_alloc (&info, nullptr);
  set_kivarch_ptr_bit (arch, 64);
  set_kivarch_long_bit (arch, 64);
  set_kivarch_long_double_bit (arch, 128);
  set_kivarch_long_double_format (arch, floatformats_i387_ext);
  set_kivarch_char_signed (arch, 1);
  set_kivarch_num_regs (arch, 1);
  set_kivarch_register_name (arch, values_register_name);
  set_kivarch_register_type (arch, values_register_type);
  set_kivarch_skip_prologue (arch, values_skip_prologue);
  set_kivarch_inner_than (arch, core_addr_lessthan);
  set_kivarch_breakpoint_kind_from_pc (arch, values_breakpoint_kind_from_pc);
  set_kivarch_return_value (arch, values_return_value);
  return arch;
}

} /* namespace */

struct kivarch *
values_test_arch ()
{
  static struct kivarch *arch;
  if (arch == nullptr)
    {
      kivarch_register (mirt_arch_alpha, values_arch_init);
      struct kivarch_info info;
      info.mirt_arch_info = mirt_scan_arch ("alpha");
      info.byte_order = MIRT_ENDIAN_LITTLE;
      info.osabi = KIV_OSABI_NONE;
      arch = kivarch_find_by_info (info);
    }
  return arch;
}
