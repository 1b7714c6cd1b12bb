/* Reading the run-time linker's link maps from images of the inferior's
   memory.  */

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "debugger/objfiles/solib-svr4.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

/* A sparse image of a 64-bit little-endian inferior's memory.  */
class memory_image
{
public:
  void put_ptr (CORE_ADDR addr, uint64_t value, int size = 8)
  {
    for (int i = 0; i < size; i++)
      m_bytes[addr + i] = (value >> (8 * i)) & 0xff;
  }

  void put_string (CORE_ADDR addr, const char *s)
  {
    for (size_t i = 0; i <= strlen (s); i++)
      m_bytes[addr + i] = s[i];
  }

  /* A link-map entry of the LP64 layout.  */
  void put_entry (CORE_ADDR lm, CORE_ADDR l_addr, CORE_ADDR l_name,
		  CORE_ADDR l_ld, CORE_ADDR l_next, CORE_ADDR l_prev)
  {
    put_ptr (lm + 0, l_addr);
    put_ptr (lm + 8, l_name);
    put_ptr (lm + 16, l_ld);
    put_ptr (lm + 24, l_next);
    put_ptr (lm + 32, l_prev);
  }

  int read (CORE_ADDR addr, kiv_byte *buf, size_t len) const
  {
    for (size_t i = 0; i < len; i++)
      {
	auto it = m_bytes.find (addr + i);
	if (it == m_bytes.end ())
	  return -1;
	buf[i] = it->second;
      }
    return 0;
  }

private:
  std::map<CORE_ADDR, kiv_byte> m_bytes;
};

struct svr4_fixture : public ::testing::Test
{
  void SetUp () override
  {
    ensure_objfiles_test_env ();
  }

  svr4_memory memory ()
  {
    return { 8, MIRT_ENDIAN_LITTLE,
	     [this] (CORE_ADDR a, kiv_byte *b, size_t n)
	     { return image.read (a, b, n); } };
  }

  std::vector<std::string> names (const std::vector<svr4_so> &list)
  {
    std::vector<std::string> result;
    for (const svr4_so &so : list)
      result.push_back (so.name);
    return result;
  }

  memory_image image;
  svr4_info info;
  const link_map_offsets &lmo = *svr4_lp64_fetch_link_map_offsets ();
};

TEST_F (svr4_fixture, ChainSkipsTheExecutableAndTheVdso)
{
  /* executable (name "") -> vdso (same empty name) -> libc -> ld.so  */
  image.put_string (0x9000, "");
  image.put_string (0x9100, "/lib/libc.so.6");
  image.put_string (0x9200, "/lib64/ld-linux-x86-64.so.2");
  image.put_entry (0x1000, 0, 0x9000, 0x3e00, 0x2000, 0);
  image.put_entry (0x2000, 0x7fff000, 0x9000, 0x7fff3e0, 0x3000, 0x1000);
  image.put_entry (0x3000, 0x7f0000, 0x9100, 0x7f3e00, 0x4000, 0x2000);
  image.put_entry (0x4000, 0x7e0000, 0x9200, 0x7e3e00, 0, 0x3000);

  std::vector<svr4_so> list;
  EXPECT_TRUE (read_link_map_chain (&info, lmo, memory (), 0x1000, 0, &list,
				    true));
  EXPECT_EQ (info.main_lm, 0x1000u);
  /* The vDSO's name is empty: skipped without a warning.  */
  EXPECT_EQ (names (list),
	     (std::vector<std::string> { "/lib/libc.so.6",
					 "/lib64/ld-linux-x86-64.so.2" }));
  EXPECT_EQ (list[0].lm_info->lm, 0x3000u);
  EXPECT_EQ (list[0].lm_info->l_addr_target, 0x7f0000u);
  EXPECT_EQ (list[0].lm_info->l_ld, 0x7f3e00u);
  EXPECT_FALSE (list[0].lm_info->l_addr_valid);
}

TEST_F (svr4_fixture, CorruptBackLinkKeepsWhatWasRead)
{
  image.put_string (0x9100, "/lib/liba.so");
  image.put_string (0x9200, "/lib/libb.so");
  image.put_entry (0x1000, 0, 0x9100, 0, 0x2000, 0);
  /* Its back link names some other entry.  */
  image.put_entry (0x2000, 0, 0x9200, 0, 0, 0x5555);

  std::vector<svr4_so> list;
  std::string out = output_of ([&] ()
    {
      EXPECT_FALSE (read_link_map_chain (&info, lmo, memory (), 0x1000, 0,
					 &list, false));
    });
  EXPECT_EQ (names (list), (std::vector<std::string> { "/lib/liba.so" }));
  EXPECT_NE (out.find ("Corrupted shared library list: 0x1000 != 0x5555"),
	     std::string::npos);
}

TEST_F (svr4_fixture, ChainThatLoopsBackEnds)
{
  image.put_string (0x9100, "/lib/liba.so");
  image.put_entry (0x1000, 0, 0x9100, 0, 0x2000, 0);
  image.put_entry (0x2000, 0, 0x9100, 0, 0x1000, 0x1000);

  std::vector<svr4_so> list;
  output_of ([&] ()
    {
      EXPECT_FALSE (read_link_map_chain (&info, lmo, memory (), 0x1000, 0,
					 &list, false));
    });
  EXPECT_EQ (list.size (), 2u);
}

TEST_F (svr4_fixture, UnreadableEntriesAndNames)
{
  image.put_entry (0x1000, 0, 0x9100, 0, 0x2000, 0);
  std::vector<svr4_so> list;
  std::string out = output_of ([&] ()
    {
      EXPECT_FALSE (read_link_map_chain (&info, lmo, memory (), 0x1000, 0,
					 &list, false));
    });
  EXPECT_TRUE (list.empty ());
  EXPECT_NE (out.find ("Can't read pathname for load map."),
	     std::string::npos);
  EXPECT_NE (out.find ("Error reading shared library list entry at 0x2000"),
	     std::string::npos);
}

TEST_F (svr4_fixture, NamespacesAndTheLinkerOfItsOwn)
{
  /* r_debug at 0x500, version 2, r_map 0x1000, r_ldsomap 0x3000 which no
     chain holds.  */
  image.put_ptr (0x500, 2, 4);
  image.put_ptr (0x508, 0x1000);
  image.put_ptr (0x510, 0x401000);
  image.put_ptr (0x528, 0x3000);
  image.put_string (0x9000, "");
  image.put_string (0x9100, "/lib/libm.so.6");
  image.put_string (0x9200, "/lib/ld.so");
  image.put_entry (0x1000, 0, 0x9000, 0, 0x2000, 0);
  image.put_entry (0x2000, 0, 0x9100, 0, 0, 0x1000);
  image.put_entry (0x3000, 0x7e0000, 0x9200, 0, 0, 0);

  EXPECT_EQ (svr4_read_r_brk (lmo, memory (), 0x500), 0x401000u);
  svr4_read_namespaces (&info, lmo, memory (), 0x500, true);
  ASSERT_EQ (info.namespaces.size (), 2u);
  EXPECT_EQ (names (info.namespaces[0x500]),
	     (std::vector<std::string> { "/lib/libm.so.6" }));
  EXPECT_EQ (names (info.namespaces[0x3000]),
	     (std::vector<std::string> { "/lib/ld.so" }));

  /* Version 1 has no r_ldsomap.  */
  image.put_ptr (0x500, 1, 4);
  svr4_read_namespaces (&info, lmo, memory (), 0x500, true);
  EXPECT_EQ (info.namespaces.size (), 1u);
}

TEST_F (svr4_fixture, ThirtyTwoBitLayout)
{
  const link_map_offsets &lmo32 = *svr4_ilp32_fetch_link_map_offsets ();
  memory_image img;
  img.put_string (0x9100, "/lib/libc.so.6");
  img.put_ptr (0x1000, 0xf7d00000, 4);
  img.put_ptr (0x1004, 0x9100, 4);
  img.put_ptr (0x1008, 0xf7f00000, 4);
  img.put_ptr (0x100c, 0, 4);
  img.put_ptr (0x1010, 0, 4);

  svr4_memory mem { 4, MIRT_ENDIAN_LITTLE,
		    [&] (CORE_ADDR a, kiv_byte *b, size_t n)
		    { return img.read (a, b, n); } };
  std::vector<svr4_so> list;
  EXPECT_TRUE (read_link_map_chain (&info, lmo32, mem, 0x1000, 0, &list,
				    false));
  ASSERT_EQ (list.size (), 1u);
  EXPECT_EQ (list[0].lm_info->l_addr_target, 0xf7d00000u);
  EXPECT_EQ (list[0].lm_info->l_ld, 0xf7f00000u);
}

TEST (Svr4SameLibraryTest, AliasesOfTheSolarisLinker)
{
  EXPECT_TRUE (svr4_same_library_name ("/lib/x.so", "/lib/x.so"));
  EXPECT_TRUE (svr4_same_library_name ("/usr/lib/ld.so.1", "/lib/ld.so.1"));
  EXPECT_FALSE (svr4_same_library_name ("/lib/ld.so.1", "/usr/lib/ld.so.1"));
}

} // namespace

namespace {

TEST (Svr4LibraryListTest, DocumentsByNamespace)
{
  ensure_objfiles_test_env ();
  std::map<CORE_ADDR, std::vector<svr4_so>> namespaces;
  CORE_ADDR main_lm = 0;

  ASSERT_TRUE (svr4_parse_libraries
	       ("<library-list-svr4 version=\"1.0\" main-lm=\"0x1000\">"
		"<library name=\"/lib/a.so\" lm=\"0x2000\" l_addr=\"0x7f00\" "
		"l_ld=\"0x7f3e\"/>"
		"<library name=\"/lib/b.so\" lm=\"0x3000\" l_addr=\"0\" "
		"l_ld=\"0\" lmid=\"0x500\"/>"
		"</library-list-svr4>", &namespaces, &main_lm));
  EXPECT_EQ (main_lm, 0x1000u);
  ASSERT_EQ (namespaces.size (), 2u);
  ASSERT_EQ (namespaces[0].size (), 1u);
  EXPECT_EQ (namespaces[0][0].name, "/lib/a.so");
  EXPECT_EQ (namespaces[0][0].lm_info->lm, 0x2000u);
  EXPECT_EQ (namespaces[0][0].lm_info->l_addr_target, 0x7f00u);
  EXPECT_EQ (namespaces[0][0].lm_info->l_ld, 0x7f3eu);
  ASSERT_EQ (namespaces[0x500].size (), 1u);
  EXPECT_EQ (namespaces[0x500][0].name, "/lib/b.so");

  /* Another version is refused, and so is a library without "lm".  */
  output_of ([&] ()
    {
      EXPECT_FALSE (svr4_parse_libraries
		    ("<library-list-svr4 version=\"2.0\"/>", &namespaces,
		     &main_lm));
      EXPECT_FALSE (svr4_parse_libraries
		    ("<library-list-svr4 version=\"1.0\"><library name=\"x\" "
		     "l_addr=\"0\" l_ld=\"0\"/></library-list-svr4>",
		     &namespaces, &main_lm));
    });
  EXPECT_TRUE (namespaces.empty ());
}

} // namespace
