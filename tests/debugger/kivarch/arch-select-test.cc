/* Architecture registration and selection, and the architecture, endian
   and debug settings.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "debugger/kivarch/arch-utils.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/top/top.h"
#include "debugger/top/observable.h"
#include "mirt/arch-info.h"
#include "mirt/format.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

class ArchSelectTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    run ("set architecture auto");
    run ("set endian auto");
    run ("set osabi auto");
  }

  void TearDown () override
  {
    run ("set architecture auto");
    run ("set endian auto");
    run ("set osabi auto");
  }
};

const char *
current_name ()
{
  return kivarch_mirt_arch_info (get_current_arch ())->printable_name;
}

TEST_F (ArchSelectTest, StartUpSelectsTheFallback)
{
  /* No file, no description, no user choice: the i386 record, little
     endian, FreeBSD.  */
  struct kivarch_info info;
  kivarch_info_fill (&info);
  EXPECT_STREQ (info.mirt_arch_info->printable_name, "i386");
  EXPECT_EQ (info.byte_order, MIRT_ENDIAN_LITTLE);
  EXPECT_EQ (info.byte_order_for_code, MIRT_ENDIAN_LITTLE);
  EXPECT_EQ (info.osabi, KIV_OSABI_FREEBSD);
  EXPECT_STREQ (current_name (), "i386");
  EXPECT_EQ (run ("show architecture"),
	     "The target architecture is set to \"auto\" (currently "
	     "\"i386\").\n");
  EXPECT_EQ (run ("show endian"),
	     "The target endianness is set automatically (currently little "
	     "endian).\n");
}

TEST_F (ArchSelectTest, ByName)
{
  EXPECT_EQ (run ("set architecture riscv:rv64"),
	     "The target architecture is set to \"riscv:rv64\".\n");
  EXPECT_STREQ (current_name (), "riscv:rv64");
  EXPECT_EQ (kivarch_ptr_bit (get_current_arch ()), 64);
  EXPECT_STREQ (selected_architecture_name (), "riscv:rv64");
  /* The alias.  */
  EXPECT_EQ (run ("set processor riscv:rv32"),
	     "The target architecture is set to \"riscv:rv32\".\n");
  EXPECT_EQ (kivarch_ptr_bit (get_current_arch ()), 32);
  EXPECT_EQ (run ("set architecture auto"),
	     "The target architecture is set to \"auto\" (currently "
	     "\"i386\").\n");
  EXPECT_EQ (selected_architecture_name (), nullptr);
}

TEST_F (ArchSelectTest, UnknownNames)
{
  EXPECT_EQ (run ("set architecture vax"),
	     "ERROR: Undefined item: \"vax\".");
  /* A record whose architecture has no family.  */
  std::vector<const char *> names = kivarch_printable_names ();
  EXPECT_EQ (std::count_if (names.begin (), names.end (),
			    [] (const char *n)
			    { return strcmp (n, "riscv:rv64") == 0; }),
	     1);
  EXPECT_EQ (std::count_if (names.begin (), names.end (),
			    [] (const char *n)
			    { return strcmp (n, "vax") == 0; }),
	     0);
}

TEST_F (ArchSelectTest, SameRequestSameVector)
{
  int before = kivarch_test_arch_new_vectors ();
  struct kivarch *a = kivarch_test_arch ("riscv:rv64", KIV_OSABI_SOLARIS);
  struct kivarch *b = kivarch_test_arch ("riscv:rv64", KIV_OSABI_SOLARIS);
  EXPECT_EQ (a, b);
  EXPECT_EQ (kivarch_test_arch_new_vectors (), before + 1);
  /* Another OS ABI is another vector.  */
  struct kivarch *c = kivarch_test_arch ("riscv:rv64", KIV_OSABI_NETBSD);
  EXPECT_NE (a, c);
  EXPECT_EQ (kivarch_osabi (c), KIV_OSABI_NETBSD);
}

TEST_F (ArchSelectTest, NewVectorsAreAnnouncedOnce)
{
  int announced = 0;
  kiv::observers::token token;
  kiv::observers::new_architecture.attach
    ([&] (struct kivarch *) { announced++; }, token, "test");
  kivarch_test_arch ("riscv:rv32", KIV_OSABI_OPENBSD);
  kivarch_test_arch ("riscv:rv32", KIV_OSABI_OPENBSD);
  kiv::observers::new_architecture.detach (token);
  EXPECT_EQ (announced, 1);
}

TEST_F (ArchSelectTest, ByObjectFile)
{
  kiv_mirt_ref_ptr abfd = kiv_mirt_open ("/proc/self/exe", nullptr, -1);
  ASSERT_NE (abfd.get (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));

  struct kivarch *arch = kivarch_from_mirt (abfd.get ());
  ASSERT_NE (arch, nullptr);
  EXPECT_STREQ (kivarch_mirt_arch_info (arch)->printable_name, "i386:x86-64");
  EXPECT_EQ (kivarch_osabi (arch), KIV_OSABI_LINUX);
  EXPECT_EQ (kivarch_byte_order (arch), MIRT_ENDIAN_LITTLE);
  /* kivarch_from_mirt leaves the current architecture alone.  */
  EXPECT_STREQ (current_name (), "i386");

  set_kivarch_from_file (abfd.get ());
  EXPECT_EQ (get_current_arch (), arch);

  /* The user's choices win over the file's.  */
  run ("set architecture i386");
  struct kivarch_info info;
  info.amirt = abfd.get ();
  kivarch_info_fill (&info);
  EXPECT_STREQ (info.mirt_arch_info->printable_name, "i386");
  EXPECT_EQ (info.osabi, KIV_OSABI_LINUX);
}

TEST_F (ArchSelectTest, RequestsNobodyServes)
{
  struct kivarch *before = get_current_arch ();

  /* No family for the processor.  */
  struct kivarch_info info;
  info.mirt_arch_info = mirt_scan_arch ("vax");
  ASSERT_NE (info.mirt_arch_info, nullptr);
  EXPECT_EQ (kivarch_find_by_info (info), nullptr);
  EXPECT_EQ (kivarch_update_p (info), 0);

  /* A family that rejects the request: the choice stays as it was.  */
  EXPECT_EQ (run ("set architecture riscv"),
	     "Architecture `riscv' not recognized.\n"
	     "The target architecture is set to \"auto\" (currently "
	     "\"i386\").\n");
  EXPECT_EQ (selected_architecture_name (), nullptr);
  EXPECT_EQ (get_current_arch (), before);
}

TEST_F (ArchSelectTest, ByOsabi)
{
  run ("set architecture riscv:rv64");
  run ("set osabi none");
  EXPECT_EQ (kivarch_osabi (get_current_arch ()), KIV_OSABI_NONE);
  run ("set architecture riscv:rv32");
  EXPECT_EQ (kivarch_osabi (get_current_arch ()), KIV_OSABI_NONE);
  run ("set osabi default");
  EXPECT_EQ (kivarch_osabi (get_current_arch ()), KIV_OSABI_FREEBSD);
  EXPECT_STREQ (current_name (), "riscv:rv32");
}

TEST_F (ArchSelectTest, Endian)
{
  /* The test family makes vectors of either byte order.  */
  run ("set architecture riscv:rv64");
  EXPECT_EQ (run ("set endian big"), "The target is set to big endian.\n");
  EXPECT_EQ (kivarch_byte_order (get_current_arch ()), MIRT_ENDIAN_BIG);
  EXPECT_EQ (selected_byte_order (), MIRT_ENDIAN_BIG);
  EXPECT_EQ (run ("show endian"), "The target is set to big endian.\n");
  EXPECT_EQ (run ("set endian little"),
	     "The target is set to little endian.\n");
  EXPECT_EQ (run ("set endian auto"),
	     "The target endianness is set automatically (currently little "
	     "endian).\n");
  run ("set architecture auto");
  EXPECT_EQ (selected_byte_order (), MIRT_ENDIAN_UNKNOWN);
}

TEST_F (ArchSelectTest, DebugArch)
{
  EXPECT_EQ (run ("show debug arch"), "Architecture debugging is 0.\n");
  run ("set debug arch 1");
  std::string text = output_of ([] {
      execute_command ("set architecture riscv:rv64", 0);
    });
  run ("set debug arch 0");
  EXPECT_NE (text.find ("kivarch_find_by_info: info.mirt_arch_info "
			"riscv:rv64\n"),
	     std::string::npos);
  EXPECT_NE (text.find ("kivarch_find_by_info: info.byte_order 1 "
			"(little)\n"),
	     std::string::npos);
  EXPECT_NE (text.find ("kivarch_find_by_info: info.osabi 6 (FreeBSD)\n"),
	     std::string::npos);
  EXPECT_NE (text.find ("kivarch_update_p: "), std::string::npos);
  /* The getters' own lines only come at level 2.  */
  EXPECT_EQ (text.find (" called\n"), std::string::npos);
}

TEST_F (ArchSelectTest, ByTargetDescription)
{
  target_desc_up tdesc = allocate_target_description ();
  set_tdesc_architecture (tdesc.get (), mirt_scan_arch ("i386:x86-64"));
  set_tdesc_osabi (tdesc.get (), KIV_OSABI_NETBSD);

  /* Nothing else decides: the description's architecture and OS ABI.  */
  struct kivarch_info info;
  info.target_desc = tdesc.get ();
  kivarch_info_fill (&info);
  EXPECT_STREQ (info.mirt_arch_info->printable_name, "i386:x86-64");
  EXPECT_EQ (info.osabi, KIV_OSABI_NETBSD);

  /* Two compatible records: the more capable one.  */
  target_desc_up intel = allocate_target_description ();
  set_tdesc_architecture (intel.get (), mirt_scan_arch ("i386:x86-64:intel"));
  struct kivarch_info compatible;
  compatible.mirt_arch_info = mirt_scan_arch ("i386:x86-64");
  compatible.target_desc = intel.get ();
  kivarch_info_fill (&compatible);
  EXPECT_STREQ (compatible.mirt_arch_info->printable_name,
		"i386:x86-64:intel");

  /* An incompatible user choice stays, with a warning; unless the
     description declares the choice compatible.  */
  target_desc_up vax = allocate_target_description ();
  set_tdesc_architecture (vax.get (), mirt_scan_arch ("vax"));
  struct kivarch_info chosen;
  chosen.mirt_arch_info = mirt_scan_arch ("i386");
  chosen.target_desc = vax.get ();
  capture_stream err (&kiv_stderr);
  kivarch_info_fill (&chosen);
  EXPECT_STREQ (chosen.mirt_arch_info->printable_name, "i386");
  EXPECT_NE (err.text ().find ("Selected architecture i386 is not "
			       "compatible with reported target "
			       "architecture vax"),
	     std::string::npos);

  tdesc_add_compatible (vax.get (), mirt_scan_arch ("i386"));
  struct kivarch_info declared;
  declared.mirt_arch_info = mirt_scan_arch ("i386");
  declared.target_desc = vax.get ();
  kivarch_info_fill (&declared);
  EXPECT_STREQ (declared.mirt_arch_info->printable_name, "vax");
}

TEST_F (ArchSelectTest, RegistrationErrors)
{
  EXPECT_EQ (internal_error_message ([] {
	       kivarch_register (mirt_arch_riscv,
				 [] (struct kivarch_info,
				     struct kivarch_list *)
				   -> struct kivarch * { return nullptr; });
	     }),
	     "kivarch: Duplicate registration of architecture (riscv)");
  EXPECT_EQ (internal_error_message ([] {
	       kivarch_register (mirt_arch_romp,
				 [] (struct kivarch_info,
				     struct kivarch_list *)
				   -> struct kivarch * { return nullptr; });
	     }),
	     "kivarch: Attempt to register unknown architecture (10)");
}

} /* namespace */
