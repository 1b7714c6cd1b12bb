/* The x86-64 relocation howtos: lookups by type, code and name in 64-bit
   and x32 objects, refusal of unknown types, and applying them.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mirt/elf64-x86-64.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

/* An ELF relocatable file of the given class for machine x86-64, with
   one section ".data" of 16 bytes; enough for relocation lookups.  */
std::string
tiny_object (bool class32)
{
  std::vector<uint8_t> f;
  size_t eh = class32 ? 52 : 64, sh = class32 ? 40 : 64;
  f.resize (eh);
  f[0] = 0x7f, f[1] = 'E', f[2] = 'L', f[3] = 'F';
  f[4] = class32 ? 1 : 2, f[5] = 1, f[6] = 1;
  put16 (f, 16, 1);			/* ET_REL */
  put16 (f, 18, 62);
  put32 (f, 20, 1);
  /* Contents of .data, then the string table, then 3 section headers:
     null, .data, .shstrtab.  */
  size_t data_off = f.size ();
  f.resize (data_off + 16, 0);
  size_t str_off = f.size ();
  const char strs[] = "\0.data\0.shstrtab";
  f.insert (f.end (), strs, strs + sizeof strs);
  while (f.size () % 8 != 0)
    f.push_back (0);
  size_t shoff = f.size ();
  f.resize (shoff + 3 * sh, 0);
  auto shdr = [&] (int i, uint32_t name, uint32_t type, uint64_t flags,
		   uint64_t off, uint64_t size) {
    size_t p = shoff + i * sh;
    put32 (f, p, name);
    put32 (f, p + 4, type);
    if (class32)
      {
	put32 (f, p + 8, flags);
	put32 (f, p + 16, off);
	put32 (f, p + 20, size);
	put32 (f, p + 32, 1);
      }
    else
      {
	put64 (f, p + 8, flags);
	put64 (f, p + 24, off);
	put64 (f, p + 32, size);
	put64 (f, p + 48, 1);
      }
  };
  shdr (1, 1, SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, data_off, 16);
  shdr (2, 7, SHT_STRTAB, 0, str_off, sizeof strs);
  if (class32)
    {
      put32 (f, 32, shoff);
      put16 (f, 40, eh);
      put16 (f, 46, sh);
      put16 (f, 48, 3);
      put16 (f, 50, 2);
    }
  else
    {
      put64 (f, 40, shoff);
      put16 (f, 52, eh);
      put16 (f, 58, sh);
      put16 (f, 60, 3);
      put16 (f, 62, 2);
    }
  return write_temp (f);
}

class X86_64Relocs : public ::testing::Test
{
protected:
  void SetUp () override
  {
    elf64 = open_as (tiny_object (false), mirt_object);
    x32 = open_as (tiny_object (true), mirt_object);
    ASSERT_NE (elf64, nullptr);
    ASSERT_NE (x32, nullptr);
  }
  void TearDown () override
  {
    if (elf64 != nullptr)
      mirt_close (elf64);
    if (x32 != nullptr)
      mirt_close (x32);
  }
  mirt *elf64 = nullptr;
  mirt *x32 = nullptr;
};

TEST_F (X86_64Relocs, VectorsAndMachines)
{
  EXPECT_STREQ (elf64->target->name, "elf64-x86-64");
  EXPECT_STREQ (x32->target->name, "elf32-x86-64");
  EXPECT_EQ (mirt_get_arch (x32), mirt_arch_i386);
  EXPECT_EQ (x32->arch_info->mach & mirt_mach_x64_32, mirt_mach_x64_32);
  EXPECT_EQ (elf64->arch_info->mach & mirt_mach_x86_64, mirt_mach_x86_64);
}

struct type_case
{
  unsigned int type;
  const char *name;
  unsigned int size, bits;
  complain_overflow overflow;
  bool pcrel;
};

TEST_F (X86_64Relocs, HowtosByType)
{
  const type_case cases[] = {
    { 0, "R_X86_64_NONE", 0, 0, complain_overflow_dont, false },
    { 1, "R_X86_64_64", 8, 64, complain_overflow_dont, false },
    { 2, "R_X86_64_PC32", 4, 32, complain_overflow_signed, true },
    { 10, "R_X86_64_32", 4, 32, complain_overflow_unsigned, false },
    { 11, "R_X86_64_32S", 4, 32, complain_overflow_signed, false },
    { 13, "R_X86_64_PC16", 2, 16, complain_overflow_bitfield, true },
    { 15, "R_X86_64_PC8", 1, 8, complain_overflow_signed, true },
    { 24, "R_X86_64_PC64", 8, 64, complain_overflow_dont, true },
    { 28, "R_X86_64_GOTPCREL64", 8, 64, complain_overflow_signed, true },
    { 34, "R_X86_64_GOTPC32_TLSDESC", 4, 32, complain_overflow_bitfield,
      true },
    { 38, "R_X86_64_RELATIVE64", 8, 64, complain_overflow_dont, false },
    { 47, "R_X86_64_CODE_5_GOTPC32_TLSDESC", 4, 32,
      complain_overflow_bitfield, true },
    { 48, "R_X86_64_CODE_5_GOTTPOFF", 4, 32, complain_overflow_signed, true },
    { 51, "R_X86_64_CODE_6_GOTPC32_TLSDESC", 4, 32,
      complain_overflow_bitfield, true },
    { 250, "R_X86_64_GNU_VTINHERIT", 8, 0, complain_overflow_dont, false },
    { 251, "R_X86_64_GNU_VTENTRY", 8, 0, complain_overflow_dont, false },
  };
  for (const type_case &c : cases)
    {
      SCOPED_TRACE (c.name);
      Elf_Internal_Rela rela = { 0x10, ((uint64_t) 3 << 32) | c.type, 0 };
      arelent rel{};
      ASSERT_TRUE (elf_x86_64_reloc_info_to_howto (elf64, &rel, &rela));
      const reloc_howto_type *h = rel.howto;
      EXPECT_EQ (h->type, c.type);
      EXPECT_STREQ (h->name, c.name);
      EXPECT_EQ (h->size, c.size);
      EXPECT_EQ (h->bitsize, c.bits);
      EXPECT_EQ (h->overflow_check, (unsigned int) c.overflow);
      EXPECT_EQ (h->pc_relative, c.pcrel);
      EXPECT_EQ (h->pcrel_subtract_offset, c.pcrel);
      EXPECT_FALSE (h->addend_in_place);
      EXPECT_EQ (h->addend_mask, 0u);
      EXPECT_EQ (h->field_mask, c.bits == 0 ? 0 : c.bits == 64
			 ? ~(uint64_t) 0 : ((uint64_t) 1 << c.bits) - 1);
      /* Lookup by name, in any case, finds the same record.  */
      std::string lower (c.name);
      for (char &ch : lower)
	ch = (char) tolower ((unsigned char) ch);
      EXPECT_EQ (elf_x86_64_reloc_howto_by_name (elf64, lower.c_str ()), h);
    }
}

TEST_F (X86_64Relocs, X32HasItsOwn32BitRecord)
{
  Elf_Internal_Rela rela = { 0, 10, 0 };
  arelent r64{}, r32{};
  ASSERT_TRUE (elf_x86_64_reloc_info_to_howto (elf64, &r64, &rela));
  ASSERT_TRUE (elf_x86_64_reloc_info_to_howto (x32, &r32, &rela));
  EXPECT_NE (r64.howto, r32.howto);
  EXPECT_EQ (r32.howto->type, 10u);
  EXPECT_EQ (r64.howto->overflow_check,
	     (unsigned int) complain_overflow_unsigned);
  EXPECT_EQ (r32.howto->overflow_check,
	     (unsigned int) complain_overflow_bitfield);
  EXPECT_EQ (mirt_reloc_type_lookup (x32, MIRT_RELOC_32), r32.howto);
  EXPECT_EQ (mirt_reloc_type_lookup (elf64, MIRT_RELOC_32), r64.howto);
  EXPECT_EQ (mirt_reloc_name_lookup (x32, "r_x86_64_32"), r32.howto);
  EXPECT_EQ (mirt_reloc_name_lookup (elf64, "R_X86_64_32"), r64.howto);
}

TEST_F (X86_64Relocs, HowtosByCode)
{
  struct
  {
    mirt_reloc_code_real_type code;
    const char *name;
  } cases[] = {
    { MIRT_RELOC_64, "R_X86_64_64" },
    { MIRT_RELOC_32_PCREL, "R_X86_64_PC32" },
    { MIRT_RELOC_8_PCREL, "R_X86_64_PC8" },
    { MIRT_RELOC_64_PCREL, "R_X86_64_PC64" },
    { MIRT_RELOC_SIZE64, "R_X86_64_SIZE64" },
    { MIRT_RELOC_X86_64_CODE_5_GOTTPOFF, "R_X86_64_CODE_5_GOTTPOFF" },
    { MIRT_RELOC_X86_64_CODE_5_GOTPC32_TLSDESC,
      "R_X86_64_CODE_5_GOTPC32_TLSDESC" },
    { MIRT_RELOC_VTABLE_ENTRY, "R_X86_64_GNU_VTENTRY" },
  };
  for (const auto &c : cases)
    {
      const reloc_howto_type *h = mirt_reloc_type_lookup (elf64, c.code);
      ASSERT_NE (h, nullptr) << c.name;
      EXPECT_STREQ (h->name, c.name);
    }
  /* Unmapped codes fail quietly.  */
  EXPECT_EQ (mirt_reloc_type_lookup (elf64, MIRT_RELOC_386_GOT32), nullptr);
  EXPECT_EQ (mirt_reloc_name_lookup (elf64, "R_X86_64_NOPE"), nullptr);
}

TEST_F (X86_64Relocs, UnknownTypesAreRefused)
{
  mirt_error_handler_type old = mirt_set_error_handler (capture);
  for (unsigned int type : { 52u, 249u, 255u })
    {
      messages.clear ();
      mirt_set_error (mirt_error_no_error);
      Elf_Internal_Rela rela = { 0, type, 0 };
      arelent rel{};
      EXPECT_FALSE (elf_x86_64_reloc_info_to_howto (elf64, &rel, &rela));
      EXPECT_EQ (rel.howto, nullptr);
      EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
      ASSERT_EQ (messages.size (), 1u);
      char hex[16];
      snprintf (hex, sizeof hex, "%#x", type);
      EXPECT_NE (messages[0].find ("unsupported relocation type"),
		 std::string::npos);
      EXPECT_NE (messages[0].find (hex), std::string::npos) << messages[0];
    }
  mirt_set_error_handler (old);
}

/* Applies HOWTO to an 8-byte field at offset 8 of .data against an
   absolute symbol of value SYMVAL, with ADDEND; returns the status and
   the field's bytes.  */
mirt_reloc_status_type
apply (mirt *abfd, const reloc_howto_type *howto, uint64_t symval,
       uint64_t addend, uint8_t *field)
{
  asection *data = mirt_get_section_by_name (abfd, ".data");
  data->output_section = data;
  data->output_offset = 0;
  data->vma = 0x1000;
  asymbol sym{};
  sym.name = "target";
  sym.section = mirt_abs_section_ptr;
  sym.value = symval;
  sym.flags = SYM_GLOBAL;
  asymbol *symp = &sym;
  arelent rel{ &symp, 8, addend, howto };
  uint8_t buf[16] = {};
  char *err = nullptr;
  mirt_reloc_status_type st
    = mirt_perform_relocation (abfd, &rel, buf, data, nullptr, &err);
  memcpy (field, buf + 8, 8);
  return st;
}

uint64_t
le64 (const uint8_t *p)
{
  uint64_t v = 0;
  for (int i = 7; i >= 0; i--)
    v = (v << 8) | p[i];
  return v;
}

TEST_F (X86_64Relocs, ApplyAbsoluteAndPcRelative)
{
  uint8_t field[8];
  EXPECT_EQ (apply (elf64, elf_x86_64_howto_of_type (elf64, 1),
		    0x1122334455667788, 0x10, field), mirt_reloc_ok);
  EXPECT_EQ (le64 (field), 0x1122334455667798u);

  /* PC32: S + A - P, four bytes; P is .data's address plus 8.  */
  EXPECT_EQ (apply (elf64, elf_x86_64_howto_of_type (elf64, 2), 0x2000,
		    (uint64_t) -4, field), mirt_reloc_ok);
  EXPECT_EQ (le64 (field), 0x2000u - 4 - 0x1008);

  /* R_X86_64_32 zero-extends in 64-bit objects: a negative value
     overflows.  The x32 record accepts any 32-bit pattern.  */
  EXPECT_EQ (apply (elf64, elf_x86_64_howto_of_type (elf64, 10),
		    (uint64_t) -16, 0, field), mirt_reloc_overflow);
  EXPECT_EQ (apply (x32, elf_x86_64_howto_of_type (x32, 10),
		    (uint64_t) -16, 0, field), mirt_reloc_ok);
  EXPECT_EQ (le64 (field), 0xfffffff0u);
  EXPECT_EQ (apply (elf64, elf_x86_64_howto_of_type (elf64, 11),
		    (uint64_t) -16, 0, field), mirt_reloc_ok);
  EXPECT_EQ (apply (elf64, elf_x86_64_howto_of_type (elf64, 11),
		    0x80000000u, 0, field), mirt_reloc_overflow);
}

/* The relocations of a compiled object map to their howtos: absolute
   data pointers are R_X86_64_64, the call R_X86_64_PLT32 and the load
   of a global R_X86_64_PC32.  */
TEST (X86_64RelocsOfObjects, CompiledObjectRelocationTypes)
{
  mirt *abfd = open_as (fixture ("relocs-x86-64.o"), mirt_object);
  ASSERT_NE (abfd, nullptr);
  long symsize = mirt_get_symtab_upper_bound (abfd);
  ASSERT_GT (symsize, 0);
  std::vector<asymbol *> syms (symsize / sizeof (asymbol *) + 1);
  ASSERT_GE (mirt_canonicalize_symtab (abfd, syms.data ()), 0);
  std::vector<std::string> seen;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      if (strcmp (s->name, ".text") != 0 && strcmp (s->name, ".data") != 0)
	continue;
      long size = mirt_get_reloc_upper_bound (abfd, s);
      ASSERT_GE (size, 0);
      std::vector<arelent *> rels (size / sizeof (arelent *) + 1);
      long n = mirt_canonicalize_reloc (abfd, s, rels.data (), syms.data ());
      ASSERT_GE (n, 0) << s->name;
      for (long i = 0; i < n; i++)
	seen.push_back (std::string (s->name) + " "
			+ rels[i]->howto->name + " "
			+ (*rels[i]->sym_slot)->name);
    }
  auto has = [&] (const std::string &what) {
    return std::find (seen.begin (), seen.end (), what) != seen.end ();
  };
  EXPECT_TRUE (has (".data R_X86_64_64 target_var"));
  EXPECT_TRUE (has (".text R_X86_64_PLT32 target_func"));
  EXPECT_TRUE (has (".text R_X86_64_PC32 target_var"));
  mirt_close (abfd);
}

} // namespace
