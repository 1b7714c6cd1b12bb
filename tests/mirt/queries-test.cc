// Generic handle queries, demangling and core-file queries.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "libtorv/demangle.h"
#include "mirt/mirt.h"
#include "tests/mirt/toy-format.h"

namespace {

// Stands in for the C++ demangler: knows two names.
char *
fake_demangle (const char *name, int)
{
  if (strcmp (name, "_Z3foov") == 0)
    return strdup ("foo()");
  if (strcmp (name, "_Z3barv") == 0)
    return strdup ("bar()");
  return nullptr;
}

struct MirtQueries : testing::Test
{
  const mirt_target *plain = toy::make_vector ("toy-q", 1, { "TQ01" });
  mirt_target underscored = *plain;
  mirt *abfd = nullptr;
  char *(*saved_demangler) (const char *, int) = _mirt_cplus_demangle;

  void SetUp () override
  {
    underscored.name = "toy-q-underscore";
    underscored.symbol_leading_char = '_';
    _mirt_cplus_demangle = fake_demangle;
    abfd = toy::open_memory (toy::image ("TQ01", {}));
    abfd->target = plain;
  }
  void TearDown () override
  {
    abfd->target = plain;
    mirt_close (abfd);
    _mirt_cplus_demangle = saved_demangler;
  }

  std::string demangle (const char *name)
  {
    char *r = mirt_demangle (abfd, name, 0);
    std::string s = r != nullptr ? r : "<null>";
    free (r);
    return s;
  }
};

TEST_F (MirtQueries, DemangleDecorations)
{
  struct
  {
    const char *in, *out;
  } plain_cases[] = {
    { "_Z3foov", "foo()" },
    { "._Z3foov", ".foo()" },
    { "$._Z3foov", "$.foo()" },
    { "_Z3foov@plt", "foo()@plt" },
    { "_Z3foov@@VERS_1", "foo()@@VERS_1" },
    { "foo", "<null>" },
    { "", "<null>" },
  };
  for (const auto &c : plain_cases)
    EXPECT_EQ (demangle (c.in), c.out) << c.in;

  abfd->target = &underscored;
  EXPECT_EQ (demangle ("__Z3barv"), "bar()");
  EXPECT_EQ (demangle ("_bar"), "bar");
  EXPECT_EQ (demangle ("_.x"), ".x");
  EXPECT_EQ (demangle ("nolead"), "<null>");
}

TEST_F (MirtQueries, UtilityLibraryDemangler)
{
  _mirt_cplus_demangle = saved_demangler;
  const int params = DEMANGLE_PARAMS;
  char *r = mirt_demangle (abfd, "._ZN2ns1fEi@plt", params);
  ASSERT_NE (r, nullptr);
  EXPECT_STREQ (r, ".ns::f(int)@plt");
  free (r);
  EXPECT_EQ (mirt_demangle (abfd, "main", params), nullptr);
}

TEST_F (MirtQueries, FileFlags)
{
  mirt *out = mirt_create ("out", abfd);
  ASSERT_NE (out, nullptr);
  EXPECT_TRUE (mirt_set_file_flags (out, MIRT_EXEC_P | MIRT_HAS_SYMS));
  EXPECT_FALSE (mirt_set_file_flags (out, MIRT_EXEC_P | MIRT_D_PAGED));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_EQ (out->flags, (uint32_t) (MIRT_EXEC_P | MIRT_D_PAGED));
  out->format = mirt_core;
  EXPECT_FALSE (mirt_set_file_flags (out, 0));
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  mirt_close (out);

  abfd->format = mirt_object;
  EXPECT_FALSE (mirt_set_file_flags (abfd, 0));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  abfd->format = mirt_unknown;

  EXPECT_TRUE (mirt_set_start_address (abfd, 0x401000));
  EXPECT_EQ (abfd->start_address, 0x401000u);
}

TEST_F (MirtQueries, SignExtensionByName)
{
  mirt_target v = *plain;
  abfd->target = &v;
  struct
  {
    const char *name;
    int want;
  } cases[] = {
    { "pei-x86-64", 1 }, { "coff-go32-exe", 1 }, { "aixcoff-rs6000", 1 },
    { "mach-o-x86-64", 0 }, { "srec", -1 },
  };
  for (const auto &c : cases)
    {
      v.name = c.name;
      mirt_set_error (mirt_error_no_error);
      EXPECT_EQ (mirt_get_sign_extend_vma (abfd), c.want) << c.name;
      EXPECT_EQ (mirt_get_error () == mirt_error_wrong_format, c.want == -1);
    }
}

TEST_F (MirtQueries, ArchSizeAndAddressPrinting)
{
  EXPECT_EQ (mirt_get_arch_size (abfd), 32);
  char buf[32];
  mirt_sprintf_vma (abfd, buf, 0x123456789abcull);
  EXPECT_STREQ (buf, "56789abc");
  mirt_set_arch_info (abfd, mirt_scan_arch ("i386:x86-64"));
  EXPECT_EQ (mirt_get_arch_size (abfd), 64);
  mirt_sprintf_vma (abfd, buf, 0x1234);
  EXPECT_STREQ (buf, "0000000000001234");

  const char *end;
  EXPECT_EQ (mirt_scan_vma ("0x1fz", &end, 0), 0x1fu);
  EXPECT_STREQ (end, "z");
  EXPECT_EQ (mirt_scan_vma ("777", nullptr, 8), 0777u);
}

TEST_F (MirtQueries, RelocationQueriesNeedAnObject)
{
  asection sec {};
  EXPECT_EQ (mirt_get_reloc_upper_bound (abfd, &sec), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_EQ (mirt_canonicalize_reloc (abfd, &sec, nullptr, nullptr), -1);
  abfd->format = mirt_object;
  EXPECT_EQ (mirt_get_reloc_upper_bound (abfd, &sec),
	     (long) sizeof (void *));
  abfd->format = mirt_unknown;
}

// Stands in for the ELF back end's answers.
struct fake_elf_state
{
  uint64_t gp_size = 0;
  mirt_vma gp = 0;
  int phdrs = 0;
} elf_state;

const mirt_format_query_hooks fake_elf_hooks = {
  [] (const mirt *) { return 64; },
  [] (const mirt *) { return 1; },
  [] (mirt *) -> uint64_t { return elf_state.gp_size; },
  [] (mirt *, uint64_t size) { elf_state.gp_size = size; },
  [] (mirt *) -> mirt_vma { return elf_state.gp; },
  [] (mirt *, mirt_vma v) { elf_state.gp = v; },
  [] (mirt *, unsigned long, bool, uint32_t, bool, mirt_vma, bool, bool,
      unsigned int, asection **) { elf_state.phdrs++; return true; },
  [] (mirt *, int alternative) { return alternative == 0; },
  [] (mirt *) -> void * { return &elf_state; },
  [] (const mirt_target *) -> mirt_vma { return 0x1000; },
  [] (const mirt_target *) -> mirt_vma { return 0x200; },
};

TEST_F (MirtQueries, FormatPrivateAnswers)
{
  // Not an ELF or ECOFF object: the calls are ignored.
  mirt_set_gp_size (abfd, 8);
  mirt_set_gp_value (abfd, 0x1234);
  EXPECT_EQ (mirt_get_gp_size (abfd), 0u);
  EXPECT_EQ (_mirt_read_gp_value (abfd), 0u);
  EXPECT_EQ (_mirt_read_gp_value (nullptr), 0u);
  EXPECT_TRUE (mirt_record_phdr (abfd, 1, false, 0, false, 0, false, false,
				 0, nullptr));
  EXPECT_FALSE (mirt_alt_mach_code (abfd, 0));
  EXPECT_EQ (_mirt_link_info_of (abfd), nullptr);
  EXPECT_EQ (mirt_emul_get_maxpagesize ("toy-q"), 0u);
  EXPECT_EXIT (mirt_set_gp_value (nullptr, 1), testing::ExitedWithCode (1),
	       "internal error");

  mirt_target elf = *plain;
  elf.name = "toy-q-elf";
  elf.flavour = mirt_target_elf_flavour;
  toy::scoped_targets targets ({ &elf });
  _mirt_elf_query_hooks = &fake_elf_hooks;
  abfd->target = &elf;
  abfd->format = mirt_object;
  mirt_set_gp_size (abfd, 8);
  mirt_set_gp_value (abfd, 0x1234);
  EXPECT_EQ (mirt_get_gp_size (abfd), 8u);
  EXPECT_EQ (_mirt_read_gp_value (abfd), 0x1234u);
  EXPECT_TRUE (mirt_record_phdr (abfd, 1, false, 0, false, 0, false, false,
				 0, nullptr));
  EXPECT_EQ (elf_state.phdrs, 1);
  EXPECT_TRUE (mirt_alt_mach_code (abfd, 0));
  EXPECT_FALSE (mirt_alt_mach_code (abfd, 1));
  EXPECT_EQ (_mirt_link_info_of (abfd), &elf_state);
  EXPECT_EQ (mirt_emul_get_maxpagesize ("toy-q-elf"), 0x1000u);
  EXPECT_EQ (mirt_emul_get_commonpagesize ("toy-q-elf"), 0x200u);
  EXPECT_EQ (mirt_get_arch_size (abfd), 64);
  EXPECT_EQ (mirt_get_sign_extend_vma (abfd), 1);
  char buf[32];
  mirt_sprintf_vma (abfd, buf, 1);
  EXPECT_STREQ (buf, "0000000000000001");
  _mirt_elf_query_hooks = nullptr;
  abfd->format = mirt_unknown;
}

// A core vector whose failing command is "prog".
char *
prog_command (mirt *)
{
  static char cmd[] = "/bin/prog";
  return cmd;
}

TEST_F (MirtQueries, CoreFiles)
{
  mirt_target core_vec = *plain;
  core_vec.core_file_failing_command = prog_command;
  core_vec.core_file_failing_signal = [] (mirt *) { return 11; };
  core_vec.core_file_pid = [] (mirt *) { return 4242; };

  EXPECT_EQ (mirt_core_file_failing_command (abfd), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), 0);
  EXPECT_EQ (mirt_core_file_pid (abfd), 0);

  mirt *exec = toy::open_memory ("x");
  abfd->target = &core_vec;
  abfd->format = mirt_core;
  EXPECT_STREQ (mirt_core_file_failing_command (abfd), "/bin/prog");
  EXPECT_EQ (mirt_core_file_failing_signal (abfd), 11);
  EXPECT_EQ (mirt_core_file_pid (abfd), 4242);

  EXPECT_FALSE (core_file_matches_executable_p (abfd, exec));
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  exec->format = mirt_object;
  mirt_set_filename (exec, "/usr/local/bin/prog");
  EXPECT_TRUE (core_file_matches_executable_p (abfd, exec));
  mirt_set_filename (exec, "/usr/local/bin/other");
  EXPECT_FALSE (generic_core_file_matches_executable_p (abfd, exec));
  EXPECT_TRUE (generic_core_file_matches_executable_p (nullptr, exec));
  EXPECT_TRUE (generic_core_file_matches_executable_p (exec, abfd));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  abfd->format = mirt_unknown;
  exec->format = mirt_unknown;
  mirt_close (exec);
}

} // namespace
