// Source lines from .stab/.stabstr sections of an in-memory handle.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "mirt/mirt.h"
#include "mirt/symbols.h"

namespace {

mirt_target
make_stub_vector ()
{
  mirt_target v{};
  v.name = "stabs-test";
  v.byteorder = MIRT_ENDIAN_LITTLE;
  v.header_byteorder = MIRT_ENDIAN_LITTLE;
  _mirt_init_stub_target (&v);
  return v;
}

const mirt_target stub_vec = make_stub_vector ();

// Relocations of the .stab section, served by the vector below.
std::vector<arelent> stab_relocs;

long
reloc_bound (mirt *, asection *)
{
  return (stab_relocs.size () + 1) * sizeof (arelent *);
}

long
reloc_canonicalize (mirt *, asection *, arelent **out, asymbol **)
{
  for (size_t i = 0; i < stab_relocs.size (); i++)
    out[i] = &stab_relocs[i];
  out[stab_relocs.size ()] = nullptr;
  return stab_relocs.size ();
}

mirt_target
make_reloc_vector ()
{
  mirt_target v = make_stub_vector ();
  v.get_reloc_upper_bound = reloc_bound;
  v.canonicalize_reloc = reloc_canonicalize;
  return v;
}

const mirt_target reloc_vec = make_reloc_vector ();

struct stab
{
  uint32_t strx;
  uint8_t type;
  uint16_t desc;
  uint32_t value;
};

std::vector<uint8_t>
encode (const std::vector<stab> &stabs)
{
  std::vector<uint8_t> out (stabs.size () * 12);
  for (size_t i = 0; i < stabs.size (); i++)
    {
      uint8_t *p = &out[i * 12];
      mirt_putl32 (stabs[i].strx, p);
      p[4] = stabs[i].type;
      p[5] = 0;
      mirt_putl16 (stabs[i].desc, p + 6);
      mirt_putl32 (stabs[i].value, p + 8);
    }
  return out;
}

struct StabsTest : ::testing::Test
{
  mirt *abfd = nullptr;
  void *cache = nullptr;
  std::vector<uint8_t> stab_bytes;
  std::string strings;
  asection *text = nullptr;

  void SetUp () override
  {
    abfd = _mirt_allocate_handle ();
    ASSERT_NE (abfd, nullptr);
    abfd->target = &stub_vec;
    abfd->format = mirt_object;
    abfd->direction = read_direction;
    abfd->filename = "prog";
    text = mirt_make_section_with_flags (abfd, ".text", SEC_CODE | SEC_HAS_CONTENTS);
    ASSERT_NE (text, nullptr);
  }

  void TearDown () override
  {
    _mirt_stabs_lookup_free (abfd, &cache);
    abfd->filename = nullptr;
    mirt_close (abfd);
  }

  asection *stab_section = nullptr;

  void add_stabs (const std::vector<stab> &stabs, const std::string &strs)
  {
    stab_bytes = encode (stabs);
    strings = strs;
    uint32_t flags = SEC_HAS_CONTENTS | SEC_IN_MEMORY | SEC_DEBUGGING;
    asection *s = mirt_make_section_with_flags (abfd, ".stab", flags);
    asection *t = mirt_make_section_with_flags (abfd, ".stabstr", flags);
    ASSERT_TRUE (s && t);
    s->size = stab_bytes.size ();
    s->contents = stab_bytes.data ();
    stab_section = s;
    t->size = strings.size ();
    t->contents = reinterpret_cast<uint8_t *> (&strings[0]);
  }

  struct result
  {
    bool ok;
    bool found;
    std::string file;
    std::string function;
    unsigned int line;
  };

  result lookup (uint64_t offset)
  {
    result r{};
    const char *file = nullptr, *fn = nullptr;
    r.ok = _mirt_stabs_line_lookup (abfd, nullptr, text, offset, &r.found, &file, &fn,
				    &r.line, &cache);
    r.file = file ? file : "(none)";
    r.function = fn ? fn : "(none)";
    return r;
  }
};

// Strings: "" 0, "/src/" 1, "main.c" 7, "main:F1" 14, "helper:f1" 22,
// "inc.h" 32.
const char program_strings[] = "\0/src/\0main.c\0main:F1\0helper:f1\0inc.h";

std::vector<stab>
program_stabs ()
{
  return {
    {0, 0x00, 0, sizeof program_strings},
    {1, 0x64, 0, 0x100},
    {7, 0x64, 0, 0x100},
    {14, 0x24, 0, 0x100},
    {0, 0x44, 10, 0x0},
    {0, 0x44, 11, 0x8},
    {32, 0x84, 0, 0x10c},
    {0, 0x44, 3, 0xc},
    {0, 0x44, 12, 0x10},
    {7, 0x84, 0, 0x110},
    {22, 0x24, 0, 0x200},
    {0, 0x44, 20, 0x0},
    {0, 0x44, 21, 0x4},
    {0, 0x64, 0, 0x300},
  };
}

TEST_F (StabsTest, FindsFunctionFileAndLine)
{
  add_stabs (program_stabs (), std::string (program_strings, sizeof program_strings));
  struct Case
  {
    uint64_t offset;
    bool found;
    const char *file, *function;
    unsigned int line;
  } cases[] = {
    // Below the first function: nothing, but no failure either.
    {0x50, false, "prog", "(none)", 0},
    {0x108, true, "/src/main.c", "main", 11},
    {0x10c, true, "/src/inc.h", "main", 3},
    {0x204, true, "/src/main.c", "helper", 21},
    {0x200, true, "/src/main.c", "helper", 20},
    {0x104, true, "/src/main.c", "main", 10},
  };
  for (const Case &c : cases)
    {
      result r = lookup (c.offset);
      EXPECT_TRUE (r.ok) << std::hex << c.offset;
      EXPECT_EQ (r.found, c.found) << std::hex << c.offset;
      EXPECT_EQ (r.file, c.file) << std::hex << c.offset;
      EXPECT_EQ (r.function, c.function) << std::hex << c.offset;
      EXPECT_EQ (r.line, c.line) << std::hex << c.offset;
    }
}

TEST_F (StabsTest, NoStabSections)
{
  result r = lookup (0x100);
  EXPECT_TRUE (r.ok);
  EXPECT_FALSE (r.found);
  r = lookup (0x100);
  EXPECT_TRUE (r.ok);
  EXPECT_FALSE (r.found);
}

TEST_F (StabsTest, StringIndexesOutsideTheStringsGiveNoName)
{
  const char strs[] = "\0f:F1";
  add_stabs ({{0, 0x00, 0, sizeof strs},
	      {5000, 0x64, 0, 0x100},
	      {1, 0x24, 0, 0x100},
	      {0, 0x44, 7, 0x0},
	      {4000000000u, 0x84, 0, 0x100},
	      {0, 0x44, 8, 0x4},
	      {0, 0x64, 0, 0x200}},
	     std::string (strs, sizeof strs));
  result r = lookup (0x104);
  EXPECT_TRUE (r.ok);
  EXPECT_TRUE (r.found);
  EXPECT_EQ (r.file, "(none)");
  EXPECT_EQ (r.function, "f");
  EXPECT_EQ (r.line, 8u);
}

TEST_F (StabsTest, EmptyStabSectionsFindNothing)
{
  add_stabs ({}, std::string ("\0", 1));
  result r = lookup (0);
  EXPECT_FALSE (r.ok);
  EXPECT_FALSE (r.found);
  r = lookup (0);
  EXPECT_TRUE (r.ok);
  EXPECT_FALSE (r.found);
}

std::vector<std::string> messages;

void
record_message (const char *fmt, va_list)
{
  messages.push_back (fmt);
}

// In a relocatable object the function addresses in .stab are relocated
// against their section before the index is built.
TEST_F (StabsTest, RelocatableObjectsRelocateTheStabs)
{
  const char strs[] = "\0f:F1";
  add_stabs ({{0, 0x00, 0, sizeof strs},
	      {1, 0x24, 0, 0x10},
	      {0, 0x44, 5, 0x0},
	      {0, 0x44, 6, 0x4},
	      {0, 0x64, 0, 0}},
	     std::string (strs, sizeof strs));
  abfd->target = &reloc_vec;
  stab_section->flags |= SEC_RELOC;

  asection code{};
  code.vma = 0x4000;
  mirt_symbol sym{};
  sym.section = &code;
  sym.value = 0x100;
  static mirt_symbol *slot;
  slot = &sym;
  static reloc_howto_type abs32{};
  abs32.size = 4;
  abs32.bitsize = 32;
  abs32.addend_mask = abs32.field_mask = 0xffffffff;
  // The value field of the function stab (entry 1, offset 8).
  stab_relocs = {{&slot, 12 + 8, 0, &abs32}};

  result r = lookup (0x4114);
  EXPECT_TRUE (r.ok);
  EXPECT_TRUE (r.found);
  EXPECT_EQ (r.function, "f");
  EXPECT_EQ (r.line, 6u);
  stab_relocs.clear ();
}

TEST_F (StabsTest, UnsupportedStabRelocationIsReported)
{
  const char strs[] = "\0f:F1";
  add_stabs ({{0, 0x00, 0, sizeof strs}, {1, 0x24, 0, 0x10}, {0, 0x44, 5, 0x0}},
	     std::string (strs, sizeof strs));
  abfd->target = &reloc_vec;
  stab_section->flags |= SEC_RELOC;
  static mirt_symbol sym{};
  sym.section = mirt_abs_section_ptr;
  static mirt_symbol *slot = &sym;
  static reloc_howto_type pcrel{};
  pcrel.size = 4;
  pcrel.bitsize = 32;
  pcrel.pc_relative = 1;
  pcrel.field_mask = 0xffffffff;
  static reloc_howto_type past_end{};
  past_end = pcrel;
  past_end.pc_relative = 0;

  for (const reloc_howto_type *howto : {&pcrel, &past_end})
    {
      stab_relocs = {{&slot, howto == &past_end ? 33u : 20u, 0, howto}};
      messages.clear ();
      mirt_error_handler_type old = mirt_set_error_handler (record_message);
      mirt_set_error (mirt_error_no_error);
      result r = lookup (0x10);
      mirt_set_error_handler (old);
      EXPECT_FALSE (r.ok);
      EXPECT_EQ (mirt_get_error (), mirt_error_invalid_operation);
      EXPECT_EQ (messages, std::vector<std::string>{"unsupported .stab relocation"});
      _mirt_stabs_lookup_free (abfd, &cache);
      cache = nullptr;
    }
  stab_relocs.clear ();
}

} // namespace
