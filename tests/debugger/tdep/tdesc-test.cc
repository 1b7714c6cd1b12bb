/* The x86 target-description builders and their caches.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/arch/amd64.h"
#include "debugger/arch/i386.h"
#include "debugger/arch/x86-xstate.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/tdep/amd64-linux-tdep.h"
#include "debugger/tdep/amd64-tdep.h"
#include "debugger/tdep/i386-linux-tdep.h"
#include "debugger/tdep/i386-tdep.h"
#include "tests/support/debugger-env.h"

namespace
{

/* A register of a description, as the tests look at it.  */
struct reg_info
{
  std::string feature;
  long number = -1;
  int bitsize = 0;
  std::string type;
  std::string group;
};

reg_info
find_reg (const target_desc *tdesc, const char *name)
{
  reg_info info;
  for (const tdesc_feature_up &feature : tdesc->features)
    for (const tdesc_reg_up &reg : feature->registers)
      if (reg->name == name)
	{
	  info.feature = feature->name;
	  info.number = reg->target_regnum;
	  info.bitsize = reg->bitsize;
	  info.type = reg->type;
	  info.group = reg->group;
	}
  return info;
}

std::vector<std::string>
feature_names (const target_desc *tdesc)
{
  std::vector<std::string> names;
  for (const tdesc_feature_up &feature : tdesc->features)
    names.push_back (feature->name);
  return names;
}

/* Whether some register of TDESC has target number NUMBER.  */
bool
has_number (const target_desc *tdesc, long number)
{
  for (const tdesc_feature_up &feature : tdesc->features)
    for (const tdesc_reg_up &reg : feature->registers)
      if (reg->target_regnum == number)
	return true;
  return false;
}

class X86TdescTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
  }
};

TEST_F (X86TdescTest, Amd64RunningNumbers)
{
  struct row
  {
    uint64_t xcr0;
    bool is_linux, segments;
    std::vector<std::pair<const char *, long>> regs;
  };
  const row rows[] = {
    { X86_XSTATE_SSE_MASK, false, true,
      { { "rax", 0 }, { "rip", 16 }, { "st0", 24 }, { "fop", 39 },
	{ "xmm0", 40 }, { "mxcsr", 56 }, { "fs_base", 57 },
	{ "gs_base", 58 } } },
    { X86_XSTATE_AVX_MASK, true, true,
      { { "orig_rax", 57 }, { "fs_base", 58 }, { "gs_base", 59 },
	{ "ymm0h", 60 }, { "ymm15h", 75 } } },
    { X86_XSTATE_SSE_MASK | X86_XSTATE_AVX512, false, false,
      { { "xmm16", 57 }, { "ymm16h", 73 }, { "k0", 89 }, { "zmm0h", 97 },
	{ "zmm31h", 128 } } },
    { X86_XSTATE_SSE_MASK | X86_XSTATE_AVX512 | X86_XSTATE_PKRU, false,
      false, { { "pkru", 129 } } },
    { X86_XSTATE_AVX_MPX_MASK, false, false,
      { { "ymm0h", 57 }, { "bnd0raw", 73 }, { "bndcfgu", 77 },
	{ "bndstatus", 78 } } },
  };

  for (const row &r : rows)
    {
      target_desc_up tdesc
	= amd64_create_target_description (r.xcr0, false, r.is_linux,
					   r.segments);
      for (const auto &[name, number] : r.regs)
	EXPECT_EQ (find_reg (tdesc.get (), name).number, number)
	  << name << " with xcr0 " << std::hex << r.xcr0;
    }
}

TEST_F (X86TdescTest, Amd64FeaturesAndTypes)
{
  target_desc_up tdesc
    = amd64_create_target_description (X86_XSTATE_SSE_MASK, false, false,
				       true);
  EXPECT_EQ (feature_names (tdesc.get ()),
	     (std::vector<std::string> { "org.zeru.kiv.i386.core",
					 "org.zeru.kiv.i386.sse",
					 "org.zeru.kiv.i386.segments" }));
  EXPECT_STREQ (tdesc_architecture_name (tdesc.get ()), "i386:x86-64");
  EXPECT_EQ (find_reg (tdesc.get (), "rsp").type, "data_ptr");
  EXPECT_EQ (find_reg (tdesc.get (), "rbx").type, "int64");
  EXPECT_EQ (find_reg (tdesc.get (), "rip").type, "code_ptr");
  EXPECT_EQ (find_reg (tdesc.get (), "eflags").type, "i386_eflags");
  EXPECT_EQ (find_reg (tdesc.get (), "st3").bitsize, 80);
  EXPECT_EQ (find_reg (tdesc.get (), "fstat").group, "float");
  EXPECT_EQ (find_reg (tdesc.get (), "mxcsr").group, "vector");
  EXPECT_EQ (find_reg (tdesc.get (), "xmm15").type, "vec128");

  /* x32 keeps 64-bit registers without pointer types.  */
  target_desc_up x32
    = amd64_create_target_description (X86_XSTATE_AVX_MASK, true, true,
				       true);
  EXPECT_STREQ (tdesc_architecture_name (x32.get ()), "i386:x64-32");
  EXPECT_EQ (tdesc_osabi (x32.get ()), KIV_OSABI_LINUX);
  EXPECT_EQ (find_reg (x32.get (), "rbp").type, "int64");
  EXPECT_EQ (find_reg (x32.get (), "rsp").type, "int64");
  EXPECT_EQ (find_reg (x32.get (), "rip").type, "uint64");
}

TEST_F (X86TdescTest, FlagsTypes)
{
  target_desc_up tdesc
    = i386_create_target_description (X86_XSTATE_SSE_MASK, false, false);
  const tdesc_feature *core
    = tdesc_find_feature (tdesc.get (), "org.zeru.kiv.i386.core");
  ASSERT_NE (core, nullptr);
  auto *eflags = static_cast<tdesc_type_with_fields *>
    (tdesc_named_type (core, "i386_eflags"));
  ASSERT_NE (eflags, nullptr);
  EXPECT_EQ (eflags->size, 4);
  std::vector<std::pair<int, std::string>> flags;
  for (const tdesc_type_field &f : eflags->fields)
    flags.emplace_back (f.start, f.name);
  EXPECT_EQ (flags.size (), 17u);
  EXPECT_EQ (flags[0], std::make_pair (0, std::string ("CF")));
  EXPECT_EQ (flags[1], std::make_pair (1, std::string ("")));
  EXPECT_EQ (flags[4], std::make_pair (6, std::string ("ZF")));
  EXPECT_EQ (flags[16], std::make_pair (21, std::string ("ID")));

  const tdesc_feature *sse
    = tdesc_find_feature (tdesc.get (), "org.zeru.kiv.i386.sse");
  ASSERT_NE (sse, nullptr);
  auto *vec128 = static_cast<tdesc_type_with_fields *>
    (tdesc_named_type (sse, "vec128"));
  ASSERT_NE (vec128, nullptr);
  ASSERT_EQ (vec128->fields.size (), 9u);
  EXPECT_EQ (vec128->fields[0].name, "v8_bfloat16");
  EXPECT_EQ (vec128->fields[8].name, "uint128");
  auto *mxcsr = static_cast<tdesc_type_with_fields *>
    (tdesc_named_type (sse, "i386_mxcsr"));
  ASSERT_NE (mxcsr, nullptr);
  EXPECT_EQ (mxcsr->fields.back ().name, "FZ");
  EXPECT_EQ (mxcsr->fields.back ().start, 15);
}

TEST_F (X86TdescTest, I386Numbers)
{
  /* x87 only, Linux: orig_eax keeps its fixed number and 32-40 stay
     free.  */
  target_desc_up tdesc
    = i386_create_target_description (X86_XSTATE_X87, true, false);
  EXPECT_EQ (find_reg (tdesc.get (), "orig_eax").number, 41);
  EXPECT_EQ (find_reg (tdesc.get (), "xmm0").number, -1);
  for (long n = 32; n <= 40; n++)
    EXPECT_FALSE (has_number (tdesc.get (), n)) << n;

  target_desc_up all
    = i386_create_target_description (X86_XSTATE_ALL_MASK, false, true);
  EXPECT_EQ (find_reg (all.get (), "esp").type, "data_ptr");
  EXPECT_EQ (find_reg (all.get (), "ecx").type, "int32");
  EXPECT_EQ (find_reg (all.get (), "fs_base").number, 41);
  EXPECT_EQ (find_reg (all.get (), "ymm0h").number, 43);
  EXPECT_EQ (find_reg (all.get (), "bnd0raw").number, 51);
  EXPECT_EQ (find_reg (all.get (), "k0").number, 57);
  EXPECT_EQ (find_reg (all.get (), "zmm7h").number, 72);
  EXPECT_EQ (find_reg (all.get (), "pkru").number, 73);
  EXPECT_EQ (find_reg (all.get (), "xmm16").number, -1);
}

TEST_F (X86TdescTest, CachesShareByFeatureGroup)
{
  EXPECT_EQ (amd64_target_description (0x7, false),
	     amd64_target_description (0x107, false));
  EXPECT_NE (amd64_target_description (0x7, false),
	     amd64_target_description (0x207, false));
  EXPECT_EQ (amd64_target_description (0x27, false),
	     amd64_target_description (0xe7, false));
  EXPECT_NE (amd64_target_description (0x7, false),
	     amd64_target_description (0x7, true));

  EXPECT_EQ (i386_target_description (0x3, false),
	     i386_target_description (0x103, false));
  EXPECT_NE (i386_target_description (0x3, false),
	     i386_target_description (0x1, false));

  const target_desc *linux64 = amd64_linux_read_description (0x3, false);
  EXPECT_EQ (linux64, amd64_linux_read_description (0x3, false));
  EXPECT_EQ (find_reg (linux64, "orig_rax").number, 57);
  EXPECT_EQ (find_reg (linux64, "fs_base").number, 58);
  EXPECT_NE (linux64, amd64_linux_read_description (0x3, true));
  EXPECT_EQ (i386_linux_read_description (0), nullptr);
  EXPECT_EQ (find_reg (i386_linux_read_description (0x3), "orig_eax").number,
	     41);
}

} /* namespace */
