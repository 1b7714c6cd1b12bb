/* The Linux OS ABI layer: signal numbers, the siginfo type, process
   names, link-map layouts and the methods linux_init_abi installs.  */

#include <gtest/gtest.h>

#include <cstring>

#include "debugger/kivarch/linux-tdep.h"
#include "debugger/objfiles/solib-svr4.h"
#include "debugger/values/type.h"
#include "mirt/arch-info.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class LinuxTdepTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_kivarch_test_env (); }
};

TEST_F (LinuxTdepTest, SignalNumbers)
{
  struct
  {
    int linux_signal;
    kiv_signal sig;
  } both_ways[] = {
    { 0, KIV_SIGNAL_0 },
    { 1, KIV_SIGNAL_HUP },
    { 5, KIV_SIGNAL_TRAP },
    { 7, KIV_SIGNAL_BUS },
    { 10, KIV_SIGNAL_USR1 },
    { 11, KIV_SIGNAL_SEGV },
    { 17, KIV_SIGNAL_CHLD },
    { 19, KIV_SIGNAL_STOP },
    { 29, KIV_SIGNAL_IO },
    { 31, KIV_SIGNAL_SYS },
    { 32, KIV_SIGNAL_REALTIME_32 },
    { 33, KIV_SIGNAL_REALTIME_33 },
    { 40, KIV_SIGNAL_REALTIME_40 },
    { 63, KIV_SIGNAL_REALTIME_63 },
    { 64, KIV_SIGNAL_REALTIME_64 },
  };
  for (const auto &c : both_ways)
    {
      SCOPED_TRACE (c.linux_signal);
      EXPECT_EQ (linux_kiv_signal_from_target (nullptr, c.linux_signal),
		 c.sig);
      EXPECT_EQ (linux_kiv_signal_to_target (nullptr, c.sig),
		 c.linux_signal);
    }

  EXPECT_EQ (linux_kiv_signal_from_target (nullptr, 16), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (linux_kiv_signal_from_target (nullptr, 65), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (linux_kiv_signal_from_target (nullptr, -1), KIV_SIGNAL_UNKNOWN);
  EXPECT_EQ (linux_kiv_signal_to_target (nullptr, KIV_SIGNAL_POLL), 29);
  EXPECT_EQ (linux_kiv_signal_to_target (nullptr, KIV_SIGNAL_EMT), -1);
  EXPECT_EQ (linux_kiv_signal_to_target (nullptr, KIV_SIGNAL_LOST), -1);
  EXPECT_EQ (linux_kiv_signal_to_target (nullptr, KIV_SIGNAL_REALTIME_65),
	     -1);
  EXPECT_EQ (linux_kiv_signal_to_target (nullptr, KIV_SIGNAL_UNKNOWN), -1);
}

/* The field of T named NAME, or null.  */
struct type *
field_type (struct type *t, const char *name)
{
  for (unsigned i = 0; i < t->num_fields (); i++)
    if (strcmp (t->field (i).name (), name) == 0)
      return t->field (i).type ();
  return nullptr;
}

TEST_F (LinuxTdepTest, SiginfoLayout)
{
  struct
  {
    const char *arch;
    kiv_osabi osabi;
    int pad_ints;
  } cases[] = {
    { "riscv:rv64", KIV_OSABI_NEWLIB, 28 },
    { "riscv:rv32", KIV_OSABI_NEWLIB, 29 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.arch);
      struct kivarch *arch = kivarch_test_arch (c.arch, c.osabi);
      struct type *siginfo = linux_get_siginfo_type_with_fields (arch, 0);
      ASSERT_NE (siginfo, nullptr);
      EXPECT_STREQ (siginfo->name (), "siginfo");
      EXPECT_EQ (siginfo->length (), 128u);
      ASSERT_EQ (siginfo->num_fields (), 4);
      EXPECT_STREQ (siginfo->field (3).name (), "_sifields");

      struct type *sifields = field_type (siginfo, "_sifields");
      struct type *pad = field_type (sifields, "_pad");
      ASSERT_NE (pad, nullptr);
      EXPECT_EQ (pad->length (), 4u * c.pad_ints);

      struct type *sigchld = field_type (sifields, "_sigchld");
      ASSERT_NE (sigchld, nullptr);
      EXPECT_EQ (sigchld->num_fields (), 5);
      struct type *sigfault = field_type (sifields, "_sigfault");
      EXPECT_EQ (sigfault->num_fields (), 1);

      /* Built once per architecture: later requests get the same type,
	 even when they ask for more fields.  */
      EXPECT_EQ (linux_get_siginfo_type_with_fields
		   (arch, LINUX_SIGINFO_BOUNDS_FIELDS),
		 siginfo);
    }
}

TEST_F (LinuxTdepTest, SiginfoBoundsFields)
{
  struct kivarch *arch = kivarch_test_arch ("riscv:rv64", KIV_OSABI_SDE);
  struct type *siginfo
    = linux_get_siginfo_type_with_fields (arch, LINUX_SIGINFO_BOUNDS_FIELDS);
  struct type *sigfault
    = field_type (field_type (siginfo, "_sifields"), "_sigfault");
  ASSERT_EQ (sigfault->num_fields (), 3);
  EXPECT_STREQ (sigfault->field (1).name (), "_addr_lsb");
  EXPECT_STREQ (sigfault->field (2).name (), "_addr_bnd");
  EXPECT_EQ (siginfo->length (), 128u);
}

TEST_F (LinuxTdepTest, InitAbiInstallsMethods)
{
  struct kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("riscv:rv64");
  info.byte_order = MIRT_ENDIAN_LITTLE;
  info.osabi = KIV_OSABI_LINUX;

  struct kivarch *plain = kivarch_alloc (&info, nullptr);
  linux_init_abi (info, plain, 0);
  EXPECT_TRUE (kivarch_kiv_signal_from_target_p (plain));
  EXPECT_TRUE (kivarch_kiv_signal_to_target_p (plain));
  EXPECT_TRUE (kivarch_get_siginfo_type_p (plain));
  EXPECT_TRUE (kivarch_core_pid_to_str_p (plain));
  /* Without buffers, displaced stepping keeps the defaults.  */
  EXPECT_FALSE (kivarch_displaced_step_prepare_p (plain));
  EXPECT_EQ (kivarch_core_pid_to_str (plain, ptid_t (10, 12, 0)), "LWP 12");
  EXPECT_EQ (kivarch_core_pid_to_str (plain, ptid_t (10, 0, 0)),
	     "process 10");
  kivarch_free (plain);

  struct kivarch *stepping = kivarch_alloc (&info, nullptr);
  linux_init_abi (info, stepping, 3);
  EXPECT_TRUE (kivarch_displaced_step_prepare_p (stepping));
  EXPECT_TRUE (kivarch_displaced_step_copy_insn_closure_by_addr_p
		 (stepping));
  kivarch_free (stepping);
}

TEST_F (LinuxTdepTest, LinkMapOffsets)
{
  link_map_offsets *lp64 = linux_lp64_fetch_link_map_offsets ();
  EXPECT_EQ (lp64, linux_lp64_fetch_link_map_offsets ());
  EXPECT_EQ (lp64->r_map_offset, 8);
  EXPECT_EQ (lp64->r_brk_offset, 16);
  EXPECT_EQ (lp64->r_ldsomap_offset, -1);
  EXPECT_EQ (lp64->r_next_offset, 40);
  EXPECT_EQ (lp64->link_map_size, 40);
  EXPECT_EQ (lp64->l_name_offset, 8);
  EXPECT_EQ (lp64->l_ld_offset, 16);
  EXPECT_EQ (lp64->l_next_offset, 24);
  EXPECT_EQ (lp64->l_prev_offset, 32);

  link_map_offsets *ilp32 = linux_ilp32_fetch_link_map_offsets ();
  EXPECT_EQ (ilp32->r_version_size, 4);
  EXPECT_EQ (ilp32->r_map_offset, 4);
  EXPECT_EQ (ilp32->r_brk_offset, 8);
  EXPECT_EQ (ilp32->r_next_offset, 20);
  EXPECT_EQ (ilp32->link_map_size, 20);
  EXPECT_EQ (ilp32->l_name_offset, 4);
  EXPECT_EQ (ilp32->l_prev_offset, 16);
}

} /* namespace */
