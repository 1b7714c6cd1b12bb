/* The Linux OS ABI of x86-64 and x32.  */

#include <iterator>

#include "debugger/tdep/amd64-linux-tdep.h"

#include "debugger/arch/amd64.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/kivarch/linux-tdep.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/kivarch/regset.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-linux-tdep.h"
#include "debugger/tdep/i387-tdep.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

const struct target_desc *
amd64_linux_read_description (uint64_t xcr0, bool is_x32)
{
  static target_desc *amd64_linux_tdescs[2][2][2][2] = {};
  static target_desc *x32_linux_tdescs[2][2][2] = {};

  target_desc **tdesc;
  if (is_x32)
    tdesc = &x32_linux_tdescs[(xcr0 & X86_XSTATE_AVX) ? 1 : 0]
			     [(xcr0 & X86_XSTATE_AVX512) ? 1 : 0]
			     [(xcr0 & X86_XSTATE_PKRU) ? 1 : 0];
  else
    tdesc = &amd64_linux_tdescs[(xcr0 & X86_XSTATE_AVX) ? 1 : 0]
			       [(xcr0 & X86_XSTATE_MPX) ? 1 : 0]
			       [(xcr0 & X86_XSTATE_AVX512) ? 1 : 0]
			       [(xcr0 & X86_XSTATE_PKRU) ? 1 : 0];

  if (*tdesc == nullptr)
    {
      /* x32 has no MPX.  */
      if (is_x32)
	xcr0 &= ~X86_XSTATE_MPX;
      *tdesc = amd64_create_target_description (xcr0, is_x32, true,
						true).release ();
    }

  return *tdesc;
}

/* Offsets of the raw registers in the general-register block of Linux
   core files and of the user area; -1 for registers not in it.  */
int amd64_linux_gregset_reg_offset[] =
{
  10 * 8,			/* %rax */
  5 * 8,			/* %rbx */
  11 * 8,			/* %rcx */
  12 * 8,			/* %rdx */
  13 * 8,			/* %rsi */
  14 * 8,			/* %rdi */
  4 * 8,			/* %rbp */
  19 * 8,			/* %rsp */
  9 * 8,			/* %r8 ...  */
  8 * 8,
  7 * 8,
  6 * 8,
  3 * 8,
  2 * 8,
  1 * 8,
  0 * 8,			/* ... %r15 */
  16 * 8,			/* %rip */
  18 * 8,			/* %eflags */
  17 * 8,			/* %cs */
  20 * 8,			/* %ss */
  23 * 8,			/* %ds */
  24 * 8,			/* %es */
  25 * 8,			/* %fs */
  26 * 8,			/* %gs */
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1,		/* MPX registers BND0 ... BND3.  */
  -1, -1,			/* MPX registers BNDCFGU and BNDSTATUS.  */
  -1, -1, -1, -1, -1, -1, -1, -1,     /* xmm16 ... xmm31 (AVX512)  */
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,     /* ymm16 ... ymm31 (AVX512)  */
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,     /* k0 ... k7 (AVX512)  */
  -1, -1, -1, -1, -1, -1, -1, -1,     /* zmm0 ... zmm31 (AVX512)  */
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1,
  -1,				/* PKEYS register pkru  */

  /* End of hardware registers */
  21 * 8, 22 * 8,		/* fs_base and gs_base.  */
  15 * 8			/* "orig_rax" */
};

static_assert (sizeof (amd64_linux_gregset_reg_offset) / sizeof (int)
	       == AMD64_LINUX_NUM_REGS,
	       "one offset per raw register");

/* Offsets of the raw registers in the signal context; -1 when absent.  */
static int amd64_linux_sc_reg_offset[] =
{
  13 * 8,			/* %rax */
  11 * 8,			/* %rbx */
  14 * 8,			/* %rcx */
  12 * 8,			/* %rdx */
  9 * 8,			/* %rsi */
  8 * 8,			/* %rdi */
  10 * 8,			/* %rbp */
  15 * 8,			/* %rsp */
  0 * 8,			/* %r8 */
  1 * 8,			/* %r9 */
  2 * 8,			/* %r10 */
  3 * 8,			/* %r11 */
  4 * 8,			/* %r12 */
  5 * 8,			/* %r13 */
  6 * 8,			/* %r14 */
  7 * 8,			/* %r15 */
  16 * 8,			/* %rip */
  17 * 8,			/* %eflags */

  /* The segment registers are 16-bit fields of the context: not
     described.  */
  -1,				/* %cs */
  -1,				/* %ss */
  -1,				/* %ds */
  -1,				/* %es */
  -1,				/* %fs */
  -1				/* %gs */
};

/* The XSAVE state of Linux core files.  */
static void
amd64_linux_supply_xstateregset (const struct regset *regset,
				 struct regcache *regcache, int regnum,
				 const void *xstateregs, size_t len)
{
  amd64_supply_xsave (regcache, regnum, xstateregs);
}

static void
amd64_linux_collect_xstateregset (const struct regset *regset,
				  const struct regcache *regcache,
				  int regnum, void *xstateregs, size_t len)
{
  amd64_collect_xsave (regcache, regnum, xstateregs, true);
}

static const struct regset amd64_linux_xstateregset =
{
  nullptr, amd64_linux_supply_xstateregset,
  amd64_linux_collect_xstateregset, 0
};

/* The core-file sections of x86-64 Linux.  */
static void
amd64_linux_iterate_over_regset_sections (struct kivarch *kivarch,
					  iterate_over_regset_sections_cb *cb,
					  void *cb_data,
					  const struct regcache *regcache)
{
  cb (".reg", 27 * 8, 27 * 8, &i386_gregset, nullptr, cb_data);
  cb (".reg2", 512, 512, &amd64_fpregset, nullptr, cb_data);

  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  int xsave_size = tdep->xsave_layout.sizeof_xsave;
  if (xsave_size != 0)
    cb (".reg-xstate", xsave_size, xsave_size, &amd64_linux_xstateregset,
	"XSAVE extended state", cb_data);
}

/* orig_rax is a system register that register snapshots keep.  */
static int
amd64_linux_register_reggroup_p (struct kivarch *kivarch, int regnum,
				 const struct reggroup *group)
{
  if (regnum == AMD64_LINUX_ORIG_RAX_REGNUM)
    return (group == system_reggroup
	    || group == save_reggroup
	    || group == restore_reggroup);
  return i386_register_reggroup_p (kivarch, regnum, group);
}

/* Setting the pc also cancels a pending system-call restart.  */
static void
amd64_linux_write_pc (struct regcache *regcache, CORE_ADDR pc)
{
  regcache_cooked_write_unsigned (regcache, AMD64_RIP_REGNUM, pc);
  regcache_cooked_write_unsigned (regcache, AMD64_LINUX_ORIG_RAX_REGNUM,
				  -1);
}

/* The number of the system call THREAD is in: orig_rax.  */
static LONGEST
amd64_linux_get_syscall_number (struct kivarch *kivarch, thread_info *thread)
{
  struct regcache *regcache = get_thread_regcache (thread);
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte buf[8];

  regcache->cooked_read (AMD64_LINUX_ORIG_RAX_REGNUM, buf);
  return extract_signed_integer (buf, 8, byte_order);
}

/* What x86-64 and x32 share.  */
static void
amd64_linux_init_common (struct kivarch_info info, struct kivarch *kivarch,
			 int num_disp_step_buffers)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  linux_init_abi (info, kivarch, num_disp_step_buffers);

  tdep->sc_reg_offset = amd64_linux_sc_reg_offset;
  tdep->sc_num_regs = (int) std::size (amd64_linux_sc_reg_offset);

  tdep->xsave_xcr0_offset = 464;

  set_kivarch_write_pc (kivarch, amd64_linux_write_pc);

  tdep->register_reggroup_p = amd64_linux_register_reggroup_p;

  set_kivarch_xml_syscall_file (kivarch, "syscalls/amd64-linux.xml");
  set_kivarch_get_syscall_number (kivarch, amd64_linux_get_syscall_number);
  set_kivarch_get_siginfo_type (kivarch, x86_linux_get_siginfo_type);

  set_kivarch_iterate_over_regset_sections
    (kivarch, amd64_linux_iterate_over_regset_sections);
}

/* Number orig_rax in the description's Linux feature; false when the
   description has none.  */
static bool
amd64_linux_number_orig_rax (struct kivarch_info info,
			     i386_kivarch_tdep *tdep)
{
  const struct tdesc_feature *feature
    = tdesc_find_feature (tdep->tdesc, "org.zeru.kiv.i386.linux");
  if (feature == nullptr)
    return false;

  return tdesc_numbered_register (feature, info.tdesc_data,
				  AMD64_LINUX_ORIG_RAX_REGNUM, "orig_rax");
}

static void
amd64_linux_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  kiv_assert (info.tdesc_data != nullptr);

  tdep->gregset_reg_offset = amd64_linux_gregset_reg_offset;
  tdep->gregset_num_regs = (int) std::size (amd64_linux_gregset_reg_offset);
  tdep->sizeof_gregset = 27 * 8;

  amd64_init_abi (info, kivarch,
		  amd64_linux_read_description (X86_XSTATE_SSE_MASK, false));

  set_kivarch_num_regs (kivarch, AMD64_LINUX_NUM_REGS);

  if (!amd64_linux_number_orig_rax (info, tdep))
    return;

  amd64_linux_init_common (info, kivarch, 2);
}

static void
amd64_x32_linux_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  kiv_assert (info.tdesc_data != nullptr);

  tdep->gregset_reg_offset = amd64_linux_gregset_reg_offset;
  tdep->gregset_num_regs = (int) std::size (amd64_linux_gregset_reg_offset);
  tdep->sizeof_gregset = 27 * 8;

  amd64_x32_init_abi (info, kivarch,
		      amd64_linux_read_description (X86_XSTATE_SSE_MASK,
						    true));

  set_kivarch_num_regs (kivarch, AMD64_LINUX_NUM_REGS);

  if (!amd64_linux_number_orig_rax (info, tdep))
    return;

  amd64_linux_init_common (info, kivarch, 0);
}

void _initialize_amd64_linux_tdep ();
void
_initialize_amd64_linux_tdep ()
{
  kivarch_register_osabi (mirt_arch_i386, mirt_mach_x86_64, KIV_OSABI_LINUX,
			  amd64_linux_init_abi);
  kivarch_register_osabi (mirt_arch_i386, mirt_mach_x64_32, KIV_OSABI_LINUX,
			  amd64_x32_linux_init_abi);
}
