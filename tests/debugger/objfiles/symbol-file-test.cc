/* Loading a program through the symbol-file loader with the ELF
   reader: the main objfile, its minimal symbols and its handle in the
   cache.  */

#include <gtest/gtest.h>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/minsyms.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/symfile.h"
#include "kivsupport/scoped-restore.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

TEST (SymbolFileTest, MainProgramGetsItsMinimalSymbols)
{
  ensure_objfiles_test_env ();
  std::string path = fixture_path ("nopie");
  /* Minimal symbols only; debugging information is the DWARF reader's
     to test.  */
  scoped_restore_tmpl<int> restore_readnever
    = make_scoped_restore (&readnever_symbol_files, 1);

  std::string err = error_of ([&] ()
    {
      symbol_file_add_main (path.c_str (), symfile_add_flags ());
    });
  ASSERT_EQ (err, "");

  objfile *main_objfile = current_program_space->symfile_object_file;
  ASSERT_NE (main_objfile, nullptr);
  EXPECT_EQ (std::string (objfile_name (main_objfile)), path);
  EXPECT_TRUE (main_objfile->per_mirt->minsyms_read);

  bound_minimal_symbol plt = lookup_minimal_symbol ("puts@plt");
  ASSERT_NE (plt.minsym, nullptr);
  EXPECT_EQ (plt.objfile, main_objfile);
  EXPECT_NE (run ("maint info mirts").find (path), std::string::npos);

  CORE_ADDR entry;
  EXPECT_TRUE (entry_point_address_query (&entry));
  EXPECT_NE (entry, 0u);

  symbol_file_clear (0);
  EXPECT_EQ (current_program_space->symfile_object_file, nullptr);
  EXPECT_EQ (lookup_minimal_symbol ("puts@plt").minsym, nullptr);
}

} // namespace
