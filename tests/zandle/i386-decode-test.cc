// x86 decoding and printing: byte sequences and their text in each mode
// and syntax, one group per encoding family.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/zandle/dis-fixture.h"

namespace {

const unsigned long M64 = mirt_mach_x86_64;
const unsigned long M32 = mirt_mach_i386_i386;
const unsigned long M16 = mirt_mach_i386_i8086;

struct insn_case
{
  unsigned long mach;
  const char *options;
  std::vector<uint8_t> bytes;
  const char *text;
  int length;
};

void
check_cases (const std::vector<insn_case> &cases)
{
  for (const insn_case &c : cases)
    {
      x86_decoded d = decode_x86 (c.bytes, c.mach, c.options);
      std::string hex;
      for (uint8_t b : c.bytes)
	{
	  char tmp[4];
	  snprintf (tmp, sizeof tmp, "%02x ", b);
	  hex += tmp;
	}
      EXPECT_EQ (d.text, c.text) << "bytes " << hex << "options "
				 << (c.options ? c.options : "");
      EXPECT_EQ (d.length, c.length) << "bytes " << hex << "text " << d.text;
      EXPECT_EQ (d.info.private_data, nullptr);
      EXPECT_EQ (d.info.bytes_per_line, 7);
    }
}

/* One encoding printed in both syntaxes.  */
struct dual_case
{
  unsigned long mach;
  std::vector<uint8_t> bytes;
  const char *att;
  const char *intel;
  int length;
};

void
check_dual (const std::vector<dual_case> &cases)
{
  std::vector<insn_case> both;
  for (const dual_case &c : cases)
    {
      both.push_back ({ c.mach, nullptr, c.bytes, c.att, c.length });
      if (c.intel != nullptr)
	both.push_back ({ c.mach, "intel", c.bytes, c.intel, c.length });
    }
  check_cases (both);
}

TEST (X86OneByteMap, GeneralRegistersAndMemory)
{
  check_cases ({
    { M64, nullptr, { 0x48, 0x89, 0xc3 }, "mov    %rax,%rbx", 3 },
    { M64, "intel", { 0x48, 0x89, 0xc3 }, "mov    rbx,rax", 3 },
    { M64, nullptr, { 0x40, 0x88, 0xe0 }, "mov    %spl,%al", 3 },
    { M64, nullptr, { 0x88, 0xe0 }, "mov    %ah,%al", 2 },
    { M64, nullptr, { 0x45, 0x01, 0xc8 }, "add    %r9d,%r8d", 3 },
    { M64, nullptr, { 0x55 }, "push   %rbp", 1 },
    { M64, nullptr, { 0x41, 0x5f }, "pop    %r15", 2 },
    { M64, nullptr, { 0x66, 0x50 }, "push   %ax", 2 },
    { M32, nullptr, { 0x55 }, "push   %ebp", 1 },
    { M32, nullptr, { 0x40 }, "inc    %eax", 1 },
    { M64, nullptr, { 0x83, 0xc0, 0xff }, "add    $0xffffffff,%eax", 3 },
    { M64, nullptr, { 0x48, 0x83, 0xc0, 0xff }, "add    $0xffffffffffffffff,%rax", 4 },
    { M64, nullptr, { 0x83, 0x00, 0x01 }, "addl   $0x1,(%rax)", 3 },
    { M64, "intel", { 0x83, 0x00, 0x01 }, "add    DWORD PTR [rax],0x1", 3 },
    { M64, nullptr, { 0x80, 0x38, 0x2f }, "cmpb   $0x2f,(%rax)", 3 },
    { M64, nullptr, { 0xc6, 0x00, 0x05 }, "movb   $0x5,(%rax)", 3 },
    { M64, nullptr, { 0x48, 0xc7, 0xc0, 0xff, 0xff, 0xff, 0xff },
      "mov    $0xffffffffffffffff,%rax", 7 },
    { M64, nullptr, { 0x48, 0xb8, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11 },
      "movabs $0x1122334455667788,%rax", 10 },
    { M64, nullptr, { 0x8d, 0x04, 0x85, 0, 0, 0, 0 }, "lea    0x0(,%rax,4),%eax", 7 },
    { M64, "intel", { 0x8d, 0x04, 0x85, 0, 0, 0, 0 }, "lea    eax,[rax*4+0x0]", 7 },
    { M64, nullptr, { 0x8b, 0x44, 0x24, 0xf8 }, "mov    -0x8(%rsp),%eax", 4 },
    { M64, "intel", { 0x8b, 0x44, 0x24, 0xf8 }, "mov    eax,DWORD PTR [rsp-0x8]", 4 },
    { M64, nullptr, { 0x42, 0x8b, 0x04, 0xa5, 0x10, 0, 0, 0 }, "mov    0x10(,%r12,4),%eax", 8 },
    { M64, nullptr, { 0x8b, 0x80, 0, 0, 0, 0x80 }, "mov    -0x80000000(%rax),%eax", 6 },
    { M64, nullptr, { 0x0f, 0xb6, 0x45, 0x08 }, "movzbl 0x8(%rbp),%eax", 4 },
    { M64, "intel", { 0x0f, 0xb6, 0x45, 0x08 }, "movzx  eax,BYTE PTR [rbp+0x8]", 4 },
    { M64, nullptr, { 0x48, 0x0f, 0xbf, 0xc1 }, "movswq %cx,%rax", 4 },
    { M64, nullptr, { 0x48, 0x63, 0xc7 }, "movslq %edi,%rax", 3 },
    { M64, "intel", { 0x48, 0x63, 0xc7 }, "movsxd rax,edi", 3 },
    { M64, nullptr, { 0x98 }, "cwtl", 1 },
    { M64, nullptr, { 0x48, 0x98 }, "cltq", 2 },
    { M64, "intel", { 0x48, 0x98 }, "cdqe", 2 },
    { M64, nullptr, { 0x48, 0x99 }, "cqto", 2 },
    { M64, "intel", { 0x99 }, "cdq", 1 },
    { M64, nullptr, { 0xd1, 0xe0 }, "shl    $1,%eax", 2 },
    { M64, "intel", { 0xd1, 0xe0 }, "shl    eax,1", 2 },
    { M64, nullptr, { 0xd3, 0xf8 }, "sar    %cl,%eax", 2 },
    { M64, nullptr, { 0xf7, 0xf1 }, "div    %ecx", 2 },
    { M64, nullptr, { 0x6b, 0xc0, 0x0c }, "imul   $0xc,%eax,%eax", 3 },
    { M64, nullptr, { 0x87, 0xd8 }, "xchg   %ebx,%eax", 2 },
    { M64, nullptr, { 0x91 }, "xchg   %eax,%ecx", 1 },
    { M64, nullptr, { 0x90 }, "nop", 1 },
    { M64, nullptr, { 0x66, 0x90 }, "xchg   %ax,%ax", 2 },
    { M64, nullptr, { 0x41, 0x90 }, "xchg   %eax,%r8d", 2 },
    { M64, nullptr, { 0xf3, 0x90 }, "pause", 2 },
    { M64, nullptr, { 0xc3 }, "ret", 1 },
    { M64, nullptr, { 0xc2, 0x08, 0x00 }, "ret    $0x8", 3 },
    { M64, nullptr, { 0xc9 }, "leave", 1 },
    { M64, nullptr, { 0xcc }, "int3", 1 },
    { M64, nullptr, { 0xf4 }, "hlt", 1 },
    { M64, nullptr, { 0x6a, 0xff }, "push   $0xffffffffffffffff", 2 },
    { M32, nullptr, { 0x6a, 0xff }, "push   $0xffffffff", 2 },
    { M32, nullptr, { 0x66, 0x6a, 0xff }, "pushw  $0xffff", 3 },
  });
}

TEST (X86OneByteMap, MovesThroughSegmentsAndMemoryOffsets)
{
  check_cases ({
    { M64, nullptr, { 0x8c, 0xd8 }, "mov    %ds,%eax", 2 },
    { M64, nullptr, { 0x8e, 0xd8 }, "mov    %eax,%ds", 2 },
    { M64, nullptr, { 0xa1, 1, 2, 3, 4, 5, 6, 7, 8 }, "movabs 0x807060504030201,%eax", 9 },
    { M32, nullptr, { 0xa1, 1, 2, 3, 4 }, "mov    0x4030201,%eax", 5 },
    { M32, "intel", { 0xa1, 1, 2, 3, 4 }, "mov    eax,ds:0x4030201", 5 },
    { M64, nullptr, { 0x64, 0x48, 0x8b, 0x04, 0x25, 0x28, 0, 0, 0 }, "mov    %fs:0x28,%rax", 9 },
    { M64, "intel", { 0x64, 0x48, 0x8b, 0x04, 0x25, 0x28, 0, 0, 0 },
      "mov    rax,QWORD PTR fs:0x28", 9 },
    { M64, nullptr, { 0x8b, 0x04, 0x25, 0x10, 0, 0, 0 }, "mov    0x10,%eax", 7 },
    { M64, nullptr, { 0x67, 0x8b, 0x04, 0x25, 0x10, 0, 0, 0 }, "mov    0x10(,%eiz,1),%eax", 8 },
    { M64, nullptr, { 0x2e, 0x8b, 0x00 }, "cs mov (%rax),%eax", 3 },
    { M32, nullptr, { 0x2e, 0x8b, 0x00 }, "mov    %cs:(%eax),%eax", 3 },
  });
}

TEST (X86OneByteMap, StringInstructionsAndRep)
{
  check_cases ({
    { M64, nullptr, { 0xf3, 0xa4 }, "rep movsb %ds:(%rsi),%es:(%rdi)", 2 },
    { M64, "intel", { 0xf3, 0xa4 }, "rep movs BYTE PTR es:[rdi],BYTE PTR ds:[rsi]", 2 },
    { M64, nullptr, { 0xf3, 0x48, 0xab }, "rep stos %rax,%es:(%rdi)", 3 },
    { M64, "intel", { 0xf3, 0x48, 0xab }, "rep stos QWORD PTR es:[rdi],rax", 3 },
    { M64, nullptr, { 0xf3, 0xa6 }, "repz cmpsb %es:(%rdi),%ds:(%rsi)", 2 },
    { M64, nullptr, { 0xf2, 0xae }, "repnz scas %es:(%rdi),%al", 2 },
    { M64, nullptr, { 0xac }, "lods   %ds:(%rsi),%al", 1 },
    { M32, nullptr, { 0x67, 0xa4 }, "movsb  %ds:(%si),%es:(%di)", 2 },
    { M64, nullptr, { 0xd7 }, "xlat   %ds:(%rbx)", 1 },
    { M64, nullptr, { 0xec }, "in     (%dx),%al", 1 },
    { M64, "intel", { 0xef }, "out    dx,eax", 1 },
  });
}

TEST (X86OneByteMap, LockAndHardwareLockElision)
{
  check_cases ({
    { M64, nullptr, { 0xf0, 0x01, 0x07 }, "lock add %eax,(%rdi)", 3 },
    { M64, nullptr, { 0xf2, 0xf0, 0x01, 0x07 }, "xacquire lock add %eax,(%rdi)", 4 },
    { M64, nullptr, { 0xf3, 0xf0, 0x0f, 0xb1, 0x17 }, "xrelease lock cmpxchg %edx,(%rdi)", 5 },
    { M64, nullptr, { 0xf3, 0x89, 0x07 }, "xrelease mov %eax,(%rdi)", 3 },
    { M64, nullptr, { 0xf0, 0x48, 0x0f, 0xc7, 0x0f }, "lock cmpxchg16b (%rdi)", 5 },
    { M64, nullptr, { 0x0f, 0xc7, 0x0f }, "cmpxchg8b (%rdi)", 3 },
    { M64, "intel", { 0x48, 0x0f, 0xc7, 0x0f }, "cmpxchg16b OWORD PTR [rdi]", 4 },
  });
}

TEST (X86Branches, TargetsAndBranchInformation)
{
  struct branch_case
  {
    unsigned long mach;
    std::vector<uint8_t> bytes;
    const char *text;
    int length;
    dis_insn_type type;
    mirt_vma target;
  };
  const branch_case cases[] = {
    { M64, { 0xe8, 0x10, 0, 0, 0 }, "call   0x1015", 5, dis_jsr, 0x1015 },
    { M64, { 0xe9, 0xfb, 0xff, 0xff, 0xff }, "jmp    0x1000", 5, dis_branch, 0x1000 },
    { M64, { 0xeb, 0xfe }, "jmp    0x1000", 2, dis_branch, 0x1000 },
    { M64, { 0x74, 0x02 }, "je     0x1004", 2, dis_condbranch, 0x1004 },
    { M64, { 0x0f, 0x85, 0, 1, 0, 0 }, "jne    0x1106", 6, dis_condbranch, 0x1106 },
    { M64, { 0xe3, 0x00 }, "jrcxz  0x1002", 2, dis_condbranch, 0x1002 },
    { M64, { 0x67, 0xe3, 0x00 }, "jecxz  0x1003", 3, dis_condbranch, 0x1003 },
    { M32, { 0xe2, 0xfe }, "loop   0x1000", 2, dis_condbranch, 0x1000 },
    { M32, { 0x66, 0xe8, 0x00, 0x10 }, "callw  0x2004", 4, dis_jsr, 0x2004 },
    { M16, { 0xe8, 0x00, 0x10 }, "call   0x2003", 3, dis_jsr, 0x2003 },
    { M64, { 0xf2, 0xe8, 0, 0, 0, 0 }, "bnd call 0x1006", 6, dis_jsr, 0x1006 },
  };
  for (const auto &c : cases)
    {
      x86_decoded d = decode_x86 (c.bytes, c.mach);
      EXPECT_EQ (d.text, c.text);
      EXPECT_EQ (d.length, c.length) << c.text;
      EXPECT_EQ (d.info.insn_info_valid, 1) << c.text;
      EXPECT_EQ (d.info.insn_type, c.type) << c.text;
      EXPECT_EQ (d.info.target, c.target) << c.text;
      ASSERT_EQ (d.out.addresses.size (), 1u) << c.text;
      EXPECT_EQ (d.out.addresses[0], c.target);
    }

  // Indirect branches and other instructions give no target.
  check_cases ({
    { M64, nullptr, { 0xff, 0xd0 }, "call   *%rax", 2 },
    { M64, nullptr, { 0xff, 0x24, 0xc5, 0x10, 0, 0, 0 }, "jmp    *0x10(,%rax,8)", 7 },
    { M64, "intel", { 0xff, 0x24, 0xc5, 0x10, 0, 0, 0 }, "jmp    QWORD PTR [rax*8+0x10]", 7 },
    { M64, nullptr, { 0x3e, 0xff, 0xe0 }, "notrack jmp *%rax", 3 },
    { M32, nullptr, { 0xff, 0x24, 0x85, 0x10, 0, 0, 0 }, "jmp    *0x10(,%eax,4)", 7 },
    { M32, nullptr, { 0xff, 0x18 }, "lcall  *(%eax)", 2 },
  });
  x86_decoded indirect = decode_x86 ({ 0xff, 0xd0 }, M64);
  EXPECT_EQ (indirect.info.insn_type, dis_jsr);
  EXPECT_EQ (indirect.info.insn_info_valid, 0);
  x86_decoded plain = decode_x86 ({ 0x90 }, M64);
  EXPECT_EQ (plain.info.insn_info_valid, 0);
  EXPECT_EQ (plain.info.insn_type, dis_noninsn);
}

TEST (X86Branches, HintsFromSegmentPrefixesInAttOnly)
{
  check_cases ({
    { M64, nullptr, { 0x2e, 0x74, 0x00 }, "je,pn  0x1003", 3 },
    { M64, nullptr, { 0x3e, 0x74, 0x00 }, "je,pt  0x1003", 3 },
    { M64, "intel", { 0x2e, 0x74, 0x00 }, "cs je  0x1003", 3 },
  });
}

TEST (X86Addressing, RipRelativeOperandsGetAComment)
{
  x86_decoded d = decode_x86 ({ 0x8b, 0x05, 0x10, 0, 0, 0 }, M64);
  EXPECT_EQ (d.text, "mov    0x10(%rip),%eax        # 0x1016");
  EXPECT_EQ (d.length, 6);
  ASSERT_EQ (d.out.addresses.size (), 1u);
  EXPECT_EQ (d.out.addresses[0], 0x1016u);

  check_cases ({
    { M64, nullptr, { 0x67, 0x8b, 0x05, 0, 0, 0, 0 }, "mov    0x0(%eip),%eax        # 0x1007", 7 },
    { M64, "intel", { 0x8b, 0x05, 0xf0, 0xff, 0xff, 0xff },
      "mov    eax,DWORD PTR [rip+0xfffffffffffffff0]        # 0xff6", 6 },
    { M64, nullptr, { 0x48, 0x8d, 0x3d, 0xf9, 0xff, 0xff, 0xff },
      "lea    -0x7(%rip),%rdi        # 0x1000", 7 },
  });
}

TEST (X86Addressing, SixteenBitForms)
{
  check_cases ({
    { M16, nullptr, { 0x8b, 0x46, 0xfe }, "mov    -0x2(%bp),%ax", 3 },
    { M16, "intel", { 0x8b, 0x46, 0xfe }, "mov    ax,WORD PTR [bp-0x2]", 3 },
    { M16, nullptr, { 0x8b, 0x00 }, "mov    (%bx,%si),%ax", 2 },
    { M16, nullptr, { 0x8b, 0x06, 0x34, 0x12 }, "mov    0x1234,%ax", 4 },
    { M16, "intel", { 0x8b, 0x06, 0x34, 0x12 }, "mov    ax,WORD PTR ds:0x1234", 4 },
    { M16, nullptr, { 0x66, 0x8b, 0x00 }, "mov    (%bx,%si),%eax", 3 },
    { M16, nullptr, { 0x67, 0x8b, 0x00 }, "mov    (%eax),%ax", 3 },
    { M16, "data32", { 0x8b, 0x00 }, "mov    (%bx,%si),%eax", 2 },
    { M32, nullptr, { 0x67, 0x8b, 0x46, 0xfe }, "mov    -0x2(%bp),%eax", 4 },
  });
}

TEST (X86TwoByteMap, SystemAndBitInstructions)
{
  check_cases ({
    { M64, nullptr, { 0x0f, 0x05 }, "syscall", 2 },
    { M64, nullptr, { 0x0f, 0xa2 }, "cpuid", 2 },
    { M64, nullptr, { 0x0f, 0x31 }, "rdtsc", 2 },
    { M64, nullptr, { 0x0f, 0x0b }, "ud2", 2 },
    { M64, nullptr, { 0x0f, 0x44, 0xc1 }, "cmove  %ecx,%eax", 3 },
    { M64, nullptr, { 0x0f, 0x94, 0xc0 }, "sete   %al", 3 },
    { M64, nullptr, { 0x48, 0x0f, 0xa3, 0xc8 }, "bt     %rcx,%rax", 4 },
    { M64, nullptr, { 0x0f, 0xba, 0xe0, 0x03 }, "bt     $0x3,%eax", 4 },
    { M64, nullptr, { 0x0f, 0xc8 }, "bswap  %eax", 2 },
    { M64, nullptr, { 0x49, 0x0f, 0xc9 }, "bswap  %r9", 3 },
    { M64, nullptr, { 0xf3, 0x0f, 0xbc, 0xc1 }, "tzcnt  %ecx,%eax", 4 },
    { M64, nullptr, { 0x0f, 0xbc, 0xc1 }, "bsf    %ecx,%eax", 3 },
    { M64, nullptr, { 0xf3, 0x48, 0x0f, 0xb8, 0xc1 }, "popcnt %rcx,%rax", 5 },
    { M64, nullptr, { 0xf3, 0x0f, 0x1e, 0xfa }, "endbr64", 4 },
    { M64, nullptr, { 0x0f, 0x1f, 0x44, 0, 0 }, "nopl   0x0(%rax,%rax,1)", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x1f, 0x44, 0, 0 }, "nopw   0x0(%rax,%rax,1)", 6 },
    { M64, "intel", { 0x66, 0x0f, 0x1f, 0x44, 0, 0 }, "nop    WORD PTR [rax+rax*1+0x0]", 6 },
    { M64, nullptr, { 0x0f, 0x20, 0xc0 }, "mov    %cr0,%rax", 3 },
    { M64, nullptr, { 0x0f, 0x23, 0xf8 }, "mov    %rax,%db7", 3 },
    { M64, "intel", { 0x0f, 0x23, 0xf8 }, "mov    dr7,rax", 3 },
    { M64, nullptr, { 0x0f, 0x01, 0xd0 }, "xgetbv", 3 },
    { M64, nullptr, { 0x0f, 0x01, 0xf8 }, "swapgs", 3 },
    { M64, nullptr, { 0x0f, 0x01, 0xc8 }, "monitor %rax,%ecx,%edx", 3 },
    { M64, nullptr, { 0x0f, 0xae, 0x00 }, "fxsave (%rax)", 3 },
    { M64, nullptr, { 0x48, 0x0f, 0xae, 0x00 }, "fxsave64 (%rax)", 4 },
    { M64, nullptr, { 0x0f, 0xae, 0xf0 }, "mfence", 3 },
    { M64, nullptr, { 0x0f, 0x34 }, "sysenter", 2 },
    { M64, "amd64", { 0x0f, 0x34 }, "(bad)", 2 },
    { M64, nullptr, { 0x0f, 0xc1, 0x07 }, "xadd   %eax,(%rdi)", 3 },
  });
}

TEST (X86TwoByteMap, SseAndMmx)
{
  check_cases ({
    { M64, nullptr, { 0x0f, 0x58, 0xc1 }, "addps  %xmm1,%xmm0", 3 },
    { M64, nullptr, { 0x66, 0x0f, 0x58, 0xc1 }, "addpd  %xmm1,%xmm0", 4 },
    { M64, nullptr, { 0xf3, 0x0f, 0x58, 0xc1 }, "addss  %xmm1,%xmm0", 4 },
    { M64, nullptr, { 0xf2, 0x0f, 0x10, 0x07 }, "movsd  (%rdi),%xmm0", 4 },
    { M64, "intel", { 0xf2, 0x0f, 0x10, 0x07 }, "movsd  xmm0,QWORD PTR [rdi]", 4 },
    // The later of f3 and f2 chooses the entry; the other prints by name.
    { M64, nullptr, { 0xf3, 0xf2, 0x0f, 0x10, 0xc1 }, "repz movsd %xmm1,%xmm0", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x6f, 0x07 }, "movdqa (%rdi),%xmm0", 4 },
    { M64, nullptr, { 0xf3, 0x44, 0x0f, 0x7f, 0x07 }, "movdqu %xmm8,(%rdi)", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0xef, 0xc0 }, "pxor   %xmm0,%xmm0", 4 },
    { M64, nullptr, { 0x0f, 0xef, 0xc0 }, "pxor   %mm0,%mm0", 3 },
    { M64, nullptr, { 0x66, 0x0f, 0xd7, 0xc1 }, "pmovmskb %xmm1,%eax", 4 },
    { M64, nullptr, { 0x66, 0x0f, 0x74, 0x07 }, "pcmpeqb (%rdi),%xmm0", 4 },
    { M64, nullptr, { 0x66, 0x48, 0x0f, 0x6e, 0xc0 }, "movq   %rax,%xmm0", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x7e, 0xc0 }, "movd   %xmm0,%eax", 4 },
    { M64, nullptr, { 0x66, 0x0f, 0x73, 0xd8, 0x04 }, "psrldq $0x4,%xmm0", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x70, 0xc1, 0x1b }, "pshufd $0x1b,%xmm1,%xmm0", 5 },
    { M64, nullptr, { 0x0f, 0xc2, 0xc1, 0x01 }, "cmpltps %xmm1,%xmm0", 4 },
    { M64, nullptr, { 0x0f, 0xc2, 0xc1, 0x20 }, "cmpps  $0x20,%xmm1,%xmm0", 4 },
    { M64, nullptr, { 0xf2, 0x48, 0x0f, 0x2a, 0xc0 }, "cvtsi2sd %rax,%xmm0", 5 },
    { M64, nullptr, { 0xf2, 0x0f, 0x2c, 0xc0 }, "cvttsd2si %xmm0,%eax", 4 },
    { M64, nullptr, { 0x66, 0x0f, 0x38, 0x00, 0xc1 }, "pshufb %xmm1,%xmm0", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x38, 0x17, 0xc1 }, "ptest  %xmm1,%xmm0", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0x0f, 0xc1, 0x08 }, "palignr $0x8,%xmm1,%xmm0", 6 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0x63, 0xc1, 0x1a }, "pcmpistri $0x1a,%xmm1,%xmm0", 6 },
    { M64, nullptr, { 0x66, 0x48, 0x0f, 0x3a, 0x16, 0xc0, 0x01 }, "pextrq $0x1,%xmm0,%rax", 7 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0x44, 0xc1, 0x11 }, "pclmulhqhqdq %xmm1,%xmm0", 6 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0x44, 0xc1, 0x02 }, "pclmulqdq $0x2,%xmm1,%xmm0", 6 },
    // An SSE4 instruction that needs its 66 prefix.
    { M64, nullptr, { 0x0f, 0x38, 0x17, 0xc1 }, "(bad)", 3 },
    { M64, nullptr, { 0xf2, 0x0f, 0x38, 0xf1, 0xc1 }, "crc32l %ecx,%eax", 5 },
    { M64, "intel", { 0xf2, 0x0f, 0x38, 0xf0, 0xc1 }, "crc32  eax,cl", 5 },
  });
}

TEST (X86X87, MemoryAndRegisterForms)
{
  check_cases ({
    { M64, nullptr, { 0xd9, 0x3c, 0x24 }, "fnstcw (%rsp)", 3 },
    { M64, nullptr, { 0x9b, 0xd9, 0x3c, 0x24 }, "fstcw  (%rsp)", 4 },
    { M64, nullptr, { 0xdd, 0x1c, 0x24 }, "fstpl  (%rsp)", 3 },
    { M64, "intel", { 0xdd, 0x1c, 0x24 }, "fstp   QWORD PTR [rsp]", 3 },
    { M64, nullptr, { 0xdb, 0x2f }, "fldt   (%rdi)", 2 },
    { M64, nullptr, { 0xdf, 0x2f }, "fildll (%rdi)", 2 },
    { M64, nullptr, { 0xd9, 0xe8 }, "fld1", 2 },
    { M64, nullptr, { 0xd9, 0xc9 }, "fxch   %st(1)", 2 },
    { M64, nullptr, { 0xd8, 0xc1 }, "fadd   %st(1),%st", 2 },
    { M64, "intel", { 0xd8, 0xc1 }, "fadd   st,st(1)", 2 },
    { M64, nullptr, { 0xdf, 0xe0 }, "fnstsw %ax", 2 },
    { M64, nullptr, { 0xde, 0xe9 }, "fsubrp %st,%st(1)", 2 },
    { M64, "intel-mnemonic", { 0xde, 0xe9 }, "fsubp  %st,%st(1)", 2 },
    { M64, "intel", { 0xde, 0xe9 }, "fsubp  st(1),st", 2 },
    { M64, nullptr, { 0xdb, 0xe3 }, "fninit", 2 },
    { M64, nullptr, { 0xdf, 0xe9 }, "fucomip %st(1),%st", 2 },
  });
}

TEST (X86Vex, AvxAvx2AndBmi)
{
  check_cases ({
    { M64, nullptr, { 0xc5, 0xfd, 0x6f, 0x07 }, "vmovdqa (%rdi),%ymm0", 4 },
    { M64, "intel", { 0xc5, 0xfd, 0x6f, 0x07 }, "vmovdqa ymm0,YMMWORD PTR [rdi]", 4 },
    { M64, nullptr, { 0xc5, 0xfe, 0x6f, 0x0e }, "vmovdqu (%rsi),%ymm1", 4 },
    { M64, nullptr, { 0xc5, 0xf5, 0x74, 0x07 }, "vpcmpeqb (%rdi),%ymm1,%ymm0", 4 },
    { M64, nullptr, { 0xc5, 0xfd, 0xd7, 0xc1 }, "vpmovmskb %ymm1,%eax", 4 },
    { M64, nullptr, { 0xc5, 0xf8, 0x77 }, "vzeroupper", 3 },
    { M64, nullptr, { 0xc5, 0xfc, 0x77 }, "vzeroall", 3 },
    { M64, nullptr, { 0xc4, 0xe2, 0x7d, 0x78, 0xc0 }, "vpbroadcastb %xmm0,%ymm0", 5 },
    { M64, nullptr, { 0xc4, 0xe2, 0x79, 0x17, 0xc1 }, "vptest %xmm1,%xmm0", 5 },
    { M64, nullptr, { 0xc4, 0x41, 0x34, 0x58, 0xc2 }, "vaddps %ymm10,%ymm9,%ymm8", 5 },
    { M64, nullptr, { 0xc5, 0xf2, 0x58, 0xc2 }, "vaddss %xmm2,%xmm1,%xmm0", 4 },
    { M64, nullptr, { 0xc5, 0xf0, 0xc2, 0xc2, 0x1d }, "vcmpge_oqps %xmm2,%xmm1,%xmm0", 5 },
    { M64, nullptr, { 0xc4, 0xe2, 0xf1, 0x98, 0xc2 }, "vfmadd132pd %xmm2,%xmm1,%xmm0", 5 },
    { M64, nullptr, { 0xc4, 0xe3, 0x7d, 0x39, 0xc8, 0x01 }, "vextracti128 $0x1,%ymm1,%xmm0", 6 },
    { M64, nullptr, { 0xc4, 0xe2, 0x70, 0xf2, 0xc2 }, "andn   %edx,%ecx,%eax", 5 },
    { M64, nullptr, { 0xc4, 0xe2, 0xf8, 0xf3, 0xc9 }, "blsr   %rcx,%rax", 5 },
    { M64, nullptr, { 0xc4, 0xe2, 0x71, 0xf7, 0xc2 }, "shlx   %ecx,%edx,%eax", 5 },
    { M64, nullptr, { 0xc4, 0xe3, 0xfb, 0xf0, 0xc1, 0x05 }, "rorx   $0x5,%rcx,%rax", 6 },
    { M64, nullptr, { 0xc4, 0xe2, 0x69, 0x90, 0x04, 0x88 },
      "vpgatherdd %xmm2,(%rax,%xmm1,4),%xmm0", 6 },
    { M64, nullptr, { 0xc5, 0xf9, 0x90, 0xc1 }, "kmovb  %k1,%k0", 4 },
    { M64, nullptr, { 0xc5, 0xfb, 0x93, 0xc1 }, "kmovd  %k1,%eax", 4 },
    { M64, nullptr, { 0xc4, 0xe1, 0xf9, 0x98, 0xc1 }, "kortestd %k1,%k0", 5 },
    { M64, nullptr, { 0xc4, 0xe2, 0xed, 0x90, 0x04, 0x8f },
      "vpgatherdq %ymm2,(%rdi,%xmm1,4),%ymm0", 6 },
    // The mask register may not be the index register.
    { M64, nullptr, { 0xc4, 0xe2, 0xf5, 0x90, 0x04, 0x8f },
      "vpgatherdq %ymm1/(bad),(%rdi,%xmm1,4)/(bad),%ymm0", 6 },
    { M64, nullptr, { 0xc5, 0xf8, 0xae, 0x1c, 0x24 }, "vstmxcsr (%rsp)", 5 },
    { M64, nullptr, { 0xc4, 0xe3, 0xf9, 0x6b, 0xc2, 0x10 },
      "vfmaddsd %xmm2,%xmm1,%xmm0,%xmm0", 6 },
    { M64, nullptr, { 0x8f, 0xe8, 0x78, 0xc2, 0xc1, 0x0e }, "vprotd $0xe,%xmm1,%xmm0", 6 },
    // vvvv must be 1111 when the instruction takes no vvvv operand.
    { M64, nullptr, { 0xc5, 0xf0, 0x10, 0xc1 }, "(bad)", 3 },
    // A 66-only instruction without its implied 66.
    { M64, nullptr, { 0xc5, 0xfc, 0x74, 0xc1 }, "(bad)", 3 },
  });
}

/* The Galois-field instructions, legacy and VEX: the multiplication
   is W0 only, the affine transformations W1 only.  */
TEST (X86Vex, GaloisFieldRows)
{
  check_cases ({
    { M64, nullptr, { 0x66, 0x0f, 0x38, 0xcf, 0xca }, "gf2p8mulb %xmm2,%xmm1", 5 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0xce, 0xca, 0x05 },
      "gf2p8affineqb $0x5,%xmm2,%xmm1", 6 },
    { M64, nullptr, { 0x66, 0x0f, 0x3a, 0xcf, 0x08, 0x05 },
      "gf2p8affineinvqb $0x5,(%rax),%xmm1", 6 },
    { M64, nullptr, { 0xc4, 0xe2, 0x75, 0xcf, 0xca },
      "vgf2p8mulb %ymm2,%ymm1,%ymm1", 5 },
    { M64, nullptr, { 0xc4, 0xe3, 0xf1, 0xce, 0xca, 0x05 },
      "vgf2p8affineqb $0x5,%xmm2,%xmm1,%xmm1", 6 },
    { M64, nullptr, { 0xc4, 0xe3, 0xf5, 0xcf, 0x08, 0x05 },
      "vgf2p8affineinvqb $0x5,(%rax),%ymm1,%ymm1", 6 },
    { M64, nullptr, { 0xc4, 0xe2, 0xf1, 0xcf, 0xca }, "(bad)", 4 },
    { M64, nullptr, { 0xc4, 0xe3, 0x71, 0xce, 0xca, 0x05 }, "(bad)", 4 },
  });
}

/* The VEX forms of the SSE3 rows whose legacy encodings take an F2 or
   F3 prefix: the prefix is implied by pp, in both VEX forms and at both
   vector lengths, and the ModRM byte is part of the instruction.  */
TEST (X86Vex, ImpliedF2AndF3Rows)
{
  check_dual ({
    { M64, { 0xc5, 0xff, 0xf0, 0x08 }, "vlddqu (%rax),%ymm1",
      "vlddqu ymm1,[rax]", 4 },
    { M64, { 0xc5, 0xfb, 0xf0, 0x08 }, "vlddqu (%rax),%xmm1",
      "vlddqu xmm1,[rax]", 4 },
    { M64, { 0xc4, 0xc1, 0x7f, 0xf0, 0x4c, 0x24, 0x20 },
      "vlddqu 0x20(%r12),%ymm1", "vlddqu ymm1,[r12+0x20]", 7 },
    { M64, { 0xc5, 0xff, 0xd0, 0xca }, "vaddsubps %ymm2,%ymm0,%ymm1",
      nullptr, 4 },
    { M64, { 0xc5, 0xff, 0x7c, 0xca }, "vhaddps %ymm2,%ymm0,%ymm1",
      nullptr, 4 },
    { M64, { 0xc5, 0xfb, 0x7d, 0xca }, "vhsubps %xmm2,%xmm0,%xmm1",
      nullptr, 4 },
    { M64, { 0xc5, 0xfe, 0x16, 0xca }, "vmovshdup %ymm2,%ymm1", nullptr, 4 },
    { M64, { 0xc5, 0xfe, 0x12, 0xca }, "vmovsldup %ymm2,%ymm1", nullptr, 4 },
    { M64, { 0xc5, 0xff, 0x12, 0xca }, "vmovddup %ymm2,%ymm1", nullptr, 4 },
    { M64, { 0xc5, 0xfe, 0xe6, 0xca }, "vcvtdq2pd %xmm2,%ymm1", nullptr, 4 },
    { M64, { 0xc5, 0xff, 0xe6, 0xca }, "vcvtpd2dq %ymm2,%xmm1", nullptr, 4 },
    { M64, { 0xc5, 0xfe, 0x5b, 0xca }, "vcvttps2dq %ymm2,%ymm1", nullptr, 4 },
  });
  check_cases ({
    // Like lddqu, vlddqu only loads: no register form.
    { M64, nullptr, { 0xc5, 0xff, 0xf0, 0xca }, "vlddqu (bad),%ymm1", 3 },
    { M64, nullptr, { 0xf2, 0x0f, 0xf0, 0xca }, "lddqu  (bad),%xmm1", 2 },
    // Without F2 there is no such instruction.
    { M64, nullptr, { 0xc5, 0xfc, 0xf0, 0x08 }, "(bad)", 3 },
    // 32-bit mode: c4 and c5 with a memory ModRM are les and lds.
    { M32, nullptr, { 0xc4, 0x00 }, "les    (%eax),%eax", 2 },
    { M32, nullptr, { 0xc5, 0xf9, 0x6f, 0xc1 }, "vmovdqa %xmm1,%xmm0", 4 },
  });
}

TEST (X86Evex, Avx512MaskingBroadcastAndRounding)
{
  check_cases ({
    { M64, nullptr, { 0x62, 0xe1, 0xfe, 0x48, 0x6f, 0x07 }, "vmovdqu64 (%rdi),%zmm16", 6 },
    { M64, "intel", { 0x62, 0xe1, 0xfe, 0x48, 0x6f, 0x07 },
      "vmovdqu64 zmm16,ZMMWORD PTR [rdi]", 6 },
    { M64, nullptr, { 0x62, 0xf1, 0x7f, 0x49, 0x6f, 0x07 }, "vmovdqu8 (%rdi),%zmm0{%k1}", 6 },
    { M64, nullptr, { 0x62, 0xf1, 0x7f, 0xc9, 0x6f, 0x07 },
      "vmovdqu8 (%rdi),%zmm0{%k1}{z}", 6 },
    { M64, "intel", { 0x62, 0xf1, 0x7f, 0xc9, 0x6f, 0x07 },
      "vmovdqu8 zmm0{k1}{z},ZMMWORD PTR [rdi]", 6 },
    { M64, nullptr, { 0x62, 0xb1, 0x7d, 0x40, 0x74, 0x0f }, "vpcmpeqb (%rdi),%zmm16,%k1", 6 },
    { M64, nullptr, { 0x62, 0xf3, 0x7d, 0x48, 0x3f, 0xc9, 0x04 }, "vpcmpneqb %zmm1,%zmm0,%k1", 7 },
    { M64, nullptr, { 0x62, 0xf3, 0x7d, 0x48, 0x3e, 0xc9, 0x03 },
      "vpcmpub $0x3,%zmm1,%zmm0,%k1", 7 },
    { M64, nullptr, { 0x62, 0xf3, 0x75, 0x48, 0x25, 0xc2, 0xfe },
      "vpternlogd $0xfe,%zmm2,%zmm1,%zmm0", 7 },
    { M64, nullptr, { 0x62, 0xf1, 0xf5, 0x48, 0xef, 0xc2 }, "vpxorq %zmm2,%zmm1,%zmm0", 6 },
    { M64, nullptr, { 0x62, 0xf2, 0x7d, 0x49, 0x92, 0x04, 0x7e },
      "vgatherdps (%rsi,%zmm7,2),%zmm0{%k1}", 7 },
    { M64, nullptr, { 0x62, 0xf2, 0xfd, 0x49, 0x92, 0x04, 0x8e },
      "vgatherdpd (%rsi,%ymm1,4),%zmm0{%k1}", 7 },
    { M64, nullptr, { 0x62, 0xe2, 0x7d, 0x4a, 0xa0, 0x04, 0x0f },
      "vpscatterdd %zmm16,(%rdi,%zmm1,1){%k2}", 7 },
    { M64, nullptr, { 0x62, 0xc2, 0x7d, 0x48, 0x5b, 0x6e, 0xe0 },
      "vbroadcasti32x8 -0x400(%r14),%zmm21", 7 },
    { M64, nullptr, { 0x62, 0xe2, 0x7d, 0x40, 0x50, 0xc2 }, "vpdpbusd %zmm2,%zmm16,%zmm16", 6 },
    // Non-temporal stores take no mask.
    { M64, nullptr, { 0x62, 0xf1, 0x7d, 0x49, 0xe7, 0x07 }, "vmovntdq %zmm0,(%rdi){%k1}/(bad)", 6 },
    // A gather needs a mask.
    { M64, nullptr, { 0x62, 0xf2, 0x7d, 0x48, 0x92, 0x04, 0x7e },
      "vgatherdps (%rsi,%zmm7,2),%zmm0/(bad)", 7 },
    { M64, nullptr, { 0x62, 0xf1, 0xf5, 0x48, 0xc2, 0xca, 0x05 }, "vcmpnltpd %zmm2,%zmm1,%k1", 7 },
    { M64, nullptr, { 0x62, 0xf1, 0x75, 0x48, 0x72, 0xc8, 0x10 }, "vprold $0x10,%zmm0,%zmm1", 7 },
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0x48, 0x5a, 0x0a }, "vcvtps2pd (%rdx),%zmm1", 6 },
    // Broadcast of 32-bit and 64-bit elements, compressed displacement.
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0x58, 0x58, 0x00 }, "vaddps (%rax){1to16},%zmm0,%zmm0", 6 },
    { M64, nullptr, { 0x62, 0xf1, 0xfd, 0x58, 0x58, 0x00 }, "vaddpd (%rax){1to8},%zmm0,%zmm0", 6 },
    { M64, "intel", { 0x62, 0xf1, 0x7c, 0x58, 0x58, 0x00 },
      "vaddps zmm0,zmm0,DWORD BCST [rax]", 6 },
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0x48, 0x58, 0x40, 0x01 },
      "vaddps 0x40(%rax),%zmm0,%zmm0", 7 },
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0x18, 0x58, 0xc1 },
      "vaddps {rn-sae},%zmm1,%zmm0,%zmm0", 6 },
    { M64, "intel", { 0x62, 0xf1, 0x7c, 0x18, 0x58, 0xc1 },
      "vaddps zmm0,zmm0,zmm1{rn-sae}", 6 },
    // Zeroing without a mask, and b on a register operand that takes no
    // rounding.
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0xc8, 0x10, 0xc1 }, "vmovups %zmm1,%zmm0{bad}", 6 },
    { M64, nullptr, { 0x62, 0xf1, 0x7c, 0x18, 0x10, 0xc1 }, "vmovups {rn-bad},%zmm1,%zmm0", 6 },
    // ps needs W0, pd W1.
    { M64, nullptr, { 0x62, 0xf1, 0xfc, 0x48, 0x58, 0xc1 }, "(bad)", 5 },
    // A VEX-only encoding reached through EVEX outside 64-bit mode is
    // the bound instruction there.
    { M32, nullptr, { 0x62, 0x00 }, "bound  %eax,(%eax)", 2 },
  });
}

TEST (X86EvexFp16, ArithmeticBroadcastAndRounding)
{
  check_dual ({
    { M64, { 0x62, 0xf5, 0x6c, 0x48, 0x58, 0xd9 }, "vaddph %zmm1,%zmm2,%zmm3",
      "vaddph zmm3,zmm2,zmm1", 6 },
    // Half-precision elements broadcast a word: {1to32} at 512 bits.
    { M64, { 0x62, 0xf5, 0x6c, 0x59, 0x58, 0x18 }, "vaddph (%rax){1to32},%zmm2,%zmm3{%k1}",
      "vaddph zmm3{k1},zmm2,WORD BCST [rax]", 6 },
    { M64, { 0x62, 0xf5, 0x6c, 0x48, 0x58, 0x58, 0x01 }, "vaddph 0x40(%rax),%zmm2,%zmm3",
      "vaddph zmm3,zmm2,ZMMWORD PTR [rax+0x40]", 7 },
    // Scalar forms scale a disp8 by the element size, 2.
    { M64, { 0x62, 0xf5, 0x6e, 0x89, 0x58, 0x58, 0x01 }, "vaddsh 0x2(%rax),%xmm2,%xmm3{%k1}{z}",
      "vaddsh xmm3{k1}{z},xmm2,WORD PTR [rax+0x2]", 7 },
    { M64, { 0x62, 0xf5, 0x6e, 0x18, 0x58, 0xd9 }, "vaddsh {rn-sae},%xmm1,%xmm2,%xmm3",
      "vaddsh xmm3,xmm2,xmm1{rn-sae}", 6 },
    { M64, { 0x62, 0xf6, 0x6d, 0x78, 0xb8, 0xd9 }, "vfmadd231ph {rz-sae},%zmm1,%zmm2,%zmm3",
      "vfmadd231ph zmm3,zmm2,zmm1{rz-sae}", 6 },
    { M64, { 0x62, 0xf6, 0x7d, 0x48, 0x4c, 0xd1 }, "vrcpph %zmm1,%zmm2", "vrcpph zmm2,zmm1", 6 },
    // The complex forms broadcast a pair of halves, a dword.
    { M64, { 0x62, 0xf6, 0x6e, 0x58, 0x56, 0x18 }, "vfmaddcph (%rax){1to16},%zmm2,%zmm3",
      "vfmaddcph zmm3,zmm2,DWORD BCST [rax]", 6 },
    { M64, { 0x62, 0xf3, 0x6c, 0x48, 0xc2, 0xc9, 0x01 }, "vcmpltph %zmm1,%zmm2,%k1",
      "vcmpltph k1,zmm2,zmm1", 7 },
    { M64, { 0x62, 0xf3, 0x6e, 0x08, 0xc2, 0xc9, 0x20 }, "vcmpsh $0x20,%xmm1,%xmm2,%k1",
      "vcmpsh k1,xmm2,xmm1,0x20", 7 },
    { M64, { 0x62, 0xf3, 0x7c, 0x48, 0x66, 0x08, 0x03 }, "vfpclassphz $0x3,(%rax),%k1",
      "vfpclassph k1,ZMMWORD PTR [rax],0x3", 7 },
    { M64, { 0x62, 0xf3, 0x7c, 0x28, 0x26, 0xd1, 0x01 }, "vgetmantph $0x1,%ymm1,%ymm2",
      "vgetmantph ymm2,ymm1,0x1", 7 },
    // The 66 column of the shared 0f 3a rows keeps its single precision.
    { M64, { 0x62, 0xf3, 0x7d, 0x48, 0x08, 0xc1, 0x01 }, "vrndscaleps $0x1,%zmm1,%zmm0",
      "vrndscaleps zmm0,zmm1,0x1", 7 },
    // Maps 5 and 6 are valid outside 64-bit mode too.
    { M32, { 0x62, 0xf5, 0x6c, 0x48, 0x58, 0xd9 }, "vaddph %zmm1,%zmm2,%zmm3",
      "vaddph zmm3,zmm2,zmm1", 6 },
  });
}

TEST (X86EvexFp16, MovesAndConversions)
{
  check_dual ({
    { M64, { 0x62, 0xf5, 0x7e, 0x08, 0x10, 0x48, 0x01 }, "vmovsh 0x2(%rax),%xmm1",
      "vmovsh xmm1,WORD PTR [rax+0x2]", 7 },
    { M64, { 0x62, 0xf5, 0x6e, 0x08, 0x10, 0xd9 }, "vmovsh %xmm1,%xmm2,%xmm3",
      "vmovsh xmm3,xmm2,xmm1", 6 },
    // The register store ignores the vector length.
    { M64, { 0x62, 0xf5, 0x6e, 0x49, 0x11, 0xc1 }, "vmovsh %xmm0,%xmm2,%xmm1{%k1}",
      "vmovsh xmm1{k1},xmm2,xmm0", 6 },
    { M64, { 0x62, 0xf5, 0x7d, 0x08, 0x6e, 0xc8 }, "vmovw  %eax,%xmm1", "vmovw  xmm1,eax", 6 },
    { M64, { 0x62, 0xf5, 0x7d, 0x08, 0x7e, 0x48, 0x01 }, "vmovw  %xmm1,0x2(%rax)",
      "vmovw  WORD PTR [rax+0x2],xmm1", 7 },
    // Widening: a quarter-width source, disp8 scaled by 16 at 512 bits.
    { M64, { 0x62, 0xf5, 0x7c, 0x48, 0x5a, 0x48, 0x01 }, "vcvtph2pd 0x10(%rax),%zmm1",
      "vcvtph2pd zmm1,XMMWORD PTR [rax+0x10]", 7 },
    { M64, { 0x62, 0xf5, 0x7c, 0x58, 0x5a, 0x08 }, "vcvtph2pd (%rax){1to8},%zmm1",
      "vcvtph2pd zmm1,WORD BCST [rax]", 6 },
    { M64, { 0x62, 0xf6, 0x7d, 0x58, 0x13, 0x08 }, "vcvtph2psx (%rax){1to16},%zmm1",
      "vcvtph2psx zmm1,WORD BCST [rax]", 6 },
    // Narrowing: the destination is always an xmm register, so AT&T
    // names the memory width.
    { M64, { 0x62, 0xf5, 0xfd, 0x48, 0x5a, 0xc1 }, "vcvtpd2ph %zmm1,%xmm0", "vcvtpd2ph xmm0,zmm1", 6 },
    { M64, { 0x62, 0xf5, 0x7c, 0x28, 0x5b, 0x00 }, "vcvtdq2phy (%rax),%xmm0",
      "vcvtdq2ph xmm0,YMMWORD PTR [rax]", 6 },
    { M64, { 0x62, 0xf5, 0xfc, 0x48, 0x5b, 0x00 }, "vcvtqq2phz (%rax),%xmm0",
      "vcvtqq2ph xmm0,ZMMWORD PTR [rax]", 6 },
    { M64, { 0x62, 0xf5, 0xf6, 0x08, 0x2a, 0xc0 }, "vcvtsi2sh %rax,%xmm1,%xmm0",
      "vcvtsi2sh xmm0,xmm1,rax", 6 },
    { M64, { 0x62, 0xf5, 0x76, 0x08, 0x2a, 0x00 }, "vcvtsi2shl (%rax),%xmm1,%xmm0",
      "vcvtsi2sh xmm0,xmm1,DWORD PTR [rax]", 6 },
    { M64, { 0x62, 0xf5, 0xfe, 0x08, 0x2c, 0xc1 }, "vcvttsh2si %xmm1,%rax", "vcvttsh2si rax,xmm1", 6 },
    { M64, { 0x62, 0xf6, 0x6c, 0x08, 0x13, 0xd9 }, "vcvtsh2ss %xmm1,%xmm2,%xmm3",
      "vcvtsh2ss xmm3,xmm2,xmm1", 6 },
  });
}

TEST (X86EvexFp16, InvalidEncodings)
{
  check_cases ({
    // Half-precision rows are W0 only.
    { M64, nullptr, { 0x62, 0xf5, 0xec, 0x48, 0x58, 0xd9 }, "vaddp{bad} %zmm1,%zmm2,%zmm3", 6 },
    // The destination of a complex multiplication may not be a source.
    { M64, nullptr, { 0x62, 0xf6, 0x6e, 0x48, 0x56, 0xd2 }, "vfmaddcph %zmm2,%zmm2,(bad)", 6 },
    // No f2 form of vaddph.
    { M64, nullptr, { 0x62, 0xf5, 0x6f, 0x48, 0x58, 0xd9 }, "(bad)", 5 },
    // The memory load of vmovsh takes no vvvv.
    { M64, nullptr, { 0x62, 0xf5, 0x6e, 0x08, 0x10, 0x48, 0x01 }, "(bad)", 5 },
  });
}

TEST (X86Xop, MapsEightNineAndTen)
{
  check_dual ({
    // The compare predicate comes from the immediate; 8 and above stay
    // an immediate.
    { M64, { 0x8f, 0xe8, 0x68, 0xcc, 0xd9, 0x00 }, "vpcomltb %xmm1,%xmm2,%xmm3",
      "vpcomltb xmm3,xmm2,xmm1", 6 },
    { M64, { 0x8f, 0xe8, 0x68, 0xef, 0xd9, 0x07 }, "vpcomtrueuq %xmm1,%xmm2,%xmm3",
      "vpcomtrueuq xmm3,xmm2,xmm1", 6 },
    { M64, { 0x8f, 0xe8, 0x68, 0xcc, 0xd9, 0x08 }, "vpcomb $0x8,%xmm1,%xmm2,%xmm3",
      "vpcomb xmm3,xmm2,xmm1,0x8", 6 },
    // W exchanges the shift count (vvvv) and the r/m source.
    { M64, { 0x8f, 0xe9, 0x68, 0x90, 0x18 }, "vprotb %xmm2,(%rax),%xmm3",
      "vprotb xmm3,XMMWORD PTR [rax],xmm2", 5 },
    { M64, { 0x8f, 0xe9, 0xe8, 0x90, 0x18 }, "vprotb (%rax),%xmm2,%xmm3",
      "vprotb xmm3,xmm2,XMMWORD PTR [rax]", 5 },
    // ... and the two last sources of the four-operand forms.
    { M64, { 0x8f, 0xe8, 0x68, 0xa2, 0xd9, 0x40 }, "vpcmov %xmm4,%xmm1,%xmm2,%xmm3",
      "vpcmov xmm3,xmm2,xmm1,xmm4", 6 },
    { M64, { 0x8f, 0xe8, 0xe8, 0xa2, 0x18, 0x10 }, "vpcmov (%rax),%xmm1,%xmm2,%xmm3",
      "vpcmov xmm3,xmm2,xmm1,XMMWORD PTR [rax]", 6 },
    { M64, { 0x8f, 0xe8, 0x68, 0x85, 0xd9, 0x40 }, "vpmacssww %xmm4,%xmm1,%xmm2,%xmm3",
      "vpmacssww xmm3,xmm2,xmm1,xmm4", 6 },
    { M64, { 0x8f, 0xe9, 0x7c, 0x80, 0xd1 }, "vfrczps %ymm1,%ymm2", "vfrczps ymm2,ymm1", 5 },
    { M64, { 0x8f, 0xe9, 0x78, 0xc1, 0xd1 }, "vphaddbw %xmm1,%xmm2", "vphaddbw xmm2,xmm1", 5 },
    { M64, { 0x8f, 0xe9, 0x60, 0x01, 0xc8 }, "blcfill %eax,%ebx", "blcfill ebx,eax", 5 },
    { M64, { 0x8f, 0xe9, 0xe0, 0x02, 0xf0 }, "blci   %rax,%rbx", "blci   rbx,rax", 5 },
    { M64, { 0x8f, 0xe9, 0xf8, 0x12, 0xc8 }, "slwpcb %rax", "slwpcb rax", 5 },
    { M64, { 0x8f, 0xea, 0x78, 0x10, 0xd8, 0x34, 0x12, 0, 0 }, "bextr  $0x1234,%eax,%ebx",
      "bextr  ebx,eax,0x1234", 9 },
    { M64, { 0x8f, 0xea, 0xe0, 0x12, 0x08, 0x34, 0x12, 0, 0 }, "lwpval $0x1234,(%rax),%rbx",
      "lwpval rbx,DWORD PTR [rax],0x1234", 9 },
    // 8f with ModRM.reg 0 stays pop; map 0a in 32-bit mode.
    { M64, { 0x8f, 0xc0 }, "pop    %rax", "pop    rax", 2 },
    { M32, { 0x8f, 0xe9, 0x78, 0x12, 0xc0 }, "llwpcb %eax", "llwpcb eax", 5 },
  });
  check_cases ({
    // An implied prefix, an unknown map (only the 8f byte is taken), and
    // vvvv on a two-operand form.
    { M64, nullptr, { 0x8f, 0xe9, 0x79, 0x80, 0xd1 }, "(bad)", 4 },
    { M64, nullptr, { 0x8f, 0xeb, 0x78, 0x80, 0xd1 }, "(bad)", 1 },
    { M64, nullptr, { 0x8f, 0xe9, 0x70, 0x80, 0xd1 }, "(bad)", 4 },
    // The LWP control-block group has no memory form (a "(bad)" entry
    // leaves its ModRM byte unread).
    { M64, nullptr, { 0x8f, 0xe9, 0x78, 0x12, 0x00 }, "(bad)", 4 },
  });
}

TEST (X86Apx, PromotedLegacyInstructionsInEvexMap4)
{
  check_dual ({
    // ND: vvvv is a new destination; without ND the "{evex}" pseudo-
    // prefix tells the encoding from the legacy one.
    { M64, { 0x62, 0xf4, 0x74, 0x18, 0x01, 0xc3 }, "add    %eax,%ebx,%ecx",
      "add    ecx,ebx,eax", 6 },
    { M64, { 0x62, 0xf4, 0x7c, 0x08, 0x01, 0xc3 }, "{evex} add %eax,%ebx",
      "{evex} add ebx,eax", 6 },
    { M64, { 0x62, 0xf4, 0x74, 0x1c, 0x83, 0xc0, 0x01 }, "{nf} add $0x1,%eax,%ecx",
      "{nf} add ecx,eax,0x1", 7 },
    // A memory source with a register destination needs no suffix.
    { M64, { 0x62, 0xf4, 0x74, 0x18, 0x83, 0x00, 0x01 }, "add    $0x1,(%rax),%ecx",
      "add    ecx,DWORD PTR [rax],0x1", 7 },
    { M64, { 0x62, 0xf4, 0x7c, 0x08, 0x83, 0x00, 0x01 }, "{evex} addl $0x1,(%rax)",
      "{evex} add DWORD PTR [rax],0x1", 7 },
    // R4, X4, B4 and V' reach r16-r31; they need no "{evex}".
    { M64, { 0x62, 0xec, 0xec, 0x14, 0x01, 0xc1 }, "{nf} add %r16,%r17,%r18",
      "{nf} add r18,r17,r16", 6 },
    { M64, { 0x62, 0xfc, 0x7c, 0x08, 0x60, 0x08 }, "movbe  (%r16),%ecx",
      "movbe  ecx,DWORD PTR [r16]", 6 },
    { M64, { 0x62, 0xf4, 0x7c, 0x08, 0x60, 0x08 }, "{evex} movbe (%rax),%ecx",
      "{evex} movbe ecx,DWORD PTR [rax]", 6 },
    // Byte registers are uniform under EVEX: 5 is bpl, never ch.
    { M64, { 0x62, 0xf4, 0x6c, 0x18, 0x00, 0xd5 }, "add    %dl,%bpl,%dl", "add    dl,bpl,dl", 6 },
    // The implied 66 is the operand size.
    { M64, { 0x62, 0xf4, 0x75, 0x18, 0x01, 0xc3 }, "add    %ax,%bx,%cx", "add    cx,bx,ax", 6 },
    { M64, { 0x62, 0xf4, 0x74, 0x18, 0x24, 0xd8, 0x03 }, "shld   $0x3,%ebx,%eax,%ecx",
      "shld   ecx,eax,ebx,0x3", 7 },
    { M64, { 0x62, 0xf4, 0x7c, 0x0c, 0xf7, 0xe1 }, "{nf} mul %ecx", "{nf} mul ecx", 6 },
    { M64, { 0x62, 0xf4, 0x64, 0x18, 0x8f, 0xc0 }, "pop2   %rax,%rbx", "pop2   rbx,rax", 6 },
    { M64, { 0x62, 0xf4, 0xe4, 0x18, 0xff, 0xf0 }, "push2p %rax,%rbx", "push2p rbx,rax", 6 },
    // adcx's 66 selects the instruction and does not shrink it; crc32's
    // 66 does.
    { M64, { 0x62, 0xf4, 0x75, 0x18, 0x66, 0xc8 }, "adcx   %eax,%ecx,%ecx",
      "adcx   ecx,ecx,eax", 6 },
    { M64, { 0x62, 0xf4, 0x7d, 0x08, 0xf1, 0xc1 }, "{evex} crc32w %cx,%eax",
      "{evex} crc32 eax,cx", 6 },
  });
  check_cases ({
    // vvvv without ND; NF on an instruction without a flag-free form.
    { M64, nullptr, { 0x62, 0xf4, 0x74, 0x08, 0x01, 0xc3 }, "(bad)", 5 },
    { M64, nullptr, { 0x62, 0xf4, 0x74, 0x1c, 0x11, 0xd8 }, "adc    {bad-nf},%ebx,%eax,%ecx", 6 },
    // push2 of the stack pointer, and pop2 without ND.
    { M64, nullptr, { 0x62, 0xf4, 0x5c, 0x18, 0xff, 0xf0 }, "(bad)", 5 },
    { M64, nullptr, { 0x62, 0xf4, 0x7c, 0x18, 0x8f, 0xc0 }, "pop2   %rax,(bad)", 6 },
    // Map 4 exists only in 64-bit mode.
    { M32, nullptr, { 0x62, 0xf4, 0x74, 0x18, 0x01, 0xc3 }, "(bad)", 5 },
  });
}

TEST (X86Apx, Rex2PrefixAndInstructionPrefetch)
{
  check_cases ({
    // REX2.W on push and pop is the balanced-pair hint.
    { M64, nullptr, { 0xd5, 0x08, 0x50 }, "pushp  %rax", 3 },
    { M64, nullptr, { 0xd5, 0x19, 0x50 }, "pushp  %r24", 3 },
    // Conditional jumps take no REX2.
    { M64, nullptr, { 0xd5, 0x00, 0x74, 0x00 }, "(bad)", 3 },
    // Outside 64-bit mode d5 is aad.
    { M32, nullptr, { 0xd5, 0x08 }, "aad    $0x8", 2 },
    // The instruction prefetches are RIP-relative only; other memory
    // operands keep the nop of the hint space.
    { M64, nullptr, { 0x0f, 0x18, 0x3d, 0x10, 0, 0, 0 }, "prefetchit0 0x10(%rip)        # 0x1017", 7 },
    { M64, "intel", { 0x0f, 0x18, 0x35, 0x10, 0, 0, 0 },
      "prefetchit1 BYTE PTR [rip+0x10]        # 0x1017", 7 },
    { M64, nullptr, { 0x0f, 0x18, 0x38 }, "nopl   (%rax)", 3 },
    { M64, nullptr, { 0x48, 0x0f, 0x18, 0x30 }, "nopq   (%rax)", 4 },
    { M64, "intel", { 0x0f, 0x18, 0x38 }, "nop    DWORD PTR [rax]", 3 },
    { M64, nullptr, { 0x0f, 0x18, 0xf8 }, "nop    %eax", 3 },
    { M32, nullptr, { 0x0f, 0x18, 0x3d, 0x10, 0, 0, 0 }, "nopl   0x10", 7 },
  });
}

TEST (X86Prefixes, UndecodablePrefixesPrintByName)
{
  std::vector<uint8_t> many (15, 0x66);
  many.push_back (0x90);
  check_cases ({
    { M32, nullptr, many,
      "data16 data16 data16 data16 data16 data16 data16 data16 data16 data16 "
      "data16 data16 data16 data16", 14 },
    { M64, nullptr, { 0x48, 0x66, 0x90 }, "rex.W", 1 },
    { M64, nullptr, { 0x40, 0x90 }, "rex nop", 2 },
    { M64, nullptr, { 0x48, 0x89, 0xc3 }, "mov    %rax,%rbx", 3 },
    { M64, nullptr, { 0x9b, 0x90 }, "fwait", 1 },
    { M64, nullptr, { 0x66, 0x9b, 0x90 }, "data16 fwait", 2 },
    { M64, nullptr, { 0xd5, 0x80, 0x38, 0x00, 0xc0 }, "rex2", 1 },
    // Padding a valid instruction past 15 bytes.
    { M64, nullptr, { 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66,
		      0x2e, 0x48, 0x0f, 0x1f, 0x84, 0, 0, 0, 0, 0 },
      "data16 data16 data16 data16 data16 data16 data16 data16 data16 data16 cs (bad)", 15 },
  });
}

TEST (X86Options, ModeSyntaxAndSizes)
{
  check_cases ({
    { M64, "i386", { 0x48 }, "dec    %eax", 1 },
    { M32, "x86-64", { 0x48, 0x89, 0xc3 }, "mov    %rax,%rbx", 3 },
    { M64, "i8086,data32", { 0x8b, 0x00 }, "mov    (%bx,%si),%eax", 2 },
    { M64, "x86-64,addr32", { 0x8b, 0x00 }, "mov    (%eax),%eax", 2 },
    { M64, "addr16", { 0x8b, 0x00 }, "mov    (%rax),%eax", 2 },
    { M64, "suffix", { 0x89, 0xc3 }, "movl   %eax,%ebx", 2 },
    { M64, "intel64", { 0x89, 0xc3 }, "mov    %eax,%ebx", 2 },
    { M64, "no-such-option,att", { 0x89, 0xc3 }, "mov    %eax,%ebx", 2 },
    { M64, "intel,att", { 0x89, 0xc3 }, "mov    %eax,%ebx", 2 },
    { mirt_mach_x86_64_intel_syntax, nullptr, { 0x89, 0xc3 }, "mov    ebx,eax", 2 },
  });
  // The AT&T and Intel entry points override the machine's syntax, and
  // an option overrides both.
  EXPECT_EQ (decode_x86 ({ 0x89, 0xc3 }, mirt_mach_x86_64_intel_syntax, nullptr, 0x1000,
			 print_insn_i386_att).text, "mov    %eax,%ebx");
  EXPECT_EQ (decode_x86 ({ 0x89, 0xc3 }, M64, nullptr, 0x1000,
			 print_insn_i386_intel).text, "mov    ebx,eax");
  EXPECT_EQ (decode_x86 ({ 0x89, 0xc3 }, M64, "att", 0x1000,
			 print_insn_i386_intel).text, "mov    %eax,%ebx");
}

TEST (X86Styles, EachPieceCarriesItsStyle)
{
  x86_decoded d = decode_x86 ({ 0x8b, 0x44, 0x24, 0xf8 }, M64);
  std::vector<std::pair<disassembler_style, std::string>> expected = {
    { dis_style_mnemonic, "mov    " },
    { dis_style_address_offset, "-" },
    { dis_style_address_offset, "0x8" },
    { dis_style_text, "(" },
    { dis_style_register, "%rsp" },
    { dis_style_text, ")" },
    { dis_style_text, "," },
    { dis_style_register, "%eax" },
  };
  EXPECT_EQ (d.out.pieces, expected);

  x86_decoded imm = decode_x86 ({ 0x83, 0xc0, 0x01 }, M64);
  ASSERT_GE (imm.out.pieces.size (), 2u);
  EXPECT_EQ (imm.out.pieces[1], std::make_pair (dis_style_immediate, std::string ("$0x1")));

  x86_decoded bad = decode_x86 ({ 0x0f }, M64);
  std::vector<std::pair<disassembler_style, std::string>> directive = {
    { dis_style_assembler_directive, ".byte " }, { dis_style_immediate, "0xf" },
  };
  EXPECT_EQ (bad.out.pieces, directive);
}

} // namespace
