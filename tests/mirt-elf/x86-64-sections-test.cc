/* x86-64 specifics of sections and symbols: the processor-specific unwind
   section type and large common symbols (section index 0xff02).  */

#include <gtest/gtest.h>

#include <cstring>

#include "elf-test-util.h"
#include "x86-test-util.h"

using namespace x86test;
using elftest::get_le;
using elftest::read_file;

namespace {

/* Section headers of a little-endian ELF64 file, as offsets.  */
struct elf64_view
{
  std::vector<uint8_t> f;
  size_t shoff, shnum;

  explicit elf64_view (const std::string &path) : f (read_file (path))
  {
    shoff = get_le (f, 40, 8);
    shnum = get_le (f, 60, 2);
  }
  size_t shdr (size_t i) const { return shoff + 64 * i; }
  std::string section_name (size_t i) const
  {
    size_t strtab = get_le (f, shdr (get_le (f, 62, 2)) + 24, 8);
    return (const char *) &f[strtab + get_le (f, shdr (i), 4)];
  }
  size_t find_section (const char *name) const
  {
    for (size_t i = 1; i < shnum; i++)
      if (section_name (i) == name)
	return i;
    return 0;
  }
  /* File offset of the symbol NAME in the static symbol table.  */
  size_t find_symbol (const char *name) const
  {
    size_t symtab = find_section (".symtab");
    size_t strtab = get_le (f, shdr (get_le (f, shdr (symtab) + 40, 4)) + 24, 8);
    size_t off = get_le (f, shdr (symtab) + 24, 8);
    size_t size = get_le (f, shdr (symtab) + 32, 8);
    for (size_t p = off; p < off + size; p += 24)
      if (strcmp ((const char *) &f[strtab + get_le (f, p, 4)], name) == 0)
	return p;
    return 0;
  }
};

TEST (X86_64Sections, UnwindSectionTypeMakesASection)
{
  elf64_view v (fixture ("relocs-x86-64.o"));
  size_t text = v.find_section (".text");
  ASSERT_NE (text, 0u);
  std::string path = patched_copy (fixture ("relocs-x86-64.o"),
				   v.shdr (text) + 4, 4, 0x70000001);
  mirt *abfd = open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  EXPECT_STREQ (abfd->target->name, "elf64-x86-64");
  asection *sec = mirt_get_section_by_name (abfd, ".text");
  ASSERT_NE (sec, nullptr);
  EXPECT_EQ (elf_section_type (sec), 0x70000001u);
  mirt_close (abfd);
}

TEST (X86_64Sections, LargeCommonSymbolsReadAsCommon)
{
  elf64_view v (fixture ("relocs-x86-64.o"));
  size_t sym = v.find_symbol ("abs_pointer");
  ASSERT_NE (sym, 0u);
  uint64_t size = get_le (v.f, sym + 16, 8);
  std::string path
    = patched_copy (fixture ("relocs-x86-64.o"), sym + 6, 2, 0xff02);
  mirt *abfd = open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  long bound = mirt_get_symtab_upper_bound (abfd);
  ASSERT_GT (bound, 0);
  std::vector<asymbol *> syms (bound / sizeof (asymbol *) + 1);
  long n = mirt_canonicalize_symtab (abfd, syms.data ());
  ASSERT_GT (n, 0);
  asymbol *found = nullptr;
  for (long i = 0; i < n; i++)
    if (strcmp (syms[i]->name, "abs_pointer") == 0)
      found = syms[i];
  ASSERT_NE (found, nullptr);
  EXPECT_TRUE (mirt_is_com_section (found->section));
  EXPECT_EQ (found->value, size);
  EXPECT_EQ (found->flags & SYM_GLOBAL, 0u);
  mirt_close (abfd);
}

} // namespace
