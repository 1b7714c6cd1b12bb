/* The i386 back end: recognition through its vectors, its REL howto table
   with the lookups by type, code and name, and relocations of a compiled
   32-bit object.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "mirt/elf32-class.h"
#include "mirt/elf32-i386.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

class I386 : public ::testing::Test
{
protected:
  void SetUp () override
  {
    if (!have_m32 ())
      GTEST_SKIP () << "no 32-bit programs on this system";
  }
};

TEST_F (I386, ProgramsAndObjectsRecogniseThroughTheirVectors)
{
  struct
  {
    std::string path;
    const char *vector;
    mirt_architecture arch;
  } cases[] = {
    { fixture ("crasher-i386"), "elf32-i386", mirt_arch_i386 },
    { fixture ("relocs-i386.o"), "elf32-i386", mirt_arch_i386 },
    /* EI_OSABI 9: the FreeBSD vector wins.  */
    { patched_copy (fixture ("crasher-i386"), 7, 1, 9), "elf32-i386-freebsd",
      mirt_arch_i386 },
    /* e_machine EM_IAMCU.  */
    { patched_copy (fixture ("relocs-i386.o"), 18, 2, 6), "elf32-iamcu",
      mirt_arch_iamcu },
    /* And x86-64 likewise.  */
    { patched_copy (fixture ("crasher-x86-64"), 7, 1, 9),
      "elf64-x86-64-freebsd", mirt_arch_i386 },
    { fixture ("crasher-x86-64"), "elf64-x86-64", mirt_arch_i386 },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.path);
      mirt *abfd = open_as (c.path, mirt_object);
      ASSERT_NE (abfd, nullptr);
      EXPECT_STREQ (abfd->target->name, c.vector);
      EXPECT_EQ (mirt_get_arch (abfd), c.arch);
      EXPECT_NE (mirt_get_section_by_name (abfd, ".text"), nullptr);
      mirt_close (abfd);
    }
}

TEST_F (I386, FreeBSDVectorRefusesOtherOsAbis)
{
  mirt *abfd = mirt_openr (fixture ("crasher-i386").c_str (),
			   "elf32-i386-freebsd");
  ASSERT_NE (abfd, nullptr);
  /* The recogniser itself refuses; format recognition would go on to
     the other vectors.  */
  ASSERT_EQ (mirt_seek (abfd, 0, SEEK_SET), 0);
  EXPECT_EQ (i386_elf32_fbsd_vec.check_format[mirt_object] (abfd), nullptr);
  EXPECT_EQ (mirt_get_error (), mirt_error_wrong_format);
  mirt_close (abfd);
}

TEST_F (I386, HowtoTable)
{
  mirt *abfd = open_as (fixture ("relocs-i386.o"), mirt_object);
  ASSERT_NE (abfd, nullptr);
  struct
  {
    unsigned int type;
    const char *name;
    unsigned int size, bits;
    bool pcrel;
    complain_overflow overflow;
  } cases[] = {
    { 1, "R_386_32", 4, 32, false, complain_overflow_dont },
    { 2, "R_386_PC32", 4, 32, true, complain_overflow_dont },
    { 10, "R_386_GOTPC", 4, 32, true, complain_overflow_dont },
    { 14, "R_386_TLS_TPOFF", 4, 32, false, complain_overflow_dont },
    { 21, "R_386_PC16", 2, 16, true, complain_overflow_bitfield },
    { 23, "R_386_PC8", 1, 8, true, complain_overflow_signed },
    { 32, "R_386_TLS_LDO_32", 4, 32, false, complain_overflow_dont },
    { 43, "R_386_GOT32X", 4, 32, false, complain_overflow_dont },
    { 251, "R_386_GNU_VTENTRY", 4, 0, false, complain_overflow_dont },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.name);
      Elf_Internal_Rela rel = { 0, elf32_r_info (4, c.type), 0 };
      arelent r{};
      ASSERT_TRUE (elf_i386_rel_to_howto (abfd, &r, &rel));
      EXPECT_EQ (r.howto->type, c.type);
      EXPECT_STREQ (r.howto->name, c.name);
      EXPECT_EQ (r.howto->size, c.size);
      EXPECT_EQ (r.howto->bitsize, c.bits);
      EXPECT_EQ (r.howto->pc_relative, c.pcrel);
      EXPECT_EQ (r.howto->overflow_check, (unsigned int) c.overflow);
      EXPECT_EQ (r.howto->addend_in_place, c.bits != 0);
    }

  mirt_error_handler_type old = mirt_set_error_handler (capture);
  for (unsigned int type : { 11u, 12u, 24u, 44u, 252u })
    {
      messages.clear ();
      Elf_Internal_Rela rel = { 0, type, 0 };
      arelent r{};
      EXPECT_FALSE (elf_i386_rel_to_howto (abfd, &r, &rel)) << type;
      EXPECT_EQ (r.howto, nullptr);
      EXPECT_EQ (mirt_get_error (), mirt_error_bad_value);
      char hex[64];
      snprintf (hex, sizeof hex, "unsupported relocation type %#x", type);
      ASSERT_EQ (messages.size (), 1u);
      EXPECT_NE (messages[0].find (hex), std::string::npos) << messages[0];
    }

  /* Codes: the generic ones and the i386 ones; others are reported.  */
  EXPECT_STREQ (mirt_reloc_type_lookup (abfd, MIRT_RELOC_CTOR)->name,
		"R_386_32");
  EXPECT_STREQ (mirt_reloc_type_lookup (abfd, MIRT_RELOC_8_PCREL)->name,
		"R_386_PC8");
  EXPECT_STREQ (mirt_reloc_type_lookup (abfd, MIRT_RELOC_386_TLS_DESC)->name,
		"R_386_TLS_DESC");
  messages.clear ();
  EXPECT_EQ (mirt_reloc_type_lookup (abfd, MIRT_RELOC_64), nullptr);
  ASSERT_EQ (messages.size (), 1u);
  EXPECT_NE (messages[0].find ("unsupported relocation type: "),
	     std::string::npos);
  mirt_set_error_handler (old);

  EXPECT_STREQ (mirt_reloc_name_lookup (abfd, "r_386_pc32")->name,
		"R_386_PC32");
  EXPECT_EQ (mirt_reloc_name_lookup (abfd, "R_386_PC33"), nullptr);
  EXPECT_TRUE (mirt_is_local_label_name (abfd, ".X12"));
  mirt_close (abfd);
}

TEST_F (I386, CompiledObjectRelocations)
{
  mirt *abfd = open_as (fixture ("relocs-i386.o"), mirt_object);
  ASSERT_NE (abfd, nullptr);
  long symsize = mirt_get_symtab_upper_bound (abfd);
  ASSERT_GT (symsize, 0);
  std::vector<asymbol *> syms (symsize / sizeof (asymbol *) + 1);
  ASSERT_GE (mirt_canonicalize_symtab (abfd, syms.data ()), 0);
  asection *data = mirt_get_section_by_name (abfd, ".data");
  ASSERT_NE (data, nullptr);
  long size = mirt_get_reloc_upper_bound (abfd, data);
  ASSERT_GT (size, 0);
  std::vector<arelent *> rels (size / sizeof (arelent *) + 1);
  ASSERT_EQ (mirt_canonicalize_reloc (abfd, data, rels.data (), syms.data ()),
	     1);
  EXPECT_STREQ (rels[0]->howto->name, "R_386_32");
  EXPECT_STREQ ((*rels[0]->sym_slot)->name, "target_var");
  /* REL: the addend lives in the contents.  */
  EXPECT_EQ (rels[0]->addend, 0u);
  mirt_close (abfd);
}

} // namespace
