/* Synthetic "name@plt" symbols of x86 executables and shared objects,
   checked against fixtures linked in every PLT form and cross-checked
   with an independent disassembler; and what corrupted PLTs give.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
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

/* Helpers reading the LLVM tools' listings, one whitespace-separated
   field at a time.  */

/* Whether TEXT is a non-empty run of hex digits; its value in *VALUE.  */
bool
hex_field (const std::string &text, uint64_t *value)
{
  if (text.empty ()
      || text.find_first_not_of ("0123456789abcdef") != std::string::npos)
    return false;
  *value = std::stoull (text, nullptr, 16);
  return true;
}

std::vector<std::string>
fields_of (const std::string &line)
{
  std::istringstream in (line);
  std::vector<std::string> out;
  for (std::string f; in >> f;)
    out.push_back (f);
  return out;
}

bool
ends_with (const std::string &s, const char *suffix)
{
  size_t n = strlen (suffix);
  return s.size () >= n && s.compare (s.size () - n, n, suffix) == 0;
}

/* The address and the operand of an indirect jump in a disassembly
   line "ADDR: [bnd ]jmp... *OPERAND [# COMMENT]"; false for any other
   line.  */
bool
indirect_jump (const std::string &line, uint64_t *at, std::string *operand,
	       std::string *comment)
{
  size_t colon = line.find (':');
  if (colon == std::string::npos)
    return false;
  std::vector<std::string> head = fields_of (line.substr (0, colon));
  if (head.size () != 1 || !hex_field (head[0], at))
    return false;
  std::string rest = line.substr (colon + 1);
  size_t hash = rest.find ('#');
  *comment = hash == std::string::npos ? "" : rest.substr (hash + 1);
  std::vector<std::string> f = fields_of (rest.substr (0, hash));
  size_t i = 0;
  if (i < f.size () && f[i] == "bnd")
    ++i;
  if (i + 2 != f.size () || f[i].compare (0, 3, "jmp") != 0
      || f[i + 1][0] != '*')
    return false;
  *operand = f[i + 1].substr (1);
  return true;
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

  /* Section header lines: "[ N] NAME TYPE ADDR OFF SIZE ES ...".  */
  struct sec_info { uint64_t addr, entsize; };
  std::map<std::string, sec_info> sections;
  std::istringstream ss (secs);
  for (std::string line; std::getline (ss, line);)
    {
      size_t bracket = line.find (']');
      if (bracket == std::string::npos)
	continue;
      std::vector<std::string> f = fields_of (line.substr (bracket + 1));
      sec_info si;
      uint64_t ignored;
      if (f.size () >= 6 && hex_field (f[2], &si.addr)
	  && hex_field (f[3], &ignored) && hex_field (f[4], &ignored)
	  && hex_field (f[5], &si.entsize))
	sections[f[0]] = si;
    }

  /* Relocation lines: "OFFSET INFO TYPE VALUE NAME[@VERSION] ...".  */
  std::map<uint64_t, std::string> slot_name;
  std::istringstream rs (rels);
  for (std::string line; std::getline (rs, line);)
    {
      std::vector<std::string> f = fields_of (line);
      uint64_t slot, ignored;
      if (f.size () >= 5 && hex_field (f[0], &slot)
	  && hex_field (f[1], &ignored) && f[2].compare (0, 2, "R_") == 0
	  && (ends_with (f[2], "_GLOB_DAT") || ends_with (f[2], "_JUMP_SLOT"))
	  && hex_field (f[3], &ignored))
	slot_name[slot] = f[4].substr (0, f[4].find ('@'));
    }

  uint64_t got_base = sections.count (".got.plt") ? sections[".got.plt"].addr
			: sections.count (".got") ? sections[".got"].addr : 0;
  const std::string section_intro = "Disassembly of section ";
  std::string cur;
  std::istringstream ds (dis);
  for (std::string line; std::getline (ds, line);)
    {
      if (line.compare (0, section_intro.size (), section_intro) == 0)
	{
	  cur = line.substr (section_intro.size ());
	  cur = cur.substr (0, cur.find (':'));
	  continue;
	}
      if (cur == ".plt")
	{
	  /* Labels: "ADDR <NAME@plt>:".  */
	  std::vector<std::string> f = fields_of (line);
	  uint64_t addr;
	  if (f.size () == 2 && hex_field (f[0], &addr) && f[1][0] == '<'
	      && ends_with (f[1], "@plt>:"))
	    names[addr] = f[1].substr (1, f[1].size () - 3);
	  continue;
	}
      uint64_t at, slot;
      std::string operand, comment;
      if (!indirect_jump (line, &at, &operand, &comment))
	continue;
      std::vector<std::string> c = fields_of (comment);
      if (!i386 && ends_with (operand, "(%rip)") && !c.empty ()
	  && c[0].compare (0, 2, "0x") == 0
	  && hex_field (c[0].substr (2), &slot))
	;
      else if (i386 && ends_with (operand, "(%ebx)"))
	{
	  std::string disp = operand.substr (0, operand.size () - 6);
	  size_t digits = disp[0] == '-' ? 1 : 0;
	  if (disp.size () == digits
	      || disp.find_first_not_of ("0123456789", digits)
		   != std::string::npos)
	    continue;
	  slot = (got_base + std::stoll (disp)) & 0xffffffff;
	}
      else if (i386 && comment.empty () && operand.compare (0, 2, "0x") == 0
	       && hex_field (operand.substr (2), &slot))
	;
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
  if (std::string (c.fixture).rfind ("x32", 0) == 0 && !KIV_PLT_HAVE_X32)
    GTEST_SKIP () << "no x32 toolchain";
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
    form_case{ "x32.so", false, { ".plt", ".plt.got" }, nullptr,
	       { "ext_one@plt", "ext_two@plt" } },
    form_case{ "x32-ibt.so", false, { ".plt.sec", ".plt.got" }, ".plt",
	       { "ext_one@plt", "ext_two@plt" } },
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
    /* A lazy PLT needs its first entry and one more; that one entry then
       gives one symbol.  */
    { "first entry and one", "lazy-exe", ".plt", true, 0, 8, 32, true },
    { "first entry alone", "lazy-exe", ".plt", true, 0, 8, 16, false },
    /* i386 links pad the 12-byte first entry to 16: entries are whole
       16-byte slots after it.  */
    { "i386 first entry and one", "i386-exe", ".plt", true, 0, 4, 32, true },
    { "i386 partial second slot", "i386-exe", ".plt", true, 0, 4, 28,
      false },
    { "i386 short of one entry", "i386-exe", ".plt", true, 0, 4, 20, false },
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

namespace {

/* A back end whose PLT entries follow one 16-byte first entry in the
   order of the PLT relocations, as the x86 lazy PLTs do: the generic
   maker must then agree with the x86 one on ".plt".  */
mirt_vma
entry_after_header (mirt_vma i, const asection *plt, const arelent *)
{
  return plt->vma + (i + 1) * 16;
}

mirt_vma
all_but_second (mirt_vma i, const asection *plt, const arelent *rel)
{
  return i == 1 ? (mirt_vma) -1 : entry_after_header (i, plt, rel);
}

struct generic_maker_vector
{
  elf_backend_data bed;
  mirt_target vec;

  generic_maker_vector (const mirt_target *base,
			mirt_vma (*val) (mirt_vma, const asection *,
					 const arelent *))
  {
    bed = *static_cast<const elf_backend_data *> (base->backend_data);
    bed.plt_sym_val = val;
    vec = *base;
    vec.backend_data = &bed;
    vec.get_synthetic_symtab = _mirt_elf_get_synthetic_symtab;
  }
};

/* The symbols the generic maker gives for PATH when its vector computes
   entries with VAL.  */
std::vector<synth_sym>
generic_synthetic (const std::string &path,
		   mirt_vma (*val) (mirt_vma, const asection *,
				    const arelent *),
		   long *count)
{
  mirt *abfd = x86test::open_as (path, mirt_object);
  if (abfd == nullptr)
    return {};
  generic_maker_vector v (abfd->target, val);
  const mirt_target *real = abfd->target;
  abfd->target = &v.vec;
  std::vector<synth_sym> r = synthetic (abfd, count);
  abfd->target = real;
  mirt_close (abfd);
  return r;
}

std::vector<synth_sym>
in_section (const std::vector<synth_sym> &syms, const char *sec)
{
  std::vector<synth_sym> r;
  for (const synth_sym &s : syms)
    if (s.section == sec)
      r.push_back (s);
  return r;
}

bool
operator== (const synth_sym &a, const synth_sym &b)
{
  return a.name == b.name && a.section == b.section && a.addr == b.addr;
}

TEST (GenericPltMaker, AgreesWithTheX86MakerOnLazyPlts)
{
  for (const char *f : { "lazy-exe", "lazy.so", "i386-exe", "i386.so" })
    {
      SCOPED_TRACE (f);
      if (f[0] == 'i' && !x86test::have_m32 ())
	continue;
      long x86_count, generic_count;
      std::vector<synth_sym> x86
	= in_section (synthetic_of (plt_fixture (f), &x86_count), ".plt");
      std::vector<synth_sym> generic
	= generic_synthetic (plt_fixture (f), entry_after_header,
			     &generic_count);
      ASSERT_GT (generic_count, 0);
      EXPECT_TRUE (generic == x86);
    }
}

TEST (GenericPltMaker, SkipsEntriesWithoutAddressAndNamesAddends)
{
  std::string path = plt_fixture ("lazy-exe");
  long all_count, count;
  std::vector<synth_sym> all
    = generic_synthetic (path, entry_after_header, &all_count);
  ASSERT_GE (all_count, 3);

  std::vector<synth_sym> some = generic_synthetic (path, all_but_second,
						   &count);
  ASSERT_EQ (count, all_count - 1);
  EXPECT_TRUE (some[0] == all[0]);
  EXPECT_TRUE (some[1] == all[2]);

  /* An addend on the third PLT relocation shows in its name.  */
  mirt *abfd = x86test::open_as (path, mirt_object);
  ASSERT_NE (abfd, nullptr);
  asection *relplt = mirt_get_section_by_name (abfd, ".rela.plt");
  ASSERT_NE (relplt, nullptr);
  uint64_t addend_at = elf_section_data (relplt)->this_hdr.sh_offset
		       + 2 * 24 + 16;
  mirt_close (abfd);
  std::string copy = x86test::patched_copy (path, addend_at, 8, 8);
  std::vector<synth_sym> patched
    = generic_synthetic (copy, entry_after_header, &count);
  remove (copy.c_str ());
  ASSERT_EQ (count, all_count);
  std::string base = all[2].name.substr (0, all[2].name.size () - 4);
  EXPECT_EQ (patched[2].name, base + "+0x8@plt");
  EXPECT_EQ (patched[2].addr, all[2].addr);
}

TEST (GenericPltMaker, RelocatableObjectAndNoHookGetNone)
{
  long count = -5;
  std::vector<synth_sym> syms
    = generic_synthetic (plt_fixture ("plt-calls.o"), entry_after_header,
			 &count);
  EXPECT_EQ (count, 0);
  /* Without the hook the maker declines.  */
  syms = generic_synthetic (plt_fixture ("lazy-exe"), nullptr, &count);
  EXPECT_EQ (count, 0);
  EXPECT_TRUE (syms.empty ());
}

} // namespace

namespace {

std::vector<uint8_t>
file_bytes (const std::string &path)
{
  std::vector<uint8_t> v;
  FILE *f = fopen (path.c_str (), "rb");
  if (f == nullptr)
    return v;
  uint8_t buf[65536];
  size_t n;
  while ((n = fread (buf, 1, sizeof buf, f)) > 0)
    v.insert (v.end (), buf, buf + n);
  fclose (f);
  return v;
}

/* Random bytes in the PLT sections, mostly where recognition looks:
   whatever the bytes, the makers end with a count and no crash, and
   every symbol they make is an "@plt" symbol of a PLT section.  */
TEST (PltSymbols, RandomPltBytesNeverCrash)
{
  uint32_t seed = 12345;
  auto next = [&seed] () {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const char *f : { "lazy-exe", "ibt.so", "noplt-exe", "i386.so",
			 "i386-ibt-pie" })
    {
      SCOPED_TRACE (f);
      if (f[0] == 'i' && f[1] == '3' && !x86test::have_m32 ())
	continue;
      std::string path = plt_fixture (f);
      std::vector<uint8_t> orig = file_bytes (path);
      ASSERT_FALSE (orig.empty ());
      std::vector<std::pair<uint64_t, uint64_t>> spans;
      for (const char *sec : { ".plt", ".plt.got", ".plt.sec" })
	{
	  uint64_t contents, size_field, size;
	  mirt *probe = mirt_openr (path.c_str (), nullptr);
	  bool present = probe != nullptr && mirt_check_format (probe, mirt_object)
			 && mirt_get_section_by_name (probe, sec) != nullptr;
	  if (probe != nullptr)
	    mirt_close (probe);
	  if (present && section_offsets (path, sec, &contents, &size_field,
					  &size) && size > 0)
	    spans.push_back ({ contents, size });
	}
      ASSERT_FALSE (spans.empty ());
      for (int iter = 0; iter < 60; iter++)
	{
	  std::vector<uint8_t> bytes = orig;
	  for (int k = 0; k < 4; k++)
	    {
	      const auto &sp = spans[next () % spans.size ()];
	      uint64_t range = (next () & 1) != 0 && sp.second > 32 ? 32
								   : sp.second;
	      bytes[sp.first + next () % range] = (uint8_t) next ();
	    }
	  std::string copy = x86test::write_temp (bytes);
	  mirt *abfd = mirt_openr (copy.c_str (), nullptr);
	  ASSERT_NE (abfd, nullptr);
	  ASSERT_TRUE (mirt_check_format (abfd, mirt_object));
	  long count;
	  std::vector<synth_sym> syms = synthetic (abfd, &count);
	  mirt_close (abfd);
	  remove (copy.c_str ());
	  EXPECT_GE (count, -1);
	  for (const synth_sym &s : syms)
	    {
	      EXPECT_EQ (s.section.compare (0, 4, ".plt"), 0) << s.section;
	      EXPECT_EQ (s.name.compare (s.name.size () - 4, 4, "@plt"), 0)
		<< s.name;
	    }
	}
    }
}

} // namespace

namespace {

/* File offset of the addend of the dynamic relocation of type TYPE whose
   symbol is NAME, from the relocation sections of PATH.  */
bool
dynamic_addend_offset (const std::string &path, const char *name,
		       unsigned int type, uint64_t *offset)
{
  mirt *abfd = x86test::open_as (path, mirt_object);
  if (abfd == nullptr)
    return false;
  long dynsize = mirt_get_dynamic_symtab_upper_bound (abfd);
  std::vector<asymbol *> dyn (dynsize / sizeof (asymbol *));
  mirt_canonicalize_dynamic_symtab (abfd, dyn.data ());
  long relsize = mirt_get_dynamic_reloc_upper_bound (abfd);
  std::vector<arelent *> rels (relsize / sizeof (arelent *));
  long n = mirt_canonicalize_dynamic_reloc (abfd, rels.data (), dyn.data ());
  bool found = false;
  for (asection *sec = abfd->sections; sec != nullptr && !found;
       sec = sec->next)
    for (long i = 0; i < n && !found; i++)
      {
	const arelent *r = rels[i];
	if (r->howto != nullptr && r->howto->type == type
	    && strcmp ((*r->sym_slot)->name, name) == 0
	    && sec->relocation != nullptr && r >= sec->relocation
	    && r < sec->relocation + sec->size / 24)
	  {
	    *offset = elf_section_data (sec)->this_hdr.sh_offset
		      + (uint64_t) (r - sec->relocation) * 24 + 16;
	    found = true;
	  }
      }
  mirt_close (abfd);
  return found;
}

/* A GOT slot's addend shows in the name of a ".plt.got" entry; the
   addend of a JUMP_SLOT relocation (which some links set to the entry's
   own address) does not.  */
TEST (PltSymbols, AddendsInNames)
{
  std::string path = plt_fixture ("lazy.so");
  long count;
  std::vector<synth_sym> plain = synthetic_of (path, &count);
  ASSERT_GT (count, 0);
  std::map<uint64_t, std::string> by_addr;
  for (const synth_sym &s : plain)
    by_addr[s.addr] = s.name;

  const struct
  {
    const char *symbol;
    unsigned int type;
    uint64_t addend;
    const char *name;
  } cases[] = {
    { "puts", 6 /* GLOB_DAT */, 0x10, "puts+0x10@plt" },
    { "strlen", 7 /* JUMP_SLOT */, 0x1030, "strlen@plt" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.symbol);
      uint64_t at;
      ASSERT_TRUE (dynamic_addend_offset (path, c.symbol, c.type, &at));
      std::string copy = x86test::patched_copy (path, at, 8, c.addend);
      std::vector<synth_sym> patched = synthetic_of (copy, &count);
      remove (copy.c_str ());
      ASSERT_EQ (patched.size (), plain.size ());
      bool seen = false;
      for (const synth_sym &s : patched)
	if (s.name == c.name)
	  {
	    seen = true;
	    EXPECT_EQ (by_addr[s.addr], std::string (c.symbol) + "@plt");
	  }
      EXPECT_TRUE (seen) << c.name;
    }
}

} // namespace
