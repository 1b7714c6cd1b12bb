/* Finding library files, the ELF dynamic-section utilities and the build
   IDs of core files.  */

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "debugger/objfiles/solib-search.h"
#include "debugger/top/init-files.h"
#include "kivsupport/scoped-restore.h"
#include "mirt/elf-common.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

const char libc_path[] = "/lib/x86_64-linux-gnu/libc.so.6";

TEST (SolibSearchTest, SonameAndDynamicTags)
{
  ensure_objfiles_test_env ();

  kiv::unique_xmalloc_ptr<char> soname = kiv_mirt_read_elf_soname (libc_path);
  ASSERT_NE (soname, nullptr);
  EXPECT_STREQ (soname.get (), "libc.so.6");

  /* An executable has no soname.  */
  EXPECT_EQ (kiv_mirt_read_elf_soname (fixture_path ("nopie").c_str ()),
	     nullptr);

  kiv_mirt_ref_ptr exe = kiv_mirt_open (fixture_path ("nopie").c_str (),
					nullptr);
  ASSERT_TRUE (mirt_check_format (exe.get (), mirt_object));
  /* Without outputs it only tells whether the tag exists.  */
  EXPECT_TRUE (kiv_mirt_scan_elf_dyntag (DT_DEBUG, exe.get (), nullptr,
					 nullptr));
  EXPECT_FALSE (kiv_mirt_scan_elf_dyntag (DT_SONAME, exe.get (), nullptr,
					  nullptr));
  kiv_mirt_ref_ptr stat_exe
    = kiv_mirt_open (fixture_path ("static").c_str (), nullptr);
  ASSERT_TRUE (mirt_check_format (stat_exe.get (), mirt_object));
  EXPECT_FALSE (kiv_mirt_scan_elf_dyntag (DT_DEBUG, stat_exe.get (), nullptr,
					  nullptr));

  /* A symbol found in the file, at its section's address.  */
  CORE_ADDR main_addr = kiv_mirt_lookup_symbol
    (exe.get (), [] (const asymbol *sym)
     { return strcmp (sym->name, "main") == 0; });
  EXPECT_NE (main_addr, 0u);
  EXPECT_EQ (kiv_mirt_lookup_symbol (exe.get (), [] (const asymbol *)
				     { return false; }), 0u);
}

TEST (SolibSearchTest, SystemRootAndSearchPath)
{
  ensure_objfiles_test_env ();
  std::string dir = fixture_path ("nopie");
  dir = dir.substr (0, dir.rfind ('/'));

  /* An absolute path not under the system root is searched again,
     relative, along the search path, then by its base name.  */
  scoped_restore_tmpl<std::string> restore_sysroot
    = make_scoped_restore (&kiv_sysroot, std::string ("/no/such/root"));
  run (("set solib-search-path " + dir).c_str ());
  int fd = -1;
  kiv::unique_xmalloc_ptr<char> found
    = solib_find ("/usr/lib/minsym-prog-nopie", &fd);
  run ("set solib-search-path");
  ASSERT_NE (found, nullptr);
  EXPECT_GE (fd, 0);
  close (fd);
  EXPECT_NE (strstr (found.get (), "minsym-prog-nopie"), nullptr);

  /* Under the system root.  */
  kiv_sysroot = "/";
  found = solib_find (libc_path, nullptr);
  ASSERT_NE (found, nullptr);

  kiv_sysroot = "/no/such/root";
  errno = 0;
  EXPECT_EQ (solib_mirt_open ("/lib/no-such-library.so"), nullptr);
}

TEST (SolibSearchTest, CoreFileBuildIdsBySoname)
{
  ensure_objfiles_test_env ();
  kiv_mirt_ref_ptr core = kiv_mirt_open (fixture_path ("nopie").c_str (),
					 nullptr);
  ASSERT_NE (core, nullptr);

  EXPECT_EQ (find_core_library_build_id (core.get (), "/lib/libc.so.6"),
	     nullptr);

  alignas (8) uint8_t storage[sizeof (mirt_build_id) + 4];
  auto *id = reinterpret_cast<mirt_build_id *> (storage);
  id->size = 4;
  memcpy (id->data, "\xab\x01\xcd\xef", 4);
  set_cmirt_soname_build_id (core.get (), "libc.so.6", id);

  kiv::unique_xmalloc_ptr<char> hex
    = find_core_library_build_id (core.get (), "/usr/lib/libc.so.6");
  ASSERT_NE (hex, nullptr);
  EXPECT_STREQ (hex.get (), "ab01cdef");
  EXPECT_EQ (find_core_library_build_id (nullptr, "/lib/libc.so.6"),
	     nullptr);

  /* A second record of the soname replaces the first.  */
  memcpy (id->data, "\x00\x11\x22\x33", 4);
  set_cmirt_soname_build_id (core.get (), "libc.so.6", id);
  hex = find_core_library_build_id (core.get (), "libc.so.6");
  EXPECT_STREQ (hex.get (), "00112233");
}

} // namespace
