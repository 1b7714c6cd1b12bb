/* Segments: the sections made from program headers, the note walk over
   PT_NOTE segments of executables (their build id), and a cross-check of
   this machine's programs against llvm-readelf.  */

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "mirt/elf-notes.h"
#include "x86-test-util.h"

using namespace x86test;

namespace {

struct segment
{
  uint32_t type, flags;
  uint64_t offset, vaddr, filesz, memsz, align;
};

/* A little-endian x86-64 core whose only contents are its program
   headers, so that every segment becomes sections.  */
std::string
core_with_segments (const std::vector<segment> &segs, size_t file_size)
{
  std::vector<uint8_t> f (64 + 56 * segs.size (), 0);
  f[0] = 0x7f, f[1] = 'E', f[2] = 'L', f[3] = 'F';
  f[4] = 2, f[5] = 1, f[6] = 1;
  put16 (f, 16, 4);
  put16 (f, 18, 62);
  put32 (f, 20, 1);
  put64 (f, 32, 64);
  put16 (f, 52, 64);
  put16 (f, 54, 56);
  put16 (f, 56, segs.size ());
  for (size_t i = 0; i < segs.size (); i++)
    {
      size_t p = 64 + 56 * i;
      put32 (f, p, segs[i].type);
      put32 (f, p + 4, segs[i].flags);
      put64 (f, p + 8, segs[i].offset);
      put64 (f, p + 16, segs[i].vaddr);
      put64 (f, p + 24, segs[i].vaddr);
      put64 (f, p + 32, segs[i].filesz);
      put64 (f, p + 40, segs[i].memsz);
      put64 (f, p + 48, segs[i].align);
    }
  if (f.size () < file_size)
    f.resize (file_size);
  return write_temp (f);
}

TEST (Segments, SectionsFromProgramHeaders)
{
  std::vector<segment> segs = {
    { PT_NOTE, PF_R, 0, 0, 0, 0, 4 },	/* Empty: no section.  */
    { PT_LOAD, PF_R | PF_X, 0x1000, 0x400000, 0x1000, 0x1000, 0x1000 },
    { PT_LOAD, PF_R | PF_W, 0x2000, 0x601000, 0x1000, 0x3000, 24 },
    { PT_TLS, PF_R, 0x2000, 0x601000, 0x10, 0x20, 8 },
    { PT_GNU_STACK, PF_R | PF_W, 0, 0, 0, 0, 16 },
    { PT_GNU_RELRO, PF_R, 0x2000, 0x601000, 0x100, 0x100, 1 },
  };
  mirt *abfd = open_as (core_with_segments (segs, 0x3000), mirt_core);
  ASSERT_NE (abfd, nullptr);

  std::vector<std::string> names = section_names (abfd);
  std::vector<std::string> expected
    = { "load1", "load2a", "load2b", "proc3a", "proc3b", "relro5" };
  EXPECT_EQ (names, expected);

  asection *text = mirt_get_section_by_name (abfd, "load1");
  EXPECT_EQ (text->vma, 0x400000u);
  EXPECT_EQ (text->size, 0x1000u);
  EXPECT_EQ (text->filepos, 0x1000);
  EXPECT_EQ (text->flags, SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD | SEC_CODE
			    | SEC_READONLY);
  EXPECT_EQ (text->alignment_power, 12u);

  asection *data = mirt_get_section_by_name (abfd, "load2a");
  asection *bss = mirt_get_section_by_name (abfd, "load2b");
  EXPECT_EQ (data->size, 0x1000u);
  EXPECT_EQ (data->flags, SEC_HAS_CONTENTS | SEC_ALLOC | SEC_LOAD);
  /* Alignment 24 is rounded up to 32.  */
  EXPECT_EQ (data->alignment_power, 5u);
  EXPECT_EQ (bss->vma, 0x602000u);
  EXPECT_EQ (bss->size, 0x2000u);
  EXPECT_EQ (bss->filepos, 0x3000);
  EXPECT_EQ (bss->flags, (uint32_t) SEC_ALLOC);
  /* The tail's address is 0x2000-aligned, more than the segment's 24:
     the segment's alignment wins.  */
  EXPECT_EQ (bss->alignment_power, 5u);
  EXPECT_EQ (mirt_get_section_by_name (abfd, "proc3b")->size, 0x10u);
  mirt_close (abfd);
}

/* The "Build ID:" line of llvm-readelf -n, or empty.  */
std::string
llvm_build_id (const std::string &path)
{
  std::string cmd = "llvm-readelf -n '" + path + "' 2>/dev/null";
  FILE *p = popen (cmd.c_str (), "r");
  if (p == nullptr)
    return "";
  char line[512];
  std::string id;
  while (fgets (line, sizeof line, p) != nullptr)
    {
      const char *at = strstr (line, "Build ID: ");
      if (at != nullptr)
	{
	  id = at + strlen ("Build ID: ");
	  while (!id.empty () && (id.back () == '\n' || id.back () == ' '))
	    id.pop_back ();
	}
    }
  pclose (p);
  return id;
}

std::string
hex (const mirt_build_id *id)
{
  std::string out;
  char buf[3];
  for (uint64_t i = 0; i < id->size; i++)
    {
      snprintf (buf, sizeof buf, "%02x", id->data[i]);
      out += buf;
    }
  return out;
}

class ExecutableNotes : public ::testing::TestWithParam<const char *>
{
};

TEST_P (ExecutableNotes, BuildIdFromTheNoteSegment)
{
  if (strstr (GetParam (), "i386") != nullptr && !have_m32 ())
    GTEST_SKIP () << "no 32-bit programs on this system";
  std::string path = fixture (GetParam ());
  mirt *abfd = open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  abfd->build_id = nullptr;

  /* Walk the PT_NOTE segments the way core files' segments are
     walked.  */
  Elf_Internal_Ehdr *ehdr = elf_elfheader (abfd);
  Elf_Internal_Phdr *phdrs = elf_tdata (abfd)->phdr;
  ASSERT_NE (phdrs, nullptr);
  bool saw_note = false;
  for (unsigned int i = 0; i < ehdr->e_phnum; i++)
    if (phdrs[i].p_type == PT_NOTE)
      {
	saw_note = true;
	EXPECT_TRUE (elf_read_notes (abfd, phdrs[i].p_offset,
				     phdrs[i].p_filesz, phdrs[i].p_align));
      }
  ASSERT_TRUE (saw_note);
  ASSERT_NE (abfd->build_id, nullptr);
  EXPECT_EQ (abfd->build_id->size, 20u);
  std::string expected = llvm_build_id (path);
  if (!expected.empty ())
    {
      EXPECT_EQ (hex (abfd->build_id), expected);
    }
  mirt_close (abfd);
}

INSTANTIATE_TEST_SUITE_P (Programs, ExecutableNotes,
			  ::testing::Values ("crasher-x86-64", "crasher-i386"),
			  [] (const ::testing::TestParamInfo<const char *> &i) {
			    return std::string (strstr (i.param, "i386")
						? "i386" : "x86_64");
			  });

TEST (Notes, ObjectNotesAreWalkedOnlyWhenWellFormed)
{
  mirt *abfd = open_as (fixture ("crasher-x86-64"), mirt_object);
  ASSERT_NE (abfd, nullptr);
  std::vector<uint8_t> id1 = { 1, 2, 3, 4 }, id2 = { 9, 8, 7 };
  std::vector<uint8_t> two = note_bytes ("GNU", NT_GNU_BUILD_ID, id1);
  std::vector<uint8_t> second = note_bytes ("GNU", NT_GNU_BUILD_ID, id2);
  two.insert (two.end (), second.begin (), second.end ());

  /* A later build id replaces an earlier one.  */
  std::vector<char> buf (two.begin (), two.end ());
  EXPECT_TRUE (_mirt_elf_parse_notes (abfd, buf.data (), buf.size (), 0, 4));
  ASSERT_NE (abfd->build_id, nullptr);
  EXPECT_EQ (hex (abfd->build_id), "090807");

  /* An empty build id, a name running past the end, a descriptor running
     past the end, stray bytes and an alignment of 16 all fail.  */
  std::vector<uint8_t> empty = note_bytes ("GNU", NT_GNU_BUILD_ID, {});
  std::vector<uint8_t> long_name = note_bytes ("GNU", 1, {});
  put32 (long_name, 0, 200);
  std::vector<uint8_t> long_desc = note_bytes ("GNU", 1, { 1, 2, 3, 4 });
  put32 (long_desc, 4, 8);
  std::vector<uint8_t> stray = note_bytes ("GNU", 1, {});
  stray.insert (stray.end (), { 0, 0, 0, 0 });
  for (const auto &bad : { empty, long_name, long_desc, stray })
    {
      std::vector<char> b (bad.begin (), bad.end ());
      EXPECT_FALSE (_mirt_elf_parse_notes (abfd, b.data (), b.size (), 0, 4));
    }
  std::vector<char> ok (second.begin (), second.end ());
  EXPECT_FALSE (_mirt_elf_parse_notes (abfd, ok.data (), ok.size (), 0, 16));
  EXPECT_TRUE (_mirt_elf_parse_notes (abfd, ok.data (), 0, 0, 8));
  mirt_close (abfd);
}

/* One row of llvm-readelf's program-header table.  */
std::map<std::string, uint32_t> llvm_type_names = {
  { "NULL", PT_NULL },	       { "LOAD", PT_LOAD },
  { "DYNAMIC", PT_DYNAMIC },   { "INTERP", PT_INTERP },
  { "NOTE", PT_NOTE },	       { "SHLIB", PT_SHLIB },
  { "PHDR", PT_PHDR },	       { "TLS", PT_TLS },
  { "GNU_EH_FRAME", PT_GNU_EH_FRAME }, { "GNU_STACK", PT_GNU_STACK },
  { "GNU_RELRO", PT_GNU_RELRO },	{ "GNU_PROPERTY", PT_GNU_PROPERTY },
};

bool
llvm_segments (const std::string &path, std::vector<segment> *out,
	       std::vector<uint64_t> *paddrs)
{
  std::string cmd = "llvm-readelf -l --wide '" + path + "' 2>/dev/null";
  FILE *p = popen (cmd.c_str (), "r");
  if (p == nullptr)
    return false;
  char line[1024];
  bool in_table = false;
  while (fgets (line, sizeof line, p) != nullptr)
    {
      std::istringstream in (line);
      std::string type;
      in >> type;
      if (type == "Type")
	{
	  in_table = true;
	  continue;
	}
      if (!in_table)
	continue;
      if (type.empty () || type == "Section")
	break;
      if (type[0] == '[')
	continue;
      auto known = llvm_type_names.find (type);
      if (known == llvm_type_names.end ())
	continue;
      segment s{};
      uint64_t paddr;
      std::string flags;
      in >> std::hex >> s.offset >> s.vaddr >> paddr >> s.filesz >> s.memsz;
      /* The flag column has spaces in it ("R E").  */
      std::string rest;
      std::getline (in, rest);
      size_t x = rest.rfind ("0x");
      s.align = std::stoull (rest.substr (x), nullptr, 16);
      flags = rest.substr (0, x);
      s.type = known->second;
      s.flags = (flags.find ('R') != std::string::npos ? PF_R : 0)
		| (flags.find ('W') != std::string::npos ? PF_W : 0)
		| (flags.find ('E') != std::string::npos ? PF_X : 0);
      out->push_back (s);
      paddrs->push_back (paddr);
    }
  return pclose (p) == 0 && in_table;
}

bool
is_elf (const std::string &path)
{
  std::ifstream in (path, std::ios::binary);
  char magic[4] = {};
  in.read (magic, 4);
  return in && memcmp (magic, "\177ELF", 4) == 0;
}

TEST (Segments, AgreeWithLlvmReadelfOnInstalledPrograms)
{
  if (system ("llvm-readelf --version >/dev/null 2>&1") != 0)
    GTEST_SKIP () << "llvm-readelf is not installed";
  std::vector<std::string> programs;
  if (DIR *d = opendir ("/usr/bin"))
    {
      while (struct dirent *e = readdir (d))
	programs.push_back (std::string ("/usr/bin/") + e->d_name);
      closedir (d);
    }
  std::sort (programs.begin (), programs.end ());
  programs.push_back (fixture ("crasher-x86-64"));
  if (have_m32 ())
    programs.push_back (fixture ("crasher-i386"));

  int checked = 0;
  for (size_t i = 0; i < programs.size () && checked < 40; i++)
    {
      const std::string &path = programs[i];
      if (!is_elf (path))
	continue;
      std::vector<segment> expected;
      std::vector<uint64_t> paddrs;
      if (!llvm_segments (path, &expected, &paddrs))
	continue;
      mirt *abfd = open_as (path, mirt_object);
      if (abfd == nullptr)
	continue;
      checked++;
      SCOPED_TRACE (path);
      Elf_Internal_Phdr *phdrs = elf_tdata (abfd)->phdr;
      unsigned int n = elf_elfheader (abfd)->e_phnum;
      std::vector<const Elf_Internal_Phdr *> known;
      for (unsigned int j = 0; j < n; j++)
	for (const auto &t : llvm_type_names)
	  if (t.second == phdrs[j].p_type)
	    known.push_back (&phdrs[j]);
      ASSERT_EQ (known.size (), expected.size ());
      for (size_t j = 0; j < expected.size (); j++)
	{
	  const Elf_Internal_Phdr &h = *known[j];
	  const segment &s = expected[j];
	  EXPECT_EQ (h.p_type, s.type) << "segment " << j;
	  EXPECT_EQ (h.p_offset, s.offset) << "segment " << j;
	  EXPECT_EQ (h.p_vaddr, s.vaddr) << "segment " << j;
	  EXPECT_EQ (h.p_paddr, paddrs[j]) << "segment " << j;
	  EXPECT_EQ (h.p_filesz, s.filesz) << "segment " << j;
	  EXPECT_EQ (h.p_memsz, s.memsz) << "segment " << j;
	  EXPECT_EQ (h.p_flags, s.flags) << "segment " << j;
	  EXPECT_EQ (h.p_align, s.align) << "segment " << j;
	}

      /* The sections a loadable segment becomes cover it exactly.  */
      for (unsigned int j = 0; j < n; j++)
	{
	  if (phdrs[j].p_type != PT_LOAD)
	    continue;
	  ASSERT_TRUE (_mirt_elf_make_section_from_phdr (abfd, &phdrs[j],
							 (int) j, "seg"));
	  std::string base = "seg" + std::to_string (j);
	  bool split = phdrs[j].p_filesz > 0
		       && phdrs[j].p_memsz > phdrs[j].p_filesz;
	  asection *file_part = mirt_get_section_by_name (
	    abfd, (base + (split ? "a" : "")).c_str ());
	  ASSERT_NE (file_part, nullptr);
	  EXPECT_EQ (file_part->vma, phdrs[j].p_vaddr);
	  EXPECT_EQ (file_part->filepos, (mirt_file_ptr) phdrs[j].p_offset);
	  uint64_t total = file_part->size;
	  if (split)
	    total += mirt_get_section_by_name (abfd, (base + "b").c_str ())
		       ->size;
	  EXPECT_EQ (total, phdrs[j].p_memsz);
	}
      mirt_close (abfd);
    }
  EXPECT_GT (checked, 10);
}

} // namespace
