// The relocation engine: howto layout, overflow checks, field access in
// both byte orders, range checks and applying relocations for a reader,
// a writer and a linker.

#include <cstddef>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "mirt/mirt.h"
#include "mirt/reloc.h"

namespace {

// A handle with a byte order and an architecture, which is all the engine
// asks of it.
struct RelocHandle
{
  mirt_target target{};
  mirt handle{};

  explicit RelocHandle (bool big_endian, mirt_architecture arch = mirt_arch_i386,
			uint64_t mach = mirt_mach_x86_64)
  {
    target.name = "reloc-test";
    target.flavour = mirt_target_elf_flavour;
    target.byteorder = big_endian ? MIRT_ENDIAN_BIG : MIRT_ENDIAN_LITTLE;
    target.get_16 = big_endian ? mirt_getb16 : mirt_getl16;
    target.put_16 = big_endian ? mirt_putb16 : mirt_putl16;
    target.get_32 = big_endian ? mirt_getb32 : mirt_getl32;
    target.put_32 = big_endian ? mirt_putb32 : mirt_putl32;
    target.get_64 = big_endian ? mirt_getb64 : mirt_getl64;
    target.put_64 = big_endian ? mirt_putb64 : mirt_putl64;
    handle.target = &target;
    handle.direction = read_direction;
    mirt_default_set_arch_mach (&handle, arch, mach);
  }
};

reloc_howto_type
howto (unsigned size, unsigned bitsize, complain_overflow check, bool pcrel = false,
       uint64_t mask = 0)
{
  reloc_howto_type h{};
  h.size = size;
  h.bitsize = bitsize;
  h.overflow_check = check;
  h.pc_relative = pcrel;
  h.addend_mask = h.field_mask = mask != 0 ? mask : (size >= 8 ? ~uint64_t (0)
							      : (uint64_t (1) << (8 * size)) - 1);
  h.name = "test";
  return h;
}

TEST (RelocHowto, BitFieldsPackFromBitZeroInTableOrder)
{
  reloc_howto_type h{};
  h.type = 7;
  h.size = 4;
  h.bitsize = 32;
  h.rightshift = 2;
  h.bitpos = 3;
  h.overflow_check = complain_overflow_unsigned;
  h.negate = 1;
  h.pc_relative = 1;
  h.addend_in_place = 0;
  h.pcrel_subtract_offset = 1;
  h.install_addend_only = 1;
  uint32_t word;
  std::memcpy (&word, reinterpret_cast<const char *> (&h) + 4, 4);
  uint32_t expect = 4 | 32u << 4 | 2u << 11 | 3u << 17 | 3u << 23 | 1u << 25 | 1u << 26
		    | 1u << 28 | 1u << 29;
  EXPECT_EQ (word, expect);
  EXPECT_EQ (offsetof (reloc_howto_type, addend_mask), 8u);
  EXPECT_EQ (offsetof (reloc_howto_type, name), 32u);
}

TEST (RelocOverflow, EachKindOfCheck)
{
  struct Case
  {
    complain_overflow how;
    unsigned bitsize, rightshift, addrbits;
    uint64_t value;
    mirt_reloc_status_type expect;
  } cases[] = {
    {complain_overflow_bitfield, 32, 0, 64, 0xffffffff80000000, mirt_reloc_ok},
    {complain_overflow_bitfield, 32, 0, 64, 0x100000000, mirt_reloc_overflow},
    {complain_overflow_bitfield, 32, 0, 64, 0xffffffff, mirt_reloc_ok},
    {complain_overflow_bitfield, 32, 0, 32, 0x100000000, mirt_reloc_ok},
    {complain_overflow_signed, 32, 0, 64, 0xffffffff80000000, mirt_reloc_ok},
    {complain_overflow_signed, 32, 0, 64, 0x80000000, mirt_reloc_overflow},
    {complain_overflow_signed, 32, 0, 64, 0x7fffffff, mirt_reloc_ok},
    {complain_overflow_signed, 8, 0, 64, uint64_t (-129), mirt_reloc_overflow},
    {complain_overflow_unsigned, 8, 0, 64, 0x100, mirt_reloc_overflow},
    {complain_overflow_unsigned, 8, 0, 64, 0xff, mirt_reloc_ok},
    {complain_overflow_unsigned, 8, 2, 64, 0x3fc, mirt_reloc_ok},
    {complain_overflow_unsigned, 8, 2, 64, 0x400, mirt_reloc_overflow},
    {complain_overflow_dont, 8, 0, 64, 0x123456, mirt_reloc_ok},
    {complain_overflow_unsigned, 0, 0, 64, 0x123456, mirt_reloc_ok},
  };
  for (const Case &c : cases)
    EXPECT_EQ (mirt_check_overflow (c.how, c.bitsize, c.rightshift, c.addrbits, c.value),
	       c.expect)
      << "kind " << c.how << " bits " << c.bitsize << " value " << std::hex << c.value;
}

TEST (RelocContents, ChecksTheSumWithTheAddendInTheField)
{
  RelocHandle h (false);
  reloc_howto_type s16 = howto (2, 16, complain_overflow_signed);
  struct Case
  {
    uint16_t field;
    uint64_t value;
    mirt_reloc_status_type expect;
    uint16_t result;
  } cases[] = {
    {0x7fff, 1, mirt_reloc_overflow, 0x8000},
    {0xffff, 1, mirt_reloc_ok, 0x0000},
    {0x0001, uint64_t (-2), mirt_reloc_ok, 0xffff},
    {0x8000, uint64_t (-1), mirt_reloc_overflow, 0x7fff},
  };
  for (const Case &c : cases)
    {
      uint8_t buf[2];
      mirt_putl16 (c.field, buf);
      EXPECT_EQ (_mirt_relocate_contents (&s16, &h.handle, c.value, buf), c.expect)
	<< std::hex << c.field << " + " << c.value;
      EXPECT_EQ (mirt_getl16 (buf), c.result);
    }

  reloc_howto_type u8 = howto (1, 8, complain_overflow_unsigned);
  uint8_t byte = 0xf0;
  EXPECT_EQ (_mirt_relocate_contents (&u8, &h.handle, 0x0f, &byte), mirt_reloc_ok);
  EXPECT_EQ (byte, 0xff);
  EXPECT_EQ (_mirt_relocate_contents (&u8, &h.handle, 0x01, &byte), mirt_reloc_overflow);
  EXPECT_EQ (byte, 0x00);
}

TEST (RelocField, FollowsTheDataByteOrder)
{
  uint8_t buf[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  RelocHandle le (false), be (true);
  reloc_howto_type h24 = howto (3, 24, complain_overflow_dont);
  EXPECT_EQ (read_reloc (&le.handle, buf, &h24), 0x030201u);
  EXPECT_EQ (read_reloc (&be.handle, buf, &h24), 0x010203u);
  write_reloc (&be.handle, 0xaabbcc, buf, &h24);
  EXPECT_EQ (buf[0], 0xaa);
  EXPECT_EQ (buf[2], 0xcc);
  EXPECT_EQ (buf[3], 4);

  reloc_howto_type h0 = howto (0, 0, complain_overflow_dont);
  EXPECT_EQ (read_reloc (&le.handle, buf, &h0), 0u);
  uint8_t before[8];
  std::memcpy (before, buf, 8);
  write_reloc (&le.handle, ~uint64_t (0), buf, &h0);
  EXPECT_EQ (std::memcmp (before, buf, 8), 0);

  reloc_howto_type h64 = howto (8, 64, complain_overflow_dont);
  write_reloc (&be.handle, 0x0102030405060708, buf, &h64);
  EXPECT_EQ (read_reloc (&le.handle, buf, &h64), 0x0807060504030201u);
}

TEST (RelocRange, LimitDependsOnDirectionAndRelaxation)
{
  RelocHandle h (false);
  asection sec{};
  sec.name = ".text";
  sec.size = 8;
  sec.rawsize = 16;
  reloc_howto_type h4 = howto (4, 32, complain_overflow_dont);
  reloc_howto_type h0 = howto (0, 0, complain_overflow_dont);
  // Reading: a relaxed section keeps its raw size.
  EXPECT_TRUE (mirt_reloc_offset_in_range (&h4, &h.handle, &sec, 12));
  EXPECT_FALSE (mirt_reloc_offset_in_range (&h4, &h.handle, &sec, 13));
  EXPECT_FALSE (mirt_reloc_offset_in_range (&h4, &h.handle, &sec, ~uint64_t (0)));
  EXPECT_TRUE (mirt_reloc_offset_in_range (&h0, &h.handle, &sec, 16));
  EXPECT_FALSE (mirt_reloc_offset_in_range (&h0, &h.handle, &sec, 17));
  h.handle.direction = write_direction;
  EXPECT_TRUE (mirt_reloc_offset_in_range (&h4, &h.handle, &sec, 4));
  EXPECT_FALSE (mirt_reloc_offset_in_range (&h4, &h.handle, &sec, 5));
}

// One input section, its own output section, and symbols to point at.
struct PerformFixture : ::testing::Test
{
  RelocHandle h{false};
  asection text{};
  asection data{};
  mirt_symbol sym{};
  mirt_symbol *slot = &sym;
  std::vector<uint8_t> contents = std::vector<uint8_t> (16, 0);

  void SetUp () override
  {
    text.name = ".text";
    text.size = 16;
    text.vma = 0x1000;
    text.output_section = &text;
    data.name = ".data";
    data.vma = 0x2000;
    data.output_section = &data;
    sym.section = &data;
    sym.value = 0x10;
    sym.flags = SYM_GLOBAL;
  }

  arelent reloc (const reloc_howto_type *ht, uint64_t address, uint64_t addend)
  {
    arelent r{};
    r.sym_slot = &slot;
    r.address = address;
    r.addend = addend;
    r.howto = ht;
    return r;
  }
};

TEST_F (PerformFixture, AbsoluteAndPcRelative)
{
  reloc_howto_type abs32 = howto (4, 32, complain_overflow_bitfield);
  arelent r = reloc (&abs32, 4, 3);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[4]), 0x2013u);

  reloc_howto_type pc32 = howto (4, 32, complain_overflow_signed, true);
  r = reloc (&pc32, 8, uint64_t (-4));
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[8]), 0x2010u - 4 - 0x1000);
}

TEST_F (PerformFixture, UndefinedSymbols)
{
  reloc_howto_type abs32 = howto (4, 32, complain_overflow_dont);
  abs32.addend_mask = 0;
  sym.section = mirt_und_section_ptr;
  sym.value = 0;
  mirt_putl32 (0xdeadbeef, &contents[0]);
  arelent r = reloc (&abs32, 0, 5);
  // A strong reference still patches the field but says so.
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_undefined);
  EXPECT_EQ (mirt_getl32 (&contents[0]), 5u);

  sym.flags = SYM_WEAK;
  r = reloc (&abs32, 0, 7);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[0]), 7u);
}

TEST_F (PerformFixture, OutOfRangeNeverTouchesMemory)
{
  reloc_howto_type abs32 = howto (4, 32, complain_overflow_dont);
  std::vector<uint8_t> before = contents;
  for (uint64_t address : {uint64_t (13), uint64_t (16), ~uint64_t (0) / 2})
    {
      arelent r = reloc (&abs32, address, 0);
      EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
					  nullptr),
		 mirt_reloc_outofrange);
    }
  EXPECT_EQ (contents, before);
  arelent none = reloc (nullptr, 0, 0);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &none, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_undefined);
}

TEST_F (PerformFixture, OverflowIsReportedButWritten)
{
  reloc_howto_type s8 = howto (1, 8, complain_overflow_signed);
  arelent r = reloc (&s8, 2, 0);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_overflow);
  EXPECT_EQ (contents[2], 0x10);
}

mirt_reloc_status_type
stop_here (mirt *, arelent *, mirt_symbol *, void *, asection *, mirt *, char **)
{
  return mirt_reloc_other;
}

mirt_reloc_status_type
go_on (mirt *, arelent *reloc, mirt_symbol *, void *, asection *, mirt *, char **)
{
  reloc->addend += 1;
  return mirt_reloc_continue;
}

TEST_F (PerformFixture, SpecialHandlers)
{
  reloc_howto_type special = howto (4, 32, complain_overflow_dont);
  special.special_handler = stop_here;
  arelent r = reloc (&special, 0, 0);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_other);
  EXPECT_EQ (mirt_getl32 (&contents[0]), 0u);

  special.special_handler = go_on;
  r = reloc (&special, 0, 0);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, nullptr,
				      nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[0]), 0x2011u);
}

TEST_F (PerformFixture, RelocatableOutputMovesTheValueIntoTheAddend)
{
  reloc_howto_type rela = howto (4, 32, complain_overflow_dont);
  text.output_offset = 0x40;
  arelent r = reloc (&rela, 4, 2);
  EXPECT_EQ (mirt_perform_relocation (&h.handle, &r, contents.data (), &text, &h.handle,
				      nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (r.addend, 0x12u);
  EXPECT_EQ (r.address, 0x44u);
  EXPECT_EQ (mirt_getl32 (&contents[4]), 0u);
}

TEST_F (PerformFixture, InstallRelocation)
{
  reloc_howto_type in_place = howto (4, 32, complain_overflow_dont);
  in_place.addend_in_place = 1;
  data.vma = 0x3000;
  arelent r = reloc (&in_place, 4, 1);
  EXPECT_EQ (mirt_install_relocation (&h.handle, &r, contents.data () + 4, 4, &text, nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[4]), 0x3011u);
  EXPECT_EQ (r.addend, 0x3011u);

  reloc_howto_type rela = howto (4, 32, complain_overflow_dont);
  r = reloc (&rela, 8, 1);
  EXPECT_EQ (mirt_install_relocation (&h.handle, &r, contents.data (), 0, &text, nullptr),
	     mirt_reloc_ok);
  EXPECT_EQ (r.addend, 0x11u);
  EXPECT_EQ (mirt_getl32 (&contents[8]), 0u);
}

TEST_F (PerformFixture, FinalLinkRelocation)
{
  reloc_howto_type pc32 = howto (4, 32, complain_overflow_signed, true);
  text.output_offset = 0x10;
  EXPECT_EQ (_mirt_apply_final_link_reloc (&pc32, &h.handle, &text, contents.data (), 4,
					   0x1100, uint64_t (-4)),
	     mirt_reloc_ok);
  EXPECT_EQ (mirt_getl32 (&contents[4]), 0x1100u - 4 - 0x1010);
  EXPECT_EQ (_mirt_apply_final_link_reloc (&pc32, &h.handle, &text, contents.data (), 14,
					   0, 0),
	     mirt_reloc_outofrange);
}

TEST (RelocZeroField, ClearsButKeepsRangeListsAlive)
{
  RelocHandle h (false);
  reloc_howto_type abs64 = howto (8, 64, complain_overflow_dont);
  uint8_t buf[8];
  for (const char *name : {".debug_info", ".debug_ranges"})
    {
      asection sec{};
      sec.name = name;
      sec.size = 8;
      std::memset (buf, 0xff, sizeof buf);
      EXPECT_EQ (_mirt_zero_reloc_field (&abs64, &h.handle, &sec, buf, 0), mirt_reloc_ok);
      EXPECT_EQ (mirt_getl64 (buf), std::strcmp (name, ".debug_ranges") == 0 ? 1u : 0u)
	<< name;
      EXPECT_EQ (_mirt_zero_reloc_field (&abs64, &h.handle, &sec, buf, 1),
		 mirt_reloc_outofrange);
    }
}

TEST (RelocCodes, NamesByNumber)
{
  struct Case
  {
    unsigned code;
    const char *name;
  } cases[] = {
    {0, "@@uninitialized@@"},
    {1, "MIRT_RELOC_64"},
    {72, "MIRT_RELOC_NONE"},
    {357, "MIRT_RELOC_386_GOT32"},
    {381, "MIRT_RELOC_386_GOT32X"},
    {382, "MIRT_RELOC_X86_64_GOT32"},
    {421, "MIRT_RELOC_X86_64_CODE_6_GOTPC32_TLSDESC"},
    {610, "MIRT_RELOC_CTOR"},
    {926, "MIRT_ARELOC_BFIN_PUSH"},
    {1767, "MIRT_RELOC_RELC"},
    {2584, "@@overflow: MIRT_RELOC_UNUSED@@"},
  };
  for (const Case &c : cases)
    EXPECT_STREQ (mirt_get_reloc_code_name (static_cast<mirt_reloc_code_real_type> (c.code)),
		  c.name);
  EXPECT_EQ (mirt_get_reloc_code_name (static_cast<mirt_reloc_code_real_type> (2585)),
	     nullptr);
  // Every code has a name.
  for (unsigned code = 0; code <= MIRT_RELOC_UNUSED; code++)
    {
      const char *name = mirt_get_reloc_code_name (static_cast<mirt_reloc_code_real_type> (code));
      ASSERT_NE (name, nullptr);
      ASSERT_NE (name[0], '\0') << code;
    }
}

TEST (RelocLookup, DefaultLookupKnowsOnlyConstructors)
{
  RelocHandle h32 (false, mirt_arch_i386, 0);
  RelocHandle h64 (false);
  EXPECT_EQ (mirt_default_reloc_type_lookup (&h32.handle, MIRT_RELOC_CTOR), &mirt_vrt32_howto);
  EXPECT_EQ (mirt_default_reloc_type_lookup (&h64.handle, MIRT_RELOC_CTOR), nullptr);
  EXPECT_EQ (mirt_default_reloc_type_lookup (&h32.handle, MIRT_RELOC_32), nullptr);
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (_mirt_norelocs_reloc_type_lookup (&h32.handle, MIRT_RELOC_32), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

TEST (RelocSet, SetRelocTracksTheFlag)
{
  RelocHandle h (false);
  asection sec{};
  arelent r{};
  arelent *list[] = {&r};
  _mirt_generic_set_reloc (&h.handle, &sec, list, 1);
  EXPECT_EQ (sec.orelocation, list);
  EXPECT_NE (sec.flags & SEC_RELOC, 0u);
  _mirt_generic_set_reloc (&h.handle, &sec, nullptr, 0);
  EXPECT_EQ (sec.flags & SEC_RELOC, 0u);
}

} // namespace
