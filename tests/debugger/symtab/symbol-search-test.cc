/* The global symbol search on a real program: it finds the program's
   functions, and a quit request (Ctrl-C) stops it.  */

#include <gtest/gtest.h>

#include <string>

#include "debugger/cli/quit-flag.h"
#include "debugger/symtab/symbol-search.h"
#include "debugger/symtab/symfile.h"
#include "kivsupport/common-exceptions.h"
#include "tests/support/debugger-env.h"

namespace {

TEST (SymbolSearchTest, FindsFunctionsAndStopsOnAQuitRequest)
{
  ensure_debugger_env ();
  std::string program
    = std::string (KIV_BUILD_DIR) + "/tests/programs/counter";
  symbol_file_add_main (program.c_str (), 0);

  global_symbol_searcher searcher (SEARCH_FUNCTION_DOMAIN, "^main$");
  std::vector<symbol_search> found = searcher.search ();
  ASSERT_EQ (found.size (), 1u);
  ASSERT_NE (found[0].symbol, nullptr);
  EXPECT_STREQ (found[0].symbol->print_name (), "main");

  set_quit_flag ();
  EXPECT_THROW (searcher.search (), kiv_exception_quit);
  EXPECT_FALSE (check_quit_flag ());

  symbol_file_clear (0);
}

} // namespace
