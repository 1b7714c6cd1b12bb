/* The compressed symbol table embedded in ".gnu_debugdata".  */

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "debugger/objfiles/minidebug.h"
#include "debugger/objfiles/minsyms.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

bool
exists (const std::string &path)
{
  return access (path.c_str (), R_OK) == 0;
}

TEST (MinidebugTest, EmbeddedObjectReadsAsAFile)
{
  ensure_objfiles_test_env ();
  std::string path = fixture_path ("minidebug");
  if (!exists (path))
    GTEST_SKIP () << "no fixture with .gnu_debugdata was built";

  kiv_mirt_ref_ptr abfd = kiv_mirt_open (path.c_str (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));

  kiv_mirt_ref_ptr embedded = find_separate_debug_file_in_mirt (abfd.get (),
								 path.c_str ());
  ASSERT_NE (embedded, nullptr);
  EXPECT_EQ (std::string (embedded->filename),
	     ".gnu_debugdata for " + path);

  /* The same decompressed handle for every later request.  */
  EXPECT_EQ (find_separate_debug_file_in_mirt (abfd.get (),
					       path.c_str ()).get (),
	     embedded.get ());

  /* Its size is the uncompressed object's, and its bytes are those of the
     symbol file that was compressed, across blocks.  */
  std::string symbols_path = path + ".symbols";
  std::ifstream in (symbols_path, std::ios::binary);
  std::vector<char> expected ((std::istreambuf_iterator<char> (in)),
			      std::istreambuf_iterator<char> ());
  /* Compressed in blocks of 4096 bytes: more than one block.  */
  ASSERT_GT (expected.size (), 3000u + 2500u);
  EXPECT_EQ (mirt_get_file_size (embedded.get ()), expected.size ());

  std::vector<char> actual (expected.size ());
  ASSERT_EQ (mirt_seek (embedded.get (), 3000, SEEK_SET), 0);
  ASSERT_EQ (mirt_read (actual.data (), 2500, embedded.get ()), 2500);
  EXPECT_TRUE (std::equal (actual.begin (), actual.begin () + 2500,
			   expected.begin () + 3000));

  /* Past the end there is nothing to read.  */
  ASSERT_EQ (mirt_seek (embedded.get (), expected.size (), SEEK_SET), 0);
  EXPECT_EQ (mirt_read (actual.data (), 10, embedded.get ()), 0);
}

TEST (MinidebugTest, LoaderReadsTheEmbeddedSymbols)
{
  std::string path = fixture_path ("minidebug");
  if (!exists (path))
    GTEST_SKIP () << "no fixture with .gnu_debugdata was built";
  ensure_objfiles_test_env ();

  /* The stripped program has no "file_function" of its own; the symbol
     file loader reads its embedded table as a separate debug objfile.  */
  scoped_test_objfile stripped (path);
  objfile *embedded = stripped->separate_debug_objfile;
  ASSERT_NE (embedded, nullptr);
  EXPECT_EQ (std::string (objfile_name (embedded)),
	     ".gnu_debugdata for " + path);

  bound_minimal_symbol found = lookup_minimal_symbol ("file_function");
  ASSERT_NE (found.minsym, nullptr);
  EXPECT_EQ (found.objfile, embedded);
  EXPECT_EQ (found.minsym->type (), mst_file_text);

  /* By address, through the stripped file's sections.  */
  bound_minimal_symbol at
    = lookup_minimal_symbol_by_pc (found.value_address ());
  EXPECT_EQ (at.minsym, found.minsym);
}

TEST (MinidebugTest, NotAnXzStreamOrNotAnObject)
{
  ensure_objfiles_test_env ();
  std::string dir = scratch_dir ();
  std::string plain = fixture_path ("nopie");

  /* No section at all: nothing, silently.  */
  kiv_mirt_ref_ptr abfd = kiv_mirt_open (plain.c_str (), nullptr);
  ASSERT_TRUE (mirt_check_format (abfd.get (), mirt_object));
  EXPECT_EQ (find_separate_debug_file_in_mirt (abfd.get (), "x"), nullptr);

  /* A section of a few bytes, and a valid XZ stream of text.  */
  std::string tiny = dir + "/tiny.bin";
  std::ofstream (tiny) << "xz";
  std::string text = dir + "/text";
  std::ofstream (text) << std::string (10000, 'k');
  ASSERT_EQ (system (("xz -f -k " + text).c_str ()), 0);

  struct { const char *section; const char *warning; } cases[] = {
    { "tiny.bin", "" },
    { "text.xz", "warning: Cannot parse .gnu_debugdata section; not a MIRT "
		 "object\n" },
  };
  for (const auto &c : cases)
    {
      SCOPED_TRACE (c.section);
      std::string out = dir + "/with-" + c.section;
      std::string cmd = ("llvm-objcopy --add-section .gnu_debugdata=" + dir
			 + "/" + c.section + " " + plain + " " + out);
      ASSERT_EQ (system (cmd.c_str ()), 0);

      kiv_mirt_ref_ptr file = kiv_mirt_open (out.c_str (), nullptr);
      ASSERT_TRUE (mirt_check_format (file.get (), mirt_object));
      std::string shown = output_of ([&] ()
	{
	  EXPECT_EQ (find_separate_debug_file_in_mirt (file.get (),
						       out.c_str ()),
		     nullptr);
	});
      if (*c.warning == '\0')
	EXPECT_EQ (shown, "");
      else
	EXPECT_NE (shown.find (c.warning), std::string::npos) << shown;
    }
}

} // namespace
