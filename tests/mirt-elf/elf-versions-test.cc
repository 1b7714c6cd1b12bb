// Symbol versions of a shared object with version definitions, their
// names with and without the base version, and printing.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "elf-test-util.h"

using namespace elftest;

namespace {

struct versioned_lib : ::testing::Test
{
  mirt *abfd = nullptr;
  std::vector<asymbol *> dyn;
  void SetUp () override
  {
    abfd = open_object (fixture ("libversioned.so"));
    ASSERT_NE (abfd, nullptr);
    dyn = symbols (abfd, true);
    ASSERT_FALSE (dyn.empty ());
  }
  void TearDown () override
  {
    if (abfd != nullptr)
      mirt_close (abfd);
  }
  std::vector<asymbol *> named (const char *name)
  {
    std::vector<asymbol *> out;
    for (asymbol *s : dyn)
      if (strcmp (s->name, name) == 0)
	out.push_back (s);
    return out;
  }
};

TEST_F (versioned_lib, DefinitionsAreRead)
{
  elf_obj_tdata *t = elf_tdata (abfd);
  ASSERT_EQ (t->cverdefs, 3u);
  EXPECT_EQ (t->verdef[0].vd_flags, VER_FLG_BASE);
  EXPECT_STREQ (t->verdef[0].vd_nodename, "libversioned.so");
  EXPECT_STREQ (t->verdef[1].vd_nodename, "KIV_1");
  EXPECT_STREQ (t->verdef[2].vd_nodename, "KIV_2");
  EXPECT_EQ (t->verdef[0].vd_nextdef, &t->verdef[1]);
  /* KIV_2's second auxiliary entry names its parent.  */
  ASSERT_EQ (t->verdef[2].vd_cnt, 2u);
  EXPECT_STREQ (t->verdef[2].vd_auxptr->vda_nextptr->vda_nodename, "KIV_1");
  /* Its references to the C library are unversioned.  */
  EXPECT_EQ (t->dynverref_section, 0u);
  EXPECT_EQ (t->verref, nullptr);
}

TEST_F (versioned_lib, HiddenAndDefaultVersions)
{
  std::vector<asymbol *> v = named ("versioned");
  ASSERT_EQ (v.size (), 2u);
  int seen = 0;
  for (asymbol *s : v)
    {
      bool hidden = false;
      const char *ver = mirt_get_symbol_version_string (abfd, s, false,
							&hidden);
      ASSERT_NE (ver, nullptr);
      if (strcmp (ver, "KIV_1") == 0)
	{
	  EXPECT_TRUE (hidden);
	  seen |= 1;
	}
      else if (strcmp (ver, "KIV_2") == 0)
	{
	  EXPECT_FALSE (hidden);
	  seen |= 2;
	}
    }
  EXPECT_EQ (seen, 3);
}

TEST_F (versioned_lib, VersionNamedLikeTheSymbolAndTheBase)
{
  /* The linker's own symbol for a version has the version's name.  */
  std::vector<asymbol *> v = named ("KIV_2");
  ASSERT_EQ (v.size (), 1u);
  bool hidden;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], false, &hidden),
		"");
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], true, &hidden),
		"KIV_2");
  /* An unversioned undefined reference has version 1.  */
  std::vector<asymbol *> w = named ("__gmon_start__");
  ASSERT_EQ (w.size (), 1u);
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, w[0], false, &hidden),
		"");
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, w[0], true, &hidden),
		"Base");
}

TEST_F (versioned_lib, IndexesBeyondTheTables)
{
  std::vector<asymbol *> v = named ("unversioned_helper");
  ASSERT_EQ (v.size (), 1u);
  elf_symbol_type *e = (elf_symbol_type *) v[0];
  bool hidden = false;
  e->version = 0x8003;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], false, &hidden),
		"KIV_2");
  EXPECT_TRUE (hidden);
  e->version = 3;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], false, &hidden),
		"KIV_2");
  EXPECT_FALSE (hidden);
  e->version = 0x7000;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], false, &hidden),
		"<corrupt>");
  e->version = 0;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, v[0], false, &hidden),
		"");
}

TEST_F (versioned_lib, PrintingShowsVersionVisibilityAndName)
{
  std::vector<asymbol *> v = named ("versioned");
  ASSERT_FALSE (v.empty ());
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream (&buf, &len);
  ASSERT_NE (f, nullptr);
  for (asymbol *s : v)
    {
      mirt_print_symbol (abfd, f, s, 2);
      fputc ('\n', f);
    }
  mirt_print_symbol (abfd, f, v[0], 0);
  fclose (f);
  std::string out (buf, len);
  free (buf);
  EXPECT_NE (out.find ("  KIV_2"), std::string::npos) << out;
  EXPECT_NE (out.find (" (KIV_1)"), std::string::npos) << out;
  EXPECT_NE (out.find (".text\t"), std::string::npos) << out;
  EXPECT_NE (out.find (" versioned\n"), std::string::npos) << out;
}

/* A version-requirement table that claims more entries than it holds. */
TEST (ElfVersions, RequirementCountBeyondSection)
{
  std::vector<uint8_t> v = read_file (fixture ("basic-exe"));
  ASSERT_FALSE (v.empty ());
  mirt *probe = open_object (fixture ("basic-exe"));
  ASSERT_NE (probe, nullptr);
  unsigned int idx = elf_tdata (probe)->dynverref_section;
  ASSERT_NE (idx, 0u);
  uint64_t shoff = elf_elfheader (probe)->e_shoff;
  mirt_close (probe);
  put_le (v, shoff + 64 * idx + 44, 100, 4);  /* sh_info */
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  message_capture cap;
  EXPECT_EQ (mirt_canonicalize_dynamic_symtab (
	       abfd, std::vector<asymbol *> (64).data ()), -1);
  EXPECT_TRUE (cap.saw (".gnu.version_r invalid entry"));
  EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
  mirt_close (abfd);
}

} // namespace
