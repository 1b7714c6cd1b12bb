// Sections made from section headers: names, flags, sizes, addresses and
// contents of compiled fixtures, the well-known-name table, groups, and
// string tables.

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "elf-test-util.h"
#include "mirt/compress.h"

using namespace elftest;

namespace {

TEST (ElfSections, RelocatableObjectFromEachCompiler)
{
  std::vector<std::string> files = { "basic.o" };
  if (KIV_ELF_HAVE_CLANG)
    files.push_back ("basic-clang.o");
  for (const std::string &f : files)
    {
      SCOPED_TRACE (f);
      mirt *abfd = open_object (fixture (f.c_str ()));
      ASSERT_NE (abfd, nullptr);
      EXPECT_NE (abfd->flags & MIRT_HAS_SYMS, 0u);
      EXPECT_NE (abfd->flags & MIRT_HAS_RELOC, 0u);
      EXPECT_EQ (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC), 0u);

      asection *text = mirt_get_section_by_name (abfd, ".text");
      ASSERT_NE (text, nullptr);
      EXPECT_EQ (text->flags & (SEC_ALLOC | SEC_LOAD | SEC_CODE
				| SEC_READONLY | SEC_HAS_CONTENTS | SEC_RELOC),
		 SEC_ALLOC | SEC_LOAD | SEC_CODE | SEC_READONLY
		 | SEC_HAS_CONTENTS | SEC_RELOC);
      EXPECT_GT (text->reloc_count, 0u);

      asection *data = mirt_get_section_by_name (abfd, ".data");
      ASSERT_NE (data, nullptr);
      EXPECT_EQ (data->flags & (SEC_DATA | SEC_READONLY), (uint32_t) SEC_DATA);

      asection *tdata = mirt_get_section_by_name (abfd, ".tdata");
      ASSERT_NE (tdata, nullptr);
      EXPECT_NE (tdata->flags & SEC_THREAD_LOCAL, 0u);

      asection *special = mirt_get_section_by_name (abfd, ".kiv_special");
      ASSERT_NE (special, nullptr);
      EXPECT_EQ (special->size, 4u);
      std::vector<uint8_t> c = contents (abfd, special);
      ASSERT_EQ (c.size (), 4u);
      EXPECT_EQ (get_le (c, 0, 4), 5u);

      asection *info = mirt_get_section_by_name (abfd, ".debug_info");
      ASSERT_NE (info, nullptr);
      EXPECT_EQ (info->flags & (SEC_DEBUGGING | SEC_ALLOC),
		 (uint32_t) SEC_DEBUGGING);

      /* Symbol, string and relocation tables are not sections here.  */
      EXPECT_EQ (mirt_get_section_by_name (abfd, ".symtab"), nullptr);
      EXPECT_EQ (mirt_get_section_by_name (abfd, ".strtab"), nullptr);
      EXPECT_EQ (mirt_get_section_by_name (abfd, ".rela.text"), nullptr);
      /* ... but the relocations of a debugging section are debugging.  */
      mirt_close (abfd);
    }
}

TEST (ElfSections, ExecutableAddressesAndContents)
{
  mirt *abfd = open_object (fixture ("basic-exe"));
  ASSERT_NE (abfd, nullptr);
  EXPECT_NE (abfd->flags & (MIRT_EXEC_P | MIRT_DYNAMIC), 0u);
  asection *rodata = mirt_get_section_by_name (abfd, ".rodata");
  ASSERT_NE (rodata, nullptr);
  EXPECT_NE (rodata->vma, 0u);
  EXPECT_EQ (rodata->lma, rodata->vma);
  std::vector<uint8_t> c = contents (abfd, rodata);
  std::string text (c.begin (), c.end ());
  EXPECT_NE (text.find ("hello from the fixture"), std::string::npos);

  /* Relocation sections of executables are ordinary sections.  */
  asection *reladyn = mirt_get_section_by_name (abfd, ".rela.dyn");
  ASSERT_NE (reladyn, nullptr);
  EXPECT_EQ (elf_section_type (reladyn), (unsigned int) SHT_RELA);
  EXPECT_NE (mirt_get_section_by_name (abfd, ".dynsym"), nullptr);
  EXPECT_NE (mirt_get_section_by_name (abfd, ".dynstr"), nullptr);
  EXPECT_NE (mirt_get_section_by_name (abfd, ".gnu.version"), nullptr);

  asection *bss = mirt_get_section_by_name (abfd, ".bss");
  ASSERT_NE (bss, nullptr);
  EXPECT_EQ (bss->flags & (SEC_ALLOC | SEC_LOAD | SEC_HAS_CONTENTS),
	     (uint32_t) SEC_ALLOC);
  mirt_close (abfd);
}

TEST (ElfSections, CompressedDebugSectionsReadUncompressed)
{
  std::vector<std::string> files = { "basic-zlib.o" };
  if (KIV_ELF_HAVE_ZSTD)
    files.push_back ("basic-zstd.o");
  mirt *plain = open_object (fixture ("basic.o"));
  ASSERT_NE (plain, nullptr);
  for (const std::string &f : files)
    {
      SCOPED_TRACE (f);
      mirt *abfd = open_object (fixture (f.c_str ()));
      ASSERT_NE (abfd, nullptr);
      /* Readers ask for decompression through the handle.  */
      mirt_close (abfd);
      abfd = mirt_openr (fixture (f.c_str ()).c_str (), nullptr);
      ASSERT_NE (abfd, nullptr);
      abfd->flags |= MIRT_DECOMPRESS;
      ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
      for (const char *name : { ".debug_info", ".debug_abbrev", ".debug_str" })
	{
	  SCOPED_TRACE (name);
	  asection *z = mirt_get_section_by_name (abfd, name);
	  asection *p = mirt_get_section_by_name (plain, name);
	  ASSERT_NE (z, nullptr);
	  ASSERT_NE (p, nullptr);
	  EXPECT_NE (z->compress_status, (unsigned) COMPRESS_SECTION_NONE);
	  if (strcmp (name, ".debug_str") != 0)
	    {
	      EXPECT_EQ (z->size, p->size);
	    }
	  uint8_t *buf = nullptr;
	  ASSERT_TRUE (mirt_get_full_section_contents (abfd, z, &buf));
	  std::vector<uint8_t> got (buf, buf + z->size);
	  free (buf);
	  std::vector<uint8_t> want = contents (plain, p);
	  if (strcmp (name, ".debug_str") == 0)
	    {
	      /* The assembler may order merged strings differently.  */
	      auto strings = [] (const std::vector<uint8_t> &v) {
		std::multiset<std::string> out;
		std::string cur;
		for (uint8_t c : v)
		  if (c != 0)
		    cur += (char) c;
		  else
		    {
		      /* The producer string names the compression option.  */
		      if (cur.compare (0, 4, "GNU ") != 0)
			out.insert (cur);
		      cur.clear ();
		    }
		return out;
	      };
	      EXPECT_EQ (strings (got), strings (want));
	    }
	  else
	    EXPECT_EQ (got, want);
	}
      mirt_close (abfd);
    }
  mirt_close (plain);
}

TEST (ElfSections, SpecialSectionNames)
{
  struct
  {
    const char *name;
    bool rela;
    unsigned int type;
    uint64_t flags;
  } cases[] = {
    { ".text", false, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR },
    { ".text.hot", false, SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR },
    { ".textual", false, 0, 0 },
    { ".bss.local", false, SHT_NOBITS, SHF_ALLOC | SHF_WRITE },
    { ".tbss", false, SHT_NOBITS, SHF_ALLOC | SHF_WRITE | SHF_TLS },
    { ".rela.text", true, SHT_RELA, 0 },
    { ".rel.text", false, SHT_REL, 0 },
    /* ".rel" continued without a dot is REL only for sections without
       addends.  */
    { ".relx", false, SHT_REL, 0 },
    { ".note.ABI-tag", false, SHT_NOTE, 0 },
    { ".note.GNU-stack", false, SHT_PROGBITS, 0 },
    { ".stabstr", false, SHT_STRTAB, 0 },
    { ".gnu.version_r", false, SHT_GNU_verneed, 0 },
    { ".zdebug_info", false, SHT_PROGBITS, 0 },
    { "text", false, 0, 0 },
    { ".", false, 0, 0 },
  };
  mirt *abfd = open_object (fixture ("basic.o"));
  ASSERT_NE (abfd, nullptr);
  for (const auto &c : cases)
    {
      asection sec{};
      sec.name = c.name;
      sec.use_rela_p = c.rela;
      const mirt_elf_special_section *ss
	= _mirt_elf_get_sec_type_attr (abfd, &sec);
      if (c.type == 0)
	EXPECT_EQ (ss, nullptr) << c.name;
      else
	{
	  ASSERT_NE (ss, nullptr) << c.name;
	  EXPECT_EQ (ss->type, c.type) << c.name;
	  EXPECT_EQ (ss->attr, c.flags) << c.name;
	}
    }
  asection relx{};
  relx.name = ".relx";
  relx.use_rela_p = 1;
  const mirt_elf_special_section *ss = _mirt_elf_get_sec_type_attr (abfd,
								    &relx);
  EXPECT_TRUE (ss == nullptr || ss->type != SHT_REL);
  asection stab{};
  stab.name = ".stab";
  EXPECT_EQ (_mirt_elf_get_sec_type_attr (abfd, &stab), nullptr);
  mirt_close (abfd);
}

TEST (ElfSections, ComdatGroupsNameTheirMembers)
{
  mirt *abfd = open_object (fixture ("comdat.o"));
  ASSERT_NE (abfd, nullptr);
  asection *inl = mirt_get_section_by_name (abfd, ".text._Z13shared_inlinei");
  ASSERT_NE (inl, nullptr);
  ASSERT_NE (mirt_elf_group_name (abfd, inl), nullptr);
  EXPECT_STREQ (mirt_elf_group_name (abfd, inl), "_Z13shared_inlinei");
  EXPECT_TRUE (mirt_elf_is_group_section (abfd, inl));
  asection *twice_d = mirt_get_section_by_name (abfd,
						".text._Z5twiceIdET_S0_");
  ASSERT_NE (twice_d, nullptr);
  EXPECT_STREQ (mirt_elf_group_name (abfd, twice_d), "_Z5twiceIdET_S0_");
  int groups = 0;
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    if ((s->flags & SEC_GROUP) != 0)
      {
	groups++;
	EXPECT_NE (s->flags & SEC_LINK_ONCE, 0u) << "COMDAT group";
      }
  EXPECT_EQ (groups, 3);
  EXPECT_EQ (mirt_elf_group_name (abfd, mirt_get_section_by_name (abfd,
								  ".text")),
	     nullptr);
  mirt_close (abfd);
}

/* A group entry past the section count keeps a null entry, with one
   message, and the file still opens.  */
TEST (ElfSections, GroupWithBadEntry)
{
  tiny_elf e;
  std::vector<uint8_t> grp (12, 0);
  put_le (grp, 0, GRP_COMDAT, 4);
  put_le (grp, 4, 2, 4);
  put_le (grp, 8, 999, 4);
  std::vector<uint8_t> sym (48, 0);
  put_le (sym, 24, 1, 4);  /* name "sig" */
  sym[28] = ELF_ST_INFO (STB_GLOBAL, STT_NOTYPE);
  put_le (sym, 30, 2, 2);
  std::vector<uint8_t> str = { 0, 's', 'i', 'g', 0 };
  e.sections = {
    { ".group", SHT_GROUP, 0, grp, 3, 1, 4, 4 },
    { ".text.sig", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR | SHF_GROUP,
      std::vector<uint8_t> (4, 0x90) },
    { ".symtab", SHT_SYMTAB, 0, sym, 4, 1, 24, 8 },
    { ".strtab", SHT_STRTAB, 0, str },
  };
  message_capture cap;
  mirt *abfd = open_bytes (e.build ());
  ASSERT_NE (abfd, nullptr);
  EXPECT_TRUE (cap.saw ("invalid entry in SHT_GROUP section [1]"));
  asection *t = mirt_get_section_by_name (abfd, ".text.sig");
  ASSERT_NE (t, nullptr);
  EXPECT_STREQ (mirt_elf_group_name (abfd, t), "sig");
  mirt_close (abfd);
}

TEST (ElfSections, StringLookupsAreChecked)
{
  tiny_elf e;
  std::vector<uint8_t> bad = { 'a', 'b', 'c' };  /* no terminating 0 */
  std::vector<uint8_t> good = { 0, 'x', 0 };
  std::vector<uint8_t> os = { 0, 'o', 's', 0 };
  e.sections = {
    { ".data", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, { 1, 2, 3, 4 } },
    { ".badstr", SHT_STRTAB, 0, bad },
    { ".goodstr", SHT_STRTAB, 0, good },
    { ".osstr", SHT_LOOS + 5, 0, os },
  };
  mirt *abfd = open_bytes (e.build ());
  ASSERT_NE (abfd, nullptr);
  message_capture cap;
  EXPECT_STREQ (mirt_elf_string_from_elf_section (abfd, 3, 1), "x");
  EXPECT_STREQ (mirt_elf_string_from_elf_section (abfd, 3, 0), "");
  EXPECT_EQ (mirt_elf_string_from_elf_section (abfd, 3, 3), nullptr);
  EXPECT_TRUE (cap.saw ("invalid string offset 3 >= 3"));
  EXPECT_EQ (mirt_elf_string_from_elf_section (abfd, 2, 1), nullptr);
  EXPECT_TRUE (cap.saw ("string table is corrupt"));
  EXPECT_EQ (mirt_elf_string_from_elf_section (abfd, 1, 1), nullptr);
  EXPECT_TRUE (cap.saw ("non-string section (number 1)"));
  /* Types of the OS range are accepted as string sections.  */
  EXPECT_STREQ (mirt_elf_string_from_elf_section (abfd, 4, 1), "os");
  EXPECT_EQ (mirt_elf_string_from_elf_section (abfd, 99, 1), nullptr);
  mirt_close (abfd);
}

TEST (ElfSections, IndexMapping)
{
  mirt *abfd = open_object (fixture ("basic.o"));
  ASSERT_NE (abfd, nullptr);
  for (asection *s = abfd->sections; s != nullptr; s = s->next)
    {
      unsigned int idx = _mirt_elf_section_from_mirt_section (abfd, s);
      EXPECT_EQ (mirt_section_from_elf_index (abfd, idx), s) << s->name;
    }
  EXPECT_EQ (_mirt_elf_section_from_mirt_section (abfd, mirt_abs_section_ptr),
	     SHN_ABS);
  EXPECT_EQ (_mirt_elf_section_from_mirt_section (abfd, mirt_und_section_ptr),
	     SHN_UNDEF);
  EXPECT_EQ (_mirt_elf_section_from_mirt_section (abfd, mirt_com_section_ptr),
	     SHN_COMMON);
  EXPECT_EQ (mirt_section_from_elf_index (abfd, 100000), nullptr);
  EXPECT_EQ (mirt_elf_get_default_section_type (SEC_ALLOC), SHT_NOBITS);
  EXPECT_EQ (mirt_elf_get_default_section_type (SEC_ALLOC | SEC_LOAD),
	     SHT_PROGBITS);
  mirt_close (abfd);
}

TEST (ElfSections, LargeContentsAreMappedAndReleased)
{
  mirt *abfd = open_object (fixture ("basic-exe"));
  ASSERT_NE (abfd, nullptr);
  EXPECT_EQ (mirt_get_arch_size (abfd), 64);
  mirt_close (abfd);

  abfd = open_object ("/lib/x86_64-linux-gnu/libc.so.6");
  if (abfd == nullptr)
    GTEST_SKIP () << "no libc.so.6 here";
  asection *text = mirt_get_section_by_name (abfd, ".text");
  ASSERT_NE (text, nullptr);
  ASSERT_GT (text->size, (mirt_size_type) _mirt_minimum_mmap_size);
  uint8_t *mapped = nullptr;
  ASSERT_TRUE (_mirt_elf_mmap_section_contents (abfd, text, &mapped));
  ASSERT_NE (mapped, nullptr);
  std::vector<uint8_t> head (64);
  text->mmapped_p = 0;
  uint8_t *saved = text->contents;
  text->contents = nullptr;
  ASSERT_TRUE (mirt_get_section_contents (abfd, text, head.data (),
					  (mirt_file_ptr) text->size - 64, 64));
  text->contents = saved;
  text->mmapped_p = get_elf_backend_data (abfd)->use_mmap;
  EXPECT_EQ (memcmp (head.data (), mapped + text->size - 64, 64), 0);
  _mirt_elf_munmap_section_contents (text, mapped);
  EXPECT_EQ (text->contents, nullptr);
  EXPECT_FALSE (text->mmapped_p);
  mirt_close (abfd);
}

} // namespace
