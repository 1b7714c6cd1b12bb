// Architecture records: lookup by number and by name, compatibility of
// two records or two handles, the filler hooks and the handle accessors.

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mirt/arch-info.h"
#include "mirt/cpu-hooks.h"
#include "mirt/mirt.h"

namespace {

const mirt_arch_info *
by_name (const char *printable)
{
  for (const mirt_arch_info *const *chain = mirt_arch_chain_list; *chain; chain++)
    for (const mirt_arch_info *ap = *chain; ap; ap = ap->next)
      if (std::strcmp (ap->printable_name, printable) == 0)
	return ap;
  ADD_FAILURE () << "no record " << printable;
  return &mirt_default_arch_struct;
}

std::string
name_of (const mirt_arch_info *ap)
{
  return ap != nullptr ? ap->printable_name : "(null)";
}

TEST (ArchLookup, FindsRecordByArchitectureAndMachine)
{
  struct Case
  {
    mirt_architecture arch;
    uint64_t mach;
    const char *expect;
  } cases[] = {
    {mirt_arch_i386, 0, "i386"},
    {mirt_arch_i386, mirt_mach_x86_64, "i386:x86-64"},
    {mirt_arch_i386, mirt_mach_x86_64_intel_syntax, "i386:x86-64:intel"},
    {mirt_arch_i386, mirt_mach_x64_32, "i386:x64-32"},
    {mirt_arch_i386, 1, nullptr},
    {mirt_arch_iamcu, 0, "iamcu"},
    // The head record of aarch64 has machine 0, so it wins over the
    // default flag of the LLP64 record.
    {mirt_arch_aarch64, 0, "aarch64"},
    {mirt_arch_hppa, 0, "hppa1.0"},
    {mirt_arch_ns32k, 0, "ns32k:32532"},
    // Shared machine numbers find the first record of the chain.
    {mirt_arch_m68k, 12, "m68k:isa-a:mac"},
    {mirt_arch_unknown, 0, nullptr},
    {mirt_arch_pj, 0, nullptr},
  };
  for (const Case &c : cases)
    {
      const mirt_arch_info *ap = mirt_lookup_arch (c.arch, c.mach);
      EXPECT_EQ (name_of (ap), c.expect ? c.expect : "(null)")
	<< "arch " << c.arch << " mach " << c.mach;
    }
  EXPECT_STREQ (mirt_printable_arch_mach (mirt_arch_unknown, 0), "UNKNOWN!");
  EXPECT_STREQ (mirt_printable_arch_mach (mirt_arch_i386, mirt_mach_x86_64), "i386:x86-64");
}

TEST (ArchScan, NamesSelectRecords)
{
  struct Case
  {
    const char *text;
    const char *expect;
  } cases[] = {
    {"i386", "i386"},
    {"i386:x86-64", "i386:x86-64"},
    {"I386:X86-64", "i386:x86-64"},
    {"i386:x86-64:intel", "i386:x86-64:intel"},
    {"i386:intel", "i386:intel"},
    {"i386:x64-32", "i386:x64-32"},
    {"i8086", "i8086"},
    {"i386i386", "i386"},
    {"i386:i386", "i386"},
    {"iamcu", "iamcu"},
    {"aarch64", "aarch64"},
    {"aarch64:cortex-a77", "aarch64"},
    {"arm:cortex-a9", "armv7"},
    {"arm", "arm"},
    {"xscale", "xscale"},
    {"68020", "m68k:68020"},
    {"m68k:68020", "m68k:68020"},
    {"m68k68020", "m68k:68020"},
    {"m68k:68020junk", "m68k:68020"},
    {"sh7750", "sh4"},
    {"sh", "sh"},
    {"mips:4000", "mips:4000"},
    {"h8300:h8300s", "h8300s"},
    {"h8300sxn", "h8300sxn"},
    {"riscv:rv64gc", "riscv:rv64"},
    {"riscv", "riscv"},
    {"m32c", "m32c"},
    {"m16c", "m16c"},
    {"c4x", "tms320c4x"},
    {"tic3x", "tms320c3x"},
    {"tms320c4x", nullptr},
    {"kvx", "kvx:kv3-1"},
    {"", nullptr},
    {"nosuch", nullptr},
    {"i386:99999999999999999999999", nullptr},
  };
  for (const Case &c : cases)
    EXPECT_EQ (name_of (mirt_scan_arch (c.text)), c.expect ? c.expect : "(null)")
      << "text \"" << c.text << "\"";
}

TEST (ArchOctets, ByteSizeComesFromTheRecord)
{
  EXPECT_EQ (mirt_arch_mach_octets_per_byte (mirt_arch_tic4x, 40), 4u);
  EXPECT_EQ (mirt_arch_mach_octets_per_byte (mirt_arch_tic54x, 0), 2u);
  EXPECT_EQ (mirt_arch_mach_octets_per_byte (mirt_arch_i386, 0), 1u);
  EXPECT_EQ (mirt_arch_mach_octets_per_byte (mirt_arch_unknown, 0), 1u);
}

TEST (ArchList, ListsEveryPrintableNameInSearchOrder)
{
  const char **list = mirt_arch_list ();
  ASSERT_NE (list, nullptr);
  std::vector<std::string> names;
  for (const char **p = list; *p; p++)
    names.push_back (*p);
  std::free (list);
  ASSERT_FALSE (names.empty ());
  EXPECT_EQ (names.front (), "aarch64");
  EXPECT_EQ (names.back (), "z8002");
  // Both identical wasm32 records are listed.
  int wasm = 0;
  for (const std::string &n : names)
    wasm += n == "wasm32";
  EXPECT_EQ (wasm, 2);
}

TEST (ArchTable, ChainsAreWholeAndUniform)
{
  int chains = 0, records = 0;
  for (const mirt_arch_info *const *chain = mirt_arch_chain_list; *chain; chain++)
    {
      chains++;
      bool has_default = false;
      for (const mirt_arch_info *ap = *chain; ap; ap = ap->next)
	{
	  records++;
	  EXPECT_EQ (ap->arch, (*chain)->arch) << ap->printable_name;
	  EXPECT_NE (ap->arch, mirt_arch_unknown) << ap->printable_name;
	  EXPECT_EQ (ap->reserved, 0) << ap->printable_name;
	  EXPECT_TRUE (ap->compatible && ap->scan && ap->fill) << ap->printable_name;
	  EXPECT_TRUE (ap->byte_bits == 8 || ap->byte_bits == 16 || ap->byte_bits == 32);
	  has_default |= ap->is_default;
	}
      EXPECT_TRUE (has_default) << (*chain)->printable_name;
    }
  EXPECT_EQ (chains, 81);
  EXPECT_EQ (records, 432);
}

TEST (ArchCompatible, RecordPairs)
{
  struct Case
  {
    const char *a, *b, *expect;
  } cases[] = {
    {"i386", "i8086", "i386"},
    {"i386", "i386:x86-64", nullptr},
    {"i386:x86-64", "i386:x64-32", nullptr},
    {"i386:x86-64", "i386:x86-64:intel", "i386:x86-64:intel"},
    {"m68k:68020", "m68k:68040", "m68k:68040"},
    {"m68k:68020", "m68k:isa-a", nullptr},
    {"m68k", "m68k:isa-b", "m68k:isa-b"},
    {"avr:2", "avr:25", "avr:2"},
    {"avr:3", "avr:4", nullptr},
    {"avr:4", "avr:5", "avr:5"},
    {"avr:6", "avr:5", nullptr},
    {"powerpc:common", "rs6000:6000", "powerpc:common"},
    {"powerpc:common", "rs6000:rs1", nullptr},
    {"rs6000:6000", "powerpc:603", "powerpc:603"},
    {"powerpc:vle", "powerpc:603", "powerpc:vle"},
    {"aarch64:ilp32", "aarch64", nullptr},
    {"aarch64", "aarch64:armv8-r", "aarch64:armv8-r"},
    {"arm", "armv7", "armv7"},
    {"armv5", "armv7", "armv7"},
    {"z80", "z180", "z180"},
    {"z80-strict", "z80-full", "z80"},
    {"gbz80", "z80", nullptr},
    {"h8300s", "h8300sx", "h8300sx"},
    {"h8300", "h8300h", nullptr},
    {"cris:common_v10_v32", "crisv32", "crisv32"},
    {"EM", "ARCv2", "EM"},
    {"nios2", "nios2:r2", "nios2"},
    {"nios2:r1", "nios2:r2", nullptr},
    {"mips:3000", "mips:isa64", "mips:3000"},
    {"i386", "m68k", nullptr},
  };
  for (const Case &c : cases)
    {
      const mirt_arch_info *a = by_name (c.a);
      const mirt_arch_info *b = by_name (c.b);
      EXPECT_EQ (name_of (a->compatible (a, b)), c.expect ? c.expect : "(null)")
	<< c.a << " with " << c.b;
    }
}

std::vector<std::string> warnings;

void
record_warning (const char *fmt, va_list ap)
{
  char buf[256];
  vsnprintf (buf, sizeof buf, fmt, ap);
  warnings.push_back (buf);
}

TEST (ArchCompatible, M68kCpu32WithFidoWarnsOnce)
{
  mirt_error_handler_type old = mirt_set_error_handler (record_warning);
  const mirt_arch_info *cpu32 = by_name ("m68k:cpu32");
  const mirt_arch_info *fido = by_name ("m68k:fido");
  EXPECT_EQ (name_of (cpu32->compatible (cpu32, fido)), "m68k:fido");
  EXPECT_EQ (name_of (fido->compatible (fido, cpu32)), "m68k:fido");
  mirt_set_error_handler (old);
  ASSERT_EQ (warnings.size (), 1u);
  EXPECT_EQ (warnings[0], "warning: linking CPU32 objects with fido objects");
}

TEST (ArchCompatible, M68kFeaturesToMachine)
{
  EXPECT_EQ (mirt_m68k_features_to_mach (0x240), 9u);
  EXPECT_EQ (mirt_m68k_features_to_mach (mirt_m68k_mach_to_features (20)), 20u);
  EXPECT_EQ (mirt_m68k_mach_to_features (40), 0u);
}

std::vector<uint8_t>
fill_bytes (mirt_arch_fill_fn fill, uint64_t count, bool big_endian, bool code)
{
  uint8_t *p = static_cast<uint8_t *> (fill (count, big_endian, code));
  if (p == nullptr)
    return {};
  std::vector<uint8_t> v (p, p + count);
  std::free (p);
  return v;
}

TEST (ArchFill, NoOperationFillers)
{
  using bytes = std::vector<uint8_t>;
  const mirt_arch_info *i386 = by_name ("i386");
  const mirt_arch_info *x86_64 = by_name ("i386:x86-64");
  EXPECT_EQ (fill_bytes (i386->fill, 7, false, true),
	     (bytes{0x66, 0x90, 0x66, 0x90, 0x66, 0x90, 0x90}));
  EXPECT_EQ (fill_bytes (i386->fill, 3, false, false), (bytes{0, 0, 0}));
  EXPECT_EQ (fill_bytes (x86_64->fill, 13, false, true),
	     (bytes{0x66, 0x2e, 0x0f, 0x1f, 0x84, 0, 0, 0, 0, 0, 0x0f, 0x1f, 0x00}));
  EXPECT_EQ (fill_bytes (x86_64->fill, 1, false, true), (bytes{0x90}));
  EXPECT_EQ (fill_bytes (x86_64->fill, 2, false, false), (bytes{0, 0}));

  const mirt_arch_info *ppc = by_name ("powerpc:common");
  EXPECT_EQ (fill_bytes (ppc->fill, 6, true, true), (bytes (6, 0)));
  EXPECT_EQ (fill_bytes (ppc->fill, 8, true, true), (bytes{0x60, 0, 0, 0, 0x60, 0, 0, 0}));
  EXPECT_EQ (fill_bytes (ppc->fill, 4, false, true), (bytes{0, 0, 0, 0x60}));
  EXPECT_EQ (ppc->fill (0, true, true), nullptr);
  // VLE code is not filled with PowerPC no-ops.
  EXPECT_EQ (fill_bytes (by_name ("powerpc:vle")->fill, 4, true, true), (bytes (4, 0)));
}

// A handle needs little more than its target vector and record here.
struct FakeHandle
{
  mirt_target target{};
  mirt handle{};

  explicit FakeHandle (const char *target_name = "elf64-test",
		       mirt_flavour flavour = mirt_target_elf_flavour)
  {
    target.name = target_name;
    target.flavour = flavour;
    handle.target = &target;
    handle.arch_info = &mirt_default_arch_struct;
  }
};

TEST (ArchHandle, SetArchMachStoresRecordOrUnknown)
{
  FakeHandle h;
  EXPECT_TRUE (mirt_default_set_arch_mach (&h.handle, mirt_arch_i386, 0));
  EXPECT_STREQ (mirt_printable_name (&h.handle), "i386");
  EXPECT_TRUE (mirt_default_set_arch_mach (&h.handle, mirt_arch_i386, mirt_mach_x86_64));
  EXPECT_EQ (mirt_get_mach (&h.handle), uint64_t (mirt_mach_x86_64));
  EXPECT_EQ (mirt_arch_bits_per_address (&h.handle), 64u);

  mirt_set_error (mirt_error_no_error);
  EXPECT_FALSE (mirt_default_set_arch_mach (&h.handle, mirt_arch_i386, 1));
  EXPECT_EQ (mirt_get_arch_info (&h.handle), &mirt_default_arch_struct);
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);

  mirt_set_error (mirt_error_no_error);
  EXPECT_FALSE (_mirt_no_set_arch_mach (&h.handle, mirt_arch_i386, 0));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
}

TEST (ArchHandle, OctetsPerByteOfSections)
{
  FakeHandle h;
  mirt_default_set_arch_mach (&h.handle, mirt_arch_tic4x, 0);
  asection plain{};
  asection octets{};
  octets.flags = SEC_ELF_OCTETS;
  EXPECT_EQ (mirt_octets_per_byte (&h.handle, nullptr), 4u);
  EXPECT_EQ (mirt_octets_per_byte (&h.handle, &plain), 4u);
  EXPECT_EQ (mirt_octets_per_byte (&h.handle, &octets), 1u);

  FakeHandle coff ("coff-test", mirt_target_coff_flavour);
  mirt_default_set_arch_mach (&coff.handle, mirt_arch_tic4x, 0);
  EXPECT_EQ (mirt_octets_per_byte (&coff.handle, &octets), 4u);
}

TEST (ArchHandle, CompatibilityOfHandles)
{
  FakeHandle known, other, unknown, binary ("binary");
  mirt_default_set_arch_mach (&known.handle, mirt_arch_i386, mirt_mach_x86_64);
  mirt_default_set_arch_mach (&other.handle, mirt_arch_arm, 0);

  EXPECT_EQ (mirt_arch_get_compatible (&known.handle, &other.handle, true), nullptr);
  EXPECT_EQ (mirt_arch_get_compatible (&known.handle, &known.handle, false),
	     known.handle.arch_info);
  EXPECT_EQ (mirt_arch_get_compatible (&known.handle, &unknown.handle, false), nullptr);
  EXPECT_EQ (mirt_arch_get_compatible (&unknown.handle, &known.handle, true),
	     known.handle.arch_info);
  EXPECT_EQ (mirt_arch_get_compatible (&binary.handle, &known.handle, false),
	     known.handle.arch_info);
  unknown.handle.flags |= MIRT_PLUGIN;
  EXPECT_EQ (mirt_arch_get_compatible (&known.handle, &unknown.handle, false),
	     known.handle.arch_info);
}

} // namespace
