/* x86-64 prologue analysis and the skip-prologue hook.  */

#include "debugger/tdep/amd64-tdep.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "debugger/kivarch/producer.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/prologue.h"
#include "debugger/symtab/symtab.h"
#include "debugger/target/target.h"

static bool
read_byte (CORE_ADDR pc, kiv_byte *op)
{
  return target_read_code (pc, op, 1) == 0;
}

/* Stack realignment of 64-bit code: "lea 0x8(%rsp),%reg; and $-N,%rsp;
   push -0x8(%reg)", or the same after "push %reg" with "lea 0x10".  */
static CORE_ADDR
amd64_analyze_stack_align (CORE_ADDR pc, CORE_ADDR current_pc,
			   amd64_prologue_info *info)
{
  kiv_byte buf[18];
  int reg, r;
  int offset, offset_and;

  if (target_read_code (pc, buf, sizeof buf) != 0)
    return pc;

  /* Check caller-saved register.  The first instruction has to be
     "leaq 8(%rsp), %reg".  */
  if ((buf[0] & 0xfb) == 0x48 && buf[1] == 0x8d && buf[3] == 0x24
      && buf[4] == 0x8)
    {
      /* MOD must be binary 10 and R/M must be binary 100.  */
      if ((buf[2] & 0xc7) != 0x44)
	return pc;

      /* REG has register number.  */
      reg = (buf[2] >> 3) & 7;

      /* Check the REX.R bit.  */
      if (buf[0] == 0x4c)
	reg += 8;

      offset = 5;
    }
  else
    {
      /* Check callee-saved register.  The first instruction has to be
	 "pushq %reg".  */
      reg = 0;
      if ((buf[0] & 0xf8) == 0x50)
	offset = 0;
      else if ((buf[0] & 0xf6) == 0x40 && (buf[1] & 0xf8) == 0x50)
	{
	  /* Check the REX.B bit.  */
	  if ((buf[0] & 1) != 0)
	    reg = 8;

	  offset = 1;
	}
      else
	return pc;

      /* Get register.  */
      reg += buf[offset] & 0x7;

      offset++;

      /* The next instruction has to be "leaq 16(%rsp), %reg".  */
      if ((buf[offset] & 0xfb) != 0x48
	  || buf[offset + 1] != 0x8d
	  || buf[offset + 3] != 0x24
	  || buf[offset + 4] != 0x10)
	return pc;

      /* MOD must be binary 10 and R/M must be binary 100.  */
      if ((buf[offset + 2] & 0xc7) != 0x44)
	return pc;

      /* REG has register number.  */
      r = (buf[offset + 2] >> 3) & 7;

      /* Check the REX.R bit.  */
      if (buf[offset] == 0x4c)
	r += 8;

      /* Registers in pushq and leaq have to be the same.  */
      if (reg != r)
	return pc;

      offset += 5;
    }

  /* Register can't be %rsp nor %rbp.  */
  if (reg == 4 || reg == 5)
    return pc;

  /* The next instruction has to be "andq $-XXX, %rsp".  */
  if (buf[offset] != 0x48
      || buf[offset + 2] != 0xe4
      || (buf[offset + 1] != 0x81 && buf[offset + 1] != 0x83))
    return pc;

  offset_and = offset;
  offset += buf[offset + 1] == 0x81 ? 7 : 4;

  /* The next instruction has to be "pushq -8(%reg)".  */
  r = 0;
  if (buf[offset] == 0xff)
    offset++;
  else if ((buf[offset] & 0xf6) == 0x40 && buf[offset + 1] == 0xff)
    {
      /* Check the REX.B bit.  */
      if ((buf[offset] & 0x1) != 0)
	r = 8;
      offset += 2;
    }
  else
    return pc;

  /* 8bit -8 is 0xf8.  REG must be binary 110 and MOD must be binary
     01.  */
  if (buf[offset + 1] != 0xf8 || (buf[offset] & 0xf8) != 0x70)
    return pc;

  /* R/M has register.  */
  r += buf[offset] & 7;

  /* Registers in leaq and pushq have to be the same.  */
  if (reg != r)
    return pc;

  if (current_pc > pc + offset_and)
    info->saved_sp_reg = amd64_arch_reg_to_regnum (reg);

  return std::min (pc + offset + 2, current_pc);
}

/* The x32 form of the stack realignment: 32-bit addressing may add the
   address-size prefix 0x67, the lea may carry any REX byte, and the and
   may be the 32-bit one.  */
static CORE_ADDR
amd64_x32_analyze_stack_align (CORE_ADDR pc, CORE_ADDR current_pc,
			       amd64_prologue_info *info)
{
  kiv_byte buf[19];
  int reg, r;
  int offset, offset_and;

  if (target_read_memory (pc, buf, sizeof buf) != 0)
    return pc;

  /* Skip optional addr32 prefix.  */
  offset = buf[0] == 0x67 ? 1 : 0;

  /* Check caller-saved register.  The first instruction has to be
     "leaq 8(%rsp), %reg" or "leal 8(%rsp), %reg".  */
  if (((buf[offset] & 0xfb) == 0x48 || (buf[offset] & 0xfb) == 0x40)
      && buf[offset + 1] == 0x8d
      && buf[offset + 3] == 0x24
      && buf[offset + 4] == 0x8)
    {
      /* MOD must be binary 10 and R/M must be binary 100.  */
      if ((buf[offset + 2] & 0xc7) != 0x44)
	return pc;

      /* REG has register number.  */
      reg = (buf[offset + 2] >> 3) & 7;

      /* Check the REX.R bit.  */
      if ((buf[offset] & 0x4) != 0)
	reg += 8;

      offset += 5;
    }
  else
    {
      /* Check callee-saved register.  The first instruction has to be
	 "pushq %reg".  */
      reg = 0;
      if ((buf[offset] & 0xf6) == 0x40
	  && (buf[offset + 1] & 0xf8) == 0x50)
	{
	  /* Check the REX.B bit.  */
	  if ((buf[offset] & 1) != 0)
	    reg = 8;

	  offset += 1;
	}
      else if ((buf[offset] & 0xf8) != 0x50)
	return pc;

      /* Get register.  */
      reg += buf[offset] & 0x7;

      offset++;

      /* Skip optional addr32 prefix.  */
      if (buf[offset] == 0x67)
	offset++;

      /* The next instruction has to be "leaq 16(%rsp), %reg" or "leal
	 16(%rsp), %reg".  */
      if (((buf[offset] & 0xfb) != 0x48 && (buf[offset] & 0xfb) != 0x40)
	  || buf[offset + 1] != 0x8d
	  || buf[offset + 3] != 0x24
	  || buf[offset + 4] != 0x10)
	return pc;

      /* MOD must be binary 10 and R/M must be binary 100.  */
      if ((buf[offset + 2] & 0xc7) != 0x44)
	return pc;

      /* REG has register number.  */
      r = (buf[offset + 2] >> 3) & 7;

      /* Check the REX.R bit.  */
      if ((buf[offset] & 0x4) != 0)
	r += 8;

      /* Registers in pushq and leaq have to be the same.  */
      if (reg != r)
	return pc;

      offset += 5;
    }

  /* Register can't be %rsp nor %rbp.  */
  if (reg == 4 || reg == 5)
    return pc;

  /* The next instruction may be "andq $-XXX, %rsp" or "andl $-XXX,
     %esp" (without the REX.W byte).  */
  offset_and = offset;
  if (buf[offset] != 0x48)
    offset--;

  if (buf[offset + 2] != 0xe4
      || (buf[offset + 1] != 0x81 && buf[offset + 1] != 0x83))
    return pc;

  offset += buf[offset + 1] == 0x81 ? 7 : 4;

  /* Skip optional addr32 prefix.  */
  if (buf[offset] == 0x67)
    offset++;

  /* The next instruction has to be "pushq -8(%reg)".  */
  r = 0;
  if (buf[offset] == 0xff)
    offset++;
  else if ((buf[offset] & 0xf6) == 0x40
	   && buf[offset + 1] == 0xff)
    {
      /* Check the REX.B bit.  */
      if ((buf[offset] & 0x1) != 0)
	r = 8;
      offset += 2;
    }
  else
    return pc;

  /* 8bit -8 is 0xf8.  REG must be binary 110 and MOD must be binary
     01.  */
  if (buf[offset + 1] != 0xf8
      || (buf[offset] & 0xf8) != 0x70)
    return pc;

  /* R/M has register.  */
  r += buf[offset] & 7;

  /* Registers in leaq and pushq have to be the same.  */
  if (reg != r)
    return pc;

  if (current_pc > pc + offset_and)
    info->saved_sp_reg = amd64_arch_reg_to_regnum (reg);

  return std::min (pc + offset + 2, current_pc);
}

CORE_ADDR
amd64_analyze_prologue (struct kivarch *kivarch, CORE_ADDR pc,
			CORE_ADDR current_pc, amd64_prologue_info *info)
{
  /* The `endbr64` instruction.  */
  static const kiv_byte endbr64[4] = { 0xf3, 0x0f, 0x1e, 0xfa };
  /* There are two variations of movq %rsp, %rbp.  */
  static const kiv_byte mov_rsp_rbp_1[3] = { 0x48, 0x89, 0xe5 };
  static const kiv_byte mov_rsp_rbp_2[3] = { 0x48, 0x8b, 0xec };
  /* Ditto for movl %esp, %ebp.  */
  static const kiv_byte mov_esp_ebp_1[2] = { 0x89, 0xe5 };
  static const kiv_byte mov_esp_ebp_2[2] = { 0x8b, 0xec };

  kiv_byte buf[3];
  kiv_byte op;

  if (current_pc <= pc)
    return current_pc;

  if (kivarch_ptr_bit (kivarch) == 32)
    pc = amd64_x32_analyze_stack_align (pc, current_pc, info);
  else
    pc = amd64_analyze_stack_align (pc, current_pc, info);

  kiv_byte insn[4];
  if (target_read_code (pc, insn, 4) == 0 && memcmp (insn, endbr64, 4) == 0)
    pc += 4;

  if (current_pc <= pc)
    return current_pc;

  if (!read_byte (pc, &op))
    return pc;

  if (op == 0x55)		/* pushq %rbp */
    {
      /* Take into account that we've executed the `pushq %rbp' that
	 starts this instruction sequence.  */
      info->saved_regs[AMD64_RBP_REGNUM] = 0;
      info->sp_offset += 8;

      /* If that's all, return now.  */
      if (current_pc <= pc + 1)
	return current_pc;

      if (target_read_code (pc + 1, buf, 3) != 0)
	return pc + 1;

      /* Check for `movq %rsp, %rbp'.  */
      if (memcmp (buf, mov_rsp_rbp_1, 3) == 0
	  || memcmp (buf, mov_rsp_rbp_2, 3) == 0)
	{
	  /* OK, we actually have a frame.  */
	  info->frameless_p = false;
	  return pc + 4;
	}

      /* For X32, also check for `movl %esp, %ebp'.  */
      if (kivarch_ptr_bit (kivarch) == 32)
	{
	  if (memcmp (buf, mov_esp_ebp_1, 2) == 0
	      || memcmp (buf, mov_esp_ebp_2, 2) == 0)
	    {
	      info->frameless_p = false;
	      return pc + 3;
	    }
	}

      return pc + 1;
    }

  return pc;
}

CORE_ADDR
amd64_skip_prologue (struct kivarch *kivarch, CORE_ADDR start_pc)
{
  CORE_ADDR func_addr;

  if (find_pc_partial_function (start_pc, nullptr, &func_addr, nullptr))
    {
      CORE_ADDR post_prologue_pc
	= skip_prologue_using_sal (kivarch, func_addr);
      struct compunit_symtab *cust = find_pc_compunit_symtab (func_addr);

      /* Only compilers known to mark the prologue's end in the line
	 table are trusted here; for the others the code is analysed.  */
      if (post_prologue_pc != 0
	  && cust != nullptr
	  && cust->producer () != nullptr
	  && (producer_is_llvm (cust->producer ())
	      || producer_is_icc_ge_19 (cust->producer ())))
	return std::max (start_pc, post_prologue_pc);
    }

  amd64_prologue_info info;
  CORE_ADDR pc = amd64_analyze_prologue (kivarch, start_pc,
					 (CORE_ADDR) -1, &info);
  if (info.frameless_p)
    return start_pc;

  return pc;
}

/* Whether PC is in an epilogue, where the frame is already torn down.
   Only trusted for code of LLVM-based compilers.  */
int
amd64_stack_frame_destroyed_p (struct kivarch *kivarch, CORE_ADDR pc)
{
  struct compunit_symtab *cust = find_pc_compunit_symtab (pc);
  if (cust == nullptr || cust->producer () == nullptr
      || !producer_is_llvm (cust->producer ()))
    return 0;

  CORE_ADDR func_start;
  if (find_pc_partial_function (pc, nullptr, &func_start, nullptr))
    {
      std::optional<CORE_ADDR> epilogue
	= find_epilogue_using_linetable (func_start);
      if (epilogue.has_value ())
	return pc >= *epilogue;
    }

  kiv_byte insn;
  if (!read_byte (pc, &insn))
    return 0;

  /* A near return.  */
  return insn == 0xc3;
}
