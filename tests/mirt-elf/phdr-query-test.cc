/* Program headers handed to callers outside the library.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mirt/elf-mirt.h"
#include "mirt/error.h"
#include "mirt/mirt.h"
#include "tests/mirt-elf/x86-test-util.h"

namespace {

std::string
fixture (const char *name)
{
  return std::string (KIV_PLT_FIXTURE_DIR) + "/" + name;
}

TEST (ElfPhdrQuery, CopiesEveryHeaderOfExecutablesAndNoneOfObjects)
{
  const struct
  {
    const char *file;
    bool any;
  } cases[] = { { "lazy-exe", true }, { "lazy.so", true },
		{ "plt-calls.o", false } };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.file);
      mirt *abfd = x86test::open_as (fixture (c.file), mirt_object);
      ASSERT_NE (abfd, nullptr);
      unsigned int phnum = elf_elfheader (abfd)->e_phnum;
      long bound = mirt_get_elf_phdr_upper_bound (abfd);
      EXPECT_EQ (bound, (long) phnum * 64);
      std::vector<Elf_Internal_Phdr> phdrs (phnum + 1);
      int n = mirt_get_elf_phdrs (abfd, phdrs.data ());
      if (!c.any)
	{
	  EXPECT_EQ (n, 0);
	  mirt_close (abfd);
	  continue;
	}
      ASSERT_GT (n, 0);
      EXPECT_EQ ((unsigned int) n, phnum);
      /* The headers the caller gets are the ones recognition read: a
	 loadable segment holds the entry point.  */
      bool entry_loaded = false;
      for (int i = 0; i < n; i++)
	if (phdrs[i].p_type == PT_LOAD && phdrs[i].p_vaddr <= abfd->start_address
	    && abfd->start_address < phdrs[i].p_vaddr + phdrs[i].p_memsz)
	  entry_loaded = true;
      EXPECT_TRUE (entry_loaded);
      mirt_close (abfd);
    }
}

TEST (ElfPhdrQuery, RefusesHandlesOfOtherFormats)
{
  mirt *abfd = x86test::open_as (fixture ("lazy-exe"), mirt_object);
  ASSERT_NE (abfd, nullptr);
  /* The same handle seen through a vector of another flavour.  */
  mirt_target other = *abfd->target;
  other.flavour = mirt_target_unknown_flavour;
  const mirt_target *real = abfd->target;
  abfd->target = &other;
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_get_elf_phdr_upper_bound (abfd), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  mirt_set_error (mirt_error_no_error);
  Elf_Internal_Phdr buf[1];
  EXPECT_EQ (mirt_get_elf_phdrs (abfd, buf), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  abfd->target = real;
  mirt_close (abfd);
}

} // namespace
