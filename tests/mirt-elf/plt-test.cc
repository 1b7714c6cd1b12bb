/* Synthetic "name@plt" symbols of x86 executables and shared objects,
   checked against fixtures linked in every PLT form and cross-checked
   with an independent disassembler; and what corrupted PLTs give.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "mirt/elf-mirt.h"
#include "mirt/mirt.h"
#include "mirt/reloc.h"
#include "mirt/section.h"
#include "mirt/symbols.h"
#include "tests/mirt-elf/x86-test-util.h"

namespace {

std::string
plt_fixture (const char *name)
{
  return std::string (KIV_PLT_FIXTURE_DIR) + "/" + name;
}

struct synth_sym
{
  std::string name;
  std::string section;
  uint64_t addr;
};

/* The synthetic symbols of ABFD; *COUNT gets the operation's result.  */
std::vector<synth_sym>
synthetic (mirt *abfd, long *count)
{
  std::vector<synth_sym> out;
  *count = 0;
  long dynsize = mirt_get_dynamic_symtab_upper_bound (abfd);
  std::vector<asymbol *> dyn (dynsize > 0 ? dynsize / sizeof (asymbol *) : 1);
  long ndyn = dynsize > 0 ? mirt_canonicalize_dynamic_symtab (abfd, dyn.data ())
			  : 0;
  asymbol *ret = nullptr;
  *count = mirt_get_synthetic_symtab (abfd, 0, nullptr, ndyn, dyn.data (),
				      &ret);
  for (long i = 0; i < *count; i++)
    {
      EXPECT_NE (ret[i].flags & SYM_SYNTHETIC, 0u);
      out.push_back ({ ret[i].name, ret[i].section->name,
		       ret[i].section->vma + ret[i].value });
    }
  if (*count <= 0)
    {
      EXPECT_EQ (ret, nullptr);
    }
  free (ret);
  return out;
}

std::vector<synth_sym>
synthetic_of (const std::string &path, long *count)
{
  mirt *abfd = x86test::open_as (path, mirt_object);
  if (abfd == nullptr)
    return {};
  std::vector<synth_sym> r = synthetic (abfd, count);
  mirt_close (abfd);
  return r;
}

std::string
run (const std::string &cmd)
{
  std::string out;
  FILE *f = popen ((cmd + " 2>/dev/null").c_str (), "r");
  if (f == nullptr)
    return out;
  char buf[4096];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, f)) > 0)
    out.append (buf, n);
  if (pclose (f) != 0)
    out.clear ();
  return out;
}

/* What the LLVM tools say each PLT entry calls: the disassembler's
   "<name@plt>" labels of lazy entries, and for the other PLT sections
   the GOT slot each entry's jump reads, named by the dynamic relocation
   of that slot.  Address -> name@plt; empty when the tools are absent.  */
std::map<uint64_t, std::string>
llvm_plt_names (const std::string &path, bool i386)
{
  std::map<uint64_t, std::string> names;
  std::string dis = run ("llvm-objdump -d --no-show-raw-insn -j .plt "
			 "-j .plt.got -j .plt.sec '" + path + "'");
  std::string secs = run ("llvm-readelf -S -W '" + path + "'");
  std::string rels = run ("llvm-readelf -r -W '" + path + "'");
  if (dis.empty () || secs.empty () || rels.empty ())
    return names;

  struct sec_info { uint64_t addr, entsize; };
  std::map<std::string, sec_info> sections;
  std::regex sec_re (R"(\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+[0-9a-f]+\s+([0-9a-f]+))");
  std::smatch m;
  for (std::sregex_iterator it (secs.begin (), secs.end (), sec_re), end;
       it != end; ++it)
    sections[(*it)[1]] = { std::stoull ((*it)[2], nullptr, 16),
			   std::stoull ((*it)[3], nullptr, 16) };

  std::map<uint64_t, std::string> slot_name;
  std::regex rel_re (R"(^\s*([0-9a-f]+)\s+[0-9a-f]+\s+R_\S+_(?:GLOB_DAT|JUMP_SLOT)\s+[0-9a-f]+\s+([^@\s]+))");
  std::istringstream rs (rels);
  for (std::string line; std::getline (rs, line);)
    if (std::regex_search (line, m, rel_re))
      slot_name[std::stoull (m[1], nullptr, 16)] = m[2];

  uint64_t got_base = sections.count (".got.plt") ? sections[".got.plt"].addr
			: sections.count (".got") ? sections[".got"].addr : 0;
  std::regex label_re (R"(^([0-9a-f]+) <(.+@plt)>:)");
  std::regex sect_re (R"(^Disassembly of section (\S+):)");
  std::regex rip_re (R"(^\s*([0-9a-f]+):\s+(?:bnd\s+)?jmp\w*\s+\*.*# 0x([0-9a-f]+))");
  std::regex ebx_re (R"(^\s*([0-9a-f]+):\s+jmp\w*\s+\*(-?\d+)\(%ebx\))");
  std::regex abs_re (R"(^\s*([0-9a-f]+):\s+jmp\w*\s+\*0x([0-9a-f]+)\s*$)");
  std::string cur;
  std::istringstream ds (dis);
  for (std::string line; std::getline (ds, line);)
    {
      if (std::regex_search (line, m, sect_re))
	{
	  cur = m[1];
	  continue;
	}
      if (cur == ".plt")
	{
	  if (std::regex_search (line, m, label_re))
	    names[std::stoull (m[1], nullptr, 16)] = m[2];
	  continue;
	}
      uint64_t at, slot;
      if (!i386 && std::regex_search (line, m, rip_re))
	at = std::stoull (m[1], nullptr, 16),
	slot = std::stoull (m[2], nullptr, 16);
      else if (i386 && std::regex_search (line, m, ebx_re))
	at = std::stoull (m[1], nullptr, 16),
	slot = (got_base + std::stoll (m[2])) & 0xffffffff;
      else if (i386 && std::regex_search (line, m, abs_re))
	at = std::stoull (m[1], nullptr, 16),
	slot = std::stoull (m[2], nullptr, 16);
      else
	continue;
      const sec_info &si = sections[cur];
      if (si.entsize == 0 || slot_name.count (slot) == 0)
	continue;
      uint64_t entry = si.addr + (at - si.addr) / si.entsize * si.entsize;
      names.emplace (entry, slot_name[slot] + "@plt");
    }
  return names;
}

struct form_case
{
  const char *fixture;
  bool i386;
  /* Sections that must hold symbols, and one that must hold none.  */
  std::vector<std::string> with_symbols;
  const char *without;
  std::vector<std::string> must_name;
};

class PltForms : public ::testing::TestWithParam<form_case>
{
};

TEST_P (PltForms, NamesAndAddressesMatchTheDisassembler)
{
  const form_case &c = GetParam ();
  if (c.i386 && !x86test::have_m32 ())
    GTEST_SKIP () << "no -m32 toolchain";
  std::string path = plt_fixture (c.fixture);
  long count;
  std::vector<synth_sym> syms = synthetic_of (path, &count);
  ASSERT_GT (count, 0) << path;

  std::set<std::string> secs, names;
  std::set<uint64_t> addrs;
  for (const synth_sym &s : syms)
    {
      secs.insert (s.section);
      names.insert (s.name);
      EXPECT_TRUE (addrs.insert (s.addr).second)
	<< "two symbols at 0x" << std::hex << s.addr;
      EXPECT_EQ (s.name.size () > 4
		 && s.name.compare (s.name.size () - 4, 4, "@plt") == 0,
		 true) << s.name;
    }
  for (const std::string &sec : c.with_symbols)
    EXPECT_TRUE (secs.count (sec)) << sec;
  if (c.without != nullptr)
    {
      EXPECT_FALSE (secs.count (c.without)) << c.without;
    }
  for (const std::string &n : c.must_name)
    EXPECT_TRUE (names.count (n)) << n;

  std::map<uint64_t, std::string> llvm = llvm_plt_names (path, c.i386);
  if (llvm.empty ())
    GTEST_SKIP () << "LLVM tools unavailable";
  std::map<uint64_t, std::string> ours;
  for (const synth_sym &s : syms)
    ours[s.addr] = s.name;
  EXPECT_EQ (ours, llvm);
}

INSTANTIATE_TEST_SUITE_P (
  Fixtures, PltForms,
  ::testing::Values (
    form_case{ "lazy-exe", false, { ".plt" }, ".plt.got",
	       { "puts@plt", "strlen@plt", "snprintf@plt", "atoi@plt" } },
    form_case{ "lazy.so", false, { ".plt", ".plt.got" }, nullptr,
	       { "puts@plt", "strlen@plt" } },
    form_case{ "ibt-now-exe", false, { ".plt.sec", ".plt.got" }, ".plt",
	       { "puts@plt", "strlen@plt" } },
    form_case{ "ibt.so", false, { ".plt.sec", ".plt.got" }, ".plt",
	       { "puts@plt", "atoi@plt" } },
    form_case{ "noplt-exe", false, { ".plt.got" }, ".plt", {} },
    form_case{ "i386-exe", true, { ".plt" }, nullptr,
	       { "puts@plt", "strlen@plt" } },
    form_case{ "i386.so", true, { ".plt", ".plt.got" }, nullptr,
	       { "puts@plt", "strlen@plt" } },
    form_case{ "i386-ibt-pie", true, { ".plt.sec", ".plt.got" }, ".plt",
	       { "puts@plt", "strlen@plt" } }),
  [] (const ::testing::TestParamInfo<form_case> &info) {
    std::string n = info.param.fixture;
    for (char &ch : n)
      if (!isalnum ((unsigned char) ch))
	ch = '_';
    return n;
  });

TEST (PltSymbols, RelocatableObjectGetsNone)
{
  long count = -5;
  std::vector<synth_sym> syms = synthetic_of (plt_fixture ("plt-calls.o"),
					      &count);
  EXPECT_EQ (count, 0);
  EXPECT_TRUE (syms.empty ());
}

/* File offsets of a section's contents and of its header's sh_size.  */
bool
section_offsets (const std::string &path, const char *name,
		 uint64_t *contents, uint64_t *size_field, uint64_t *size)
{
  mirt *abfd = x86test::open_as (path, mirt_object);
  if (abfd == nullptr)
    return false;
  asection *sec = mirt_get_section_by_name (abfd, name);
  bool ok = sec != nullptr;
  if (ok)
    {
      const mirt_elf_section_data *esd = elf_section_data (sec);
      const Elf_Internal_Ehdr *eh = elf_elfheader (abfd);
      *contents = esd->this_hdr.sh_offset;
      *size = esd->this_hdr.sh_size;
      /* sh_size follows name, type, flags, addr and offset.  */
      bool c64 = eh->e_ident[EI_CLASS] == ELFCLASS64;
      *size_field = eh->e_shoff + (uint64_t) esd->this_idx * eh->e_shentsize
		    + (c64 ? 32 : 20);
    }
  mirt_close (abfd);
  return ok;
}

struct corruption
{
  const char *what;
  const char *fixture;
  const char *section;
  /* Patch at the contents (+offset) or at the header's size field.  */
  bool at_size;
  uint64_t offset;
  size_t bytes;
  uint64_t value;
  /* Whether some symbols must survive.  */
  bool some_left;
};

TEST (PltSymbols, CorruptedPltsGiveNoSymbolsRatherThanACrash)
{
  const corruption cases[] = {
    /* A first entry no form starts with: the lazy PLT is not recognised
       and nothing else holds entries.  */
    { "unknown first entry", "lazy-exe", ".plt", false, 0, 8,
      0xcccccccccccccccc, false },
    /* The first lazy entry's displacement points far from any GOT slot:
       that entry is dropped, the others stay.  */
    { "wild displacement", "lazy-exe", ".plt", false, 18, 4, 0x7ffffff0,
      true },
    /* A section size past the end of the file cannot be read.  */
    { "size past the file", "lazy-exe", ".plt", true, 0, 8,
      0x7fffffffffff, false },
    /* A size that is not whole entries: the partial entry is ignored.  */
    { "partial entry", "ibt.so", ".plt.sec", true, 0, 8, 0x13, true },
    { "i386 size past the file", "i386.so", ".plt.got", true, 0, 4,
      0x7fffffff, true },
  };
  for (const corruption &c : cases)
    {
      SCOPED_TRACE (c.what);
      if (std::string (c.fixture).rfind ("i386", 0) == 0
	  && !x86test::have_m32 ())
	continue;
      std::string path = plt_fixture (c.fixture);
      uint64_t contents, size_field, size;
      ASSERT_TRUE (section_offsets (path, c.section, &contents, &size_field,
				    &size));
      std::string copy = x86test::patched_copy (
	path, c.at_size ? size_field : contents + c.offset, c.bytes, c.value);
      long good_count;
      synthetic_of (path, &good_count);
      mirt *abfd = mirt_openr (copy.c_str (), nullptr);
      ASSERT_NE (abfd, nullptr);
      /* Only PLT bytes changed: the file must still be recognised.  */
      if (!mirt_check_format (abfd, mirt_object))
	{
	  ADD_FAILURE () << copy;
	  mirt_close (abfd);
	  continue;
	}
      long count;
      synthetic (abfd, &count);
      mirt_close (abfd);
      if (c.some_left)
	{
	  EXPECT_GT (count, 0);
	  EXPECT_LT (count, good_count);
	}
      else
	{
	  EXPECT_LE (count, 0);
	}
      remove (copy.c_str ());
    }
}

} // namespace
