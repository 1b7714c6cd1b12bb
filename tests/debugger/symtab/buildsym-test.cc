/* The symbol-table builder on an objfile without a file: line rows and
   their end markers, empty units, the main file named two ways, block
   order, nesting and clamping, and the innermost block at a pc.  */

#include <gtest/gtest.h>

#include <vector>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/values/type.h"

namespace {

class BuildsymTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    if (current_program_space == nullptr)
      current_program_space = new program_space (new_address_space ());
    objf = objfile::make (nullptr, nullptr, OBJF_NOT_FILENAME);
    objf->sect_index_text = 0;
    objf->section_offsets.assign (1, 0);
  }

  void TearDown () override
  {
    objf->unlink ();
  }

  /* The rows of the line table of SYMTAB as (line, pc) pairs.  */
  static std::vector<std::pair<int, CORE_ADDR>>
  rows (const symtab *s)
  {
    std::vector<std::pair<int, CORE_ADDR>> result;
    const linetable *l = s->linetable ();
    for (int i = 0; l != nullptr && i < l->nitems; ++i)
      result.emplace_back (l->item[i].line,
			   (CORE_ADDR) l->item[i].unrelocated_pc ());
    return result;
  }

  typedef std::vector<std::pair<int, CORE_ADDR>> row_list;

  objfile *objf = nullptr;
};

unrelocated_addr
pc (CORE_ADDR a)
{
  return unrelocated_addr (a);
}

TEST_F (BuildsymTest, UnitWithOnlyLines)
{
  buildsym_compunit b (objf, "only-lines.c", nullptr, "only-lines.c",
		       language_c, 0x100);
  EXPECT_STREQ (b.get_compunit_symtab ()->debugformat (), "unknown");
  b.record_debugformat ("DWARF 5");
  b.record_line (b.get_current_subfile (), 10, pc (0x100), LEF_IS_STMT);
  b.record_line (b.get_current_subfile (), 11, pc (0x108), LEF_IS_STMT);
  b.record_line (b.get_current_subfile (), 0, pc (0x110), 0);
  compunit_symtab *cu = b.end_compunit_symtab (0x110);

  ASSERT_NE (cu, nullptr);
  EXPECT_EQ (cu->blockvector ()->num_blocks (), 2);
  EXPECT_EQ (rows (cu->primary_filetab ()),
	     (row_list { { 10, 0x100 }, { 11, 0x108 }, { 0, 0x110 } }));
  EXPECT_EQ (objf->compunit_symtabs, cu);
  EXPECT_STREQ (cu->debugformat (), "DWARF 5");
  EXPECT_EQ (cu->producer (), nullptr);
}

TEST_F (BuildsymTest, EmptyUnitMakesNothing)
{
  buildsym_compunit b (objf, "empty.c", nullptr, "empty.c", language_c, 0);
  EXPECT_EQ (b.end_compunit_symtab (0), nullptr);
  EXPECT_EQ (objf->compunit_symtabs, nullptr);

  /* Required, it has empty static and global blocks.  */
  buildsym_compunit r (objf, "empty.c", nullptr, "empty.c", language_c, 0);
  block *static_block = r.end_compunit_symtab_get_static_block (0, 0, 1);
  ASSERT_NE (static_block, nullptr);
  compunit_symtab *cu
    = r.end_compunit_symtab_from_static_block (static_block, 0);
  ASSERT_NE (cu, nullptr);
  EXPECT_EQ (cu->blockvector ()->num_blocks (), 2);
}

TEST_F (BuildsymTest, EndMarkersReplaceRowsAtTheirAddress)
{
  struct
  {
    row_list before;
    CORE_ADDR marker;
    row_list after;
  } cases[] = {
    /* The only row is replaced; its line was not 0, so the marker
       stays.  */
    { { { 10, 0x100 } }, 0x100, { { 0, 0x100 } } },
    /* After a marker, a marker is dropped.  */
    { { { 0, 0x1f0 } }, 0x200, { { 0, 0x1f0 } } },
    /* Both rows at the marker's address go.  */
    { { { 19, 0x1f0 }, { 20, 0x200 }, { 21, 0x200 } }, 0x200,
      { { 19, 0x1f0 }, { 0, 0x200 } } },
    /* A marker on an empty subfile is dropped.  */
    { {}, 0x300, {} },
  };

  for (const auto &c : cases)
    {
      subfile s;
      buildsym_compunit b (objf, "m.c", nullptr, "m.c", language_c, 0);
      for (const auto &r : c.before)
	{
	  linetable_entry &e = s.line_vector_entries.emplace_back ();
	  e.line = r.first;
	  e.is_stmt = 1;
	  e.set_unrelocated_pc (pc (r.second));
	}
      b.record_line (&s, 0, pc (c.marker), 0);

      row_list got;
      for (const linetable_entry &e : s.line_vector_entries)
	got.emplace_back (e.line, (CORE_ADDR) e.unrelocated_pc ());
      EXPECT_EQ (got, c.after) << "marker at " << c.marker;
    }
}

TEST_F (BuildsymTest, MainFileNamedTwoWays)
{
  buildsym_compunit b (objf, "foo.c", "/src", "/src/foo.c", language_c, 0);
  b.start_subfile ("./foo.c", "/src/./foo.c");
  b.record_line (b.get_current_subfile (), 3, pc (0x10), LEF_IS_STMT);
  b.record_line (b.get_current_subfile (), 0, pc (0x20), 0);
  compunit_symtab *cu = b.end_compunit_symtab (0x20);

  ASSERT_NE (cu, nullptr);
  /* One symtab: the main one, with the rows of its alias.  */
  EXPECT_EQ (cu->filetabs ()->next, nullptr);
  EXPECT_STREQ (cu->primary_filetab ()->filename, "foo.c");
  EXPECT_EQ (rows (cu->primary_filetab ()),
	     (row_list { { 3, 0x10 }, { 0, 0x20 } }));
  EXPECT_STREQ (cu->dirname (), "/src");
}

TEST_F (BuildsymTest, BlocksAreOrderedNestedAndClamped)
{
  buildsym_compunit b (objf, "blocks.c", nullptr, "blocks.c", language_c,
		       0);

  /* Two scopes that arrive later address first, and one inside the
     second that reaches past it.  */
  b.push_context (0, 0x300);
  context_stack cs = b.pop_context ();
  block *late = b.finish_block (nullptr, cs.old_blocks, nullptr,
				0x300, 0x400);

  context_stack *outer = b.push_context (0, 0x100);
  struct pending_block *outer_old = outer->old_blocks;
  b.push_context (1, 0x120);
  context_stack inner_cs = b.pop_context ();
  block *inner = b.finish_block (nullptr, inner_cs.old_blocks, nullptr,
				 0x120, 0x260);
  b.pop_context ();
  block *early = b.finish_block (nullptr, outer_old, nullptr, 0x100, 0x200);

  b.record_line (b.get_current_subfile (), 1, pc (0x100), LEF_IS_STMT);
  compunit_symtab *cu = b.end_compunit_symtab (0x400);
  ASSERT_NE (cu, nullptr);

  const blockvector *bv = cu->blockvector ();
  ASSERT_EQ (bv->num_blocks (), 5);
  /* Global, static, then by start address, enclosing first.  */
  EXPECT_EQ (bv->block (2), early);
  EXPECT_EQ (bv->block (3), inner);
  EXPECT_EQ (bv->block (4), late);

  /* The inner block was clamped into its outer one.  */
  EXPECT_EQ (inner->superblock (), early);
  EXPECT_EQ (inner->end (), 0x200u);
  EXPECT_EQ (early->superblock (), bv->static_block ());

  struct { CORE_ADDR addr; const block *want; } lookups[] = {
    { 0x130, inner }, { 0x110, early }, { 0x250, bv->static_block () },
    { 0x300, late }, { 0x3ff, late }, { 0x400, nullptr },
  };
  for (const auto &l : lookups)
    EXPECT_EQ (bv->lookup (l.addr), l.want) << std::hex << l.addr;
}

} // namespace

namespace {

/* A function whose type lists no parameters gets them from its argument
   symbols when its block is finished, before the block is linked into
   the unit.  */

TEST_F (BuildsymTest, FunctionTypeGetsParametersFromArguments)
{
  buildsym_compunit b (objf, "params.c", nullptr, "params.c", language_c,
		       0x100);
  type_allocator alloc (objf, language_c);
  struct type *int_type = alloc.new_type (TYPE_CODE_INT, 32, "int");
  struct type *func_type = alloc.new_type (TYPE_CODE_FUNC, 8, nullptr);
  func_type->set_target_type (int_type);

  auto make_symbol = [&] (const char *name, domain_enum domain,
			  address_class aclass)
    {
      symbol *sym = new (&objf->objfile_obstack) symbol ();
      sym->set_language (language_c, &objf->objfile_obstack);
      sym->set_linkage_name (name);
      sym->set_domain (domain);
      sym->set_aclass_index (aclass);
      sym->set_type (aclass == LOC_BLOCK ? func_type : int_type);
      return sym;
    };

  symbol *func = make_symbol ("f", FUNCTION_DOMAIN, LOC_BLOCK);
  context_stack *outer = b.push_context (0, 0x100);
  outer->name = func;
  symbol *arg = make_symbol ("a", VAR_DOMAIN, LOC_ARG);
  arg->set_is_argument (true);
  add_symbol_to_list (arg, b.get_local_symbols ());
  add_symbol_to_list (make_symbol ("local", VAR_DOMAIN, LOC_STATIC),
		      b.get_local_symbols ());

  context_stack cs = b.pop_context ();
  block *fblock = b.finish_block (cs.name, cs.old_blocks, nullptr,
				  0x100, 0x140);
  ASSERT_NE (fblock, nullptr);
  ASSERT_EQ (func_type->num_fields (), 1);
  EXPECT_EQ (func_type->field (0).type (), int_type);
  EXPECT_EQ (fblock->function (), func);

  b.record_line (b.get_current_subfile (), 1, pc (0x100), LEF_IS_STMT);
  ASSERT_NE (b.end_compunit_symtab (0x140), nullptr);
}

} // namespace
