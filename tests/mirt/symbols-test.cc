// Symbols: nm-style classes, the symbol-information record, printing of
// value and flags, the output symbol table and minisymbol reading.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "mirt/memory.h"
#include "mirt/mirt.h"
#include "mirt/section.h"
#include "mirt/symbols.h"

namespace {

asection
make_section (const char *name, uint32_t flags, uint64_t vma = 0)
{
  asection s{};
  s.name = name;
  s.flags = flags;
  s.vma = vma;
  return s;
}

TEST (SymbolClass, LettersFollowSectionAndFlags)
{
  asection text = make_section (".text", SEC_CODE | SEC_HAS_CONTENTS);
  asection rodata = make_section (".rodata", SEC_DATA | SEC_READONLY | SEC_HAS_CONTENTS);
  asection data = make_section (".data", SEC_DATA | SEC_HAS_CONTENTS);
  asection sdata = make_section (".sdata", SEC_DATA | SEC_SMALL_DATA | SEC_HAS_CONTENTS);
  asection bss = make_section (".bss", SEC_ALLOC);
  asection sbss = make_section (".sbss", SEC_ALLOC | SEC_SMALL_DATA);
  asection debug = make_section (".debug_info", SEC_DEBUGGING | SEC_HAS_CONTENTS);
  asection note = make_section (".note", SEC_READONLY | SEC_HAS_CONTENTS);
  asection other = make_section (".other", SEC_HAS_CONTENTS);
  asection idata5 = make_section (".idata$5", SEC_DATA | SEC_HAS_CONTENTS);
  asection idata2x = make_section (".idata2x", SEC_DATA | SEC_HAS_CONTENTS);
  asection idatax = make_section (".idatax", SEC_DATA | SEC_HAS_CONTENTS);
  asection edata = make_section (".edata", SEC_DATA | SEC_HAS_CONTENTS);
  asection pdata = make_section (".pdata.x", SEC_DATA | SEC_HAS_CONTENTS);
  asection drectve = make_section (".drectve", SEC_HAS_CONTENTS);
  asection common = make_section ("COM", SEC_IS_COMMON);
  asection scommon = make_section (".scommon", SEC_IS_COMMON | SEC_SMALL_DATA);

  struct Case
  {
    asection *section;
    uint32_t flags;
    char expect;
  } cases[] = {
    {&text, SYM_LOCAL, 't'},
    {&text, SYM_GLOBAL, 'T'},
    {&rodata, SYM_GLOBAL, 'R'},
    {&data, SYM_LOCAL, 'd'},
    {&sdata, SYM_LOCAL, 'g'},
    {&bss, SYM_LOCAL, 'b'},
    {&bss, SYM_GLOBAL, 'B'},
    {&sbss, SYM_GLOBAL, 'S'},
    {&debug, SYM_LOCAL, 'N'},
    {&note, SYM_LOCAL, 'n'},
    {&other, SYM_GLOBAL, '?'},
    {&idata5, SYM_GLOBAL, 'I'},
    {&idata2x, SYM_GLOBAL, 'I'},
    {&idatax, SYM_GLOBAL, 'D'},
    {&edata, SYM_LOCAL, 'e'},
    {&pdata, SYM_LOCAL, 'p'},
    {&drectve, SYM_LOCAL, 'i'},
    {&common, SYM_GLOBAL, 'C'},
    {&scommon, SYM_GLOBAL, 'c'},
    {mirt_abs_section_ptr, SYM_GLOBAL, 'A'},
    {mirt_abs_section_ptr, SYM_LOCAL, 'a'},
    {mirt_und_section_ptr, SYM_GLOBAL, 'U'},
    {mirt_und_section_ptr, SYM_WEAK, 'w'},
    {mirt_und_section_ptr, SYM_WEAK | SYM_OBJECT, 'v'},
    {mirt_ind_section_ptr, SYM_GLOBAL, 'I'},
    {&text, SYM_WEAK | SYM_FUNCTION, 'W'},
    {&data, SYM_WEAK | SYM_OBJECT, 'V'},
    {&text, SYM_GLOBAL | SYM_INDIRECT_FUNCTION, 'i'},
    {&data, SYM_UNIQUE, 'u'},
    {&data, 0, '?'},
    {nullptr, SYM_GLOBAL, '?'},
  };
  for (const Case &c : cases)
    {
      asymbol sym{};
      sym.name = "x";
      sym.section = c.section;
      sym.flags = c.flags;
      EXPECT_EQ (mirt_decode_symclass (&sym), c.expect)
	<< (c.section ? c.section->name : "(none)") << " flags " << std::hex << c.flags;
    }
  EXPECT_EQ (mirt_decode_symclass (nullptr), '?');
}

TEST (SymbolClass, UndefinedClassesAndInfo)
{
  for (char c : {'U', 'w', 'v'})
    EXPECT_TRUE (mirt_is_undefined_symclass (c)) << c;
  for (char c : {'T', 'W', 'V', 'u', '?'})
    EXPECT_FALSE (mirt_is_undefined_symclass (c)) << c;

  asection text = make_section (".text", SEC_CODE | SEC_HAS_CONTENTS, 0x400000);
  asymbol sym{};
  sym.name = "main";
  sym.section = &text;
  sym.value = 0x20;
  sym.flags = SYM_GLOBAL | SYM_FUNCTION;
  symbol_info info{};
  mirt_symbol_info (&sym, &info);
  EXPECT_EQ (info.type, 'T');
  EXPECT_EQ (info.value, 0x400020u);
  EXPECT_STREQ (info.name, "main");

  sym.section = mirt_und_section_ptr;
  sym.value = 0x99;
  mirt_symbol_info (&sym, &info);
  EXPECT_EQ (info.type, 'U');
  EXPECT_EQ (info.value, 0u);
}

// A handle with a vector whose symbol slots the tests fill in.
struct SymbolHandle
{
  mirt_target target{};
  mirt handle{};

  SymbolHandle ()
  {
    target.name = "symbols-test";
    target.flavour = mirt_target_elf_flavour;
    handle.target = &target;
    handle.memory = _mirt_pool_create ();
    mirt_default_set_arch_mach (&handle, mirt_arch_i386, mirt_mach_x86_64);
  }
  ~SymbolHandle () { _mirt_pool_free (handle.memory); }
};

std::string
print_vandf (mirt *abfd, const asymbol *sym)
{
  char *buf = nullptr;
  size_t len = 0;
  FILE *f = open_memstream (&buf, &len);
  mirt_print_symbol_vandf (abfd, f, sym);
  std::fclose (f);
  std::string s (buf, len);
  std::free (buf);
  return s;
}

TEST (SymbolPrint, ValueThenSevenFlagColumns)
{
  SymbolHandle h;
  asection text = make_section (".text", SEC_CODE, 0x1000);
  struct Case
  {
    uint32_t flags;
    const char *columns;
  } cases[] = {
    {SYM_LOCAL | SYM_GLOBAL, " !      "},
    {SYM_LOCAL | SYM_FILE, " l     f"},
    {SYM_GLOBAL | SYM_FUNCTION, " g     F"},
    {SYM_UNIQUE | SYM_OBJECT, " u     O"},
    {SYM_WEAK | SYM_CONSTRUCTOR | SYM_WARNING, "  wCW   "},
    {SYM_INDIRECT | SYM_INDIRECT_FUNCTION | SYM_DEBUGGING, "     Id "},
    {SYM_INDIRECT_FUNCTION | SYM_DYNAMIC, "     iD "},
    {0, "        "},
  };
  for (const Case &c : cases)
    {
      asymbol sym{};
      sym.section = &text;
      sym.value = 0x10;
      sym.flags = c.flags;
      std::string out = print_vandf (&h.handle, &sym);
      ASSERT_GE (out.size (), 8u);
      EXPECT_EQ (out.substr (out.size () - 8), c.columns) << out;
      EXPECT_NE (out.find ("1010"), std::string::npos) << out;
    }
}

TEST (SymbolTable, SetSymtabOnlyForObjectsBeingWritten)
{
  SymbolHandle h;
  asymbol sym{};
  asymbol *list[] = {&sym};
  h.handle.format = mirt_object;
  h.handle.direction = read_direction;
  mirt_set_error (mirt_error_no_error);
  EXPECT_FALSE (mirt_set_symtab (&h.handle, list, 1));
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  h.handle.format = mirt_archive;
  h.handle.direction = write_direction;
  EXPECT_FALSE (mirt_set_symtab (&h.handle, list, 1));
  h.handle.format = mirt_object;
  EXPECT_TRUE (mirt_set_symtab (&h.handle, list, 1));
  EXPECT_EQ (h.handle.outsymbols, list);
  EXPECT_EQ (h.handle.symcount, 1u);
}

TEST (SymbolTable, EmptySymbolBelongsToItsHandle)
{
  SymbolHandle h;
  asymbol *sym = _mirt_generic_make_empty_symbol (&h.handle);
  ASSERT_NE (sym, nullptr);
  EXPECT_EQ (sym->owner, &h.handle);
  EXPECT_EQ (sym->flags, 0u);
  EXPECT_EQ (sym->name, nullptr);
}

// What the fake vector's symbol-table slots return.
long bound_result;
long count_result;
asymbol table_symbols[2];

long
fake_bound (mirt *)
{
  return bound_result;
}

long
fake_canonicalize (mirt *, asymbol **out)
{
  if (count_result > 0)
    {
      out[0] = &table_symbols[0];
      out[1] = &table_symbols[1];
      out[2] = nullptr;
    }
  return count_result;
}

TEST (SymbolTable, MinisymbolsReadThroughTheVector)
{
  SymbolHandle h;
  h.target.get_symtab_upper_bound = fake_bound;
  h.target.canonicalize_symtab = fake_canonicalize;
  h.target.get_dynamic_symtab_upper_bound = fake_bound;
  h.target.canonicalize_dynamic_symtab = fake_canonicalize;

  for (bool dynamic : {false, true})
    {
      void *minisyms = nullptr;
      unsigned int size = 0;
      bound_result = 3 * sizeof (asymbol *);
      count_result = 2;
      ASSERT_EQ (_mirt_generic_read_symbol_list (&h.handle, dynamic, &minisyms, &size), 2);
      EXPECT_EQ (size, sizeof (asymbol *));
      const char *p = static_cast<const char *> (minisyms);
      EXPECT_EQ (_mirt_generic_symbol_from_list (&h.handle, dynamic, p + size, nullptr),
		 &table_symbols[1]);
      std::free (minisyms);

      minisyms = nullptr;
      count_result = 0;
      EXPECT_EQ (_mirt_generic_read_symbol_list (&h.handle, dynamic, &minisyms, &size), 0);
      EXPECT_EQ (minisyms, nullptr);

      bound_result = 0;
      EXPECT_EQ (_mirt_generic_read_symbol_list (&h.handle, dynamic, &minisyms, &size), 0);

      mirt_set_error (mirt_error_no_error);
      bound_result = -1;
      EXPECT_EQ (_mirt_generic_read_symbol_list (&h.handle, dynamic, &minisyms, &size), -1);
      EXPECT_EQ (mirt_get_error (), mirt_error_no_symbols);

      mirt_set_error (mirt_error_no_error);
      bound_result = 3 * sizeof (asymbol *);
      count_result = -1;
      EXPECT_EQ (_mirt_generic_read_symbol_list (&h.handle, dynamic, &minisyms, &size), -1);
      EXPECT_EQ (mirt_get_error (), mirt_error_no_symbols);
      EXPECT_EQ (minisyms, nullptr);
    }
}

bool
dot_l_is_local (mirt *, const char *name)
{
  return name[0] == '.' && name[1] == 'L';
}

TEST (SymbolTable, LocalLabelsAskTheVectorOnlyForPlainLocals)
{
  SymbolHandle h;
  h.target.is_local_label_name = dot_l_is_local;
  asymbol sym{};
  sym.name = ".L12";
  sym.flags = SYM_LOCAL;
  EXPECT_TRUE (mirt_is_local_label (&h.handle, &sym));
  for (uint32_t f : {SYM_GLOBAL, SYM_WEAK, SYM_SECTION, SYM_FILE})
    {
      sym.flags = SYM_LOCAL | f;
      EXPECT_FALSE (mirt_is_local_label (&h.handle, &sym)) << f;
    }
  sym.flags = SYM_LOCAL;
  sym.name = nullptr;
  EXPECT_FALSE (mirt_is_local_label (&h.handle, &sym));
}

} // namespace

namespace {

TEST (SymbolTable, DebugSymbolNeedsTheSlot)
{
  SymbolHandle h;
  mirt_set_error (mirt_error_no_error);
  EXPECT_EQ (mirt_make_debug_symbol (&h.handle), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
  h.target.make_debug_symbol = _mirt_generic_make_empty_symbol;
  asymbol *sym = mirt_make_debug_symbol (&h.handle);
  ASSERT_NE (sym, nullptr);
  EXPECT_EQ (sym->owner, &h.handle);
}

} // namespace
