/* A description turned into an architecture's registers.  */

#include <gtest/gtest.h>

#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/reggroups.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/values/type.h"
#include "target-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace {

class TdescRegistersTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    /* A vector of its own: the registers are rewired below.  */
    output_of ([&] ()
      {
	arch = kivarch_test_arch ("i386:x86-64", KIV_OSABI_NETBSD);
      });
  }

  kivarch *arch = nullptr;
};

TEST_F (TdescRegistersTest, NumberingNamesTypesGroups)
{
  static target_desc_up desc = allocate_target_description ();
  static bool built;
  if (!built)
    {
      tdesc_feature *f = tdesc_create_feature (desc.get (), "core");
      tdesc_create_reg (f, "r0", 0, 1, nullptr, 64, "int");
      tdesc_create_reg (f, "r1", 1, 0, "special", 64, "int");
      tdesc_create_reg (f, "extra1", 2, 1, "special", 32, "int");
      tdesc_create_reg (f, "odd", 3, 1, nullptr, 24, "int");
      tdesc_type *v = tdesc_create_vector (f, "v4", tdesc_named_type
					     (f, "int32"), 4);
      (void) v;
      tdesc_create_reg (f, "x0", 4, 1, nullptr, 128, "v4");
      tdesc_create_reg (f, "x1", 5, 1, nullptr, 128, "v4");
      built = true;
    }
  const tdesc_feature *f = tdesc_find_feature (desc.get (), "core");

  tdesc_arch_data_up data = tdesc_data_alloc ();
  /* The architecture numbers two registers, one by an upper-case
     name.  */
  EXPECT_TRUE (tdesc_numbered_register (f, data.get (), 0, "R0"));
  EXPECT_TRUE (tdesc_numbered_register (f, data.get (), 3, "r1"));
  EXPECT_FALSE (tdesc_numbered_register (f, data.get (), 1, "nope"));
  EXPECT_TRUE (tdesc_found_register (data.get (), 3));
  EXPECT_FALSE (tdesc_found_register (data.get (), 2));

  int num_regs = kivarch_num_regs (arch);
  tdesc_use_registers (arch, desc.get (), std::move (data));

  EXPECT_STREQ (kivarch_register_name (arch, 0), "r0");
  EXPECT_STREQ (kivarch_register_name (arch, 1), "");
  EXPECT_STREQ (kivarch_register_name (arch, 3), "r1");
  /* The others follow in document order.  */
  EXPECT_STREQ (kivarch_register_name (arch, num_regs), "extra1");
  EXPECT_STREQ (kivarch_register_name (arch, num_regs + 1), "odd");
  EXPECT_EQ (kivarch_num_regs (arch), num_regs + 4);

  /* Gaps have the zero-size type.  */
  EXPECT_EQ (kivarch_register_type (arch, 1)->length (), 0u);

  /* An int of an odd size warns once and becomes long.  */
  std::string warn = output_of ([&] ()
    {
      EXPECT_EQ (kivarch_register_type (arch, num_regs + 1),
		 builtin_type (arch)->builtin_long);
      kivarch_register_type (arch, num_regs + 1);
    });
  EXPECT_EQ (warn, "\nwarning: Register \"odd\" has an unsupported size "
		   "(24 bits)\n");

  /* Two registers of one vector type share one debugger type.  */
  type *t0 = kivarch_register_type (arch, num_regs + 2);
  EXPECT_TRUE (t0->is_vector ());
  EXPECT_EQ (kivarch_register_type (arch, num_regs + 3), t0);
  EXPECT_EQ (tdesc_find_type (arch, "v4"), t0);

  /* A group named by registers exists once.  */
  const reggroup *special = reggroup_find (arch, "special");
  ASSERT_NE (special, nullptr);
  int n_special = 0;
  for (const reggroup *g : kivarch_reggroups (arch))
    if (g == special)
      n_special++;
  EXPECT_EQ (n_special, 1);
  EXPECT_EQ (tdesc_register_in_reggroup_p (arch, 3, special), 1);
  EXPECT_EQ (tdesc_register_in_reggroup_p (arch, 3, save_reggroup), 0);
  EXPECT_EQ (tdesc_register_in_reggroup_p (arch, 0, general_reggroup), -1);
  EXPECT_EQ (tdesc_register_in_reggroup_p (arch, 1, general_reggroup), -1);
}

} /* namespace */
