/* System-call tables: the installed amd64 Linux table, and tables
   written by the tests.  */

#include <gtest/gtest.h>

#include <fstream>

#include "debugger/kivarch/kivarch.h"
#include "debugger/target/xml-syscall.h"
#include "debugger/top/init-files.h"
#include "libtorv/libtorv.h"
#include "target-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace {

class SyscallTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    arch = kivarch_test_arch ();
    saved_datadir = kiv_datadir;
    saved_file = kivarch_xml_syscall_file (arch);
  }

  void TearDown () override
  {
    kiv_datadir = saved_datadir;
    set_xml_syscall_file_name (arch, saved_file);
  }

  kivarch *arch;
  std::string saved_datadir;
  const char *saved_file;
};

TEST_F (SyscallTest, InstalledAmd64Table)
{
  set_xml_syscall_file_name (arch, "syscalls/amd64-linux.xml");

  struct syscall s;
  get_syscall_by_number (arch, 60, &s);
  EXPECT_EQ (s.number, 60);
  EXPECT_STREQ (s.name, "exit");
  get_syscall_by_number (arch, 0, &s);
  EXPECT_STREQ (s.name, "read");

  std::vector<int> numbers;
  EXPECT_TRUE (get_syscalls_by_name (arch, "openat", &numbers));
  EXPECT_EQ (numbers, std::vector<int> { 257 });
  EXPECT_FALSE (get_syscalls_by_name (arch, "no_such_call", &numbers));
  EXPECT_FALSE (get_syscalls_by_name (arch, nullptr, &numbers));

  numbers.clear ();
  EXPECT_TRUE (get_syscalls_by_group (arch, "network", &numbers));
  EXPECT_NE (std::find (numbers.begin (), numbers.end (), 41),
	     numbers.end ());  /* socket */

  get_syscall_by_number (arch, -1, &s);
  EXPECT_EQ (s.number, -1);
  EXPECT_EQ (s.name, nullptr);
}

TEST_F (SyscallTest, NamesAliasesAndGroups)
{
  std::string dir = std::string (KIV_BUILD_DIR) + "/tests/syscall-test";
  ASSERT_EQ (system (("mkdir -p " + dir + "/syscalls").c_str ()), 0);
  std::ofstream (dir + "/syscalls/test.xml") << R"(<?xml version="1.0"?>
<syscalls_info>
  <syscall name="alpha" number="1" alias="first" groups="g1,,g2"/>
  <syscall name="beta" number="0x10" groups="g2"/>
  <syscall name="alpha" number="3"/>
  <ignored/>
</syscalls_info>)";
  kiv_datadir = dir;
  set_xml_syscall_file_name (arch, "syscalls/test.xml");

  std::vector<int> numbers;
  EXPECT_TRUE (get_syscalls_by_name (arch, "first", &numbers));
  EXPECT_TRUE (get_syscalls_by_name (arch, "alpha", &numbers));
  EXPECT_EQ (numbers, (std::vector<int> { 1, 1, 3 }));

  struct syscall s;
  get_syscall_by_number (arch, 16, &s);
  EXPECT_STREQ (s.name, "beta");

  const char **groups = get_syscall_group_names (arch);
  ASSERT_NE (groups[0], nullptr);
  EXPECT_STREQ (groups[0], "g1");
  EXPECT_STREQ (groups[1], "g2");
  EXPECT_EQ (groups[2], nullptr);
  free (groups);

  numbers.clear ();
  EXPECT_TRUE (get_syscalls_by_group (arch, "g2", &numbers));
  EXPECT_EQ (numbers, (std::vector<int> { 1, 16 }));
  EXPECT_FALSE (get_syscalls_by_group (arch, "g3", &numbers));

  const char **names = get_syscall_names (arch);
  EXPECT_STREQ (names[0], "alpha");
  EXPECT_STREQ (names[1], "beta");
  EXPECT_STREQ (names[2], "alpha");
  EXPECT_EQ (names[3], nullptr);
  free (names);
}

TEST_F (SyscallTest, MissingFileWarnsOncePerDataDirectory)
{
  std::string dir = std::string (KIV_BUILD_DIR) + "/tests/syscall-empty";
  ASSERT_EQ (system (("mkdir -p " + dir).c_str ()), 0);
  kiv_datadir = dir;
  set_xml_syscall_file_name (arch, "syscalls/none.xml");

  struct syscall s;
  std::string warn = output_of ([&] () { get_syscall_by_number (arch, 1, &s); });
  EXPECT_NE (warn.find ("Could not load the syscall XML file `" + dir
			+ "/syscalls/none.xml'."),
	     std::string::npos) << warn;
  EXPECT_NE (warn.find ("KIV will not be able to display syscall names nor "
			"to verify if\nany provided syscall numbers are "
			"valid."),
	     std::string::npos) << warn;
  EXPECT_EQ (s.name, nullptr);

  EXPECT_EQ (output_of ([&] () { get_syscall_by_number (arch, 1, &s); }), "");

  const char **names = get_syscall_names (arch);
  EXPECT_EQ (names[0], nullptr);
  free (names);

  /* A new data directory reads (and warns) again.  */
  kiv_datadir = dir + "/.";
  warn = output_of ([&] () { get_syscall_by_number (arch, 1, &s); });
  EXPECT_NE (warn.find ("Could not load the syscall XML file"),
	     std::string::npos) << warn;
}

} /* namespace */
