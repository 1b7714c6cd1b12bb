/* The x86-64 back end: the i386 architecture specialised by an OS ABI
   handler.  */

#ifndef DEBUGGER_TDEP_AMD64_TDEP_H
#define DEBUGGER_TDEP_AMD64_TDEP_H

#include <cstdint>

#include "debugger/tdep/i386-tdep.h"

/* The raw register numbers of x86-64.  */
enum amd64_regnum
{
  AMD64_RAX_REGNUM,
  AMD64_RBX_REGNUM,
  AMD64_RCX_REGNUM,
  AMD64_RDX_REGNUM,
  AMD64_RSI_REGNUM,
  AMD64_RDI_REGNUM,
  AMD64_RBP_REGNUM,
  AMD64_RSP_REGNUM,
  AMD64_R8_REGNUM,
  AMD64_R9_REGNUM,
  AMD64_R10_REGNUM,
  AMD64_R11_REGNUM,
  AMD64_R12_REGNUM,
  AMD64_R13_REGNUM,
  AMD64_R14_REGNUM,
  AMD64_R15_REGNUM,
  AMD64_RIP_REGNUM,
  AMD64_EFLAGS_REGNUM,
  AMD64_CS_REGNUM,
  AMD64_SS_REGNUM,
  AMD64_DS_REGNUM,
  AMD64_ES_REGNUM,
  AMD64_FS_REGNUM,
  AMD64_GS_REGNUM,
  AMD64_ST0_REGNUM = 24,
  AMD64_ST1_REGNUM,
  AMD64_FCTRL_REGNUM = AMD64_ST0_REGNUM + 8,
  AMD64_FSTAT_REGNUM = AMD64_ST0_REGNUM + 9,
  AMD64_FTAG_REGNUM = AMD64_ST0_REGNUM + 10,
  AMD64_XMM0_REGNUM = 40,
  AMD64_XMM1_REGNUM,
  AMD64_MXCSR_REGNUM = AMD64_XMM0_REGNUM + 16,
  AMD64_YMM0H_REGNUM,
  AMD64_YMM15H_REGNUM = AMD64_YMM0H_REGNUM + 15,
  AMD64_BND0R_REGNUM = AMD64_YMM15H_REGNUM + 1,
  AMD64_BND3R_REGNUM = AMD64_BND0R_REGNUM + 3,
  AMD64_BNDCFGU_REGNUM,
  AMD64_BNDSTATUS_REGNUM,
  AMD64_XMM16_REGNUM,
  AMD64_XMM31_REGNUM = AMD64_XMM16_REGNUM + 15,
  AMD64_YMM16H_REGNUM,
  AMD64_YMM31H_REGNUM = AMD64_YMM16H_REGNUM + 15,
  AMD64_K0_REGNUM,
  AMD64_K7_REGNUM = AMD64_K0_REGNUM + 7,
  AMD64_ZMM0H_REGNUM,
  AMD64_ZMM31H_REGNUM = AMD64_ZMM0H_REGNUM + 31,
  AMD64_PKRU_REGNUM,
  AMD64_FSBASE_REGNUM,
  AMD64_GSBASE_REGNUM
};

/* Number of x86-64 raw registers.  */
#define AMD64_NUM_REGS	(AMD64_GSBASE_REGNUM + 1)

/* Number of general registers (rax .. gs).  */
#define AMD64_NUM_GREGS	24

/* Fill the x86-64 fields of the record and install the x86-64 hooks;
   DEFAULT_TDESC is used when INFO's description has no registers.  */
extern void amd64_init_abi (struct kivarch_info info, struct kivarch *kivarch,
			    const struct target_desc *default_tdesc);

/* The same for x32: 32-bit longs and pointers.  */
extern void amd64_x32_init_abi (struct kivarch_info info,
				struct kivarch *kivarch,
				const struct target_desc *default_tdesc);

/* The shared x86-64 description for XCR0 and SEGMENTS (never freed).  */
extern const struct target_desc *amd64_target_description (uint64_t xcr0,
							   bool segments);

/* Number of registers the prologue analysis tracks (rax .. gs).  */
#define AMD64_NUM_SAVED_REGS	AMD64_NUM_GREGS

/* What the prologue analysis learns about a frame.  */
struct amd64_prologue_info
{
  /* Offset from the frame base of each saved register, -1 when not
     saved.  */
  CORE_ADDR saved_regs[AMD64_NUM_SAVED_REGS];
  LONGEST sp_offset = -8;
  /* The register holding the caller's rsp during stack realignment.  */
  int saved_sp_reg = -1;
  /* No rbp-based frame has been set up.  */
  bool frameless_p = true;

  amd64_prologue_info ()
  {
    for (CORE_ADDR &reg : saved_regs)
      reg = (CORE_ADDR) -1;
  }
};

/* Analyse the prologue of the function at PC up to CURRENT_PC; the
   address reached (never beyond CURRENT_PC).  */
extern CORE_ADDR amd64_analyze_prologue (struct kivarch *kivarch,
					 CORE_ADDR pc, CORE_ADDR current_pc,
					 amd64_prologue_info *info);

/* The address after the prologue of the function at START_PC.  */
extern CORE_ADDR amd64_skip_prologue (struct kivarch *kivarch,
				      CORE_ADDR start_pc);

/* Whether PC lies in an epilogue (LLVM-compiled code only).  */
extern int amd64_stack_frame_destroyed_p (struct kivarch *kivarch,
					  CORE_ADDR pc);

/* The register classes of the System V psABI, one per eightbyte.  */
enum amd64_reg_class
{
  AMD64_INTEGER,
  AMD64_SSE,
  AMD64_SSEUP,
  AMD64_X87,
  AMD64_X87UP,
  AMD64_COMPLEX_X87,
  AMD64_NO_CLASS,
  AMD64_MEMORY
};

/* Classify TYPE into the classes of its two eightbytes.  */
extern void amd64_classify (struct type *type,
			    enum amd64_reg_class theclass[2]);

/* Where a function returns a value of TYPE; reads it into *READ_VALUE
   or writes WRITEBUF when asked.  */
extern enum return_value_convention amd64_return_value
  (struct kivarch *kivarch, struct value *function, struct type *type,
   struct regcache *regcache, struct value **read_value,
   const kiv_byte *writebuf);

/* Place NARGS arguments ARGS in registers and below SP as the psABI
   says; the new stack address.  */
extern CORE_ADDR amd64_push_arguments (struct regcache *regcache, int nargs,
				       struct value **args, CORE_ADDR sp,
				       function_call_return_method
					 return_method);

/* Install the return-value and dummy-call hooks of the psABI.  */
extern void amd64_install_calling_convention (struct kivarch *kivarch);

/* The x86-64 floating-point register set: the FXSAVE image.  */
extern const struct regset amd64_fpregset;

/* The raw number of the hardware register encoding REG (0-15).  */
extern int amd64_arch_reg_to_regnum (int reg);

/* The DWARF numbering of the x86-64 psABI.  */
extern int amd64_dwarf_reg_to_regnum (struct kivarch *kivarch, int reg);

#endif /* DEBUGGER_TDEP_AMD64_TDEP_H */
