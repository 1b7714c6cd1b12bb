/* The source cache and the source-line printer on real files: eviction
   order, line ranges at the end of a file, control characters, the
   listing position, and the search commands.  */

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "debugger/kivarch/progspace.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/symtab/buildsym.h"
#include "debugger/symtab/source-cache.h"
#include "debugger/symtab/source-lines.h"
#include "debugger/symtab/source.h"
#include "debugger/values/value.h"
#include "tests/support/debugger-env.h"
#include "tests/support/session-test.h"

void
ensure_session_ui ()
{
  ensure_debugger_env ();
}

namespace {

class SourceLinesTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_debugger_env ();
    objf = make_fileless_objfile ();
    forget_cached_source_info ();
    clear_current_source_symtab_and_line ();
    run ("set listsize 10");
  }

  void TearDown () override
  {
    clear_current_source_symtab_and_line ();
    forget_cached_source_info ();
    objf->unlink ();
  }

  /* A symtab for a new file NAME in the scratch directory holding
     TEXT.  */
  symtab *source_file (const std::string &name, const std::string &text)
  {
    std::string path = debugger_scratch_dir () + "/" + name;
    std::ofstream (path, std::ios::binary) << text;
    buildsym_compunit b (objf, name.c_str (),
			 debugger_scratch_dir ().c_str (), name.c_str (),
			 language_c, 0);
    b.record_line (b.get_current_subfile (), 1, unrelocated_addr (0x10),
		   LEF_IS_STMT);
    b.record_line (b.get_current_subfile (), 0, unrelocated_addr (0x20), 0);
    compunit_symtab *cu = b.end_compunit_symtab (0x20);
    return cu->primary_filetab ();
  }

  /* Numbered lines "line 1" ... "line N", each ending in a newline.  */
  static std::string numbered (int n)
  {
    std::string text;
    for (int i = 1; i <= n; ++i)
      text += "line " + std::to_string (i) + "\n";
    return text;
  }

  std::string lines_of (symtab *s, int first, int last)
  {
    std::string out;
    if (!g_source_cache.get_source_lines (s, first, last, &out))
      return "<none>";
    return out;
  }

  objfile *objf = nullptr;
};

TEST_F (SourceLinesTest, RangesAtTheEndOfAFile)
{
  symtab *with_nl = source_file ("three.c", "a\nb\nc\n");
  symtab *without_nl = source_file ("open-end.c", "a\nb\nc");

  struct
  {
    symtab *s;
    int first, last;
    const char *expected;
  } cases[] = {
    { with_nl, 2, 10, "b\nc\n" },
    { with_nl, 3, 3, "c\n" },
    { with_nl, 4, 4, "<none>" },
    { with_nl, 0, 2, "<none>" },
    { with_nl, 3, 2, "<none>" },
    { without_nl, 3, 3, "c" },
    { without_nl, 1, 2, "a\nb\n" },
    { without_nl, 4, 9, "<none>" },
  };
  for (const auto &c : cases)
    EXPECT_EQ (lines_of (c.s, c.first, c.last), c.expected)
      << c.s->filename << " " << c.first << "-" << c.last;

  EXPECT_EQ (last_symtab_line (with_nl), 3);
  EXPECT_EQ (last_symtab_line (without_nl), 3);
}

TEST_F (SourceLinesTest, CacheKeepsFiveFilesMostRecentLast)
{
  std::vector<symtab *> files;
  for (int i = 1; i <= 7; ++i)
    files.push_back (source_file ("f" + std::to_string (i) + ".c",
				  "file " + std::to_string (i) + "\n"));

  for (int i = 0; i < 6; ++i)
    ASSERT_TRUE (g_source_cache.ensure (files[i]));

  /* File 1 was evicted; its offsets went with it.  Showing file 2 again
     swaps it with the last entry (6, 3, 4, 5, 2), so the next new file
     evicts file 6.  Rewriting a file shows whether it is read again.  */
  ASSERT_TRUE (g_source_cache.ensure (files[1]));
  ASSERT_TRUE (g_source_cache.ensure (files[6]));
  for (int i : { 5, 0, 2 })
    std::ofstream (symtab_to_fullname (files[i])) << "changed\n";

  EXPECT_EQ (lines_of (files[2], 1, 1), "file 3\n");
  EXPECT_EQ (lines_of (files[5], 1, 1), "changed\n");
  EXPECT_EQ (lines_of (files[0], 1, 1), "changed\n");
}

TEST_F (SourceLinesTest, ControlCharactersAndLineEnds)
{
  symtab *s = source_file ("ctl.c", "a\fb\x7f" "c\r\nd\re\n");
  std::string out = output_of ([&] ()
    {
      print_source_lines (s, 1, 10, print_source_lines_flags ());
    });
  EXPECT_EQ (out, "1\ta^Lb^?c\n2\td\n3\te\n");
}

TEST_F (SourceLinesTest, ListingMovesThePosition)
{
  symtab *s = source_file ("thirty.c", numbered (30));

  std::string out = output_of ([&] ()
    {
      print_source_lines (s, source_lines_range (10),
			  PRINT_SOURCE_LINES_FILENAME);
    });
  EXPECT_EQ (out.substr (0, 20), "thirty.c:10\tline 10\n");
  EXPECT_EQ (get_first_line_listed (), 10);
  symtab_and_line cursal = get_current_source_symtab_and_line ();
  EXPECT_EQ (cursal.symtab, s);
  EXPECT_EQ (cursal.line, 20);

  /* Searching starts after the last line listed (19), or before it.  */
  EXPECT_EQ (run ("forward-search line 2"), "20\tline 20\n");
  LONGEST found = 0;
  EXPECT_TRUE (get_internalvar_integer (lookup_internalvar ("_"), &found));
  EXPECT_EQ (found, 20);
  EXPECT_EQ (run ("reverse-search ^line 1$"), "1\tline 1\n");
  EXPECT_EQ (run ("forward-search nowhere"), "Expression not found\n");
  EXPECT_EQ (run ("forward-search \\(unbalanced"),
	     "ERROR: Unmatched ( or \\(");

  /* The line after the last is an error for the search.  */
  print_source_lines (s, 30, 31, print_source_lines_flags ());
  EXPECT_EQ (run ("forward-search line"), "ERROR: Expression not found");

  std::string err = error_of ([&] ()
    {
      print_source_lines (s, 37, 40, print_source_lines_flags ());
    });
  EXPECT_EQ (err, "Line number 37 out of range; thirty.c has 30 lines.");
}

TEST_F (SourceLinesTest, RangesFollowListsize)
{
  struct
  {
    int line, listsize;
    source_lines_range::direction dir;
    int start, stop;
  } cases[] = {
    { 20, 10, source_lines_range::FORWARD, 20, 30 },
    { 20, 10, source_lines_range::BACKWARD, 10, 20 },
    { 5, 10, source_lines_range::BACKWARD, 1, 5 },
    { 2147483640, 10, source_lines_range::FORWARD, 2147483640, 2147483647 },
  };
  for (const auto &c : cases)
    {
      run (("set listsize " + std::to_string (c.listsize)).c_str ());
      source_lines_range r (c.line, c.dir);
      EXPECT_EQ (r.startline (), c.start) << c.line;
      EXPECT_EQ (r.stopline (), c.stop) << c.line;
    }
  EXPECT_EQ (run ("show listsize"),
	     "Number of source lines kiv will list by default is 10.\n");
}

TEST_F (SourceLinesTest, MissingFileWarnsOnce)
{
  symtab *s = source_file ("gone.c", "x\n");
  std::remove (symtab_to_fullname (s));
  forget_cached_source_info ();

  std::string first = output_of ([&] ()
    {
      print_source_lines (s, 3, 4, print_source_lines_flags ());
    });
  std::string second = output_of ([&] ()
    {
      print_source_lines (s, 3, 4, print_source_lines_flags ());
    });
  EXPECT_NE (first.find ("3\tgone.c: No such file or directory"),
	     std::string::npos) << first;
  EXPECT_EQ (second, "3\tin gone.c\n");
}

TEST_F (SourceLinesTest, InfoSource)
{
  EXPECT_EQ (run ("info source"), "No current source file.\n");

  symtab *s = source_file ("info.c", "one\ntwo\n");
  print_source_lines (s, 1, 2, print_source_lines_flags ());
  std::string out = run ("info source");
  EXPECT_NE (out.find ("Current source file is info.c\n"
		       "Compilation directory is "), std::string::npos)
    << out;
  EXPECT_NE (out.find ("Contains 2 lines.\n"
		       "Source language is c.\n"
		       "Producer is unknown.\n"
		       "Compiled with unknown debugging format.\n"
		       "Does not include preprocessor macro info.\n"),
	     std::string::npos) << out;
}

} /* anonymous namespace */
