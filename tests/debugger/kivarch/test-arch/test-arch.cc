/* The test architecture family.  */

#include "tests/debugger/kivarch/test-arch/test-arch.h"

#include <cstring>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/values/type.h"
#include "mirt/arch-info.h"

namespace
{

struct test_arch_tdep : kivarch_tdep_base
{
  struct type *vector_type = nullptr;
};

int new_vectors;

const char *const register_names[] =
{
  "r0", "r1", "sp", "pc", "v0", "f0", "", "w0"
};

const char *
test_register_name (struct kivarch *arch, int regnum)
{
  return register_names[regnum];
}

struct type *
test_register_type (struct kivarch *arch, int regnum)
{
  const struct builtin_type *bt = builtin_type (arch);
  switch (regnum)
    {
    case TEST_R0_REGNUM:
    case TEST_R1_REGNUM:
      return bt->builtin_int64;
    case TEST_SP_REGNUM:
      return bt->builtin_data_ptr;
    case TEST_PC_REGNUM:
      return bt->builtin_func_ptr;
    case TEST_V0_REGNUM:
      {
	test_arch_tdep *tdep = kivarch_tdep<test_arch_tdep> (arch);
	if (tdep->vector_type == nullptr)
	  tdep->vector_type = init_vector_type (bt->builtin_float, 4);
	return tdep->vector_type;
      }
    case TEST_F0_REGNUM:
      return bt->builtin_double;
    case TEST_HIDDEN_REGNUM:
      return bt->builtin_int32;
    default:
      return bt->builtin_int32;
    }
}

CORE_ADDR
test_skip_prologue (struct kivarch *arch, CORE_ADDR pc)
{
  return pc + 4;
}

int
test_breakpoint_kind_from_pc (struct kivarch *arch, CORE_ADDR *pcptr)
{
  return 1;
}

const kiv_byte test_breakpoint[] = { 0xcc };

const kiv_byte *
test_sw_breakpoint_from_kind (struct kivarch *arch, int kind, int *size)
{
  *size = sizeof (test_breakpoint);
  return test_breakpoint;
}

enum return_value_convention
test_return_value (struct kivarch *arch, struct value *function,
		   struct type *valtype, struct regcache *regcache,
		   kiv_byte *readbuf, const kiv_byte *writebuf)
{
  return RETURN_VALUE_REGISTER_CONVENTION;
}

/* w0 is the low half of r0.  */
enum register_status
test_pseudo_register_read (struct kivarch *arch, readable_regcache *regcache,
			   int regnum, kiv_byte *buf)
{
  kiv_byte raw[8];
  enum register_status status = regcache->raw_read (TEST_R0_REGNUM, raw);
  if (status == REG_VALID)
    memcpy (buf, raw, 4);
  return status;
}

void
test_pseudo_register_write (struct kivarch *arch, struct regcache *regcache,
			    int regnum, const kiv_byte *buf)
{
  regcache->raw_write_part (TEST_R0_REGNUM, 0,
			    kiv::array_view<const kiv_byte> (buf, 4));
}

struct kivarch *
test_arch_init (struct kivarch_info info, struct kivarch_list *arches)
{
  struct kivarch_list *best = kivarch_list_lookup_by_info (arches, &info);
  if (best != nullptr)
    return best->kivarch;

  /* The default record is refused, so that tests can see a family reject
     a request.  */
  if (info.mirt_arch_info->mach == 0)
    return nullptr;

  ++new_vectors;
  struct kivarch *arch
    = kivarch_alloc (&info, kivarch_tdep_up (new test_arch_tdep));

  bool is_64 = info.mirt_arch_info->word_bits == 64;
  set_kivarch_ptr_bit (arch, is_64 ? 64 : 32);
  set_kivarch_long_bit (arch, is_64 ? 64 : 32);
  set_kivarch_num_regs (arch, TEST_NUM_REGS);
  set_kivarch_num_pseudo_regs (arch, TEST_NUM_COOKED_REGS - TEST_NUM_REGS);
  set_kivarch_sp_regnum (arch, TEST_SP_REGNUM);
  set_kivarch_pc_regnum (arch, TEST_PC_REGNUM);
  set_kivarch_register_name (arch, test_register_name);
  set_kivarch_register_type (arch, test_register_type);
  set_kivarch_skip_prologue (arch, test_skip_prologue);
  set_kivarch_inner_than (arch, core_addr_lessthan);
  set_kivarch_breakpoint_kind_from_pc (arch, test_breakpoint_kind_from_pc);
  set_kivarch_sw_breakpoint_from_kind (arch, test_sw_breakpoint_from_kind);
  set_kivarch_return_value (arch, test_return_value);
  set_kivarch_pseudo_register_read (arch, test_pseudo_register_read);
  set_kivarch_deprecated_pseudo_register_write (arch,
						test_pseudo_register_write);

  kivarch_init_osabi (info, arch);
  return arch;
}

} /* namespace */

void
kivarch_test_arch_register ()
{
  static bool registered;
  if (registered)
    return;
  registered = true;
  kivarch_register (mirt_arch_riscv, test_arch_init);

  /* The OS ABI used when nothing decides has nothing to add here.  */
  for (unsigned long mach : { 164ul, 132ul })
    kivarch_register_osabi (mirt_arch_riscv, mach, KIV_OSABI_FREEBSD,
			    [] (struct kivarch_info, struct kivarch *) {});
}

struct kivarch *
kivarch_test_arch (const char *printable_name, enum kiv_osabi osabi)
{
  kivarch_test_arch_register ();

  struct kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch (printable_name);
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = osabi;
  return kivarch_find_by_info (info);
}

int
kivarch_test_arch_new_vectors ()
{
  return new_vectors;
}
