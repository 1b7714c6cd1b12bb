// The x86 printer reads only through the record's reader, never past
// what it was given, and turns short or unreadable input into ".byte",
// a prefix name, or a memory error.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/zandle/dis-fixture.h"

namespace {

struct guarded_memory
{
  std::vector<uint8_t> bytes;
  mirt_vma base = 0x4000;
  mirt_vma highest_read = 0;
  int reads = 0;
  int errors = 0;
  int last_error_status = 0;
  mirt_vma last_error_addr = 0;
};

guarded_memory *current;

int
guarded_read (mirt_vma addr, uint8_t *dest, unsigned int length, disassemble_info *)
{
  guarded_memory *m = current;
  m->reads++;
  if (addr < m->base || addr - m->base + length > m->bytes.size ())
    return 5;
  if (addr + length > m->highest_read)
    m->highest_read = addr + length;
  memcpy (dest, m->bytes.data () + (addr - m->base), length);
  return 0;
}

void
guarded_error (int status, mirt_vma addr, disassemble_info *)
{
  current->errors++;
  current->last_error_status = status;
  current->last_error_addr = addr;
}

x86_decoded
decode_guarded (guarded_memory &m, unsigned long mach = mirt_mach_x86_64)
{
  current = &m;
  x86_decoded d;
  init_disassemble_info (&d.info, &d.out, capture_printf, capture_styled_printf);
  d.info.arch = mirt_arch_i386;
  d.info.mach = mach;
  d.info.read_memory_func = guarded_read;
  d.info.memory_error_func = guarded_error;
  d.info.print_address_func = capture_address;
  d.length = print_insn_i386 (m.base, &d.info);
  d.text = d.out.text;
  EXPECT_EQ (d.info.private_data, nullptr);
  return d;
}

TEST (X86Fetch, UnreadableFirstByteIsAMemoryError)
{
  guarded_memory m;
  x86_decoded d = decode_guarded (m);
  EXPECT_EQ (d.length, -1);
  EXPECT_EQ (d.text, "");
  EXPECT_EQ (m.errors, 1);
  EXPECT_EQ (m.last_error_status, 5);
  EXPECT_EQ (m.last_error_addr, m.base);
}

TEST (X86Fetch, TruncatedInstructionsPrintTheirFirstByte)
{
  // Every proper prefix of these instructions is cut short: the printer
  // must answer with one byte and read nothing past the end.
  const std::vector<std::vector<uint8_t>> insns = {
    { 0x48, 0x8b, 0x84, 0x24, 0x10, 0x00, 0x00, 0x00 },
    { 0x0f, 0x85, 0x00, 0x01, 0x00, 0x00 },
    { 0xc5, 0xfd, 0x6f, 0x07 },
    { 0xc4, 0xe3, 0x7d, 0x39, 0xc8, 0x01 },
    { 0x62, 0xf1, 0x7c, 0x48, 0x58, 0x40, 0x01 },
    { 0x66, 0x0f, 0x3a, 0x0f, 0xc1, 0x08 },
    { 0x48, 0xb8, 1, 2, 3, 4, 5, 6, 7, 8 },
    { 0xf3, 0x48, 0xab },
    { 0x9b, 0xd9, 0x3c, 0x24 },
    { 0xd5, 0x10, 0x8b, 0x00 },
    { 0x8f, 0xe8, 0x78, 0xc2, 0xc1, 0x0e },
    { 0xd9, 0x3c, 0x24 },
  };
  for (const auto &insn : insns)
    for (size_t len = 1; len < insn.size (); len++)
      {
	guarded_memory m;
	m.bytes.assign (insn.begin (), insn.begin () + len);
	x86_decoded d = decode_guarded (m);
	SCOPED_TRACE (testing::Message () << "first byte " << std::hex << (int) insn[0]
				       << ", " << std::dec << len << " bytes");
	EXPECT_EQ (d.length, 1) << d.text;
	EXPECT_EQ (m.errors, 0);
	EXPECT_LE (m.highest_read, m.base + len);
	bool prefix_name = d.text == "rex.W" || d.text == "repz" || d.text == "data16"
			   || d.text == "fwait" || d.text == "rex2";
	EXPECT_TRUE (prefix_name || d.text.rfind (".byte 0x", 0) == 0
		     || d.text == ".byte 0") << d.text;
      }
}

TEST (X86Fetch, CompleteInstructionsReadOnlyTheirOwnBytes)
{
  guarded_memory m;
  m.bytes = { 0x48, 0x8b, 0x84, 0x24, 0x10, 0x00, 0x00, 0x00 };
  x86_decoded d = decode_guarded (m);
  EXPECT_EQ (d.length, 8);
  EXPECT_EQ (d.text, "mov    0x10(%rsp),%rax");
  EXPECT_EQ (m.highest_read, m.base + 8);
}

TEST (X86Fetch, BufferReaderStopsAtStopVma)
{
  std::vector<uint8_t> bytes = { 0x90, 0xe8, 0, 0, 0, 0 };
  x86_decoded d;
  init_disassemble_info (&d.info, &d.out, capture_printf, capture_styled_printf);
  d.info.arch = mirt_arch_i386;
  d.info.mach = mirt_mach_x86_64;
  d.info.buffer = bytes.data ();
  d.info.buffer_length = bytes.size ();
  d.info.buffer_vma = 0x1000;
  d.info.stop_vma = 0x1004;
  EXPECT_EQ (print_insn_i386 (0x1001, &d.info), 1);
  EXPECT_EQ (d.out.text, ".byte 0xe8");
}

} // namespace
