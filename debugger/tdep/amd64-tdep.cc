/* The x86-64 back end: registers and architecture set-up.  */

#include "debugger/tdep/amd64-tdep.h"

#include <cstring>

#include "debugger/arch/amd64.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/tdep/x86-tdep.h"
#include "debugger/values/type.h"
#include "kivsupport/errors.h"
#include "mirt/arch-info.h"

/* Names of raw registers 0-56.  */
static const char *const amd64_register_names[] =
{
  "rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp",

  "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15",
  "rip", "eflags", "cs", "ss", "ds", "es", "fs", "gs",

  "st0", "st1", "st2", "st3", "st4", "st5", "st6", "st7",
  "fctrl", "fstat", "ftag", "fiseg", "fioff", "foseg", "fooff", "fop",

  "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7",
  "xmm8", "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15",
  "mxcsr",
};

static const char *const amd64_ymm_names[] =
{
  "ymm0", "ymm1", "ymm2", "ymm3", "ymm4", "ymm5", "ymm6", "ymm7",
  "ymm8", "ymm9", "ymm10", "ymm11", "ymm12", "ymm13", "ymm14", "ymm15"
};

static const char *const amd64_ymm_avx512_names[] =
{
  "ymm16", "ymm17", "ymm18", "ymm19", "ymm20", "ymm21", "ymm22", "ymm23",
  "ymm24", "ymm25", "ymm26", "ymm27", "ymm28", "ymm29", "ymm30", "ymm31"
};

static const char *const amd64_ymmh_names[] =
{
  "ymm0h", "ymm1h", "ymm2h", "ymm3h", "ymm4h", "ymm5h", "ymm6h", "ymm7h",
  "ymm8h", "ymm9h", "ymm10h", "ymm11h", "ymm12h", "ymm13h", "ymm14h",
  "ymm15h"
};

static const char *const amd64_ymmh_avx512_names[] =
{
  "ymm16h", "ymm17h", "ymm18h", "ymm19h", "ymm20h", "ymm21h", "ymm22h",
  "ymm23h", "ymm24h", "ymm25h", "ymm26h", "ymm27h", "ymm28h", "ymm29h",
  "ymm30h", "ymm31h"
};

static const char *const amd64_mpx_names[] =
{
  "bnd0raw", "bnd1raw", "bnd2raw", "bnd3raw", "bndcfgu", "bndstatus"
};

static const char *const amd64_k_names[] =
{
  "k0", "k1", "k2", "k3", "k4", "k5", "k6", "k7"
};

static const char *const amd64_zmmh_names[] =
{
  "zmm0h", "zmm1h", "zmm2h", "zmm3h", "zmm4h", "zmm5h", "zmm6h", "zmm7h",
  "zmm8h", "zmm9h", "zmm10h", "zmm11h", "zmm12h", "zmm13h", "zmm14h",
  "zmm15h", "zmm16h", "zmm17h", "zmm18h", "zmm19h", "zmm20h", "zmm21h",
  "zmm22h", "zmm23h", "zmm24h", "zmm25h", "zmm26h", "zmm27h", "zmm28h",
  "zmm29h", "zmm30h", "zmm31h"
};

static const char *const amd64_zmm_names[] =
{
  "zmm0", "zmm1", "zmm2", "zmm3", "zmm4", "zmm5", "zmm6", "zmm7",
  "zmm8", "zmm9", "zmm10", "zmm11", "zmm12", "zmm13", "zmm14", "zmm15",
  "zmm16", "zmm17", "zmm18", "zmm19", "zmm20", "zmm21", "zmm22", "zmm23",
  "zmm24", "zmm25", "zmm26", "zmm27", "zmm28", "zmm29", "zmm30", "zmm31"
};

static const char *const amd64_xmm_avx512_names[] =
{
  "xmm16", "xmm17", "xmm18", "xmm19", "xmm20", "xmm21", "xmm22", "xmm23",
  "xmm24", "xmm25", "xmm26", "xmm27", "xmm28", "xmm29", "xmm30", "xmm31"
};

static const char *const amd64_pkeys_names[] = { "pkru" };

/* The byte registers: the low bytes of raw 0-15, then the second bytes of
   rax, rbx, rcx and rdx.  */
static const char *const amd64_byte_names[] =
{
  "al", "bl", "cl", "dl", "sil", "dil", "bpl", "spl",
  "r8l", "r9l", "r10l", "r11l", "r12l", "r13l", "r14l", "r15l",
  "ah", "bh", "ch", "dh"
};

/* Number of the first "high byte" register.  */
#define AMD64_NUM_LOWER_BYTE_REGS 16

static const char *const amd64_word_names[] =
{
  "ax", "bx", "cx", "dx", "si", "di", "bp", "",
  "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w"
};

static const char *const amd64_dword_names[] =
{
  "eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp",
  "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d", "eip"
};

/* Hardware encoding to raw number; also the recorder's map.  */
static const int amd64_arch_regmap[] =
{
  AMD64_RAX_REGNUM, AMD64_RCX_REGNUM, AMD64_RDX_REGNUM, AMD64_RBX_REGNUM,
  AMD64_RSP_REGNUM, AMD64_RBP_REGNUM, AMD64_RSI_REGNUM, AMD64_RDI_REGNUM,
  AMD64_R8_REGNUM, AMD64_R9_REGNUM, AMD64_R10_REGNUM, AMD64_R11_REGNUM,
  AMD64_R12_REGNUM, AMD64_R13_REGNUM, AMD64_R14_REGNUM, AMD64_R15_REGNUM
};

static const int amd64_arch_regmap_len
  = sizeof (amd64_arch_regmap) / sizeof (amd64_arch_regmap[0]);

static const int amd64_record_regmap[] =
{
  AMD64_RAX_REGNUM, AMD64_RCX_REGNUM, AMD64_RDX_REGNUM, AMD64_RBX_REGNUM,
  AMD64_RSP_REGNUM, AMD64_RBP_REGNUM, AMD64_RSI_REGNUM, AMD64_RDI_REGNUM,
  AMD64_R8_REGNUM, AMD64_R9_REGNUM, AMD64_R10_REGNUM, AMD64_R11_REGNUM,
  AMD64_R12_REGNUM, AMD64_R13_REGNUM, AMD64_R14_REGNUM, AMD64_R15_REGNUM,
  AMD64_RIP_REGNUM, AMD64_EFLAGS_REGNUM, AMD64_CS_REGNUM, AMD64_SS_REGNUM,
  AMD64_DS_REGNUM, AMD64_ES_REGNUM, AMD64_FS_REGNUM, AMD64_GS_REGNUM
};

int
amd64_arch_reg_to_regnum (int reg)
{
  kiv_assert (reg >= 0 && reg < amd64_arch_regmap_len);
  return amd64_arch_regmap[reg];
}

/* The DWARF numbering of the x86-64 psABI; -1 for no register.  */
static const int amd64_dwarf_regmap[] =
{
  /* General purpose registers RAX, RDX, RCX, RBX, RSI, RDI.  */
  AMD64_RAX_REGNUM, AMD64_RDX_REGNUM, AMD64_RCX_REGNUM, AMD64_RBX_REGNUM,
  AMD64_RSI_REGNUM, AMD64_RDI_REGNUM,

  /* Frame pointer and stack pointer.  */
  AMD64_RBP_REGNUM, AMD64_RSP_REGNUM,

  /* R8 - R15.  */
  AMD64_R8_REGNUM, AMD64_R8_REGNUM + 1, AMD64_R8_REGNUM + 2,
  AMD64_R8_REGNUM + 3, AMD64_R8_REGNUM + 4, AMD64_R8_REGNUM + 5,
  AMD64_R8_REGNUM + 6, AMD64_R8_REGNUM + 7,

  /* Return address.  */
  AMD64_RIP_REGNUM,

  /* SSE registers.  */
  AMD64_XMM0_REGNUM + 0, AMD64_XMM1_REGNUM, AMD64_XMM0_REGNUM + 2,
  AMD64_XMM0_REGNUM + 3, AMD64_XMM0_REGNUM + 4, AMD64_XMM0_REGNUM + 5,
  AMD64_XMM0_REGNUM + 6, AMD64_XMM0_REGNUM + 7, AMD64_XMM0_REGNUM + 8,
  AMD64_XMM0_REGNUM + 9, AMD64_XMM0_REGNUM + 10, AMD64_XMM0_REGNUM + 11,
  AMD64_XMM0_REGNUM + 12, AMD64_XMM0_REGNUM + 13, AMD64_XMM0_REGNUM + 14,
  AMD64_XMM0_REGNUM + 15,

  /* Floating point registers.  */
  AMD64_ST0_REGNUM + 0, AMD64_ST0_REGNUM + 1, AMD64_ST0_REGNUM + 2,
  AMD64_ST0_REGNUM + 3, AMD64_ST0_REGNUM + 4, AMD64_ST0_REGNUM + 5,
  AMD64_ST0_REGNUM + 6, AMD64_ST0_REGNUM + 7,

  /* MMX registers: not modelled.  */
  -1, -1, -1, -1, -1, -1, -1, -1,

  /* Control and status registers.  */
  AMD64_EFLAGS_REGNUM,
  AMD64_ES_REGNUM, AMD64_CS_REGNUM, AMD64_SS_REGNUM, AMD64_DS_REGNUM,
  AMD64_FS_REGNUM, AMD64_GS_REGNUM,
  -1, -1,

  /* Segment bases: not numbered here.  */
  -1, -1,

  /* Special selector registers.  */
  -1, -1, -1, -1,

  /* Floating point control registers.  */
  AMD64_MXCSR_REGNUM, AMD64_FCTRL_REGNUM, AMD64_FSTAT_REGNUM,

  /* XMM16-XMM31.  */
  AMD64_XMM16_REGNUM + 0, AMD64_XMM16_REGNUM + 1, AMD64_XMM16_REGNUM + 2,
  AMD64_XMM16_REGNUM + 3, AMD64_XMM16_REGNUM + 4, AMD64_XMM16_REGNUM + 5,
  AMD64_XMM16_REGNUM + 6, AMD64_XMM16_REGNUM + 7, AMD64_XMM16_REGNUM + 8,
  AMD64_XMM16_REGNUM + 9, AMD64_XMM16_REGNUM + 10, AMD64_XMM16_REGNUM + 11,
  AMD64_XMM16_REGNUM + 12, AMD64_XMM16_REGNUM + 13, AMD64_XMM16_REGNUM + 14,
  AMD64_XMM16_REGNUM + 15,

  /* 83-117 are reserved.  */
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,

  /* Mask registers.  */
  AMD64_K0_REGNUM + 0, AMD64_K0_REGNUM + 1, AMD64_K0_REGNUM + 2,
  AMD64_K0_REGNUM + 3, AMD64_K0_REGNUM + 4, AMD64_K0_REGNUM + 5,
  AMD64_K0_REGNUM + 6, AMD64_K0_REGNUM + 7
};

static const int amd64_dwarf_regmap_len
  = sizeof (amd64_dwarf_regmap) / sizeof (amd64_dwarf_regmap[0]);

static_assert (sizeof (amd64_dwarf_regmap) / sizeof (int) == 126,
	       "the psABI numbers DWARF registers 0-125");

int
amd64_dwarf_reg_to_regnum (struct kivarch *kivarch, int reg)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  int ymm0_regnum = tdep->ymm0_regnum;
  int regnum = -1;

  if (reg >= 0 && reg < amd64_dwarf_regmap_len)
    regnum = amd64_dwarf_regmap[reg];

  if (ymm0_regnum >= 0 && regnum >= AMD64_XMM0_REGNUM
      && regnum < AMD64_XMM0_REGNUM + 16)
    regnum += ymm0_regnum - AMD64_XMM0_REGNUM;

  return regnum;
}

/* Pseudo registers.  */

static const char *
amd64_pseudo_register_name (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  if (i386_byte_regnum_p (kivarch, regnum))
    return amd64_byte_names[regnum - tdep->al_regnum];
  else if (i386_zmm_regnum_p (kivarch, regnum))
    return amd64_zmm_names[regnum - tdep->zmm0_regnum];
  else if (i386_ymm_regnum_p (kivarch, regnum))
    return amd64_ymm_names[regnum - tdep->ymm0_regnum];
  else if (i386_ymm_avx512_regnum_p (kivarch, regnum))
    return amd64_ymm_avx512_names[regnum - tdep->ymm16_regnum];
  else if (i386_word_regnum_p (kivarch, regnum))
    return amd64_word_names[regnum - tdep->ax_regnum];
  else if (i386_dword_regnum_p (kivarch, regnum))
    return amd64_dword_names[regnum - tdep->eax_regnum];
  else
    return i386_pseudo_register_name (kivarch, regnum);
}

static enum register_status
amd64_pseudo_register_read (struct kivarch *kivarch,
			    readable_regcache *regcache, int regnum,
			    kiv_byte *buf)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  if (i386_byte_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->al_regnum;
      int raw = gpnum, offset = 0;

      /* Extract (always little endian).  */
      if (gpnum >= AMD64_NUM_LOWER_BYTE_REGS)
	{
	  raw = gpnum - AMD64_NUM_LOWER_BYTE_REGS;
	  offset = 1;
	}
      enum register_status status
	= regcache->raw_read_part (raw, offset,
				   kiv::array_view<kiv_byte> (buf, 1));
      if (status != REG_VALID)
	buf[0] = 0;
      return status;
    }
  else if (i386_dword_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->eax_regnum;
      enum register_status status
	= regcache->raw_read_part (gpnum, 0,
				   kiv::array_view<kiv_byte> (buf, 4));
      if (status != REG_VALID)
	memset (buf, 0, 4);
      return status;
    }
  else
    return i386_pseudo_register_read (kivarch, regcache, regnum, buf);
}

static void
amd64_pseudo_register_write (struct kivarch *kivarch,
			     struct regcache *regcache, int regnum,
			     const kiv_byte *buf)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  if (i386_byte_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->al_regnum;
      if (gpnum >= AMD64_NUM_LOWER_BYTE_REGS)
	regcache->raw_write_part (gpnum - AMD64_NUM_LOWER_BYTE_REGS, 1,
				  kiv::array_view<const kiv_byte> (buf, 1));
      else
	regcache->raw_write_part (gpnum, 0,
				  kiv::array_view<const kiv_byte> (buf, 1));
    }
  else if (i386_dword_regnum_p (kivarch, regnum))
    {
      int gpnum = regnum - tdep->eax_regnum;
      regcache->raw_write_part (gpnum, 0,
				kiv::array_view<const kiv_byte> (buf, 4));
    }
  else
    i386_pseudo_register_write (kivarch, regcache, regnum, buf);
}

static bool
amd64_in_indirect_branch_thunk (struct kivarch *kivarch, CORE_ADDR pc)
{
  return x86_in_indirect_branch_thunk (pc, amd64_register_names,
				       AMD64_RAX_REGNUM, AMD64_RIP_REGNUM);
}

static CORE_ADDR
amd64_frame_align (struct kivarch *kivarch, CORE_ADDR sp)
{
  return sp & -(CORE_ADDR) 16;
}

/* Descriptions.  */

const struct target_desc *
amd64_target_description (uint64_t xcr0, bool segments)
{
  static target_desc *amd64_tdescs[2][2][2][2][2] = {};

  target_desc **tdesc
    = &amd64_tdescs[(xcr0 & X86_XSTATE_AVX) ? 1 : 0]
		   [(xcr0 & X86_XSTATE_MPX) ? 1 : 0]
		   [(xcr0 & X86_XSTATE_AVX512) ? 1 : 0]
		   [(xcr0 & X86_XSTATE_PKRU) ? 1 : 0]
		   [segments ? 1 : 0];

  if (*tdesc == nullptr)
    *tdesc = amd64_create_target_description (xcr0, false, false,
					      segments).release ();

  return *tdesc;
}

/* Set-up.  */

void
amd64_init_abi (struct kivarch_info info, struct kivarch *kivarch,
		const struct target_desc *default_tdesc)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);
  const struct target_desc *tdesc = info.target_desc;

  /* The x86-64 floating-point state is the FXSAVE image.  */
  tdep->sizeof_fpregset = I387_SIZEOF_FXSAVE;
  tdep->fpregset = &amd64_fpregset;

  if (!tdesc_has_registers (tdesc))
    tdesc = default_tdesc;
  tdep->tdesc = tdesc;

  tdep->num_core_regs = AMD64_NUM_GREGS + I387_NUM_REGS;
  tdep->register_names = amd64_register_names;

  if (tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx512") != nullptr)
    {
      tdep->zmmh_register_names = amd64_zmmh_names;
      tdep->k_register_names = amd64_k_names;
      tdep->xmm_avx512_register_names = amd64_xmm_avx512_names;
      tdep->ymm16h_register_names = amd64_ymmh_avx512_names;

      tdep->num_zmm_regs = 32;
      tdep->num_xmm_avx512_regs = 16;
      tdep->num_ymm_avx512_regs = 16;

      tdep->zmm0h_regnum = AMD64_ZMM0H_REGNUM;
      tdep->k0_regnum = AMD64_K0_REGNUM;
      tdep->xmm16_regnum = AMD64_XMM16_REGNUM;
      tdep->ymm16h_regnum = AMD64_YMM16H_REGNUM;
    }

  if (tdesc_find_feature (tdesc, "org.zeru.kiv.i386.avx") != nullptr)
    {
      tdep->ymmh_register_names = amd64_ymmh_names;
      tdep->num_ymm_regs = 16;
      tdep->ymm0h_regnum = AMD64_YMM0H_REGNUM;
    }

  if (tdesc_find_feature (tdesc, "org.zeru.kiv.i386.mpx") != nullptr)
    {
      tdep->mpx_register_names = amd64_mpx_names;
      tdep->bndcfgu_regnum = AMD64_BNDCFGU_REGNUM;
      tdep->bnd0r_regnum = AMD64_BND0R_REGNUM;
    }

  if (tdesc_find_feature (tdesc, "org.zeru.kiv.i386.segments") != nullptr)
    tdep->fsbase_regnum = AMD64_FSBASE_REGNUM;

  if (tdesc_find_feature (tdesc, "org.zeru.kiv.i386.pkeys") != nullptr)
    {
      tdep->pkeys_register_names = amd64_pkeys_names;
      tdep->pkru_regnum = AMD64_PKRU_REGNUM;
      tdep->num_pkeys_regs = 1;
    }

  tdep->num_byte_regs = 20;
  tdep->num_word_regs = 16;
  tdep->num_dword_regs = 16;
  /* No MMX pseudo registers on x86-64.  */
  tdep->num_mmx_regs = 0;

  set_kivarch_pseudo_register_read (kivarch, amd64_pseudo_register_read);
  set_kivarch_deprecated_pseudo_register_write (kivarch,
						amd64_pseudo_register_write);
  set_tdesc_pseudo_register_name (kivarch, amd64_pseudo_register_name);

  /* The x87 block starts at raw 24 and there are 16 XMM registers.  */
  tdep->st0_regnum = AMD64_ST0_REGNUM;
  tdep->num_xmm_regs = 16;

  /* The LP64 data model.  */
  set_kivarch_long_bit (kivarch, 64);
  set_kivarch_long_long_bit (kivarch, 64);
  set_kivarch_ptr_bit (kivarch, 64);

  /* The 80-bit long double is padded to 16 bytes.  */
  set_kivarch_long_double_bit (kivarch, 128);

  set_kivarch_num_regs (kivarch, AMD64_NUM_REGS);

  set_kivarch_sp_regnum (kivarch, AMD64_RSP_REGNUM);
  set_kivarch_pc_regnum (kivarch, AMD64_RIP_REGNUM);
  set_kivarch_ps_regnum (kivarch, AMD64_EFLAGS_REGNUM);
  set_kivarch_fp0_regnum (kivarch, AMD64_ST0_REGNUM);

  /* The DWARF numbering serves stabs too.  */
  set_kivarch_stab_reg_to_regnum (kivarch, amd64_dwarf_reg_to_regnum);
  set_kivarch_dwarf2_reg_to_regnum (kivarch, amd64_dwarf_reg_to_regnum);

  amd64_install_calling_convention (kivarch);
  set_kivarch_skip_prologue (kivarch, amd64_skip_prologue);
  set_kivarch_stack_frame_destroyed_p (kivarch,
				       amd64_stack_frame_destroyed_p);

  set_kivarch_frame_align (kivarch, amd64_frame_align);
  set_kivarch_frame_red_zone_size (kivarch, 128);

  tdep->record_regmap = amd64_record_regmap;

  set_kivarch_in_indirect_branch_thunk (kivarch,
					amd64_in_indirect_branch_thunk);
}

static struct type *
amd64_x32_pseudo_register_type (struct kivarch *kivarch, int regnum)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  switch (regnum - tdep->eax_regnum)
    {
    case AMD64_RBP_REGNUM:	/* %ebp */
    case AMD64_RSP_REGNUM:	/* %esp */
      return builtin_type (kivarch)->builtin_data_ptr;
    case AMD64_RIP_REGNUM:	/* %eip */
      return builtin_type (kivarch)->builtin_func_ptr;
    }

  return i386_pseudo_register_type (kivarch, regnum);
}

void
amd64_x32_init_abi (struct kivarch_info info, struct kivarch *kivarch,
		    const struct target_desc *default_tdesc)
{
  i386_kivarch_tdep *tdep = kivarch_tdep<i386_kivarch_tdep> (kivarch);

  amd64_init_abi (info, kivarch, default_tdesc);

  tdep->num_dword_regs = 17;
  set_tdesc_pseudo_register_type (kivarch, amd64_x32_pseudo_register_type);

  set_kivarch_long_bit (kivarch, 32);
  set_kivarch_ptr_bit (kivarch, 32);
}

/* The generic handlers: x86-64 and x32 code with no OS ABI.  */

static void
amd64_none_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  amd64_init_abi (info, kivarch,
		  amd64_target_description (X86_XSTATE_SSE_MASK, true));
}

static void
amd64_x32_none_init_abi (struct kivarch_info info, struct kivarch *kivarch)
{
  amd64_x32_init_abi (info, kivarch,
		      amd64_target_description (X86_XSTATE_SSE_MASK, true));
}

void _initialize_amd64_tdep ();
void
_initialize_amd64_tdep ()
{
  kivarch_register_osabi (mirt_arch_i386, mirt_mach_x86_64, KIV_OSABI_NONE,
			  amd64_none_init_abi);
  kivarch_register_osabi (mirt_arch_i386, mirt_mach_x64_32, KIV_OSABI_NONE,
			  amd64_x32_none_init_abi);
}
