/* OS-data tables: parsing, lookup and info os over a fake process target
   that reports them.  */

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/osdata.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/support/session-test.h"

namespace
{

/* Reports the OS-data documents of its map, by type.  */
struct osdata_target final : public process_stratum_target
{
  void close () override
  {
    delete this;
  }

  const target_info &info () const override
  {
    static const target_info os_info = { "osdata", "OS data", "" };
    return os_info;
  }

  target_xfer_status xfer_partial (target_object object, const char *annex,
				   unsigned char *readbuf,
				   const unsigned char *writebuf,
				   ULONGEST offset, ULONGEST len,
				   ULONGEST *xfered_len) override
  {
    if (object != TARGET_OBJECT_OSDATA || readbuf == nullptr)
      return TARGET_XFER_E_IO;
    auto it = documents.find (annex != nullptr ? annex : "");
    if (it == documents.end ())
      return TARGET_XFER_E_IO;
    const std::string &doc = it->second;
    if (offset >= doc.size ())
      return TARGET_XFER_EOF;
    ULONGEST n = std::min<ULONGEST> (len, doc.size () - offset);
    memcpy (readbuf, doc.data () + offset, n);
    *xfered_len = n;
    return TARGET_XFER_OK;
  }

  std::map<std::string, std::string> documents;
};

const char types_doc[] =
  "<?xml version=\"1.0\"?>\n"
  "<!DOCTYPE target SYSTEM \"osdata.dtd\">\n"
  "<osdata type=\"types\">\n"
  "<item><column name=\"Type\">processes</column>"
  "<column name=\"Description\">Listing of all processes</column>"
  "<column name=\"Title\">Processes</column></item>\n"
  "<item><column name=\"Type\">files</column>"
  "<column name=\"Description\">Open files</column>"
  "<column name=\"Title\">Files</column></item>\n"
  "</osdata>\n";

class OsdataTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    saved = current_inferior ();
    target = new osdata_target;
    inf = add_inferior_silent (0);
    inf->pspace = current_program_space;
    inf->push_target (target);
    set_current_inferior (inf);
  }

  void TearDown () override
  {
    set_current_inferior (saved);
    inf->pop_all_targets ();
    delete_inferior (inf);
  }

  inferior *saved;
  inferior *inf;
  osdata_target *target;
};

TEST_F (OsdataTest, Parse)
{
  std::unique_ptr<osdata> table = osdata_parse (types_doc);
  ASSERT_NE (table, nullptr);
  EXPECT_EQ (table->type, "types");
  ASSERT_EQ (table->items.size (), 2u);
  EXPECT_EQ (*get_osdata_column (table->items[1], "Description"),
	     "Open files");
  EXPECT_EQ (get_osdata_column (table->items[1], "Missing"), nullptr);

  /* An osdata element inside another is no item: it adds nothing.  */
  std::unique_ptr<osdata> nested
    = osdata_parse ("<osdata type=\"a\"><osdata type=\"b\"/></osdata>");
  ASSERT_NE (nested, nullptr);
  EXPECT_EQ (nested->type, "a");
  EXPECT_TRUE (nested->items.empty ());

  /* Not an OS-data document.  */
  capture_stream err (&kiv_stderr);
  EXPECT_EQ (osdata_parse ("<library-list/>"), nullptr);
}

TEST_F (OsdataTest, InfoOsListsTypesWithoutTitle)
{
  target->documents[""] = types_doc;
  std::string out = run ("info os");
  /* Columns are 10 wide; longer texts run over.  */
  EXPECT_EQ (out,
	     "Type       Description \n"
	     "processes  Listing of all processes \n"
	     "files      Open files \n");
}

TEST_F (OsdataTest, RowsWithTheirOwnColumns)
{
  target->documents["things"]
    = "<osdata type=\"things\">"
      "<item><column name=\"a\">1</column><column name=\"b\">2</column>"
      "<column name=\"c\">3</column></item>"
      "<item><column name=\"x\">9</column></item>"
      "</osdata>";
  std::string out = run ("info os things");
  /* The headers are those of the last row; each row prints its own
     columns.  */
  EXPECT_EQ (out, "x          \n"
		  "1          23\n"
		  "9          \n");
}

TEST_F (OsdataTest, EmptyAndMissingData)
{
  target->documents[""] = "";
  EXPECT_NE (run ("info os").find ("Empty data returned by target.  Wrong "
				   "osdata type?"),
	     std::string::npos);
  EXPECT_NE (run ("info os").find ("ERROR: Can not fetch data now."),
	     std::string::npos);

  target->documents[""] = "<osdata type=\"types\"></osdata>";
  EXPECT_EQ (run ("info os"),
	     "ERROR: Available types of OS data not reported.");
}

} /* namespace */
