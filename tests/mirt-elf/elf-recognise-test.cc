// Recognition of ELF objects: header checks, extended counts, damaged
// tables, files without section headers, and copies of fixtures that are
// truncated or have flipped bits.

#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "elf-test-util.h"

using namespace elftest;

namespace {

std::vector<uint8_t>
small_object ()
{
  tiny_elf e;
  e.sections = {
    { ".text", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, { 0xc3 } },
    { ".data", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, { 1, 2, 3, 4 } },
  };
  return e.build ();
}

TEST (ElfRecognise, WrongFormats)
{
  struct
  {
    const char *what;
    size_t off;
    uint64_t value;
    int size;
  } cases[] = {
    { "core file", EH_TYPE, ET_CORE, 2 },
    { "relocatable without section headers", EH_SHOFF, 0, 8 },
    { "bad section header size", 58, 40, 2 },
    { "32-bit class", EI_CLASS, ELFCLASS32, 1 },
    { "unknown version", EI_VERSION, 2, 1 },
    { "bad magic", 1, 'X', 1 },
    { "no names but a name index", EH_SHNUM, 0, 2 },
  };
  for (const auto &c : cases)
    {
      std::vector<uint8_t> v = small_object ();
      put_le (v, c.off, c.value, c.size);
      if (strcmp (c.what, "no names but a name index") == 0)
	put_le (v, EH_SHOFF, 0, 8), put_le (v, EH_TYPE, ET_EXEC, 2);
      message_capture cap;
      mirt *abfd = open_bytes (v);
      EXPECT_EQ (abfd, nullptr) << c.what;
      if (abfd != nullptr)
	mirt_close (abfd);
    }
  mirt *ok = open_bytes (small_object ());
  ASSERT_NE (ok, nullptr);
  EXPECT_NE (mirt_get_section_by_name (ok, ".data"), nullptr);
  mirt_close (ok);
}

TEST (ElfRecognise, ExtendedSectionCountAndNameIndex)
{
  std::vector<uint8_t> v = small_object ();
  uint64_t shoff = get_le (v, EH_SHOFF, 8);
  unsigned int shnum = (unsigned int) get_le (v, EH_SHNUM, 2);
  unsigned int shstrndx = (unsigned int) get_le (v, EH_SHSTRNDX, 2);
  /* The counts move into section header 0.  */
  put_le (v, EH_SHNUM, 0, 2);
  put_le (v, EH_SHSTRNDX, 0xffff, 2);
  put_le (v, shoff + 32, shnum, 8);
  put_le (v, shoff + 40, shstrndx, 4);
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (elf_numsections (abfd), shnum);
  EXPECT_EQ (elf_elfheader (abfd)->e_shstrndx, shstrndx);
  EXPECT_NE (mirt_get_section_by_name (abfd, ".text"), nullptr);
  mirt_close (abfd);

  /* A zero count there is not a file.  */
  put_le (v, shoff + 32, 0, 8);
  EXPECT_EQ (open_bytes (v), nullptr);
}

TEST (ElfRecognise, CorruptNameIndexWarnsOnce)
{
  std::vector<uint8_t> v = small_object ();
  put_le (v, EH_SHSTRNDX, 1, 2);  /* .text, not a string table */
  message_capture cap;
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  EXPECT_TRUE (cap.saw ("has a corrupt string table index"));
  EXPECT_EQ (elf_elfheader (abfd)->e_shstrndx, 0u);
  EXPECT_TRUE (abfd->read_only);
  /* Without names no sections are made.  */
  EXPECT_EQ (abfd->section_count, 0u);
  mirt_close (abfd);
}

TEST (ElfRecognise, ProgramHeaderAlignmentRepaired)
{
  std::vector<uint8_t> v = read_file (fixture ("basic-exe"));
  ASSERT_FALSE (v.empty ());
  uint64_t phoff = get_le (v, 32, 8);
  /* p_align of the first header becomes 24: not a power of two.  */
  put_le (v, phoff + 48, 24, 8);
  message_capture cap;
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (elf_tdata (abfd)->phdr[0].p_align, 8u);
  EXPECT_TRUE (cap.saw ("program header with invalid alignment"));
  mirt_close (abfd);
}

TEST (ElfRecognise, StrippedExecutableWithoutSectionHeaders)
{
  std::vector<uint8_t> v = read_file (fixture ("basic-exe"));
  ASSERT_FALSE (v.empty ());
  put_le (v, EH_SHOFF, 0, 8);
  put_le (v, EH_SHNUM, 0, 2);
  put_le (v, EH_SHSTRNDX, 0, 2);
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (abfd->section_count, 0u);
  ASSERT_GT (elf_tdata (abfd)->dt_symtab_count, 0u);
  std::vector<asymbol *> dyn = symbols (abfd, true);
  asymbol *memcpy_sym = find_symbol (dyn, "memcpy");
  ASSERT_NE (memcpy_sym, nullptr);
  EXPECT_NE (memcpy_sym->flags & SYM_DYNAMIC, 0u);
  bool hidden = false;
  const char *ver = mirt_get_symbol_version_string (abfd, memcpy_sym, false,
						    &hidden);
  ASSERT_NE (ver, nullptr);
  EXPECT_STREQ (ver, "GLIBC_2.14");
  /* Symbols of the dynamic segment get sections by type.  */
  asymbol *main_sym = find_symbol (dyn, "__libc_start_main");
  ASSERT_NE (main_sym, nullptr);
  mirt_close (abfd);
}

/* A stripped shared object: symbols come from the dynamic segment's hash
   table, and a table whose buckets are all empty has none.  */
TEST (ElfRecognise, DynamicSymbolsFromTheHashTable)
{
  std::vector<uint8_t> v = read_file (fixture ("libversioned.so"));
  ASSERT_FALSE (v.empty ());
  mirt *probe = open_object (fixture ("libversioned.so"));
  ASSERT_NE (probe, nullptr);
  size_t full_count = symbols (probe, true).size ();
  asection *gnu_hash = mirt_get_section_by_name (probe, ".gnu.hash");
  ASSERT_NE (gnu_hash, nullptr);
  uint64_t hash_off = (uint64_t) gnu_hash->filepos;
  mirt_close (probe);

  put_le (v, EH_SHOFF, 0, 8);
  put_le (v, EH_SHNUM, 0, 2);
  put_le (v, EH_SHSTRNDX, 0, 2);
  mirt *abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> dyn = symbols (abfd, true);
  EXPECT_EQ (dyn.size (), full_count);
  asymbol *helper = find_symbol (dyn, "unversioned_helper");
  ASSERT_NE (helper, nullptr);
  EXPECT_STREQ (helper->section->name, ".text");
  bool hidden;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, helper, false,
						&hidden), "KIV_1");
  mirt_close (abfd);

  uint64_t nbuckets = get_le (v, hash_off, 4);
  uint64_t maskwords = get_le (v, hash_off + 8, 4);
  for (uint64_t i = 0; i < nbuckets; i++)
    put_le (v, hash_off + 16 + 8 * maskwords + 4 * i, 0, 4);
  abfd = open_bytes (v);
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (mirt_get_dynamic_symtab_upper_bound (abfd), -1);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  mirt_close (abfd);
}

/* Every prefix of a file, and copies with single bits flipped, either
   open or fail; nothing they hold is trusted.  */
TEST (ElfRecognise, TruncatedAndBitFlippedCopies)
{
  for (const char *name : { "basic.o", "libversioned.so", "comdat.o" })
    {
      SCOPED_TRACE (name);
      std::vector<uint8_t> v = read_file (fixture (name));
      ASSERT_FALSE (v.empty ());
      message_capture quiet;
      std::vector<size_t> cuts;
      for (size_t n = 0; n < v.size (); n += v.size () / 61 + 1)
	cuts.push_back (n);
      cuts.push_back (v.size () - 1);
      for (size_t n : cuts)
	{
	  std::vector<uint8_t> cut (v.begin (), v.begin () + (long) n);
	  mirt *abfd = open_bytes (cut);
	  if (abfd != nullptr)
	    {
	      symbols (abfd, false);
	      symbols (abfd, true);
	      mirt_close (abfd);
	    }
	}
      std::mt19937 rng (42);
      for (int round = 0; round < 150; round++)
	{
	  std::vector<uint8_t> f = v;
	  for (int k = 0; k < 4; k++)
	    {
	      size_t pos = rng () % (round % 2 ? f.size () : 64 + 0u);
	      f[pos] ^= (uint8_t) (1u << (rng () % 8));
	    }
	  mirt *abfd = open_bytes (f);
	  if (abfd == nullptr)
	    continue;
	  std::vector<asymbol *> syms = symbols (abfd, false);
	  for (asection *s = abfd->sections; s != nullptr; s = s->next)
	    {
	      long need = mirt_get_reloc_upper_bound (abfd, s);
	      if (need > 0 && need < (1 << 24))
		{
		  std::vector<arelent *> rel ((size_t) need / sizeof (arelent *)
					      + 1);
		  mirt_canonicalize_reloc (abfd, s, rel.data (), syms.data ());
		}
	    }
	  for (asymbol *s : symbols (abfd, true))
	    {
	      bool hidden;
	      mirt_get_symbol_version_string (abfd, s, true, &hidden);
	    }
	  mirt_close (abfd);
	}
    }
}

} // namespace
