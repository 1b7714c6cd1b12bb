/* Writing the headers of 32-bit ELF files: counts that overflow the file
   header's 16-bit fields move into section header 0.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "mirt/elf32-class.h"
#include "mirt/elf32-i386.h"
#include "elf-test-util.h"
#include "x86-test-util.h"

using namespace x86test;
using elftest::get_le;
using elftest::read_file;

namespace {

struct count_case
{
  unsigned int shnum, shstrndx, phnum;
  /* Expected file-header fields and section header 0's.  */
  uint64_t e_shnum, e_shstrndx, e_phnum, sh0_size, sh0_link, sh0_info;
};

class Elf32Headers : public ::testing::TestWithParam<count_case>
{
};

TEST_P (Elf32Headers, ExtendedCountsGoToSectionZero)
{
  const count_case &c = GetParam ();
  std::string path = write_temp ({});
  mirt *abfd = mirt_openw (path.c_str (), "elf32-i386");
  ASSERT_NE (abfd, nullptr);
  ASSERT_TRUE (mirt_set_format (abfd, mirt_object));

  Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  const unsigned char ident[] = { 0x7f, 'E', 'L', 'F', 1, 1, 1 };
  memcpy (ehdr->e_ident, ident, sizeof ident);
  ehdr->e_type = ET_REL;
  ehdr->e_machine = EM_386;
  ehdr->e_version = 1;
  ehdr->e_ehsize = 52;
  ehdr->e_shentsize = 40;
  ehdr->e_shoff = 52;
  ehdr->e_shnum = c.shnum;
  ehdr->e_shstrndx = c.shstrndx;
  ehdr->e_phnum = c.phnum;

  Elf_Internal_Shdr *hdrs = static_cast<Elf_Internal_Shdr *> (
    mirt_zalloc (abfd, sizeof (Elf_Internal_Shdr) * c.shnum));
  Elf_Internal_Shdr **ptrs = static_cast<Elf_Internal_Shdr **> (
    mirt_zalloc (abfd, sizeof (Elf_Internal_Shdr *) * c.shnum));
  ASSERT_TRUE (hdrs != nullptr && ptrs != nullptr);
  for (unsigned int i = 0; i < c.shnum; i++)
    ptrs[i] = &hdrs[i];
  hdrs[c.shnum - 1].sh_type = SHT_STRTAB;
  hdrs[c.shnum - 1].sh_name = 7;
  elf_tdata (abfd)->elf_sect_ptr = ptrs;
  elf_tdata (abfd)->num_elf_sections = c.shnum;

  ASSERT_TRUE (mirt_elf32_write_shdrs_and_ehdr (abfd));
  mirt_close (abfd);

  std::vector<uint8_t> f = read_file (path);
  ASSERT_EQ (f.size (), 52 + 40 * (size_t) c.shnum);
  EXPECT_EQ (get_le (f, 48, 2), c.e_shnum);
  EXPECT_EQ (get_le (f, 50, 2), c.e_shstrndx);
  EXPECT_EQ (get_le (f, 44, 2), c.e_phnum);
  EXPECT_EQ (get_le (f, 32, 4), 52u);
  EXPECT_EQ (get_le (f, 52 + 20, 4), c.sh0_size);
  EXPECT_EQ (get_le (f, 52 + 24, 4), c.sh0_link);
  EXPECT_EQ (get_le (f, 52 + 28, 4), c.sh0_info);
  /* The last header is the string table, written in place.  */
  size_t last = 52 + 40 * (size_t) (c.shnum - 1);
  EXPECT_EQ (get_le (f, last + 4, 4), (uint64_t) SHT_STRTAB);
  EXPECT_EQ (get_le (f, last, 4), 7u);
}

INSTANTIATE_TEST_SUITE_P (
  Counts, Elf32Headers,
  ::testing::Values (count_case{ 5, 4, 0, 5, 4, 0, 0, 0, 0 },
		     count_case{ 70000, 4, 0, 0, 4, 0, 70000, 0, 0 },
		     count_case{ 70000, 69999, 0, 0, 0xffff, 0, 70000, 69999,
				 0 },
		     count_case{ 3, 2, 70000, 3, 2, 0xffff, 0, 0, 70000 }));

void
collect (const void *data, size_t size, void *arg)
{
  auto *out = static_cast<std::vector<uint8_t> *> (arg);
  const uint8_t *p = static_cast<const uint8_t *> (data);
  out->insert (out->end (), p, p + size);
}

/* The digest sees the file header with its table offsets cleared, the
   program headers as they are in the file, then each section header
   (offset cleared) followed by its contents.  */
TEST (Elf32Checksum, FeedsHeadersAndContentsInFileOrder)
{
  if (!have_m32 ())
    GTEST_SKIP () << "no 32-bit programs on this system";
  std::string path = fixture ("crasher-i386");
  std::vector<uint8_t> file = read_file (path);
  mirt *abfd = open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  std::vector<uint8_t> fed;
  ASSERT_TRUE (mirt_elf32_checksum_contents (abfd, collect, &fed));

  std::vector<uint8_t> ehdr (file.begin (), file.begin () + 52);
  for (size_t i = 28; i < 36; i++)
    ehdr[i] = 0;		/* e_phoff, e_shoff */
  ASSERT_GE (fed.size (), 52u);
  EXPECT_TRUE (std::equal (ehdr.begin (), ehdr.end (), fed.begin ()));

  size_t phoff = get_le (file, 28, 4), phnum = get_le (file, 44, 2);
  EXPECT_TRUE (std::equal (file.begin () + phoff,
			   file.begin () + phoff + 32 * phnum,
			   fed.begin () + 52));

  /* Then section 0's header (all zero) and section 1's, whose contents
     follow it.  */
  size_t shoff = get_le (file, 32, 4);
  size_t at = 52 + 32 * phnum;
  std::vector<uint8_t> sh1 (file.begin () + shoff + 40,
			    file.begin () + shoff + 80);
  size_t off1 = get_le (sh1, 16, 4), size1 = get_le (sh1, 20, 4);
  for (size_t i = 16; i < 20; i++)
    sh1[i] = 0;
  EXPECT_TRUE (std::equal (sh1.begin (), sh1.end (), fed.begin () + at + 40));
  EXPECT_TRUE (std::equal (file.begin () + off1, file.begin () + off1 + size1,
			   fed.begin () + at + 80));
  mirt_close (abfd);
}

TEST (Elf32Relocations, InfoPacking)
{
  EXPECT_EQ (elf32_r_info (5, 0x1ff), 0x5ffu);
  EXPECT_EQ (elf32_r_sym (0x5ff), 5u);
}

} // namespace
