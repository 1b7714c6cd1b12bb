/* The NetBSD, OpenBSD and QNX layers and the resolver skips.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/kivarch/netbsd-tdep.h"
#include "debugger/kivarch/nto-tdep.h"
#include "debugger/kivarch/zerulibc-tdep.h"
#include "debugger/values/type.h"
#include "mirt/arch-info.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class BsdTdepTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

TEST_F (BsdTdepTest, NetbsdSignals)
{
  struct
  {
    int number;
    kiv_signal sig;
  } both_ways[] = {
    { 0, KIV_SIGNAL_0 },
    { 7, KIV_SIGNAL_EMT },
    { 10, KIV_SIGNAL_BUS },
    { 12, KIV_SIGNAL_SYS },
    { 16, KIV_SIGNAL_URG },
    { 17, KIV_SIGNAL_STOP },
    { 28, KIV_SIGNAL_WINCH },
    { 29, KIV_SIGNAL_INFO },
    { 30, KIV_SIGNAL_USR1 },
    { 31, KIV_SIGNAL_USR2 },
    { 32, KIV_SIGNAL_PWR },
    { 33, KIV_SIGNAL_REALTIME_33 },
    { 34, KIV_SIGNAL_REALTIME_34 },
    { 63, KIV_SIGNAL_REALTIME_63 },
  };
  for (const auto &c : both_ways)
    {
      SCOPED_TRACE (c.number);
      EXPECT_EQ (nbsd_kiv_signal_from_target (nullptr, c.number), c.sig);
      EXPECT_EQ (nbsd_kiv_signal_to_target (nullptr, c.sig), c.number);
    }
  EXPECT_EQ (nbsd_kiv_signal_from_target (nullptr, 64), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (nbsd_kiv_signal_to_target (nullptr, KIV_SIGNAL_LOST), -1);
  EXPECT_EQ (nbsd_kiv_signal_to_target (nullptr, KIV_SIGNAL_REALTIME_32),
	     -1);
}

TEST_F (BsdTdepTest, OpenbsdSignals)
{
  EXPECT_EQ (obsd_kiv_signal_from_target (nullptr, 17), KIV_SIGNAL_STOP);
  EXPECT_EQ (obsd_kiv_signal_from_target (nullptr, 29), KIV_SIGNAL_INFO);
  EXPECT_EQ (obsd_kiv_signal_from_target (nullptr, 31), KIV_SIGNAL_USR2);
  EXPECT_EQ (obsd_kiv_signal_from_target (nullptr, 32), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (obsd_kiv_signal_to_target (nullptr, KIV_SIGNAL_USR1), 30);
  EXPECT_EQ (obsd_kiv_signal_to_target (nullptr, KIV_SIGNAL_PWR), -1);
  EXPECT_EQ (obsd_kiv_signal_to_target (nullptr, KIV_SIGNAL_REALTIME_33),
	     -1);
}

/* The field of T named NAME, or null.  */
struct type *
field_type (struct type *t, const char *name)
{
  for (unsigned i = 0; i < t->num_fields (); i++)
    if (t->field (i).name () != nullptr
	&& strcmp (t->field (i).name (), name) == 0)
      return t->field (i).type ();
  return nullptr;
}

TEST_F (BsdTdepTest, NetbsdSiginfo)
{
  struct kivarch *arch64 = kivarch_test_arch ("riscv:rv64",
					      KIV_OSABI_NETBSD);
  struct type *siginfo = nbsd_get_siginfo_type (arch64);
  EXPECT_EQ (nbsd_get_siginfo_type (arch64), siginfo);
  EXPECT_STREQ (siginfo->name (), "siginfo");
  EXPECT_EQ (siginfo->code (), TYPE_CODE_UNION);
  EXPECT_EQ (siginfo->length (), 128u);
  struct type *info64 = field_type (siginfo, "_info");
  ASSERT_NE (info64, nullptr);
  EXPECT_NE (field_type (info64, "_pad"), nullptr);
  struct type *reason = field_type (info64, "_reason");
  ASSERT_NE (reason, nullptr);
  EXPECT_EQ (reason->num_fields (), 6);

  struct kivarch *arch32 = kivarch_test_arch ("riscv:rv32", KIV_OSABI_NETBSD);
  struct type *info32 = field_type (nbsd_get_siginfo_type (arch32), "_info");
  ASSERT_NE (info32, nullptr);
  EXPECT_EQ (field_type (info32, "_pad"), nullptr);
}

TEST_F (BsdTdepTest, NetbsdHelpers)
{
  EXPECT_TRUE (nbsd_pc_in_sigtramp (0, "__sigtramp_siginfo_2"));
  EXPECT_FALSE (nbsd_pc_in_sigtramp (0, "_sigtramp"));
  EXPECT_FALSE (nbsd_pc_in_sigtramp (0, nullptr));

  struct kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("riscv:rv64");
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = KIV_OSABI_NETBSD;
  struct kivarch *arch = kivarch_alloc (&info, nullptr);
  nbsd_init_abi (info, arch);
  EXPECT_EQ (kivarch_kiv_signal_to_target (arch, KIV_SIGNAL_INFO), 29);
  EXPECT_TRUE (kivarch_get_siginfo_type_p (arch));
  EXPECT_STREQ (kivarch_xml_syscall_file (arch), "syscalls/netbsd.xml");
  EXPECT_EQ (internal_error_message ([&] {
	       kivarch_get_syscall_number (arch, nullptr);
	     }),
	     "nbsd_get_sycall_number called");
  kivarch_free (arch);
}

TEST_F (BsdTdepTest, ResolversWithoutTheirSymbols)
{
  struct kivarch *arch = kivarch_test_arch ();
  EXPECT_EQ (zerulibc_skip_solib_resolver (arch, 0x1000), 0u);
  EXPECT_EQ (obsd_skip_solib_resolver (arch, 0x1000), 0u);
  EXPECT_EQ (nbsd_skip_solib_resolver (arch, 0x1000), 0u);
}

TEST_F (BsdTdepTest, Qnx)
{
  EXPECT_EQ (nto_map_arch_to_cputype ("i386"), 0);
  EXPECT_EQ (nto_map_arch_to_cputype ("powerpc"), 1);
  EXPECT_EQ (nto_map_arch_to_cputype ("sh"), 5);
  EXPECT_EQ (nto_map_arch_to_cputype ("sh4"), 6);
  EXPECT_STREQ (nto_thread_state_name (0), "DEAD");
  EXPECT_STREQ (nto_thread_state_name (20), "NET_REPLY");
  EXPECT_STREQ (nto_thread_state_name (21), "");

  struct nto_inferior_data *data = nto_inferior_data (nullptr);
  ASSERT_NE (data, nullptr);
  EXPECT_EQ (data->auxv, 0u);
  EXPECT_EQ (nto_inferior_data (nullptr), data);
}

} /* namespace */
