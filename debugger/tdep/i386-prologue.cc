/* i386 prologue analysis and the skip-prologue hook.  */

#include "debugger/tdep/i386-tdep.h"

#include "debugger/kivarch/producer.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/prologue.h"
#include "debugger/symtab/symtab.h"
#include "debugger/target/target.h"
#include "kivsupport/errors.h"

/* The longest instruction a pattern matches.  */
#define I386_MAX_MATCHED_INSN_LEN 6

/* One instruction pattern: the code bytes AND MASK must equal INSN.  */
struct i386_insn
{
  size_t len;
  kiv_byte insn[I386_MAX_MATCHED_INSN_LEN];
  kiv_byte mask[I386_MAX_MATCHED_INSN_LEN];
};

/* Instructions compilers move between "pushl %ebp" and the frame-pointer
   move; they touch only %eax, %ecx and %edx.  */
static const i386_insn i386_frame_setup_skip_insns[] =
{
  { 2, { 0xb0, 0x00 }, { 0xfa, 0x00 } },
  { 2, { 0xb2, 0x00 }, { 0xfb, 0x00 } },
  { 5, { 0xb8 }, { 0xfe } },
  { 5, { 0xba }, { 0xff } },
  { 5, { 0xa1 }, { 0xff } },
  { 6, { 0x89, 0x05 }, { 0xff, 0xf7 } },
  { 6, { 0x89, 0x15 }, { 0xff, 0xff } },
  { 2, { 0x29, 0xc0 }, { 0xfd, 0xff } },
  { 2, { 0x29, 0xc9 }, { 0xfd, 0xff } },
  { 2, { 0x29, 0xd2 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xc0 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xc9 }, { 0xfd, 0xff } },
  { 2, { 0x31, 0xd2 }, { 0xfd, 0xff } },
  { 0, {}, {} }
};

/* Whether the code at PC matches PATTERN.  */
static bool
i386_match_pattern (CORE_ADDR pc, const i386_insn &pattern)
{
  kiv_byte op;

  if (target_read_code (pc, &op, 1))
    return false;

  if ((op & pattern.mask[0]) == pattern.insn[0])
    {
      kiv_byte buf[I386_MAX_MATCHED_INSN_LEN - 1];

      kiv_assert (pattern.len > 1);
      kiv_assert (pattern.len <= I386_MAX_MATCHED_INSN_LEN);

      if (target_read_code (pc + 1, buf, pattern.len - 1))
	return false;

      for (size_t i = 1; i < pattern.len; i++)
	if ((buf[i - 1] & pattern.mask[i]) != pattern.insn[i])
	  return false;

      return true;
    }

  return false;
}

/* The first pattern of the zero-terminated list PATTERNS that matches at
   PC, or null.  */
static const i386_insn *
i386_match_insn (CORE_ADDR pc, const i386_insn *patterns)
{
  for (const i386_insn *pattern = patterns; pattern->len > 0; pattern++)
    if (i386_match_pattern (pc, *pattern))
      return pattern;
  return nullptr;
}

/* Read one byte at PC; false when unreadable.  */
static bool
read_byte (CORE_ADDR pc, kiv_byte *op)
{
  return target_read_code (pc, op, 1) == 0;
}

/* Skip endbr32.  */
static CORE_ADDR
i386_skip_endbr (CORE_ADDR pc)
{
  static const kiv_byte endbr32[] = { 0xf3, 0x0f, 0x1e, 0xfb };
  kiv_byte buf[4];

  if (target_read_code (pc, buf, 4) == 0 && memcmp (buf, endbr32, 4) == 0)
    return pc + 4;
  return pc;
}

/* Skip no-ops: nop and "movl %edi,%edi".  */
static CORE_ADDR
i386_skip_noop (CORE_ADDR pc)
{
  kiv_byte op;

  while (read_byte (pc, &op))
    {
      if (op == 0x90)
	pc += 1;
      else if (op == 0x8b)
	{
	  kiv_byte next;
	  if (!read_byte (pc + 1, &next) || next != 0xff)
	    break;
	  pc += 2;
	}
      else
	break;
    }
  return pc;
}

/* Read the LEN-byte signed integer at ADDR; false when unreadable.  */
static bool
read_code_signed (CORE_ADDR addr, int len, enum mirt_endian order,
		  LONGEST *result)
{
  kiv_byte buf[8];
  if (target_read_code (addr, buf, len) != 0)
    return false;
  *result = extract_signed_integer (buf, len, order);
  return true;
}

/* Follow a jump at PC; PC itself when there is none or it cannot be
   read.  */
static CORE_ADDR
i386_follow_jump (struct kivarch *kivarch, CORE_ADDR pc)
{
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte op;
  LONGEST delta = 0;
  int data16 = 0;

  if (!read_byte (pc, &op))
    return pc;

  if (op == 0x66)
    {
      data16 = 1;
      if (!read_byte (pc + 1, &op))
	return pc;
    }

  switch (op)
    {
    case 0xe9:
      /* disp32, or disp16 with the operand-size prefix.  */
      if (data16)
	{
	  if (!read_code_signed (pc + 2, 2, byte_order, &delta))
	    return pc;
	  delta += 4;
	}
      else
	{
	  if (!read_code_signed (pc + 1, 4, byte_order, &delta))
	    return pc;
	  delta += 5;
	}
      break;
    case 0xeb:
      if (!read_code_signed (pc + data16 + 1, 1, byte_order, &delta))
	return pc;
      delta += data16 + 2;
      break;
    }

  return pc + delta;
}

/* What the analysis learns about a frame.  */
struct i386_prologue_info
{
  LONGEST sp_offset = -4;
  /* Offsets from the frame base of the saved registers, -1 when not
     saved.  */
  CORE_ADDR saved_regs[I386_NUM_GREGS];
  int saved_sp_reg = -1;
  bool pc_in_eax = false;
  long locals = -1;

  i386_prologue_info ()
  {
    for (CORE_ADDR &reg : saved_regs)
      reg = (CORE_ADDR) -1;
  }
};

/* The struct-return sequence "popl %eax; xchgl %eax,(%esp)".  */
static CORE_ADDR
i386_analyze_struct_return (CORE_ADDR pc, CORE_ADDR current_pc,
			    i386_prologue_info *info)
{
  static const kiv_byte proto1[3] = { 0x87, 0x04, 0x24 };
  static const kiv_byte proto2[4] = { 0x87, 0x44, 0x24, 0x00 };
  kiv_byte buf[4];
  kiv_byte op;

  if (current_pc <= pc)
    return pc;

  if (!read_byte (pc, &op) || op != 0x58)
    return pc;

  if (target_read_code (pc + 1, buf, 4) != 0)
    return pc;

  if (memcmp (buf, proto1, 3) != 0 && memcmp (buf, proto2, 4) != 0)
    return pc;

  if (current_pc == pc)
    {
      info->sp_offset += 4;
      return current_pc;
    }

  if (current_pc == pc + 1)
    {
      info->pc_in_eax = true;
      return current_pc;
    }

  if (buf[1] == proto1[1])
    return pc + 4;
  else
    return pc + 5;
}

/* A profiling call: "pushl $imm; call mcount; addl $4,%esp".  */
static CORE_ADDR
i386_skip_probe (CORE_ADDR pc)
{
  kiv_byte buf[8];
  kiv_byte op;

  if (!read_byte (pc, &op))
    return pc;

  if (op == 0x68 || op == 0x6a)
    {
      int delta;

      /* Skip past the "pushl" instruction.  */
      if (op == 0x68)
	delta = 5;
      else
	delta = 2;

      /* Read the following 8 bytes, which should be "call _probe" (6
	 bytes) followed by "addl $4,%esp" (2 bytes).  */
      if (target_read_code (pc + delta, buf, sizeof (buf)) != 0)
	return pc;
      if (buf[0] == 0xe8 && buf[6] == 0xc4 && buf[7] == 0x4)
	pc += delta + sizeof (buf);
    }

  return pc;
}

/* Stack realignment: "leal 4(%esp),%reg; andl $-N,%esp; pushl -4(%reg)"
   or "pushl %reg; leal 8(%esp),%reg; andl ...; pushl -4(%reg)".  */
static CORE_ADDR
i386_analyze_stack_align (CORE_ADDR pc, CORE_ADDR current_pc,
			  i386_prologue_info *info)
{
  static const int regnums[8] = {
    I386_EAX_REGNUM, I386_ECX_REGNUM, I386_EDX_REGNUM, I386_EBX_REGNUM,
    I386_ESP_REGNUM, I386_EBP_REGNUM, I386_ESI_REGNUM, I386_EDI_REGNUM
  };

  kiv_byte buf[14];
  int reg;
  int offset, offset_and;

  if (target_read_code (pc, buf, sizeof buf) != 0)
    return pc;

  /* "leal 4(%esp),%reg".  */
  if (buf[0] == 0x8d && (buf[1] & 0xc7) == 0x44 && buf[2] == 0x24
      && buf[3] == 0x04)
    {
      reg = (buf[1] >> 3) & 7;
      offset = 4;
    }
  else if ((buf[0] & 0xf8) == 0x50)
    {
      /* "pushl %reg; leal 8(%esp),%reg" with the same register.  */
      reg = buf[0] & 0x7;
      if (buf[1] == 0x8d && buf[2] == ((reg << 3) | 0x44) && buf[3] == 0x24
	  && buf[4] == 0x08)
	offset = 5;
      else
	return pc;
    }
  else
    return pc;

  /* Neither %esp nor %ebp.  */
  if (reg == 4 || reg == 5)
    return pc;

  /* "andl $-N,%esp".  */
  if (buf[offset] == 0x83 && buf[offset + 1] == 0xe4)
    {
      offset_and = offset;
      offset += 3;
    }
  else if (buf[offset] == 0x81 && buf[offset + 1] == 0xe4)
    {
      offset_and = offset;
      offset += 6;
    }
  else
    return pc;

  /* "pushl -4(%reg)".  */
  if (buf[offset] != 0xff || buf[offset + 1] != (0x70 | reg)
      || buf[offset + 2] != 0xfc)
    return pc;

  if (current_pc > pc + offset_and)
    info->saved_sp_reg = regnums[reg];

  return std::min (pc + offset + 3, current_pc);
}

/* The frame set-up: "enter" or "pushl %ebp; movl %esp,%ebp" with
   optional locals.  */
static CORE_ADDR
i386_analyze_frame_setup (struct kivarch *kivarch, CORE_ADDR pc,
			  CORE_ADDR limit, i386_prologue_info *info)
{
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);
  kiv_byte op;

  if (limit <= pc)
    return limit;

  if (!read_byte (pc, &op))
    return pc;

  if (op == 0x55)		/* pushl %ebp */
    {
      info->saved_regs[I386_EBP_REGNUM] = 0;
      info->sp_offset += 4;
      pc++;

      if (limit <= pc)
	return limit;

      /* Skip instructions compilers move into the prologue, then look
	 for the frame-pointer move.  */
      CORE_ADDR skip = pc;
      while (skip < limit)
	{
	  const i386_insn *insn = i386_match_insn (skip,
						   i386_frame_setup_skip_insns);
	  if (insn == nullptr)
	    break;
	  skip += insn->len;
	}

      if (limit <= skip)
	return limit;

      kiv_byte buf[3];
      if (!read_byte (skip, &op))
	return pc;

      int len;
      if (op == 0x8b || op == 0x89)
	{
	  if (!read_byte (skip + 1, &buf[0]))
	    return pc;
	  /* movl %esp, %ebp in either encoding.  */
	  if ((op == 0x8b && buf[0] == 0xec) || (op == 0x89 && buf[0] == 0xe5))
	    len = 2;
	  else
	    return pc;
	}
      else if (op == 0x8d)
	{
	  if (target_read_code (skip + 1, buf, 2) != 0)
	    return pc;
	  /* lea (%esp),%ebp.  */
	  if (buf[0] == 0x2c && buf[1] == 0x24)
	    len = 3;
	  else
	    return pc;
	}
      else
	return pc;

      /* The frame is set up.  */
      info->locals = 0;
      pc = skip + len;

      if (limit <= pc)
	return limit;

      /* Space for locals.  */
      if (!read_byte (pc, &op))
	return pc;
      kiv_byte imm[4];
      if (op == 0x83)
	{
	  /* subl $imm8, %esp */
	  if (target_read_code (pc + 1, imm, 2) != 0 || imm[0] != 0xec)
	    return pc;
	  info->locals = (int8_t) imm[1];
	  return pc + 3;
	}
      else if (op == 0x81)
	{
	  /* subl $imm32, %esp */
	  if (target_read_code (pc + 1, imm, 1) != 0 || imm[0] != 0xec)
	    return pc;
	  if (target_read_code (pc + 2, imm, 4) != 0)
	    return pc;
	  info->locals = extract_unsigned_integer (imm, 4, byte_order);
	  return pc + 6;
	}
      else if (op == 0x8d)
	{
	  /* lea -N(%esp),%esp */
	  if (target_read_code (pc + 1, imm, 3) != 0
	      || imm[0] != 0x64 || imm[1] != 0x24)
	    return pc;
	  info->locals = -(int8_t) imm[2];
	  return pc + 4;
	}

      /* No locals.  */
      return pc;
    }
  else if (op == 0xc8)		/* enter */
    {
      kiv_byte imm[2];
      if (target_read_code (pc + 1, imm, 2) != 0)
	return pc;
      info->locals = extract_unsigned_integer (imm, 2, byte_order);
      return pc + 4;
    }

  return pc;
}

/* Register saves: up to eight "pushl %reg" after the frame set-up.  */
static CORE_ADDR
i386_analyze_register_saves (CORE_ADDR pc, CORE_ADDR current_pc,
			     i386_prologue_info *info)
{
  CORE_ADDR offset = 0;
  kiv_byte op;

  if (current_pc <= pc)
    return current_pc;

  if (info->locals > 0)
    offset -= info->locals;
  for (int i = 0; i < 8 && pc < current_pc; i++)
    {
      if (!read_byte (pc, &op))
	return current_pc;
      if (op < 0x50 || op > 0x57)
	break;

      offset -= 4;
      info->saved_regs[op - 0x50] = offset;
      info->sp_offset += 4;
      pc++;
    }

  return pc;
}

/* Analyse the prologue of the function starting at PC, up to
   CURRENT_PC.  */
static CORE_ADDR
i386_analyze_prologue (struct kivarch *kivarch, CORE_ADDR pc,
		       CORE_ADDR current_pc, i386_prologue_info *info)
{
  pc = i386_skip_endbr (pc);
  pc = i386_skip_noop (pc);
  pc = i386_follow_jump (kivarch, pc);
  pc = i386_analyze_struct_return (pc, current_pc, info);
  if (info->pc_in_eax)
    return current_pc;
  pc = i386_skip_probe (pc);
  pc = i386_analyze_stack_align (pc, current_pc, info);
  pc = i386_analyze_frame_setup (kivarch, pc, current_pc, info);
  return i386_analyze_register_saves (pc, current_pc, info);
}

/* Whether the compilation unit around PC was made by a compiler whose
   line table marks the prologue's end reliably.  */
static bool
producer_marks_prologue_end (CORE_ADDR func_addr)
{
  struct compunit_symtab *cust = find_pc_compunit_symtab (func_addr);
  if (cust == nullptr || cust->producer () == nullptr)
    return false;
  return (producer_is_llvm (cust->producer ())
	  || producer_is_icc_ge_19 (cust->producer ()));
}

CORE_ADDR
i386_skip_prologue (struct kivarch *kivarch, CORE_ADDR start_pc)
{
  enum mirt_endian byte_order = kivarch_byte_order (kivarch);

  static const kiv_byte pic_pat[6] =
  {
    0xe8, 0, 0, 0, 0,		/* call 0x0 */
    0x5b,			/* popl %ebx */
  };

  CORE_ADDR func_addr;
  if (find_pc_partial_function (start_pc, nullptr, &func_addr, nullptr))
    {
      CORE_ADDR post_prologue_pc
	= skip_prologue_using_sal (kivarch, func_addr);

      if (post_prologue_pc != 0 && producer_marks_prologue_end (func_addr))
	return std::max (start_pc, post_prologue_pc);
    }

  i386_prologue_info info;
  CORE_ADDR pc = i386_analyze_prologue (kivarch, start_pc, 0xffffffff,
					&info);
  if (info.locals < 0)
    return start_pc;

  /* The PIC set-up: "call 0; popl %ebx; [movl %ebx,x(%ebp);]
     addl $y,%ebx".  */
  kiv_byte buf[6];
  if (target_read_code (pc, buf, 6) == 0 && memcmp (buf, pic_pat, 6) == 0)
    {
      int delta = 6;
      kiv_byte op;
      bool ok = read_byte (pc + delta, &op);

      if (ok && op == 0x89)	/* movl %ebx, x(%ebp) */
	{
	  kiv_byte modrm;
	  ok = read_byte (pc + delta + 1, &modrm);
	  if (ok && modrm == 0x5d)	/* 1-byte offset */
	    delta += 3;
	  else if (ok && modrm == 0x9d)	/* 4-byte offset */
	    delta += 6;
	  else
	    ok = false;
	  if (ok)
	    ok = read_byte (pc + delta, &op);
	}

      kiv_byte next;
      if (ok && op == 0x81 && read_byte (pc + delta + 1, &next)
	  && next == 0xc3)		/* addl $y, %ebx */
	pc += delta + 6;
    }

  /* A function that starts with a branch to the real body.  */
  if (i386_follow_jump (kivarch, start_pc) != start_pc)
    pc = i386_follow_jump (kivarch, pc);

  (void) byte_order;
  return pc;
}
