/* Small services of the symbol tables: domain names and flags, file-name
   matching, file-name languages, line-table order and line search.  */

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "debugger/symtab/filename-language.h"
#include "debugger/symtab/lookup.h"
#include "debugger/symtab/symtab.h"
#include "kivsupport/common-exceptions.h"

namespace {

TEST (DomainNameTest, FlagSetsPrintTheirBitsInOrder)
{
  EXPECT_EQ (domain_name (domain_search_flags ()), "0x0 []");
  EXPECT_EQ (domain_name (SEARCH_VAR_DOMAIN | SEARCH_TYPE_DOMAIN
			  | SEARCH_FUNCTION_DOMAIN),
	     "0xc2 [SEARCH_VAR_DOMAIN SEARCH_TYPE_DOMAIN "
	     "SEARCH_FUNCTION_DOMAIN]");
  /* A bit with no name follows the named ones.  */
  EXPECT_EQ (domain_name (domain_search_flags (domain_search_flag (0x102))),
	     "0x102 [SEARCH_VAR_DOMAIN 0x100]");
  EXPECT_STREQ (domain_name (STRUCT_DOMAIN), "STRUCT_DOMAIN");
}

TEST (DomainNameTest, ScriptingDomainConstants)
{
  struct { int value; unsigned expected; } cases[] = {
    { 1, 0xc2 },		/* variables also find types and functions */
    { 6, 0x40 },
    { 0, 0x01 },
    { 0x8004, 0x04 },
    { 0x80ff, 0xff },
  };
  for (const auto &c : cases)
    EXPECT_EQ ((unsigned) from_scripting_domain (c.value).raw (), c.expected)
      << c.value;

  for (int bad : { 0x8104, 9, -1, 8 })
    EXPECT_THROW (from_scripting_domain (bad), kiv_exception_error) << bad;
}

TEST (SymbolMatchesTest, CplusStructTagsAreTypeNames)
{
  symbol sym;
  sym.set_domain (STRUCT_DOMAIN);

  sym.set_language (language_c, nullptr);
  EXPECT_FALSE (sym.matches (SEARCH_TYPE_DOMAIN));
  EXPECT_TRUE (sym.matches (SEARCH_STRUCT_DOMAIN));

  sym.set_language (language_cplus, nullptr);
  EXPECT_TRUE (sym.matches (SEARCH_TYPE_DOMAIN));
  EXPECT_FALSE (sym.matches (SEARCH_VAR_DOMAIN));
}

TEST (FilenameSearchTest, TailsMatchWholePathElements)
{
  struct { const char *filename, *search; bool match; } cases[] = {
    { "/usr/src/foo.c", "foo.c", true },
    { "/usr/src/foo.c", "src/foo.c", true },
    { "/usr/src/foo.c", "rc/foo.c", false },	/* not a whole element */
    { "/usr/src/foo.c", "/usr/src/foo.c", true },
    { "/usr/src/foo.c", "/src/foo.c", false },	/* absolute: whole name */
    { "foo.c", "foo.c", true },
    { "foo.c", "xfoo.c", false },
    { "a/foo.c", "afoo.c", false },
  };
  for (const auto &c : cases)
    EXPECT_EQ (compare_filenames_for_search (c.filename, c.search), c.match)
      << c.filename << " ~ " << c.search;
}

TEST (FilenameLanguageTest, LastExtensionDecides)
{
  add_filename_language (".kivtest1", language_fortran);
  add_filename_language (".kivtest2", language_d);
  /* The first entry for an extension wins.  */
  add_filename_language (".kivtest2", language_pascal);

  EXPECT_EQ (deduce_language_from_filename ("x.kivtest1"), language_fortran);
  EXPECT_EQ (deduce_language_from_filename ("a.kivtest2.kivtest1"),
	     language_fortran);
  EXPECT_EQ (deduce_language_from_filename ("a.kivtest1.kivtest2"),
	     language_d);
  EXPECT_EQ (deduce_language_from_filename ("noextension"),
	     language_unknown);
  EXPECT_EQ (deduce_language_from_filename (nullptr), language_unknown);
  EXPECT_EQ (deduce_language_from_filename ("x.kivtest1x"), language_unknown);
}

/* A line table in the form the builder makes, on the heap.  */

struct test_linetable
{
  explicit test_linetable (std::vector<linetable_entry> rows)
  {
    storage.resize (sizeof (linetable)
		    + rows.size () * sizeof (linetable_entry));
    table = reinterpret_cast<linetable *> (storage.data ());
    table->nitems = rows.size ();
    std::copy (rows.begin (), rows.end (), table->item);
  }

  std::vector<char> storage;
  linetable *table;
};

linetable_entry
row (int line, CORE_ADDR pc, bool is_stmt = true)
{
  linetable_entry e {};
  e.line = line;
  e.is_stmt = is_stmt;
  e.set_unrelocated_pc (unrelocated_addr (pc));
  return e;
}

TEST (LinetableTest, EndMarkerSortsFirstAtItsAddress)
{
  std::vector<linetable_entry> rows = {
    row (10, 0x200), row (0, 0x200), row (5, 0x100), row (11, 0x200),
  };
  std::stable_sort (rows.begin (), rows.end ());
  EXPECT_EQ (rows[0].line, 5);
  EXPECT_EQ (rows[1].line, 0);
  /* Other rows at one address keep their order.  */
  EXPECT_EQ (rows[2].line, 10);
  EXPECT_EQ (rows[3].line, 11);
}

TEST (LinetableTest, FindLineIndex)
{
  test_linetable t ({
    row (3, 0x10), row (5, 0x20, false), row (7, 0x30), row (5, 0x40),
    row (9, 0x50), row (0, 0x60),
  });
  int exact;

  /* Only statement rows count: line 5's first statement row.  */
  EXPECT_EQ (find_line_index (t.table, 5, &exact, 0), 3);
  EXPECT_TRUE (exact);

  /* A line without code: the smallest following line, wherever it
     stands in the table.  */
  EXPECT_EQ (find_line_index (t.table, 4, &exact, 0), 3);
  EXPECT_FALSE (exact);
  EXPECT_EQ (find_line_index (t.table, 8, &exact, 0), 4);
  EXPECT_FALSE (exact);

  /* Beyond the last line, and lines that cannot exist.  */
  EXPECT_EQ (find_line_index (t.table, 10, &exact, 0), -1);
  EXPECT_EQ (find_line_index (t.table, 0, &exact, 0), -1);
  EXPECT_EQ (find_line_index (t.table, -2, &exact, 0), -1);
  EXPECT_EQ (find_line_index (nullptr, 3, &exact, 0), -1);

  /* Starting after the only row of line 3: the nearest greater line
     among the rest.  */
  EXPECT_EQ (find_line_index (t.table, 3, &exact, 1), 3);
  EXPECT_FALSE (exact);
  EXPECT_EQ (find_line_index (t.table, 7, &exact, 3), 4);
  EXPECT_FALSE (exact);
}

} // namespace
