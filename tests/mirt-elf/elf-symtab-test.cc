// Symbol tables and relocations: flags from ELF binding and type,
// section-relative values, dynamic symbols, the single-symbol cache, and
// the relocations of relocatable objects read as they are.

#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "elf-test-util.h"

using namespace elftest;

namespace {

TEST (ElfSymtab, ObjectSymbolFlags)
{
  mirt *abfd = open_object (fixture ("basic.o"));
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> syms = symbols (abfd);
  ASSERT_FALSE (syms.empty ());
  EXPECT_EQ (abfd->symcount, syms.size ());
  struct
  {
    const char *name;
    uint32_t want;
    uint32_t not_want;
    const char *section;
  } cases[] = {
    { "global_function", SYM_GLOBAL | SYM_FUNCTION, SYM_LOCAL, ".text" },
    { "global_data", SYM_GLOBAL | SYM_OBJECT, SYM_LOCAL, ".data" },
    { "weak_function", SYM_WEAK | SYM_FUNCTION, SYM_GLOBAL, ".text" },
    { "tls_data", SYM_GLOBAL | SYM_THREAD_LOCAL, 0, ".tdata" },
    { "special_data", SYM_GLOBAL, 0, ".kiv_special" },
    { "basic.c", SYM_FILE | SYM_DEBUGGING | SYM_LOCAL, SYM_GLOBAL, "*ABS*" },
    /* Undefined and common globals carry no binding flag.  */
    { "memcpy", 0, SYM_GLOBAL | SYM_LOCAL, "*UND*" },
    { "common_data", SYM_OBJECT, SYM_GLOBAL | SYM_LOCAL, "*COM*" },
  };
  for (const auto &c : cases)
    {
      asymbol *s = find_symbol (syms, c.name);
      ASSERT_NE (s, nullptr) << c.name;
      EXPECT_EQ (s->flags & c.want, c.want) << c.name;
      EXPECT_EQ (s->flags & c.not_want, 0u) << c.name;
      ASSERT_NE (s->section, nullptr);
      EXPECT_STREQ (s->section->name, c.section) << c.name;
      EXPECT_EQ (s->flags & SYM_DYNAMIC, 0u);
    }
  /* A common symbol's value is its size; the alignment stays in the ELF
     symbol.  */
  elf_symbol_type *common = (elf_symbol_type *) find_symbol (syms,
							     "common_data");
  EXPECT_EQ (common->symbol.value, 4u);
  EXPECT_EQ (common->internal_elf_sym.st_value, 4u);
  /* Static symbols of the -O0 build.  */
  asymbol *local = find_symbol (syms, "local_function");
  ASSERT_NE (local, nullptr);
  EXPECT_EQ (local->flags & (SYM_LOCAL | SYM_FUNCTION),
	     SYM_LOCAL | SYM_FUNCTION);
  /* Section symbols are named after their sections.  */
  bool saw_section_symbol = false;
  for (asymbol *s : syms)
    if ((s->flags & SYM_SECTION) != 0)
      {
	saw_section_symbol = true;
	EXPECT_STREQ (s->name, s->section->name);
      }
  EXPECT_TRUE (saw_section_symbol);
  mirt_close (abfd);
}

TEST (ElfSymtab, ExecutableValuesAreSectionRelative)
{
  mirt *abfd = open_object (fixture ("basic-exe"));
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> syms = symbols (abfd);
  for (const char *name : { "main", "global_function", "global_data" })
    {
      elf_symbol_type *s = (elf_symbol_type *) find_symbol (syms, name);
      ASSERT_NE (s, nullptr) << name;
      EXPECT_EQ (s->symbol.value + s->symbol.section->vma,
		 s->internal_elf_sym.st_value) << name;
      EXPECT_LT (s->symbol.value, s->symbol.section->size) << name;
    }
  mirt_close (abfd);
}

TEST (ElfSymtab, DynamicSymbolsWithVersions)
{
  mirt *abfd = open_object (fixture ("basic-exe"));
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> dyn = symbols (abfd, true);
  ASSERT_FALSE (dyn.empty ());
  EXPECT_EQ (abfd->dynsymcount, dyn.size ());
  asymbol *m = find_symbol (dyn, "memcpy");
  ASSERT_NE (m, nullptr);
  EXPECT_NE (m->flags & SYM_DYNAMIC, 0u);
  EXPECT_TRUE (mirt_is_und_section (m->section));
  bool hidden = false;
  EXPECT_STREQ (mirt_get_symbol_version_string (abfd, m, false, &hidden),
		"GLIBC_2.14");
  /* A reference to a required version shows as hidden (one '@').  */
  EXPECT_TRUE (hidden);
  mirt_close (abfd);
}

TEST (ElfSymtab, SystemLibcDynamicSymbols)
{
  const char *paths[] = { "/lib/x86_64-linux-gnu/libc.so.6",
			  "/usr/lib/x86_64-linux-gnu/libc.so.6" };
  mirt *abfd = nullptr;
  for (const char *p : paths)
    if ((abfd = open_object (p)) != nullptr)
      break;
  if (abfd == nullptr)
    GTEST_SKIP () << "no libc.so.6 here";
  std::vector<asymbol *> dyn = symbols (abfd, true);
  ASSERT_GT (dyn.size (), 1000u);
  int memcpy_versions = 0;
  for (asymbol *s : dyn)
    if (strcmp (s->name, "memcpy") == 0)
      {
	bool hidden = false;
	const char *v = mirt_get_symbol_version_string (abfd, s, false,
							&hidden);
	ASSERT_NE (v, nullptr);
	if (strcmp (v, "GLIBC_2.14") == 0)
	  {
	    EXPECT_FALSE (hidden);
	    memcpy_versions++;
	  }
	else if (strcmp (v, "GLIBC_2.2.5") == 0)
	  {
	    EXPECT_TRUE (hidden);
	    memcpy_versions++;
	  }
	/* An indirect function, resolved at load time.  */
	EXPECT_NE (s->flags & (SYM_FUNCTION | SYM_INDIRECT_FUNCTION), 0u);
	EXPECT_FALSE (mirt_is_und_section (s->section));
      }
  EXPECT_EQ (memcpy_versions, 2);
  mirt_close (abfd);
}

TEST (ElfSymtab, RelocationsOfRelocatableLink)
{
  mirt *abfd = open_object (fixture ("basic-r.o"));
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> syms = symbols (abfd);
  asection *text = mirt_get_section_by_name (abfd, ".text");
  ASSERT_NE (text, nullptr);
  long need = mirt_get_reloc_upper_bound (abfd, text);
  ASSERT_GT (need, 0);
  std::vector<arelent *> rel ((size_t) need / sizeof (arelent *));
  long n = mirt_canonicalize_reloc (abfd, text, rel.data (), syms.data ());
  ASSERT_GT (n, 0);
  EXPECT_EQ ((unsigned long) n, text->reloc_count);
  EXPECT_EQ (rel[(size_t) n], nullptr);
  bool calls_memcpy = false, calls_global = false;
  for (long i = 0; i < n; i++)
    {
      arelent *r = rel[(size_t) i];
      ASSERT_NE (r->howto, nullptr);
      ASSERT_NE (r->sym_slot, nullptr);
      EXPECT_LT (r->address, text->size);
      const char *name = (*r->sym_slot)->name;
      calls_memcpy |= strcmp (name, "memcpy") == 0;
      calls_global |= strcmp (name, "global_function") == 0;
    }
  EXPECT_TRUE (calls_memcpy);
  EXPECT_TRUE (calls_global);
  /* Reading twice gives the cached array.  */
  arelent *first = text->relocation;
  EXPECT_EQ (mirt_canonicalize_reloc (abfd, text, rel.data (), syms.data ()),
	     n);
  EXPECT_EQ (text->relocation, first);
  mirt_close (abfd);
}

/* A relocation naming a symbol past the table is reported once and bound
   to the absolute section's symbol.  */
TEST (ElfSymtab, RelocationWithBadSymbolIndex)
{
  tiny_elf e;
  std::vector<uint8_t> sym (48, 0);
  put_le (sym, 24, 1, 4);
  sym[28] = ELF_ST_INFO (STB_GLOBAL, STT_FUNC);
  put_le (sym, 30, 1, 2);
  std::vector<uint8_t> rela (48, 0);
  put_le (rela, 0, 0, 8);
  put_le (rela, 8, ELF64_R_INFO (1, 1), 8);
  put_le (rela, 24, 4, 8);
  put_le (rela, 32, ELF64_R_INFO (9, 1), 8);
  e.sections = {
    { ".text", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR,
      std::vector<uint8_t> (16, 0) },
    { ".symtab", SHT_SYMTAB, 0, sym, 3, 1, 24, 8 },
    { ".strtab", SHT_STRTAB, 0, { 0, 'f', 0 } },
    { ".rela.text", SHT_RELA, SHF_INFO_LINK, rela, 2, 1, 24, 8 },
  };
  mirt *abfd = open_bytes (e.build ());
  ASSERT_NE (abfd, nullptr);
  std::vector<asymbol *> syms = symbols (abfd);
  ASSERT_EQ (syms.size (), 1u);
  asection *text = mirt_get_section_by_name (abfd, ".text");
  ASSERT_NE (text, nullptr);
  ASSERT_EQ (text->reloc_count, 2u);
  std::vector<arelent *> rel (3);
  message_capture cap;
  ASSERT_EQ (mirt_canonicalize_reloc (abfd, text, rel.data (), syms.data ()),
	     2);
  EXPECT_STREQ ((*rel[0]->sym_slot)->name, "f");
  EXPECT_EQ (*rel[1]->sym_slot, mirt_abs_section_ptr->symbol);
  EXPECT_EQ (rel[1]->address, 4u);
  EXPECT_TRUE (cap.saw ("relocation 1 has invalid symbol index 9"));
  mirt_close (abfd);
}

TEST (ElfSymtab, OnlyTheNullSymbol)
{
  tiny_elf e;
  e.sections = {
    { ".text", SHT_PROGBITS, SHF_ALLOC, { 0 } },
    { ".symtab", SHT_SYMTAB, 0, std::vector<uint8_t> (24, 0), 3, 1, 24, 8 },
    { ".strtab", SHT_STRTAB, 0, { 0 } },
  };
  mirt *abfd = open_bytes (e.build ());
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (mirt_get_symtab_upper_bound (abfd), 8);
  std::vector<asymbol *> out (1, (asymbol *) 1);
  EXPECT_EQ (mirt_canonicalize_symtab (abfd, out.data ()), 0);
  EXPECT_EQ (out[0], nullptr);
  mirt_close (abfd);
}

TEST (ElfSymtab, SymbolCacheSlots)
{
  mirt *abfd = open_object (fixture ("basic.o"));
  ASSERT_NE (abfd, nullptr);
  sym_cache cache;
  memset (&cache, 0, sizeof cache);
  Elf_Internal_Sym *a = mirt_sym_from_r_symndx (&cache, abfd, 5);
  ASSERT_NE (a, nullptr);
  Elf_Internal_Sym first = *a;
  Elf_Internal_Sym *b = mirt_sym_from_r_symndx (&cache, abfd, 37 % 32 == 5
							      ? 5 + 32 : 5);
  /* 37 shares slot 5; the table may be shorter than that.  */
  if (b != nullptr)
    {
      EXPECT_EQ (a, b);
    }
  EXPECT_EQ (cache.indx[5], b != nullptr ? 37u : 5u);
  Elf_Internal_Sym *again = mirt_sym_from_r_symndx (&cache, abfd, 5);
  ASSERT_NE (again, nullptr);
  EXPECT_EQ (again->st_name, first.st_name);
  EXPECT_EQ (mirt_sym_from_r_symndx (&cache, abfd, 100000), nullptr);
  mirt_close (abfd);
}

} // namespace
