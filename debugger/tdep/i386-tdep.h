/* The i386 back end: the private architecture record shared by the whole
   x86 family, the register numbering, the register-family predicates and
   the operations the x86-64 back end and the OS ABIs build on.  */

#ifndef DEBUGGER_TDEP_I386_TDEP_H
#define DEBUGGER_TDEP_I386_TDEP_H

#include <cstdint>

#include "debugger/kivarch/kivarch.h"
#include "debugger/target/target-types.h"

struct target_desc;
struct regset;
struct reggroup;
struct type;

/* The convention of an OS ABI for returning small structures.  */
enum struct_return
{
  /* In memory, as the Portable C Compiler did.  */
  pcc_struct_return,
  /* In registers when they fit.  */
  reg_struct_return
};

/* The raw register numbers of i386.  */
enum i386_regnum
{
  I386_EAX_REGNUM,
  I386_ECX_REGNUM,
  I386_EDX_REGNUM,
  I386_EBX_REGNUM,
  I386_ESP_REGNUM,
  I386_EBP_REGNUM,
  I386_ESI_REGNUM,
  I386_EDI_REGNUM,
  I386_EIP_REGNUM,
  I386_EFLAGS_REGNUM,
  I386_CS_REGNUM,
  I386_SS_REGNUM,
  I386_DS_REGNUM,
  I386_ES_REGNUM,
  I386_FS_REGNUM,
  I386_GS_REGNUM,
  I386_ST0_REGNUM,
  I386_MXCSR_REGNUM = 40,
  I386_YMM0H_REGNUM,
  I386_YMM7H_REGNUM = I386_YMM0H_REGNUM + 7,
  I386_BND0R_REGNUM,
  I386_BND3R_REGNUM = I386_BND0R_REGNUM + 3,
  I386_BNDCFGU_REGNUM,
  I386_BNDSTATUS_REGNUM,
  I386_K0_REGNUM,
  I386_K7_REGNUM = I386_K0_REGNUM + 7,
  I386_ZMM0H_REGNUM,
  I386_ZMM7H_REGNUM = I386_ZMM0H_REGNUM + 7,
  I386_PKRU_REGNUM,
  I386_FSBASE_REGNUM,
  I386_GSBASE_REGNUM
};

/* Number of i386 raw registers.  */
#define I386_NUM_GREGS	16
#define I386_NUM_REGS	(I386_GSBASE_REGNUM + 1)

/* Size of the FSAVE image.  */
/* Number of x87 registers (st0-st7 and the eight control registers).  */
#define I387_NUM_REGS	16

#define I387_SIZEOF_FSAVE	108
/* Size of the FXSAVE image.  */
#define I387_SIZEOF_FXSAVE	512

/* The private record of every x86 architecture.  */
struct i386_kivarch_tdep : kivarch_tdep_base
{
  /* General-register set of the OS: offset of each raw register, -1 when
     absent.  */
  const int *gregset_reg_offset = nullptr;
  int gregset_num_regs = I386_NUM_GREGS;
  size_t sizeof_gregset = 0;

  /* Size of the floating-point register set.  */
  size_t sizeof_fpregset = I387_SIZEOF_FSAVE;

  int st0_regnum = I386_ST0_REGNUM;

  int num_mmx_regs = 8;
  int mm0_regnum = 0;

  int num_ymm_regs = 0;
  int ymm0_regnum = 0;

  int k0_regnum = -1;

  int num_zmm_regs = 0;
  int zmm0_regnum = 0;

  int num_byte_regs = 8;
  int al_regnum = 0;

  int num_word_regs = 8;
  int ax_regnum = 0;

  int num_dword_regs = 0;
  int eax_regnum = 0;

  int num_core_regs = 32;
  int num_xmm_regs = 8;

  int num_xmm_avx512_regs = 0;
  int xmm16_regnum = 0;

  int num_ymm_avx512_regs = 0;
  int ymm16_regnum = 0;

  /* The XSAVE feature mask the target description implies.  */
  uint64_t xcr0 = 0;
  /* Offset of the XCR0 copy inside an XSAVE image, or -1.  */
  int xsave_xcr0_offset = -1;
  x86_xsave_layout xsave_layout;

  /* Names of raw registers 0 .. num_core_regs + num_xmm_regs.  */
  const char *const *register_names = nullptr;

  int ymm0h_regnum = -1;
  const char *const *ymmh_register_names = nullptr;

  int ymm16h_regnum = -1;
  const char *const *ymm16h_register_names = nullptr;

  int bnd0r_regnum = -1;
  int bnd0_regnum = 0;
  int bndcfgu_regnum = -1;
  const char *const *mpx_register_names = nullptr;

  int zmm0h_regnum = -1;
  const char *const *k_register_names = nullptr;
  const char *const *zmmh_register_names = nullptr;
  const char *const *xmm_avx512_register_names = nullptr;

  int num_pkeys_regs = 0;
  int pkru_regnum = -1;
  const char *const *pkeys_register_names = nullptr;

  int fsbase_regnum = -1;

  /* The description the architecture validated and uses.  */
  const struct target_desc *tdesc = nullptr;

  /* Register-group membership, installed after validation.  */
  int (*register_reggroup_p) (struct kivarch *kivarch, int regnum,
			      const struct reggroup *group) = nullptr;

  /* Offset of the saved pc in a longjmp buffer, or -1.  */
  int jb_pc_offset = -1;

  enum struct_return struct_return = pcc_struct_return;

  /* Signal trampoline range and hooks, when an OS ABI knows them.  */
  CORE_ADDR sigtramp_start = 0;
  CORE_ADDR sigtramp_end = 0;
  int (*sigtramp_p) (const frame_info_ptr &this_frame) = nullptr;
  CORE_ADDR (*sigcontext_addr) (const frame_info_ptr &this_frame) = nullptr;
  const int *sc_reg_offset = nullptr;
  int sc_num_regs = 0;
  int sc_pc_offset = -1;
  int sc_sp_offset = -1;

  /* Register types, built on first use.  */
  struct type *i386_mmx_type = nullptr;
  struct type *i386_ymm_type = nullptr;
  struct type *i386_zmm_type = nullptr;
  struct type *i387_ext_type = nullptr;
  struct type *i386_bnd_type = nullptr;

  /* The recorder's register map.  */
  const int *record_regmap = nullptr;
  int (*i386_intx80_record) (struct regcache *regcache) = nullptr;
  int (*i386_sysenter_record) (struct regcache *regcache) = nullptr;
  int (*i386_syscall_record) (struct regcache *regcache) = nullptr;

  /* The floating-point register set of core files.  */
  const struct regset *fpregset = nullptr;
};

/* Register-family predicates.  */
extern bool i386_byte_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_word_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_dword_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_mmx_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_ymm_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_ymm_avx512_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_zmm_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_zmmh_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_ymmh_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_ymmh_avx512_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_k_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_bnd_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_bndr_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_mpx_ctrl_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_xmm_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_xmm_avx512_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_mxcsr_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_fp_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_fpc_regnum_p (struct kivarch *kivarch, int regnum);
extern bool i386_pkru_regnum_p (struct kivarch *kivarch, int regnum);

/* Pseudo registers.  */
extern const char *i386_pseudo_register_name (struct kivarch *kivarch,
					      int regnum);
extern struct type *i386_pseudo_register_type (struct kivarch *kivarch,
					       int regnum);
extern enum register_status i386_pseudo_register_read
  (struct kivarch *kivarch, readable_regcache *regcache, int regnum,
   kiv_byte *buf);
extern void i386_pseudo_register_write (struct kivarch *kivarch,
					struct regcache *regcache,
					int regnum, const kiv_byte *buf);
extern int i386_ax_pseudo_register_collect (struct kivarch *kivarch,
					    struct agent_expr *ax,
					    int regnum);

/* The raw name of REGNUM: empty for the hidden upper halves.  */
extern const char *i386_register_name (struct kivarch *kivarch, int regnum);

/* The x87 extended type of the description.  */
extern struct type *i387_ext_type (struct kivarch *kivarch);

/* Register types of the vector pseudo registers.  */
extern struct type *i386_ymm_type (struct kivarch *kivarch);
extern struct type *i386_zmm_type (struct kivarch *kivarch);

/* Debug-info register numbers.  */
extern int i386_svr4_reg_to_regnum (struct kivarch *kivarch, int reg);

/* Register-group membership.  */
extern int i386_register_reggroup_p (struct kivarch *kivarch, int regnum,
				     const struct reggroup *group);

/* The address after the prologue of the function at START_PC.  */
extern CORE_ADDR i386_skip_prologue (struct kivarch *kivarch,
				     CORE_ADDR start_pc);

/* Where a function returns a value of TYPE; reads it into *READ_VALUE
   or writes WRITEBUF when asked.  */
extern enum return_value_convention i386_return_value
  (struct kivarch *kivarch, struct value *function, struct type *type,
   struct regcache *regcache, struct value **read_value,
   const kiv_byte *writebuf);

/* Set up a call of FUNCTION with NARGS arguments ARGS below SP, the
   first one in ecx when THISCALL; the dummy frame's stack address.  */
extern CORE_ADDR i386_thiscall_push_dummy_call
  (struct kivarch *kivarch, struct value *function,
   struct regcache *regcache, CORE_ADDR bp_addr, int nargs,
   struct value **args, CORE_ADDR sp,
   function_call_return_method return_method, CORE_ADDR struct_addr,
   bool thiscall);

/* Install the return-value, dummy-call and frame-alignment hooks of the
   System V i386 ABI.  */
extern void i386_install_calling_convention (struct kivarch *kivarch);

/* The shared i386 description for XCR0 and SEGMENTS.  */
extern const struct target_desc *i386_target_description (uint64_t xcr0,
							  bool segments);

/* The XCR0 a description implies (the fallback-layout rule).  */
extern uint64_t i386_xcr0_from_tdesc (const struct target_desc *tdesc);

/* Whether the current architecture has the MPX feature.  */
extern bool i386_mpx_enabled ();

/* Generic ELF and SVR4 settings of the OS ABI handlers.  */
extern void i386_elf_init_abi (struct kivarch_info info,
			       struct kivarch *kivarch);
extern void i386_svr4_init_abi (struct kivarch_info info,
				struct kivarch *kivarch);

/* Register sets of core files: the general registers (laid out by the
   record's gregset_reg_offset) and the floating-point registers (an
   FSAVE image, or an FXSAVE image when 512 bytes long).  */
extern const struct regset i386_gregset;
extern const struct regset i386_fpregset;
extern void i386_supply_gregset (const struct regset *regset,
				 struct regcache *regcache, int regnum,
				 const void *gregs, size_t len);
extern void i386_collect_gregset (const struct regset *regset,
				  const struct regcache *regcache,
				  int regnum, void *gregs, size_t len);
extern void i386_supply_fpregset (const struct regset *regset,
				  struct regcache *regcache, int regnum,
				  const void *fpregs, size_t len);
extern void i386_collect_fpregset (const struct regset *regset,
				   const struct regcache *regcache,
				   int regnum, void *fpregs, size_t len);

/* The core-file sections ".reg" and ".reg2".  */
extern void i386_iterate_over_regset_sections
  (struct kivarch *kivarch, iterate_over_regset_sections_cb *cb,
   void *cb_data, const struct regcache *regcache);

/* The "disassembly-flavor" setting.  */
extern const char *disassembly_flavor;

#endif /* DEBUGGER_TDEP_I386_TDEP_H */
