/* The "library-list" document of targets that list their libraries.  */

#include <gtest/gtest.h>

#include "debugger/objfiles/solib-target.h"
#include "objfiles-test-env.h"
#include "tests/support/session-test.h"

namespace {

struct library_list_case
{
  const char *what;
  const char *document;
  /* Libraries expected, or 0 when the document must be refused.  */
  size_t libraries;
};

TEST (SolibTargetTest, LibraryListDocuments)
{
  ensure_objfiles_test_env ();

  const library_list_case cases[] = {
    { "segments and sections of two libraries",
      "<library-list version=\"1.0\">"
      "<library name=\"/lib/a.so\"><segment address=\"0x10000\"/>"
      "<segment address=\"0x20000\"/></library>"
      "<library name=\"/lib/b.so\"><section address=\"0x30000\"/></library>"
      "</library-list>", 2 },
    { "no version attribute", "<library-list>"
      "<library name=\"x\"><segment address=\"1\"/></library>"
      "</library-list>", 1 },
    { "no libraries", "<library-list version=\"1.0\"></library-list>", 0 },
    { "both segments and sections", "<library-list>"
      "<library name=\"x\"><segment address=\"1\"/>"
      "<section address=\"2\"/></library></library-list>", 0 },
    { "no bases", "<library-list><library name=\"x\"/>"
      "<library name=\"y\"><segment address=\"1\"/></library>"
      "</library-list>", 0 },
    { "unsupported version", "<library-list version=\"2.0\">"
      "<library name=\"x\"><segment address=\"1\"/></library>"
      "</library-list>", 0 },
    { "not XML", "library-list", 0 },
  };

  for (const library_list_case &c : cases)
    {
      SCOPED_TRACE (c.what);
      std::vector<lm_info_target_up> libs;
      output_of ([&] ()
	{
	  libs = solib_target_parse_libraries (c.document);
	});
      EXPECT_EQ (libs.size (), c.libraries);
    }

  std::vector<lm_info_target_up> libs
    = solib_target_parse_libraries (cases[0].document);
  ASSERT_EQ (libs.size (), 2u);
  EXPECT_EQ (libs[0]->name, "/lib/a.so");
  EXPECT_EQ (libs[0]->segment_bases,
	     (std::vector<CORE_ADDR> { 0x10000, 0x20000 }));
  EXPECT_TRUE (libs[0]->section_bases.empty ());
  EXPECT_EQ (libs[1]->section_bases, (std::vector<CORE_ADDR> { 0x30000 }));
}

} // namespace
