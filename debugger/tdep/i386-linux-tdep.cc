/* The Linux OS ABI of i386.  */

#include <iterator>

#include "debugger/tdep/i386-linux-tdep.h"

#include "debugger/arch/i386.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/kivarch/linux-tdep.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/tdep/i386-tdep.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

const struct target_desc *
i386_linux_read_description (uint64_t xcr0)
{
  if (xcr0 == 0)
    return nullptr;

  static target_desc *i386_linux_tdescs[2][2][2][2][2][2] = {};

  target_desc **tdesc
    = &i386_linux_tdescs[(xcr0 & X86_XSTATE_X87) ? 1 : 0]
			[(xcr0 & X86_XSTATE_SSE) ? 1 : 0]
			[(xcr0 & X86_XSTATE_AVX) ? 1 : 0]
			[(xcr0 & X86_XSTATE_MPX) ? 1 : 0]
			[(xcr0 & X86_XSTATE_AVX512) ? 1 : 0]
			[(xcr0 & X86_XSTATE_PKRU) ? 1 : 0];

  if (*tdesc == nullptr)
    *tdesc = i386_create_target_description (xcr0, true, false).release ();

  return *tdesc;
}

/* Offsets of the raw registers in the general-register block of Linux
   core files and of the user area; -1 for registers not in it.  */
static int i386_linux_gregset_reg_offset[] =
{
  6 * 4,			/* %eax */
  1 * 4,			/* %ecx */
  2 * 4,			/* %edx */
  0 * 4,			/* %ebx */
  15 * 4,			/* %esp */
  5 * 4,			/* %ebp */
  3 * 4,			/* %esi */
  4 * 4,			/* %edi */
  12 * 4,			/* %eip */
  14 * 4,			/* %eflags */
  13 * 4,			/* %cs */
  16 * 4,			/* %ss */
  7 * 4,			/* %ds */
  8 * 4,			/* %es */
  9 * 4,			/* %fs */
  10 * 4,			/* %gs */
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1,		/* MPX registers BND0 ... BND3.  */
  -1, -1,			/* MPX registers BNDCFGU, BNDSTATUS.  */
  -1, -1, -1, -1, -1, -1, -1, -1, /* k0 ... k7 (AVX512)  */
  -1, -1, -1, -1, -1, -1, -1, -1, /* zmm0 ... zmm7 (AVX512)  */
  -1,				/* PKRU register  */
  11 * 4,			/* "orig_eax"  */
};

static_assert (sizeof (i386_linux_gregset_reg_offset) / sizeof (int)
	       == I386_LINUX_NUM_REGS,
	       "one offset per raw register");

/* Offsets of the raw registers in the signal context.  */
static int i386_linux_sc_reg_offset[] =
{
  11 * 4,			/* %eax */
  10 * 4,			/* %ecx */
  9 * 4,			/* %edx */
  8 * 4,			/* %ebx */
  7 * 4,			/* %esp */
  6 * 4,			/* %ebp */
  5 * 4,			/* %esi */
  4 * 4,			/* %edi */
  14 * 4,			/* %eip */
  16 * 4,			/* %eflags */
  15 * 4,			/* %cs */
  18 * 4,			/* %ss */
  3 * 4,			/* %ds */
  2 * 4,			/* %es */
  1 * 4,			/* %fs */
  0 * 4				/* %gs */
};

/* orig_eax is a system register that register snapshots keep.  */
static int
i386_linux_register_reggroup_p (struct kivarch *kivarch, int regnum,
				const struct reggroup *group)
{
  if (regnum == I386_LINUX_ORIG_EAX_REGNUM)
    return (group == system_reggroup
	    || group == save_reggroup
	    || group == restore_reggroup);
  return i386_register_reggroup_p (kivarch, regnum, group);
}

/* Setting the pc also cancels a pending system-call restart.  */
static void
i386_linux_write_pc (struct regcache *regcache, CORE_ADDR pc)
{
  regcache_cooked_write_unsigned (regcache, I386_EIP_REGNUM, pc);
  regcache_cooked_write_unsigned (regcache, I386_LINUX_ORIG_EAX_REGNUM, -1);
}

/* The number of the system call THREAD is in: orig_eax.  */
static LONGEST
i386_linux_get_syscall_number (struct kivarch *kivarch, thread_info *thread)
{
  struct regcache *regcache = get_thread_regcache (thread);
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte buf[4];

  regcache->cooked_read (I386_LINUX_ORIG_EAX_REGNUM, buf);
  return extract_signed_integer (buf, 4, byte_order);
}

struct type *
x86_linux_get_siginfo_type (struct kivarch *kivarch)
{
  return linux_get_siginfo_type_with_fields (kivarch,
					     LINUX_SIGINFO_BOUNDS_FIELDS);
}

static void
i386_linux_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  kiv_assert (info.tdesc_data != nullptr);

  linux_init_abi (info, kivarch, 1);
  i386_elf_init_abi (info, kivarch);

  set_kivarch_num_regs (kivarch, I386_LINUX_NUM_REGS);

  const struct target_desc *tdesc = info.target_desc;
  if (!tdesc_has_registers (tdesc))
    tdesc = i386_linux_read_description (X86_XSTATE_SSE_MASK);
  tdep->tdesc = tdesc;

  const struct tdesc_feature *feature
    = tdesc_find_feature (tdesc, "org.zeru.kiv.i386.linux");
  if (feature == nullptr)
    return;
  if (!tdesc_numbered_register (feature, info.tdesc_data,
				I386_LINUX_ORIG_EAX_REGNUM, "orig_eax"))
    return;

  set_kivarch_write_pc (kivarch, i386_linux_write_pc);
  tdep->register_reggroup_p = i386_linux_register_reggroup_p;

  tdep->gregset_reg_offset = i386_linux_gregset_reg_offset;
  tdep->gregset_num_regs = (int) std::size (i386_linux_gregset_reg_offset);
  tdep->sizeof_gregset = 17 * 4;

  tdep->jb_pc_offset = 20;

  tdep->sc_reg_offset = i386_linux_sc_reg_offset;
  tdep->sc_num_regs = (int) std::size (i386_linux_sc_reg_offset);

  tdep->xsave_xcr0_offset = 464;

  set_kivarch_xml_syscall_file (kivarch, "syscalls/i386-linux.xml");
  set_kivarch_get_syscall_number (kivarch, i386_linux_get_syscall_number);
  set_kivarch_get_siginfo_type (kivarch, x86_linux_get_siginfo_type);
}

void _initialize_i386_linux_tdep ();
void
_initialize_i386_linux_tdep ()
{
  kivarch_register_osabi (mirt_arch_i386, 0, KIV_OSABI_LINUX,
			  i386_linux_init_abi);
}
