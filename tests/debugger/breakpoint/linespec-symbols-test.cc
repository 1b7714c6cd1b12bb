/* Linespecs naming functions and labels, resolved through a unit built
   in the test: "lsfunc" in "lsfunc.c" at 0x100 (lines 10 to 12) with
   the label "lsout" at 0x110 on line 12.  */

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/breakpoint/linespec-internal.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/lang/language.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/block.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/values/type.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

namespace {

std::vector<symtab_and_line>
decode_text (const char *text)
{
  const char *p = text;
  location_spec_up spec = string_to_location_spec (&p, current_language);
  return decode_line_1 (spec.get (), 0, nullptr, nullptr, 0);
}

class LinespecSymbolsTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
    objf = make_fileless_objfile ();

    buildsym_compunit b (objf, "lsfunc.c", "/src", "lsfunc.c", language_c,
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

    symbol *func = make_symbol ("lsfunc", FUNCTION_DOMAIN, LOC_BLOCK);
    func->set_line (10);
    add_symbol_to_list (func, b.get_global_symbols ());
    context_stack *outer = b.push_context (0, 0x100);
    outer->name = func;
    symbol *label = make_symbol ("lsout", LABEL_DOMAIN, LOC_LABEL);
    label->set_value_address (0x110);
    label->set_line (12);
    add_symbol_to_list (label, b.get_local_symbols ());
    context_stack cs = b.pop_context ();
    b.finish_block (cs.name, cs.old_blocks, nullptr, 0x100, 0x120);

    b.record_line (b.get_current_subfile (), 10, unrelocated_addr (0x100),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 11, unrelocated_addr (0x108),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 12, unrelocated_addr (0x110),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 0, unrelocated_addr (0x120), 0);
    b.end_compunit_symtab (0x120);
  }

  void TearDown () override
  {
    clear_current_source_symtab_and_line ();
    objf->unlink ();
  }

  objfile *objf = nullptr;
};

TEST_F (LinespecSymbolsTest, FunctionsAndLabels)
{
  struct
  {
    const char *input;
    CORE_ADDR pc;
    int line;
  } cases[] = {
    { "lsfunc", 0x100, 10 },
    { "lsfunc.c:lsfunc", 0x100, 10 },
    { "-function lsfunc", 0x100, 10 },
    { "-source lsfunc.c -function lsfunc", 0x100, 10 },
    { "lsfunc:lsout", 0x110, 12 },
    { "lsfunc.c:lsfunc:lsout", 0x110, 12 },
    { "-function lsfunc -label lsout", 0x110, 12 },
    { "lsfunc.c:11", 0x108, 11 },
  };
  for (const auto &c : cases)
    {
      std::vector<symtab_and_line> sals;
      std::string err = error_of ([&] () { sals = decode_text (c.input); });
      ASSERT_EQ (err, "") << c.input;
      ASSERT_EQ (sals.size (), 1u) << c.input;
      EXPECT_EQ (sals[0].pc, c.pc) << c.input;
      EXPECT_EQ (sals[0].line, c.line) << c.input;
      EXPECT_NE (sals[0].symbol, nullptr) << c.input;
    }
}

TEST_F (LinespecSymbolsTest, Errors)
{
  struct
  {
    const char *input;
    const char *message;
  } cases[] = {
    { "lsfunc:nolabel",
      "No label \"nolabel\" defined in function \"lsfunc\"." },
    { "-function lsfunc -label nolabel",
      "No label \"nolabel\" defined in function \"lsfunc\"." },
    { "lsfunc:", "malformed linespec error: unexpected end of input" },
    { "lsfunc:lsout extra",
      "malformed linespec error: unexpected string, \"extra\"" },
    { "lsfunc:lsout:", "malformed linespec error: unexpected end of input" },
    { "nofunc", "Function \"nofunc\" not defined." },
    { "lsfunc.c:nofunc", "Function \"nofunc\" not defined in \"lsfunc.c\"." },
    { "lsout", "Function \"lsout\" not defined." },
  };
  for (const auto &c : cases)
    EXPECT_EQ (error_of ([&] () { decode_text (c.input); }), c.message)
      << c.input;
}

} // namespace
