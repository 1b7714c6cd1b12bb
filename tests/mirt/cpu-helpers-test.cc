// Helpers of the processors' architecture files.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mirt/cpu-helpers.h"
#include "mirt/mirt.h"

namespace {

TEST (CpuHelpers, SpecialSymbolNames)
{
  const int all = MIRT_SPECIAL_SYM_TYPE_ALL;
  const int map = MIRT_SPECIAL_SYM_TYPE_MAP;
  struct Case
  {
    const char *name;
    int kinds;
    bool aarch64, arm;
  } cases[] = {
    {"$x", all, true, true},
    {"$d.foo", all, true, true},
    {"$xyz", all, false, false},
    {"$e", all, false, true},
    {"$m", map, false, false},
    {"$m", all, true, true},
    {"$b", all, false, true},
    {"$b", map, false, false},
    {"$t.x", map, false, true},
    {"$A", all, false, false},
    {"$", all, false, false},
    {"x", all, false, false},
  };
  for (const Case &c : cases)
    {
      EXPECT_EQ (mirt_is_aarch64_special_symbol_name (c.name, c.kinds), c.aarch64) << c.name;
      EXPECT_EQ (mirt_is_arm_special_symbol_name (c.name, c.kinds), c.arm) << c.name;
    }
  EXPECT_FALSE (mirt_is_aarch64_special_symbol_name (nullptr, all));
  EXPECT_FALSE (mirt_is_arm_special_symbol_name (nullptr, all));

  EXPECT_TRUE (riscv_elf_is_mapping_symbols ("$xrv64i2p1"));
  EXPECT_TRUE (riscv_elf_is_mapping_symbols ("$d"));
  EXPECT_FALSE (riscv_elf_is_mapping_symbols ("$x1"));
}

TEST (CpuHelpers, RiscvPrivilegedSpecVersions)
{
  struct Case
  {
    unsigned major, minor, revision;
    int expect;
  } cases[] = {{1, 10, 0, 7}, {1, 9, 1, 6}, {1, 12, 0, 9}, {2, 0, 0, -1}, {1, 10, 1, -1}};
  for (const Case &c : cases)
    {
      int spec_class = -1;
      riscv_get_priv_spec_class_from_numbers (c.major, c.minor, c.revision, &spec_class);
      EXPECT_EQ (spec_class, c.expect) << c.major << "." << c.minor << "." << c.revision;
    }
}

TEST (CpuHelpers, SuperHMachinesAndSets)
{
  EXPECT_EQ (sh_get_arch_from_mirt_mach (64), 0x48000020u);
  EXPECT_EQ (sh_get_arch_up_from_mirt_mach (64), 0x48000060u);
  EXPECT_EQ (sh_get_arch_from_mirt_mach (2), 0xFFFFFFFFu);
  // Every machine's own set leads back to it.
  for (unsigned long mach : {1ul, 32ul, 46ul, 48ul, 64ul, 74ul, 42ul})
    EXPECT_EQ (sh_get_mirt_mach_from_arch_set (sh_get_arch_from_mirt_mach (mach)), mach)
      << mach;
}

struct Handle
{
  mirt_target target{};
  mirt handle{};

  explicit Handle (mirt_architecture arch, uint64_t mach)
  {
    target.name = "helpers-test";
    target.set_arch_mach = mirt_default_set_arch_mach;
    handle.target = &target;
    mirt_default_set_arch_mach (&handle, arch, mach);
  }
};

TEST (CpuHelpers, H8300AddressPadding)
{
  Handle h1 (mirt_arch_h8300, 1), h2 (mirt_arch_h8300, 2), h3 (mirt_arch_h8300, 3);
  EXPECT_EQ (mirt_h8300_pad_address (&h1.handle, 0x9000), 0xFFFF9000u);
  EXPECT_EQ (mirt_h8300_pad_address (&h1.handle, 0x7000), 0x7000u);
  EXPECT_EQ (mirt_h8300_pad_address (&h2.handle, 0x900000), 0xFF900000u);
  EXPECT_EQ (mirt_h8300_pad_address (&h3.handle, 0x1234567800009000), 0x9000u);
}

TEST (CpuHelpers, ArmMachineMerging)
{
  struct Case
  {
    uint64_t in, out, expect;
  } cases[] = {{9, 5, 9}, {0, 5, 0}, {5, 9, 9}, {7, 0, 7}};
  for (const Case &c : cases)
    {
      Handle in (mirt_arch_arm, c.in), out (mirt_arch_arm, c.out);
      EXPECT_TRUE (mirt_arm_merge_machines (&in.handle, &out.handle));
      EXPECT_EQ (mirt_get_mach (&out.handle), c.expect) << c.in << " into " << c.out;
    }
}

mirt_target
make_stub_vector ()
{
  mirt_target v{};
  v.name = "arm-note-test";
  v.byteorder = MIRT_ENDIAN_LITTLE;
  v.header_byteorder = MIRT_ENDIAN_LITTLE;
  _mirt_init_stub_target (&v);
  return v;
}

const mirt_target note_vec = make_stub_vector ();

std::string
arm_note (const std::string &text, uint32_t descsz)
{
  std::string note (12, '\0');
  mirt_putl32 (8, &note[0]);
  mirt_putl32 (descsz, &note[4]);
  note += std::string ("arch: \0\0", 8);
  std::string desc = text;
  desc.resize (descsz, '\0');
  return note + desc;
}

TEST (CpuHelpers, ArmArchitectureNotes)
{
  struct Case
  {
    std::string note;
    unsigned long mach;
  } cases[] = {
    {arm_note ("armv4t", 8), 6},
    {arm_note ("ep9312", 8), 6},
    {arm_note ("iWMMXt2", 8), 13},
    {arm_note ("armv9", 8), 0},
    {arm_note ("armv4t", 8).substr (0, 20), 0},
    {arm_note ("armv4t", 64).substr (0, 40), 0},
    {std::string ("short"), 0},
  };
  for (const Case &c : cases)
    {
      mirt *abfd = _mirt_allocate_handle ();
      ASSERT_NE (abfd, nullptr);
      abfd->target = &note_vec;
      abfd->format = mirt_object;
      abfd->direction = read_direction;
      asection *sec = mirt_make_section_with_flags (abfd, ".note.arm",
						     SEC_HAS_CONTENTS | SEC_IN_MEMORY);
      ASSERT_NE (sec, nullptr);
      std::string bytes = c.note;
      sec->size = bytes.size ();
      sec->contents = reinterpret_cast<uint8_t *> (&bytes[0]);
      EXPECT_EQ (mirt_arm_get_mach_from_notes (abfd, ".note.arm"), c.mach);
      EXPECT_EQ (mirt_arm_get_mach_from_notes (abfd, ".missing"), 0u);
      // A note that already names the handle's machine needs no write;
      // "ep9312" is rewritten as "armv4t", which this read-only handle
      // refuses.
      if (c.mach != 0)
	{
	  mirt_default_set_arch_mach (abfd, mirt_arch_arm, c.mach);
	  bool same = c.note.compare (20, 6, "ep9312") != 0;
	  EXPECT_EQ (mirt_arm_update_notes (abfd, ".note.arm"), same);
	}
      EXPECT_TRUE (mirt_arm_update_notes (abfd, ".missing"));
      mirt_close (abfd);
    }
}

} // namespace
