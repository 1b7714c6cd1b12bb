// The disassembler library's core: printer choice, the fresh record and
// its default callbacks, and the option-string helpers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/zandle/dis-fixture.h"

namespace {

TEST (Dispatch, ChoosesThePrinterByArchitecture)
{
  EXPECT_EQ (disassembler (mirt_arch_i386, false, mirt_mach_x86_64, nullptr),
	     print_insn_i386);
  EXPECT_EQ (disassembler (mirt_arch_iamcu, false, mirt_mach_i386_iamcu, nullptr),
	     print_insn_i386);
  // Unknown, amdgcn and numbers past the table have no printer.
  for (int arch : { 0, 87, 200 })
    EXPECT_EQ (disassembler ((mirt_architecture) arch, false, 0, nullptr), nullptr)
      << "architecture " << arch;
}

TEST (Dispatch, FreshRecordHasTheDefaults)
{
  captured_output out;
  disassemble_info info;
  memset (&info, 0x5a, sizeof info);
  init_disassemble_info (&info, &out, capture_printf, capture_styled_printf);
  EXPECT_EQ (info.arch, mirt_arch_unknown);
  EXPECT_EQ (info.mach, 0u);
  EXPECT_EQ (info.endian, MIRT_ENDIAN_UNKNOWN);
  EXPECT_EQ (info.endian_code, MIRT_ENDIAN_UNKNOWN);
  EXPECT_EQ (info.display_endian, MIRT_ENDIAN_UNKNOWN);
  EXPECT_EQ (info.octets_per_byte, 1u);
  EXPECT_EQ (info.stream, &out);
  EXPECT_EQ (info.read_memory_func, buffer_read_memory);
  EXPECT_EQ (info.memory_error_func, perror_memory);
  EXPECT_EQ (info.print_address_func, generic_print_address);
  EXPECT_EQ (info.symbol_at_address_func, generic_symbol_at_address);
  EXPECT_EQ (info.symbol_is_valid, generic_symbol_is_valid);
  EXPECT_EQ (info.private_data, nullptr);
  EXPECT_EQ (info.disassembler_options, nullptr);
  EXPECT_FALSE (info.created_styled_output);

  info.arch = mirt_arch_i386;
  disassemble_init_for_target (&info);
  EXPECT_TRUE (info.created_styled_output);
  disassemble_init_for_target (nullptr);
  disassemble_free_target (nullptr);

  captured_output other;
  disassemble_set_printf (&info, &other, capture_printf, capture_styled_printf);
  EXPECT_EQ (info.stream, &other);
  EXPECT_EQ (info.arch, mirt_arch_i386);
}

TEST (Dispatch, InitForTargetSetsSkipZeroes)
{
  struct { mirt_architecture arch; unsigned skip; } cases[] = {
    { mirt_arch_tic4x, 32 }, { mirt_arch_ia64, 16 }, { mirt_arch_mep, 256 },
    { mirt_arch_sparc, 0 },
  };
  for (const auto &c : cases)
    {
      disassemble_info info;
      init_disassemble_info (&info, nullptr, capture_printf, capture_styled_printf);
      info.arch = c.arch;
      disassemble_init_for_target (&info);
      EXPECT_EQ (info.skip_zeroes, c.skip) << c.arch;
    }
}

struct read_case
{
  const char *what;
  mirt_vma addr;
  unsigned length;
  mirt_vma stop_vma;
  int expect;
};

TEST (BufferReadMemory, RefusesReadsOutsideTheBufferOrPastStop)
{
  uint8_t buffer[16];
  for (int i = 0; i < 16; i++)
    buffer[i] = i;
  const read_case cases[] = {
    { "last four octets", 0x100c, 4, 0, 0 },
    { "one octet past the end", 0x100d, 4, 0, 5 },
    { "below the buffer", 0xfff, 1, 0, 5 },
    { "whole buffer", 0x1000, 16, 0, 0 },
    { "start beyond the end", 0x1011, 0, 0, 5 },
    { "up to stop_vma", 0x1000, 8, 0x1008, 0 },
    { "past stop_vma", 0x1000, 9, 0x1008, 5 },
    { "at stop_vma", 0x1008, 1, 0x1008, 5 },
    { "huge address", ~(mirt_vma) 0, 4, 0, 5 },
  };
  for (const auto &c : cases)
    {
      disassemble_info info;
      init_disassemble_info (&info, nullptr, capture_printf, capture_styled_printf);
      info.buffer = buffer;
      info.buffer_vma = 0x1000;
      info.buffer_length = sizeof buffer;
      info.stop_vma = c.stop_vma;
      uint8_t dest[16] = {};
      EXPECT_EQ (buffer_read_memory (c.addr, dest, c.length, &info), c.expect) << c.what;
      if (c.expect == 0 && c.length > 0)
	{
	  EXPECT_EQ (dest[0], buffer[c.addr - 0x1000]) << c.what;
	}
    }
}

TEST (BufferReadMemory, CountsAddressesInUnitsOfOctetsPerByte)
{
  uint8_t buffer[16];
  for (int i = 0; i < 16; i++)
    buffer[i] = i;
  disassemble_info info;
  init_disassemble_info (&info, nullptr, capture_printf, capture_styled_printf);
  info.buffer = buffer;
  info.buffer_vma = 0x1000;
  info.buffer_length = sizeof buffer;
  info.octets_per_byte = 2;
  uint8_t dest[4] = {};
  ASSERT_EQ (buffer_read_memory (0x1001, dest, 4, &info), 0);
  EXPECT_EQ (dest[0], 2);
  EXPECT_EQ (dest[3], 5);
  // Eight units in all: the last two units are readable, one more is not.
  EXPECT_EQ (buffer_read_memory (0x1006, dest, 4, &info), 0);
  EXPECT_EQ (buffer_read_memory (0x1007, dest, 4, &info), 5);
}

TEST (PerrorMemory, ReportsOutOfBoundsAndOtherErrors)
{
  captured_output out;
  disassemble_info info;
  init_disassemble_info (&info, &out, capture_printf, capture_styled_printf);
  perror_memory (5, 0x10, &info);
  EXPECT_EQ (out.text, "Address 0x10 is out of bounds.\n");
  out.text.clear ();
  perror_memory (14, 0x10, &info);
  EXPECT_EQ (out.text, "Unknown error 14\n");
  out.text.clear ();
  generic_print_address (0x1234, &info);
  EXPECT_EQ (out.text, "0x00001234");
}

TEST (Options, WhitespaceAndExtraCommasAreRemoved)
{
  struct { const char *in; const char *out; } cases[] = {
    { " ,a  b,,c, ", "a,b,c" },
    { "a\tb\nc", "a,b,c" },
    { ",,,", nullptr },
    { "", nullptr },
    { "  \t", nullptr },
    { "intel", "intel" },
  };
  for (const auto &c : cases)
    {
      std::string copy = c.in;
      char *result = remove_whitespace_and_extra_commas (&copy[0]);
      if (c.out == nullptr)
	{
	  EXPECT_EQ (result, nullptr) << '"' << c.in << '"';
	}
      else
	{
	  ASSERT_NE (result, nullptr) << '"' << c.in << '"';
	  EXPECT_STREQ (result, c.out);
	}
    }
  EXPECT_EQ (remove_whitespace_and_extra_commas (nullptr), nullptr);
}

TEST (Options, ComparisonStopsAtComma)
{
  EXPECT_EQ (disassembler_options_cmp ("abc,def", "abc"), 0);
  EXPECT_EQ (disassembler_options_cmp ("abc", "abc,x"), 0);
  EXPECT_LT (disassembler_options_cmp ("ab", "abc"), 0);
  EXPECT_GT (disassembler_options_cmp ("abd", "abc"), 0);
  EXPECT_LT (disassembler_options_cmp ("ab,z", "abc"), 0);
}

TEST (Options, X86HelpListsEveryOption)
{
  char *text = nullptr;
  size_t size = 0;
  FILE *f = open_memstream (&text, &size);
  ASSERT_NE (f, nullptr);
  disassembler_usage (f);
  fclose (f);
  std::string help (text, size);
  free (text);
  for (const char *name : { "x86-64", "i386", "i8086", "att", "intel",
			    "att-mnemonic", "intel-mnemonic", "addr64", "addr32",
			    "addr16", "data32", "data16", "suffix", "amd64",
			    "intel64" })
    EXPECT_NE (help.find (std::string ("  ") + name + " "), std::string::npos) << name;
  EXPECT_EQ (help.find ("\nThe following i386/x86-64 specific disassembler options"), 0u);
}

} // namespace
