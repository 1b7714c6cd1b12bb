/* Expanding units into symbol tables: a -O0 C program loaded through the
   symbol-file loader gets functions with blocks, variables, types and a
   line table that agrees with llvm-dwarfdump, for gcc and clang output
   at DWARF 4 and 5.  */

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "debugger/dwarf2/read.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/kiv-mirt.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symfile.h"
#include "debugger/symtab/symtab.h"
#include "debugger/values/type.h"
#include "libtorv/libtorv.h"
#include "mirt/format.h"
#include "mirt/mirt.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

#include <unistd.h>
void
ensure_session_ui ()
{
  ensure_debugger_env ();
}

namespace {

const char *const fixtures[] = {
  "gcc-dwarf4", "gcc-dwarf5", "gcc-dwarf5-64", "clang-dwarf4", "clang-dwarf5"
};

std::string
fixture (const char *name)
{
  return std::string (DWARF_FIXTURE_DIR) + "/" + name;
}

/* The fixture loaded as the main program for the life of the object.  */

struct loaded_program
{
  explicit loaded_program (const char *name)
  {
    ensure_session_ui ();
    std::string path = fixture (name);
    load_error = error_of ([&] ()
      {
	symbol_file_add_main (path.c_str (), symfile_add_flags ());
      });
    objfile = current_program_space->symfile_object_file;
  }

  ~loaded_program ()
  {
    symbol_file_clear (0);
  }

  std::string load_error;
  struct objfile *objfile = nullptr;
};

/* The is_stmt rows (address, line) of the line program of PATH, as
   llvm-dwarfdump prints them, in ROWS; in NEW_LINES those that start a
   line different from the row before them.  End-of-sequence rows are
   left out.  */

bool
dwarfdump_rows (const std::string &path,
		std::set<std::pair<CORE_ADDR, int>> *rows,
		std::set<std::pair<CORE_ADDR, int>> *new_lines)
{
  std::string cmd = "llvm-dwarfdump --debug-line '" + path + "' 2>/dev/null";
  FILE *f = popen (cmd.c_str (), "r");
  if (f == nullptr)
    return false;
  char buf[512];
  bool any = false;
  int prev_line = -1;
  while (fgets (buf, sizeof buf, f) != nullptr)
    {
      unsigned long long addr;
      int line, col, file, isa, disc;
      char flags[256] = "";
      if (sscanf (buf, "0x%llx %d %d %d %d %d %255[^\n]", &addr, &line, &col,
		  &file, &isa, &disc, flags) >= 6)
	{
	  any = true;
	  if (strstr (flags, "end_sequence") != nullptr)
	    {
	      prev_line = -1;
	      continue;
	    }
	  if (line == 0 || strstr (flags, "is_stmt") == nullptr)
	    continue;
	  rows->emplace (addr, line);
	  if (line != prev_line)
	    new_lines->emplace (addr, line);
	  prev_line = line;
	}
    }
  pclose (f);
  return any;
}

class ExpandTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P (ExpandTest, FunctionsHaveBlocksAndLines)
{
  loaded_program prog (GetParam ());
  ASSERT_EQ (prog.load_error, "");
  ASSERT_NE (prog.objfile, nullptr);
  ASSERT_NE (prog.objfile->compunit_symtabs, nullptr);

  for (const char *name : { "main", "sum_points", "square" })
    {
      SCOPED_TRACE (name);
      block_symbol bsym = lookup_symbol (name, nullptr,
					 SEARCH_FUNCTION_DOMAIN, nullptr);
      ASSERT_NE (bsym.symbol, nullptr);
      struct symbol *sym = bsym.symbol;
      EXPECT_EQ (sym->aclass (), LOC_BLOCK);
      EXPECT_EQ (sym->type ()->code (), TYPE_CODE_FUNC);

      /* The block starts where the ELF symbol says.  */
      bound_minimal_symbol msym = lookup_minimal_symbol (name, nullptr,
							 nullptr);
      ASSERT_NE (msym.minsym, nullptr);
      const struct block *block = sym->value_block ();
      ASSERT_NE (block, nullptr);
      EXPECT_EQ (block->entry_pc (), msym.value_address ());
      EXPECT_EQ (block->function (), sym);

      /* Its first line is its opening brace, on the line after the
	 one its name is declared on, in units.c.  */
      symtab_and_line sal = find_pc_line (block->entry_pc (), 0);
      ASSERT_NE (sal.symtab, nullptr);
      EXPECT_STREQ (lbasename (sal.symtab->filename), "units.c");
      EXPECT_EQ (sal.line, (int) sym->line () + 1);
      ASSERT_NE (sym->symtab (), nullptr);
      EXPECT_STREQ (lbasename (sym->symtab ()->filename), "units.c");

      /* pc-to-function finds it from inside its body.  */
      EXPECT_EQ (find_pc_function (block->entry_pc () + 1), sym);
    }

  /* square is file-static, the others global.  */
  block_symbol square = lookup_symbol ("square", nullptr,
				       SEARCH_FUNCTION_DOMAIN, nullptr);
  ASSERT_NE (square.symbol, nullptr);
  EXPECT_TRUE (square.block->is_static_block ());
  block_symbol mainsym = lookup_symbol ("main", nullptr,
					SEARCH_FUNCTION_DOMAIN, nullptr);
  EXPECT_TRUE (mainsym.block->is_global_block ());
}

TEST_P (ExpandTest, VariablesAndTypes)
{
  loaded_program prog (GetParam ());
  ASSERT_EQ (prog.load_error, "");

  /* Statics are at the addresses the ELF symbols give.  */
  for (const char *name : { "shared_value", "counter" })
    {
      SCOPED_TRACE (name);
      block_symbol bsym = lookup_symbol (name, nullptr, SEARCH_VAR_DOMAIN,
					 nullptr);
      ASSERT_NE (bsym.symbol, nullptr);
      EXPECT_EQ (bsym.symbol->aclass (), LOC_STATIC);
      bound_minimal_symbol msym = lookup_minimal_symbol (name, nullptr,
							 nullptr);
      ASSERT_NE (msym.minsym, nullptr);
      EXPECT_EQ (bsym.symbol->value_address (), msym.value_address ());
      struct type *type = bsym.symbol->type ();
      EXPECT_EQ (type->code (), TYPE_CODE_INT);
      EXPECT_EQ (type->length (), 4u);
      EXPECT_STREQ (type->name (), "int");
    }

  /* Parameters and locals of sum_points, in its block.  */
  block_symbol fn = lookup_symbol ("sum_points", nullptr,
				   SEARCH_FUNCTION_DOMAIN, nullptr);
  ASSERT_NE (fn.symbol, nullptr);
  const struct block *body = fn.symbol->value_block ();
  block_symbol p = lookup_symbol ("p", body, SEARCH_VAR_DOMAIN, nullptr);
  ASSERT_NE (p.symbol, nullptr);
  EXPECT_TRUE (p.symbol->is_argument ());
  EXPECT_EQ (p.symbol->aclass (), LOC_COMPUTED);
  struct type *ptype = p.symbol->type ();
  ASSERT_EQ (ptype->code (), TYPE_CODE_PTR);
  EXPECT_EQ (ptype->length (), 8u);
  struct type *target = ptype->target_type ();
  EXPECT_TRUE (target->is_const ());
  EXPECT_EQ (target->code (), TYPE_CODE_STRUCT);
  EXPECT_STREQ (target->name (), "point");

  block_symbol total = lookup_symbol ("total", body, SEARCH_VAR_DOMAIN,
				      nullptr);
  ASSERT_NE (total.symbol, nullptr);
  EXPECT_FALSE (total.symbol->is_argument ());

  /* The loop variable lives in a nested lexical block.  */
  EXPECT_EQ (lookup_symbol ("i", body, SEARCH_VAR_DOMAIN, nullptr).symbol,
	     nullptr);
  CORE_ADDR loop_pc;
  symtab_and_line sal = find_pc_line (body->entry_pc (), 0);
  ASSERT_TRUE (find_line_pc (sal.symtab, 25, &loop_pc));
  const struct block *loop_block = block_for_pc (loop_pc);
  ASSERT_NE (loop_block, nullptr);
  block_symbol i = lookup_symbol ("i", loop_block, SEARCH_VAR_DOMAIN,
				  nullptr);
  ASSERT_NE (i.symbol, nullptr);
  EXPECT_NE (i.block, body);

  /* The structure and the enumeration.  */
  block_symbol point = lookup_symbol ("point", nullptr, SEARCH_STRUCT_DOMAIN,
				      nullptr);
  ASSERT_NE (point.symbol, nullptr);
  struct type *pt = point.symbol->type ();
  ASSERT_EQ (pt->code (), TYPE_CODE_STRUCT);
  EXPECT_EQ (pt->length (), 8u);
  ASSERT_EQ (pt->num_fields (), 2u);
  EXPECT_STREQ (pt->field (0).name (), "x");
  EXPECT_EQ (pt->field (0).loc_bitpos (), 0);
  EXPECT_STREQ (pt->field (1).name (), "y");
  EXPECT_EQ (pt->field (1).loc_bitpos (), 32);

  block_symbol green = lookup_symbol ("green", nullptr, SEARCH_VAR_DOMAIN,
				      nullptr);
  ASSERT_NE (green.symbol, nullptr);
  EXPECT_EQ (green.symbol->aclass (), LOC_CONST);
  EXPECT_EQ (green.symbol->value_longest (), 1);
  EXPECT_EQ (green.symbol->type ()->code (), TYPE_CODE_ENUM);
  EXPECT_EQ (green.symbol->type ()->num_fields (), 3u);

  /* main's local array of two points.  */
  block_symbol mainsym = lookup_symbol ("main", nullptr,
					SEARCH_FUNCTION_DOMAIN, nullptr);
  block_symbol pts = lookup_symbol ("pts", mainsym.symbol->value_block (),
				    SEARCH_VAR_DOMAIN, nullptr);
  ASSERT_NE (pts.symbol, nullptr);
  struct type *at = pts.symbol->type ();
  ASSERT_EQ (at->code (), TYPE_CODE_ARRAY);
  EXPECT_EQ (at->length (), 16u);
}

TEST_P (ExpandTest, LineTableAgreesWithDwarfdump)
{
  std::set<std::pair<CORE_ADDR, int>> expected, new_lines;
  if (!dwarfdump_rows (fixture (GetParam ()), &expected, &new_lines))
    GTEST_SKIP () << "llvm-dwarfdump is not installed";

  loaded_program prog (GetParam ());
  ASSERT_EQ (prog.load_error, "");

  std::set<std::pair<CORE_ADDR, int>> got;
  for (compunit_symtab *cust = prog.objfile->compunit_symtabs;
       cust != nullptr; cust = cust->next)
    for (symtab *s = cust->filetabs (); s != nullptr; s = s->next)
      {
	const linetable *lt = s->linetable ();
	if (lt == nullptr)
	  continue;
	for (int k = 0; k < lt->nitems; ++k)
	  {
	    const linetable_entry &e = lt->item[k];
	    if (e.line != 0 && e.is_stmt)
	      got.emplace (e.pc (prog.objfile), e.line);
	  }
      }

  /* Every row kept is one of the program's; every row that starts a new
     line is kept.  Rows that only change the discriminator of the line
     before them are folded into it.  */
  for (const auto &row : got)
    EXPECT_TRUE (expected.count (row)) << row.first << " line " << row.second;
  for (const auto &row : new_lines)
    EXPECT_TRUE (got.count (row)) << row.first << " line " << row.second;
}

TEST_P (ExpandTest, StatisticsCountTheReadUnit)
{
  loaded_program prog (GetParam ());
  ASSERT_EQ (prog.load_error, "");
  std::string out = output_of ([&] ()
    {
      for (const auto &qf : prog.objfile->qf)
	qf->print_stats (prog.objfile, false);
    });
  EXPECT_EQ (out, "  Number of read CUs: 1\n  Number of unread CUs: 0\n");
  EXPECT_EQ (output_of ([&] ()
    {
      for (const auto &qf : prog.objfile->qf)
	qf->print_stats (prog.objfile, true);
    }), "");
}

INSTANTIATE_TEST_SUITE_P (Fixtures, ExpandTest,
			  ::testing::ValuesIn (fixtures),
			  [] (const ::testing::TestParamInfo<const char *> &info)
			  {
			    std::string name = info.param;
			    for (char &c : name)
			      if (c == '-')
				c = '_';
			    return name;
			  });

} // namespace

namespace {

/* A copy of a fixture with some bytes changed, as a file that lives as
   long as the object.  */

struct patched_fixture
{
  patched_fixture (const char *name, const char *tag)
  {
    std::string src = fixture (name);
    path = std::string ("/tmp/kiv-dwarf-expand-") + std::to_string (getpid ())
	   + "-" + tag;
    FILE *in = fopen (src.c_str (), "rb");
    if (in == nullptr)
      return;
    int c;
    while ((c = fgetc (in)) != EOF)
      bytes.push_back (c);
    fclose (in);

    kiv_mirt_ref_ptr abfd = kiv_mirt_open (src.c_str (), nullptr);
    if (abfd == nullptr || !mirt_check_format (abfd.get (), mirt_object))
      return;
    for (asection *s = abfd->sections; s != nullptr; s = s->next)
      sections[s->name] = { s->filepos, s->size };
  }

  ~patched_fixture ()
  {
    unlink (path.c_str ());
  }

  void write ()
  {
    FILE *out = fopen (path.c_str (), "wb");
    fwrite (bytes.data (), 1, bytes.size (), out);
    fclose (out);
  }

  std::string path;
  std::vector<unsigned char> bytes;
  std::map<std::string, std::pair<uint64_t, uint64_t>> sections;
};

/* Damaged DWARF costs the damaged unit (with a warning), never a crash
   or a read outside the section: the program still loads and its ELF
   symbols stay usable.  */

TEST (ExpandMalformedTest, DamagedUnitsAreDroppedWithAWarning)
{
  ensure_session_ui ();

  struct damage
  {
    const char *tag;
    /* Change the bytes of .debug_info at [offset, size).  */
    void (*apply) (unsigned char *info, uint64_t size);
  };
  const damage cases[] = {
    /* The unit's last bytes end its DIE chains; a non-zero code there
       starts a DIE whose attributes lie past the unit.  */
    { "past-end",
      [] (unsigned char *info, uint64_t size) { info[size - 1] = 1; } },
    /* The first child DIE of gcc's DWARF 4 unit uses an abbreviation
       that does not exist.  */
    { "bad-abbrev",
      [] (unsigned char *info, uint64_t) { info[0x2d] = 0x7f; } },
    /* A reference past every unit.  */
    { "bad-ref",
      [] (unsigned char *info, uint64_t size)
      {
	/* DW_AT_type of member "x": the 4-byte reference 0x56 right after
	   its name, file, line and column.  */
	for (uint64_t k = 0x3a; k + 4 < size; ++k)
	  if (info[k] == 0x56 && info[k + 1] == 0 && info[k + 2] == 0
	      && info[k + 3] == 0)
	    {
	      info[k + 2] = 0x7f;
	      break;
	    }
      } },
  };

  for (const damage &d : cases)
    {
      SCOPED_TRACE (d.tag);
      patched_fixture pf ("gcc-dwarf4", d.tag);
      ASSERT_TRUE (pf.sections.count (".debug_info"));
      auto [off, size] = pf.sections[".debug_info"];
      d.apply (pf.bytes.data () + off, size);
      pf.write ();

      std::string err = error_of ([&] ()
	{
	  symbol_file_add_main (pf.path.c_str (), symfile_add_flags ());
	});
      EXPECT_EQ (err, "");
      ASSERT_NE (current_program_space->symfile_object_file, nullptr);
      EXPECT_NE (lookup_minimal_symbol ("main", nullptr, nullptr).minsym,
		 nullptr);
      EXPECT_EQ (lookup_symbol ("main", nullptr, SEARCH_FUNCTION_DOMAIN,
				nullptr).symbol, nullptr);
      symbol_file_clear (0);
    }
}

/* A mangled line program costs the line table only.  */

TEST (ExpandMalformedTest, MangledLineProgramKeepsTheSymbols)
{
  ensure_session_ui ();
  patched_fixture pf ("gcc-dwarf4", "line");
  ASSERT_TRUE (pf.sections.count (".debug_line"));
  auto [off, size] = pf.sections[".debug_line"];
  unsigned char *line = pf.bytes.data () + off;
  /* DWARF 4, 32-bit: the program follows the header length field.  */
  uint32_t header_length = line[6] | (line[7] << 8) | (line[8] << 16)
			   | ((uint32_t) line[9] << 24);
  uint64_t program = 10 + header_length;
  ASSERT_LT (program + 3, size);
  /* An extended opcode of an unknown kind.  */
  line[program] = 0;
  line[program + 1] = 1;
  line[program + 2] = 0x7e;
  pf.write ();

  std::string err = error_of ([&] ()
    {
      symbol_file_add_main (pf.path.c_str (), symfile_add_flags ());
    });
  EXPECT_EQ (err, "");
  block_symbol mainsym = lookup_symbol ("main", nullptr,
					SEARCH_FUNCTION_DOMAIN, nullptr);
  ASSERT_NE (mainsym.symbol, nullptr);
  EXPECT_EQ (mainsym.symbol->aclass (), LOC_BLOCK);
  symtab_and_line sal
    = find_pc_line (mainsym.symbol->value_block ()->entry_pc (), 0);
  EXPECT_EQ (sal.line, 0);
  /* The file table still gives the symbols their file.  */
  ASSERT_NE (mainsym.symbol->symtab (), nullptr);
  EXPECT_STREQ (lbasename (mainsym.symbol->symtab ()->filename), "units.c");
  symbol_file_clear (0);
}

} // namespace

namespace {

/* The offset of the first DIE of TAG in the units of PATH and the value
   of its DW_AT_type, per llvm-dwarfdump; false without the tool.  */

bool
dwarfdump_first_typed_die (const std::string &path, const char *tag,
			   uint64_t *die_offset, uint64_t *type_ref)
{
  std::string cmd = "llvm-dwarfdump --debug-info '" + path + "' 2>/dev/null";
  FILE *f = popen (cmd.c_str (), "r");
  if (f == nullptr)
    return false;
  char buf[512];
  bool in_die = false, found = false;
  while (!found && fgets (buf, sizeof buf, f) != nullptr)
    {
      unsigned long long off, ref;
      char name[128];
      if (sscanf (buf, "0x%llx: %127s", &off, name) == 2)
	{
	  in_die = strcmp (name, tag) == 0;
	  if (in_die)
	    *die_offset = off;
	}
      else if (in_die
	       && sscanf (buf, " DW_AT_type (0x%llx", &ref) == 1)
	{
	  *type_ref = ref;
	  found = true;
	}
    }
  pclose (f);
  return found;
}

/* A pointer type whose target is itself: reading it fails cleanly
   instead of recursing forever.  */

TEST (ExpandMalformedTest, SelfReferentialTypeIsAnError)
{
  ensure_session_ui ();
  uint64_t die_offset = 0, type_ref = 0;
  if (!dwarfdump_first_typed_die (fixture ("gcc-dwarf4"), "DW_TAG_pointer_type",
				  &die_offset, &type_ref))
    GTEST_SKIP () << "llvm-dwarfdump is not installed";

  patched_fixture pf ("gcc-dwarf4", "self-pointer");
  auto [off, size] = pf.sections[".debug_info"];
  unsigned char *info = pf.bytes.data () + off;
  /* The DW_FORM_ref4 value within the pointer's DIE.  */
  bool patched = false;
  for (uint64_t k = die_offset; k + 4 <= size && k < die_offset + 16; ++k)
    if (info[k] == (type_ref & 0xff) && info[k + 1] == ((type_ref >> 8) & 0xff)
	&& info[k + 2] == 0 && info[k + 3] == 0)
      {
	info[k] = die_offset & 0xff;
	info[k + 1] = (die_offset >> 8) & 0xff;
	patched = true;
	break;
      }
  ASSERT_TRUE (patched);
  pf.write ();

  std::string err = error_of ([&] ()
    {
      symbol_file_add_main (pf.path.c_str (), symfile_add_flags ());
    });
  EXPECT_EQ (err, "");
  ASSERT_NE (current_program_space->symfile_object_file, nullptr);
  /* The unit is lost; the ELF symbols are not.  */
  EXPECT_EQ (lookup_symbol ("sum_points", nullptr, SEARCH_FUNCTION_DOMAIN,
			    nullptr).symbol, nullptr);
  EXPECT_NE (lookup_minimal_symbol ("sum_points", nullptr, nullptr).minsym,
	     nullptr);
  symbol_file_clear (0);
}

} // namespace

namespace {

TEST (DwarfSettingsTest, DefaultsAndShowTexts)
{
  ensure_session_ui ();
  EXPECT_EQ (run ("maintenance show dwarf max-cache-age"),
	     "The upper bound on the age of cached DWARF compilation units"
	     " is 5.\n");
  EXPECT_EQ (run ("maintenance show dwarf synchronous"),
	     "Whether DWARF reading is synchronous is on.\n");
  EXPECT_EQ (run ("show debug check-physname"),
	     "Whether to check \"physname\" is off.\n");

  run ("maintenance set dwarf max-cache-age 0");
  EXPECT_EQ (dwarf_max_cache_age, 0);
  run ("maintenance set dwarf max-cache-age 5");

  for (const char *name : { "dwarf-read", "dwarf-die", "dwarf-line" })
    {
      SCOPED_TRACE (name);
      std::string set = std::string ("set debug ") + name + " 2";
      std::string show = std::string ("show debug ") + name;
      std::string reset = std::string ("set debug ") + name + " 0";
      EXPECT_EQ (run (set.c_str ()), "");
      EXPECT_NE (run (show.c_str ()).find (" is 2."), std::string::npos)
	<< run (show.c_str ());
      run (reset.c_str ());
    }
}

/* With "set debug dwarf-line 1" every line row of the program is traced
   as it is read.  */

TEST (DwarfSettingsTest, LineDebugTracesRows)
{
  ensure_session_ui ();
  run ("set debug dwarf-line 1");
  std::string out = output_of ([] ()
    {
      symbol_file_add_main (fixture ("gcc-dwarf4").c_str (),
			    symfile_add_flags ());
    });
  run ("set debug dwarf-line 0");
  symbol_file_clear (0);
  EXPECT_NE (out.find ("Processing actual line 31: file 1, address 0x"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("Recording line 31, file units.c, address 0x"),
	     std::string::npos);
}

} // namespace

namespace {

/* C++: a function of a namespace whose definition refers to its
   declaration gets its qualified name and its declared type; reference
   parameters are references.  */

class ExpandCxxTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P (ExpandCxxTest, NamespacesAndReferences)
{
  loaded_program prog (GetParam ());
  ASSERT_EQ (prog.load_error, "");

  block_symbol twice = lookup_symbol_in_language ("ns::twice", nullptr,
						  SEARCH_FUNCTION_DOMAIN,
						  language_cplus, nullptr);
  ASSERT_NE (twice.symbol, nullptr);
  EXPECT_EQ (twice.symbol->aclass (), LOC_BLOCK);
  EXPECT_STREQ (twice.symbol->linkage_name (), "_ZN2ns5twiceEi");
  struct type *ftype = twice.symbol->type ();
  ASSERT_EQ (ftype->code (), TYPE_CODE_FUNC);
  ASSERT_NE (ftype->target_type (), nullptr);
  EXPECT_EQ (ftype->target_type ()->code (), TYPE_CODE_INT);
  ASSERT_EQ (ftype->num_fields (), 1u);

  block_symbol counter = lookup_symbol_in_language ("ns::counter", nullptr,
						    SEARCH_VAR_DOMAIN,
						    language_cplus, nullptr);
  ASSERT_NE (counter.symbol, nullptr);
  EXPECT_EQ (counter.symbol->aclass (), LOC_STATIC);
  EXPECT_EQ (counter.symbol->value_address (),
	     lookup_minimal_symbol ("_ZN2ns7counterE", nullptr,
				    nullptr).value_address ());

  block_symbol take = lookup_symbol_in_language ("take", nullptr,
						 SEARCH_FUNCTION_DOMAIN,
						 language_cplus, nullptr);
  ASSERT_NE (take.symbol, nullptr);
  struct type *ttype = take.symbol->type ();
  ASSERT_EQ (ttype->num_fields (), 2u);
  EXPECT_EQ (ttype->field (0).type ()->code (), TYPE_CODE_REF);
  EXPECT_EQ (ttype->field (1).type ()->code (), TYPE_CODE_RVALUE_REF);
  EXPECT_STREQ (ttype->field (0).type ()->target_type ()->name (), "holder");
}

INSTANTIATE_TEST_SUITE_P (Fixtures, ExpandCxxTest,
			  ::testing::Values ("cxx-gcc-dwarf5",
					     "cxx-clang-dwarf4"),
			  [] (const ::testing::TestParamInfo<const char *> &info)
			  {
			    std::string name = info.param;
			    for (char &c : name)
			      if (c == '-')
				c = '_';
			    return name;
			  });

} // namespace

namespace {

/* A unit in a language this debugger does not support yet (here Rust,
   by DW_AT_language) is read as the minimal language.  */

TEST (ExpandMalformedTest, UnsupportedLanguageReadsAsMinimal)
{
  ensure_session_ui ();
  patched_fixture pf ("gcc-dwarf4", "rust");
  auto [off, size] = pf.sections[".debug_info"];
  ASSERT_GT (size, 0x10u);
  unsigned char *info = pf.bytes.data () + off;
  /* The unit DIE: its code, DW_AT_producer (strp), DW_AT_language
     (data1, DW_LANG_C99).  */
  ASSERT_EQ (info[0x10], DW_LANG_C99);
  info[0x10] = DW_LANG_Rust;
  pf.write ();

  std::string err = error_of ([&] ()
    {
      symbol_file_add_main (pf.path.c_str (), symfile_add_flags ());
    });
  EXPECT_EQ (err, "");
  objfile *objf = current_program_space->symfile_object_file;
  ASSERT_NE (objf, nullptr);
  ASSERT_NE (objf->compunit_symtabs, nullptr);
  EXPECT_EQ (objf->compunit_symtabs->language (), language_minimal);
  symbol_file_clear (0);
}

} // namespace
