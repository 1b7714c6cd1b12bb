/* Reading the DIEs of real units: the per-file and per-objfile state,
   the unit list, the reader of a unit's top DIE, and the values of every
   attribute form that gcc and clang emit.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "debugger/dwarf2/die.h"
#include "debugger/dwarf2/line-header.h"
#include "debugger/dwarf2/read.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "mirt/format.h"

namespace {

/* An objfile of the fixture NAME, with DWARF state.  */

struct dwarf_objfile
{
  explicit dwarf_objfile (const char *name)
  {
    if (current_program_space == nullptr)
      current_program_space = new program_space (new_address_space ());

    std::string path = std::string (DWARF_FIXTURE_DIR) + "/" + name;
    kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr);
    if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
      return;
    objfile = objfile::make (abfd, path.c_str (), 0);
    has_dwarf = dwarf2_initialize_objfile (objfile, nullptr, true);
    per_objfile = get_dwarf2_per_objfile (objfile);
  }

  ~dwarf_objfile ()
  {
    if (objfile != nullptr)
      objfile->unlink ();
  }

  struct objfile *objfile = nullptr;
  bool has_dwarf = false;
  dwarf2_per_objfile *per_objfile = nullptr;
};

/* What the walk of one unit found: the names of the DIEs of each tag,
   and the unit DIE's attributes as text.  */

struct unit_contents
{
  std::map<unsigned, std::set<std::string>> names_by_tag;
  std::string unit_name, producer;
  uint64_t language = 0;
  bool has_low_pc = false;
  int depth_at_end = 0;
};

unit_contents
walk_unit (dwarf2_per_objfile *per_objfile, dwarf2_per_cu_data *per_cu)
{
  unit_contents result;
  cutu_reader reader (per_cu, per_objfile, nullptr, nullptr, false);
  EXPECT_FALSE (reader.dummy_p);
  if (reader.dummy_p)
    return result;

  die_info *top = reader.comp_unit_die;
  EXPECT_EQ (top->tag, DW_TAG_compile_unit);
  if (attribute *a = top->attr (DW_AT_name))
    result.unit_name = a->as_string ();
  if (attribute *a = top->attr (DW_AT_producer))
    result.producer = a->as_string ();
  if (attribute *a = top->attr (DW_AT_language))
    result.language = a->constant_value (0);
  result.has_low_pc = top->attr (DW_AT_low_pc) != nullptr;

  /* The DIEs follow in preorder; a null entry ends a list of
     children.  */
  int depth = top->has_children ? 1 : 0;
  const kiv_byte *p = reader.info_ptr;
  while (depth > 0 && p < reader.unit_end)
    {
      die_info *die;
      p = read_full_die_1 (&reader, &die, p, 0, true);
      if (die == nullptr)
	{
	  --depth;
	  continue;
	}
      if (attribute *a = die->attr (DW_AT_name))
	if (a->form_is_string () && a->as_string () != nullptr)
	  result.names_by_tag[die->tag].insert (a->as_string ());
      if (die->has_children)
	++depth;
    }
  result.depth_at_end = depth;
  return result;
}

class DieReaderTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P (DieReaderTest, UnitsOfTheFixture)
{
  dwarf_objfile obj (GetParam ());
  if (obj.objfile == nullptr)
    GTEST_SKIP () << "fixture " << GetParam () << " was not built";
  ASSERT_TRUE (obj.has_dwarf);
  ASSERT_NE (obj.per_objfile, nullptr);

  dwarf2_per_mirt *per_mirt = obj.per_objfile->per_mirt;
  ASSERT_GE (per_mirt->num_units (), 1);

  /* The unit of units.c: its functions, variables, types.  */
  bool found = false;
  for (int i = 0; i < per_mirt->num_units (); ++i)
    {
      dwarf2_per_cu_data *per_cu = per_mirt->get_cu (i);
      EXPECT_EQ ((int) per_cu->index, i);
      EXPECT_NE (per_cu->length (), 0u);

      unit_contents u = walk_unit (obj.per_objfile, per_cu);
      if (u.unit_name.find ("units.c") == std::string::npos)
	continue;
      found = true;
      EXPECT_EQ (u.depth_at_end, 0) << "the unit's DIE tree is complete";
      EXPECT_TRUE (u.has_low_pc);
      EXPECT_TRUE (u.producer.find ("GNU C") != std::string::npos
		   || u.producer.find ("clang") != std::string::npos)
	<< u.producer;
      EXPECT_TRUE (u.language == DW_LANG_C11 || u.language == DW_LANG_C99
		   || u.language == DW_LANG_C89 || u.language == DW_LANG_C)
	<< u.language;

      std::set<std::string> functions = u.names_by_tag[DW_TAG_subprogram];
      for (const char *f : { "main", "sum_points", "square" })
	EXPECT_TRUE (functions.count (f)) << f;
      std::set<std::string> variables = u.names_by_tag[DW_TAG_variable];
      for (const char *v : { "counter", "shared_value", "total", "pts" })
	EXPECT_TRUE (variables.count (v)) << v;
      EXPECT_TRUE (u.names_by_tag[DW_TAG_structure_type].count ("point"));
      EXPECT_TRUE (u.names_by_tag[DW_TAG_enumeration_type].count ("colour"));
      EXPECT_TRUE (u.names_by_tag[DW_TAG_enumerator].count ("green"));
      EXPECT_TRUE (u.names_by_tag[DW_TAG_formal_parameter].count ("p"));
    }
  EXPECT_TRUE (found);
}

INSTANTIATE_TEST_SUITE_P (Fixtures, DieReaderTest,
			  ::testing::Values ("gcc-dwarf4", "gcc-dwarf5",
					     "gcc-dwarf5-64", "clang-dwarf4",
					     "clang-dwarf5"));

} // namespace

namespace {

/* A line header as llvm-dwarfdump prints it.  */

struct dumped_line_header
{
  uint64_t offset = 0;
  unsigned version = 0, min_inst = 0, opcode_base = 0, line_range = 0;
  int line_base = 0;
  bool default_is_stmt = false;
  std::map<unsigned, std::string> dirs;
  std::map<unsigned, std::pair<std::string, unsigned>> files;
};

bool
dump_line_headers (const std::string &path,
		   std::vector<dumped_line_header> *out)
{
  std::string cmd = "llvm-dwarfdump --debug-line '" + path + "' 2>/dev/null";
  FILE *f = popen (cmd.c_str (), "r");
  if (f == nullptr)
    return false;
  char buf[4096];
  bool any = false;
  unsigned current_file = 0;
  while (fgets (buf, sizeof buf, f) != nullptr)
    {
      any = true;
      std::string line (buf);
      unsigned long long v;
      int sv;
      char text[2048];
      if (sscanf (buf, "debug_line[0x%llx]", &v) == 1)
	{
	  out->emplace_back ();
	  out->back ().offset = v;
	}
      else if (out->empty ())
	continue;
      else if (sscanf (buf, " version: %llu", &v) == 1)
	out->back ().version = v;
      else if (sscanf (buf, " min_inst_length: %llu", &v) == 1)
	out->back ().min_inst = v;
      else if (sscanf (buf, " default_is_stmt: %llu", &v) == 1)
	out->back ().default_is_stmt = v != 0;
      else if (sscanf (buf, " line_base: %d", &sv) == 1)
	out->back ().line_base = sv;
      else if (sscanf (buf, " line_range: %llu", &v) == 1)
	out->back ().line_range = v;
      else if (sscanf (buf, " opcode_base: %llu", &v) == 1)
	out->back ().opcode_base = v;
      else if (sscanf (buf, "include_directories[ %llu] = \"%2047[^\"]\"",
		       &v, text) == 2)
	out->back ().dirs[v] = text;
      else if (sscanf (buf, "file_names[ %llu]:", &v) == 1)
	current_file = v;
      else if (sscanf (buf, " name: \"%2047[^\"]\"", text) == 1)
	out->back ().files[current_file].first = text;
      else if (sscanf (buf, " dir_index: %llu", &v) == 1)
	out->back ().files[current_file].second = v;
    }
  return pclose (f) == 0 && any;
}

class LineHeaderTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P (LineHeaderTest, AgreesWithLlvmDwarfdump)
{
  dwarf_objfile obj (GetParam ());
  if (obj.objfile == nullptr)
    GTEST_SKIP () << "fixture " << GetParam () << " was not built";
  ASSERT_TRUE (obj.has_dwarf);

  std::vector<dumped_line_header> expected;
  if (!dump_line_headers (objfile_name (obj.objfile), &expected))
    GTEST_SKIP () << "llvm-dwarfdump is not installed";
  ASSERT_FALSE (expected.empty ());

  dwarf2_per_mirt *per_mirt = obj.per_objfile->per_mirt;
  per_mirt->line.read (obj.objfile);
  dwarf2_per_cu_data *per_cu = per_mirt->get_cu (0);

  for (const dumped_line_header &want : expected)
    {
      line_header_up lh
	= dwarf_decode_line_header (sect_offset (want.offset), false,
				    obj.per_objfile, &per_mirt->line,
				    per_cu->get_header (), "/comp/dir");
      ASSERT_NE (lh, nullptr) << want.offset;
      EXPECT_EQ (lh->version, want.version);
      EXPECT_EQ (lh->minimum_instruction_length, want.min_inst);
      EXPECT_EQ (lh->default_is_stmt, want.default_is_stmt);
      EXPECT_EQ (lh->line_base, want.line_base);
      EXPECT_EQ (lh->line_range, want.line_range);
      EXPECT_EQ (lh->opcode_base, want.opcode_base);
      EXPECT_LE (lh->program_start, lh->program_end);

      for (const auto &d : want.dirs)
	{
	  const char *dir = lh->include_dir_at (d.first);
	  ASSERT_NE (dir, nullptr) << d.first;
	  EXPECT_EQ (std::string (dir), d.second);
	}
      EXPECT_EQ (lh->include_dir_at (want.version >= 5 ? want.dirs.size ()
				     : want.dirs.size () + 1),
		 nullptr);

      ASSERT_EQ ((size_t) lh->file_names_size (), want.files.size ());
      for (const auto &f : want.files)
	{
	  ASSERT_TRUE (lh->is_valid_file_index (f.first)) << f.first;
	  const file_entry *fe = lh->file_name_at (f.first);
	  ASSERT_NE (fe, nullptr);
	  EXPECT_EQ (std::string (fe->name), f.second.first);
	  EXPECT_EQ (fe->d_index, f.second.second);
	  /* An absolute name stands; a relative one joins its (absolute)
	     directory.  */
	  if (f.second.first[0] == '/')
	    EXPECT_EQ (lh->file_file_name (*fe), f.second.first);
	  else
	    EXPECT_EQ (lh->file_file_name (*fe),
		       want.dirs.at (f.second.second) + "/" + f.second.first);
	}
      EXPECT_FALSE (lh->is_valid_file_index (want.version >= 5 ? -1 : 0));
      EXPECT_FALSE (lh->is_valid_file_index (lh->file_names_size ()
					     + (want.version >= 5 ? 0 : 1)));
    }
}

INSTANTIATE_TEST_SUITE_P (Fixtures, LineHeaderTest,
			  ::testing::Values ("gcc-dwarf4", "gcc-dwarf5",
					     "gcc-dwarf5-64", "clang-dwarf4",
					     "clang-dwarf5"));

} // namespace
