/* The lowest layer of the DWARF reader: LEB128 numbers, initial lengths,
   unit headers and abbreviation tables, on real files built here (checked
   against llvm-dwarfdump) and on malformed bytes.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "debugger/dwarf2/abbrev.h"
#include "debugger/dwarf2/comp-unit-head.h"
#include "debugger/dwarf2/leb.h"
#include "debugger/dwarf2/section.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "kivsupport/common-exceptions.h"
#include "mirt/format.h"
#include "mirt/section.h"

namespace {

/* An opened fixture and its DWARF sections.  */

struct fixture
{
  explicit fixture (const char *name)
  {
    path = std::string (DWARF_FIXTURE_DIR) + "/" + name;
    abfd = kiv_mirt_open (path.c_str (), nullptr);
    if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
      return;
    info = section (".debug_info");
    abbrev = section (".debug_abbrev");
  }

  dwarf2_section_info section (const char *name)
  {
    dwarf2_section_info s {};
    asection *sect = mirt_get_section_by_name (abfd.get (), name);
    if (sect != nullptr)
      {
	s.s.section = sect;
	s.size = sect->size;
	/* Executables' debug sections need no relocation: no objfile
	   is needed to read them.  */
	s.read (nullptr);
      }
    return s;
  }

  std::string path;
  kiv_mirt_ref_ptr abfd;
  dwarf2_section_info info {};
  dwarf2_section_info abbrev {};
};

/* A unit header as llvm-dwarfdump prints it.  */

struct dumped_unit
{
  uint64_t offset, length;
  bool dwarf64;
  unsigned version, addr_size;
  uint64_t abbrev_offset;
};

/* The unit headers of PATH per llvm-dwarfdump, or nothing when the tool
   is missing.  */

bool
dump_units (const std::string &path, std::vector<dumped_unit> *units)
{
  std::string cmd = "llvm-dwarfdump --debug-info '" + path
		    + "' 2>/dev/null";
  FILE *f = popen (cmd.c_str (), "r");
  if (f == nullptr)
    return false;

  std::regex header (R"(^(0x[0-9a-f]+): (?:Compile|Type|Skeleton|Split)?[ A-Za-z]*Unit: length = (0x[0-9a-f]+), format = (DWARF32|DWARF64), version = (0x[0-9a-f]+),.* abbr_offset = (0x[0-9a-f]+), addr_size = (0x[0-9a-f]+))");
  char line[4096];
  bool any_output = false;
  while (fgets (line, sizeof line, f) != nullptr)
    {
      any_output = true;
      std::cmatch m;
      if (std::regex_search (line, m, header))
	units->push_back ({ std::stoull (m[1], nullptr, 16),
			    std::stoull (m[2], nullptr, 16),
			    m[3] == "DWARF64",
			    (unsigned) std::stoul (m[4], nullptr, 16),
			    (unsigned) std::stoul (m[6], nullptr, 16),
			    std::stoull (m[5], nullptr, 16) });
    }
  return pclose (f) == 0 && any_output;
}

class UnitHeaderTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P (UnitHeaderTest, AgreesWithLlvmDwarfdump)
{
  fixture fx (GetParam ());
  if (fx.abfd == nullptr)
    GTEST_SKIP () << "fixture " << GetParam () << " was not built";
  ASSERT_NE (fx.info.buffer, nullptr);

  std::vector<dumped_unit> expected;
  if (!dump_units (fx.path, &expected))
    GTEST_SKIP () << "llvm-dwarfdump is not installed";
  ASSERT_FALSE (expected.empty ());

  const kiv_byte *p = fx.info.buffer;
  size_t i = 0;
  while (p < fx.info.buffer + fx.info.size)
    {
      comp_unit_head header {};
      const kiv_byte *first_die
	= read_and_check_comp_unit_head (nullptr, &header, &fx.info,
					 &fx.abbrev, p, rcuh_kind::COMPILE);
      ASSERT_LT (i, expected.size ());
      const dumped_unit &want = expected[i];
      EXPECT_EQ ((uint64_t) header.sect_off, want.offset);
      EXPECT_EQ (header.get_length_without_initial (), want.length);
      EXPECT_EQ (header.initial_length_size == 12, want.dwarf64);
      EXPECT_EQ (header.offset_size, want.dwarf64 ? 8u : 4u);
      EXPECT_EQ (header.version, want.version);
      EXPECT_EQ (header.addr_size, want.addr_size);
      EXPECT_EQ ((uint64_t) header.abbrev_sect_off, want.abbrev_offset);
      EXPECT_EQ (first_die - p, (ptrdiff_t) header.first_die_cu_offset);

      /* The unit's first DIE is its unit DIE.  */
      abbrev_table_up table = abbrev_table::read (&fx.abbrev,
						  header.abbrev_sect_off);
      unsigned int bytes_read;
      unsigned int code = read_unsigned_leb128 (fx.abfd.get (), first_die,
						fx.info.buffer + fx.info.size,
						&bytes_read);
      const abbrev_info *abbrev = table->lookup_abbrev (code);
      ASSERT_NE (abbrev, nullptr);
      EXPECT_EQ (abbrev->tag, DW_TAG_compile_unit);
      EXPECT_TRUE (abbrev->has_children);

      p += header.get_length_with_initial ();
      ++i;
    }
  EXPECT_EQ (i, expected.size ());
}

INSTANTIATE_TEST_SUITE_P (Fixtures, UnitHeaderTest,
			  ::testing::Values ("gcc-dwarf4", "gcc-dwarf5",
					     "gcc-dwarf5-64", "clang-dwarf4",
					     "clang-dwarf5"));

/* A section record over BYTES, owned by the section NAME of FX's file
   (for byte order and messages).  */

dwarf2_section_info
synthetic (fixture &fx, const char *name, const std::vector<kiv_byte> &bytes)
{
  dwarf2_section_info s {};
  s.s.section = mirt_get_section_by_name (fx.abfd.get (), name);
  s.buffer = bytes.data ();
  s.size = bytes.size ();
  s.readin = true;
  return s;
}

class MalformedDwarfTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    fx = std::make_unique<fixture> ("gcc-dwarf5");
    if (fx->abfd == nullptr)
      GTEST_SKIP () << "fixture gcc-dwarf5 was not built";
  }

  /* The message of the error that reading a header of BYTES throws, or
     "" when none is thrown.  */
  std::string header_error (const std::vector<kiv_byte> &bytes,
			    const std::vector<kiv_byte> &abbrev_bytes
			      = { 0 })
  {
    dwarf2_section_info info = synthetic (*fx, ".debug_info", bytes);
    dwarf2_section_info abbrev = synthetic (*fx, ".debug_abbrev",
					    abbrev_bytes);
    comp_unit_head header {};
    try
      {
	read_and_check_comp_unit_head (nullptr, &header, &info, &abbrev,
				       info.buffer, rcuh_kind::COMPILE);
      }
    catch (const kiv_exception_error &e)
      {
	return e.what ();
      }
    return "";
  }

  std::unique_ptr<fixture> fx;
};

TEST_F (MalformedDwarfTest, HeaderErrors)
{
  /* Version 7.  */
  EXPECT_NE (header_error ({ 7, 0, 0, 0, 7, 0, 1, 8, 0, 0, 0, 0 })
	       .find ("wrong version in compilation unit header (is 7"),
	     std::string::npos);

  /* A unit type that does not exist.  */
  EXPECT_NE (header_error ({ 8, 0, 0, 0, 5, 0, 0x77, 8, 0, 0, 0, 0 })
	       .find ("wrong unit_type in compilation unit header (is 0x77"),
	     std::string::npos);

  /* A length that runs past the section, by one byte.  */
  EXPECT_NE (header_error ({ 9, 0, 0, 0, 5, 0, 1, 8, 0, 0, 0, 0 })
	       .find ("bad length (0x9)"),
	     std::string::npos);
  /* Exactly to the end is fine.  */
  EXPECT_EQ (header_error ({ 9, 0, 0, 0, 5, 0, 1, 8, 0, 0, 0, 0, 0 }), "");

  /* An abbreviation offset at the end of the abbreviation section.  */
  EXPECT_NE (header_error ({ 8, 0, 0, 0, 5, 0, 1, 8, 1, 0, 0, 0 }, { 0 })
	       .find ("bad offset (0x1)"),
	     std::string::npos);

  /* Address sizes the reader cannot read an address of.  */
  for (kiv_byte size : { 0, 1, 3, 16 })
    EXPECT_NE (header_error ({ 9, 0, 0, 0, 5, 0, 1, size, 0, 0, 0, 0, 0 })
		 .find ("bad address size (" + std::to_string (size) + ")"),
	       std::string::npos) << (int) size;
  EXPECT_EQ (header_error ({ 9, 0, 0, 0, 5, 0, 1, 4, 0, 0, 0, 0, 0 }), "");

  /* A header cut short, and a DWARF64 length cut short.  */
  EXPECT_NE (header_error ({ 8, 0, 0, 0, 5 }), "");
  EXPECT_NE (header_error ({ 0xff, 0xff, 0xff, 0xff, 1, 0 }), "");
}

TEST_F (MalformedDwarfTest, AbbreviationFacts)
{
  /* Code 1: a structure with children and attributes data1,
     sibling/ref4, strx2.  Code 2: the same without children.  Code 3:
     a variable whose sibling follows a strp.  Then the end.  */
  std::vector<kiv_byte> bytes = {
    1, DW_TAG_structure_type, 1,
      DW_AT_byte_size, DW_FORM_data1,
      DW_AT_sibling, DW_FORM_ref4,
      DW_AT_name, DW_FORM_strx2,
      0, 0,
    2, DW_TAG_structure_type, 0,
      DW_AT_byte_size, DW_FORM_data1,
      DW_AT_sibling, DW_FORM_ref4,
      DW_AT_name, DW_FORM_strx2,
      0, 0,
    3, DW_TAG_variable, 1,
      DW_AT_name, DW_FORM_strp,
      DW_AT_sibling, DW_FORM_ref4,
      DW_AT_const_value, DW_FORM_implicit_const, 0x7f,
      0, 0,
    0,
  };
  dwarf2_section_info s = synthetic (*fx, ".debug_abbrev", bytes);
  abbrev_table_up table = abbrev_table::read (&s, sect_offset (0));

  const abbrev_info *a1 = table->lookup_abbrev (1);
  ASSERT_NE (a1, nullptr);
  EXPECT_EQ (a1->size_if_constant, 7);
  EXPECT_EQ (a1->sibling_offset, 1);
  EXPECT_TRUE (a1->interesting);
  EXPECT_EQ (a1->num_attrs, 3);

  const abbrev_info *a2 = table->lookup_abbrev (2);
  ASSERT_NE (a2, nullptr);
  EXPECT_EQ (a2->sibling_offset, (unsigned short) -1);
  /* Named, no children: interesting by its tag.  */
  EXPECT_TRUE (a2->interesting);

  const abbrev_info *a3 = table->lookup_abbrev (3);
  ASSERT_NE (a3, nullptr);
  EXPECT_EQ (a3->size_if_constant, 0);
  EXPECT_EQ (a3->sibling_offset, (unsigned short) -1);
  EXPECT_EQ (a3->attrs[2].implicit_const, -1);

  EXPECT_EQ (table->lookup_abbrev (4), nullptr);
}

TEST_F (MalformedDwarfTest, AbbreviationTableRunningOffTheSection)
{
  /* Cut inside an attribute list, inside a LEB128, and at a missing end
     code.  */
  std::vector<std::vector<kiv_byte>> cases = {
    { 1, DW_TAG_variable, 0, DW_AT_name },
    { 1, 0x80 },
    { 1, DW_TAG_variable, 0, 0, 0 },
  };
  for (const auto &bytes : cases)
    {
      dwarf2_section_info s = synthetic (*fx, ".debug_abbrev", bytes);
      EXPECT_THROW (abbrev_table::read (&s, sect_offset (0)),
		    kiv_exception_error);
    }

  /* An offset past the section.  */
  std::vector<kiv_byte> one = { 0 };
  dwarf2_section_info s = synthetic (*fx, ".debug_abbrev", one);
  EXPECT_THROW (abbrev_table::read (&s, sect_offset (5)), kiv_exception_error);
}

TEST_F (MalformedDwarfTest, Leb128)
{
  struct { std::vector<kiv_byte> bytes; uint64_t u; int64_t s; unsigned n; }
  cases[] = {
    { { 0x02 }, 2, 2, 1 },
    { { 0x7f }, 127, -1, 1 },
    { { 0x3f }, 63, 63, 1 },
    { { 0x80, 0x01 }, 128, 128, 2 },
    { { 0xe5, 0x8e, 0x26 }, 624485, 624485, 3 },
    { { 0xc0, 0xbb, 0x78 }, 1973696, -123456, 3 },
    /* Ten bytes of all ones: every bit set.  */
    { { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01 },
      ~(uint64_t) 0, -1, 10 },
  };
  mirt *abfd = fx->abfd.get ();
  for (const auto &c : cases)
    {
      unsigned int n;
      const kiv_byte *b = c.bytes.data (), *e = b + c.bytes.size ();
      EXPECT_EQ (read_unsigned_leb128 (abfd, b, e, &n), c.u);
      EXPECT_EQ (n, c.n);
      EXPECT_EQ (read_signed_leb128 (abfd, b, e, &n), c.s);
      EXPECT_EQ (n, c.n);
    }

  /* A number whose last byte still says "more" runs off the data.  */
  std::vector<kiv_byte> cut = { 0x80, 0x80 };
  unsigned int n;
  EXPECT_THROW (read_unsigned_leb128 (abfd, cut.data (),
				      cut.data () + cut.size (), &n),
		kiv_exception_error);
  EXPECT_THROW (read_signed_leb128 (abfd, cut.data (),
				    cut.data () + cut.size (), &n),
		kiv_exception_error);
}

TEST_F (MalformedDwarfTest, InitialLengths)
{
  mirt *abfd = fx->abfd.get ();
  unsigned int n;

  std::vector<kiv_byte> plain = { 0x10, 0, 0, 0 };
  EXPECT_EQ (read_initial_length (abfd, plain.data (),
				  plain.data () + plain.size (), &n), 0x10u);
  EXPECT_EQ (n, 4u);

  std::vector<kiv_byte> dwarf64 = { 0xff, 0xff, 0xff, 0xff,
				    0x20, 0, 0, 0, 0, 0, 0, 0 };
  EXPECT_EQ (read_initial_length (abfd, dwarf64.data (),
				  dwarf64.data () + dwarf64.size (), &n),
	     0x20u);
  EXPECT_EQ (n, 12u);

  /* Four zero bytes: an 8-byte length from the same place.  */
  std::vector<kiv_byte> zero_form = { 0, 0, 0, 0, 1, 0, 0, 0 };
  EXPECT_EQ (read_initial_length (abfd, zero_form.data (),
				  zero_form.data () + zero_form.size (), &n),
	     (uint64_t) 1 << 32);
  EXPECT_EQ (n, 8u);
}

TEST (DwarfNamesTest, KnownAndUnknownCodes)
{
  EXPECT_STREQ (dwarf_tag_name (DW_TAG_subprogram), "DW_TAG_subprogram");
  EXPECT_STREQ (dwarf_attr_name (0x2000), "DW_AT_HP_block_index");
  EXPECT_STREQ (dwarf_form_name (DW_FORM_strx1), "DW_FORM_strx1");
  EXPECT_STREQ (dwarf_tag_name (0x3fff), "DW_TAG_<unknown: 16383>");
  EXPECT_STREQ (dwarf_unit_type_name (DW_UT_type), "DW_UT_type");
  EXPECT_STREQ (dwarf_bool_name (2), "TRUE");
  EXPECT_STREQ (dwarf_bool_name (0), "FALSE");
}

} // namespace
