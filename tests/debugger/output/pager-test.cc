/* The pager's line and column counting and its wrap points, with a fake
   screen.  */

#include <gtest/gtest.h>

#include <climits>

#include "debugger/top/main.h"
#include "debugger/output/pager.h"
#include "tests/support/session-test.h"

namespace {

/* A screen of the given size with paging off, a pager over a string
   stream, and counters reset.  */
class PagerTest : public testing::Test
{
protected:
  void SetUp () override
  {
    ensure_test_ui ();
    m_saved_height = page_height;
    m_saved_width = chars_per_line;
    m_saved_pagination = pagination_enabled;
    m_saved_batch = batch_flag;
    batch_flag = 0;
    ensure_screen_initialized ();
    m_screen = new string_file ();
    m_pager = new pager_file (m_screen);
    screen (20, UINT_MAX);
    reinitialize_more_filter ();
  }

  void TearDown () override
  {
    delete m_pager;
    page_height = m_saved_height;
    chars_per_line = m_saved_width;
    pagination_enabled = m_saved_pagination;
    batch_flag = m_saved_batch;
  }

  void screen (unsigned int width, unsigned int height)
  {
    chars_per_line = width;
    page_height = height;
  }

  std::string shown ()
  {
    return m_screen->string ();
  }

  string_file *m_screen;
  pager_file *m_pager;

private:
  unsigned int m_saved_height, m_saved_width;
  bool m_saved_pagination;
  int m_saved_batch;
};

TEST_F (PagerTest, TabsAdvanceToMultiplesOfEight)
{
  m_pager->puts ("abcde\t");
  EXPECT_EQ (pager_output_column (), 8u);
  m_pager->puts ("\t");
  EXPECT_EQ (pager_output_column (), 16u);
  m_pager->puts ("\n");
  EXPECT_EQ (pager_output_column (), 0u);
}

TEST_F (PagerTest, EscapesAndCarriageReturnsDoNotCount)
{
  m_pager->puts ("\033[31mab\033[m");
  EXPECT_EQ (pager_output_column (), 2u);
  m_pager->puts ("cd\rx");
  EXPECT_EQ (pager_output_column (), 1u);
  m_pager->flush ();
  EXPECT_EQ (shown (), "\033[31mab\033[mcd\rx");
}

TEST_F (PagerTest, HeldTextWaitsForFlush)
{
  m_pager->puts ("no newline");
  EXPECT_EQ (shown (), "");
  m_pager->flush ();
  EXPECT_EQ (shown (), "no newline");
}

TEST_F (PagerTest, BreaksAtWrapPoint)
{
  m_pager->puts ("0123456789");
  m_pager->wrap_here (4);
  m_pager->puts ("abcdefghijklmno");
  m_pager->flush ();
  /* The line overflows at column 20; the text held since the wrap point
     moves to the next line, indented by 4.  */
  EXPECT_EQ (shown (), "0123456789\n    abcdefghijklmno");
  EXPECT_EQ (pager_output_column (), 4u + 15u);
}

TEST_F (PagerTest, OverflowWithoutWrapPointWritesThrough)
{
  m_pager->puts ("0123456789012345678901234");
  EXPECT_EQ (shown (), "01234567890123456789");
  EXPECT_EQ (pager_output_column (), 5u);
}

TEST_F (PagerTest, WrapHereAtFullLineStartsNewLine)
{
  /* A deep indent leaves the continued line past the width.  */
  m_pager->puts ("0123456789");
  m_pager->wrap_here (15);
  m_pager->puts ("abcdefghij");
  EXPECT_EQ (pager_output_column (), 25u);
  m_pager->wrap_here (2);
  m_pager->puts ("x");
  m_pager->flush ();
  EXPECT_EQ (shown (), "0123456789\n" + std::string (15, ' ') + "abcdefghij"
	     + "\n  x");
}

TEST_F (PagerTest, UnlimitedOrBatchPassesThrough)
{
  screen (UINT_MAX, UINT_MAX);
  m_pager->puts ("0123456789012345678901234567890");
  EXPECT_EQ (shown (), "0123456789012345678901234567890");
  EXPECT_EQ (pager_output_column (), 0u);

  screen (10, 5);
  batch_flag = 1;
  m_pager->puts ("0123456789012345\n");
  EXPECT_EQ (pager_output_column (), 0u);
}

TEST_F (PagerTest, PutsUnfilteredIsNotCounted)
{
  m_pager->puts ("ab");
  m_pager->puts_unfiltered ("UNCOUNTED");
  EXPECT_EQ (shown (), "abUNCOUNTED");
  EXPECT_EQ (pager_output_column (), 2u);
}

TEST_F (PagerTest, NoPromptWhenPaginationOff)
{
  screen (80, 3);
  pagination_enabled = false;
  for (int i = 0; i < 10; ++i)
    m_pager->puts ("line\n");
  EXPECT_EQ (shown ().size (), 50u);
}

TEST_F (PagerTest, StylesTravelWithHeldText)
{
  scoped_env term ("TERM", "xterm");
  delete m_pager;
  m_screen = new string_file (true);
  m_pager = new pager_file (m_screen);
  ui_file_style red (ui_file_style::RED, ui_file_style::NONE);
  m_pager->emit_style_escape (red);
  m_pager->puts ("r");
  m_pager->emit_style_escape (red);
  EXPECT_EQ (shown (), "");
  m_pager->reset_style ();
  m_pager->flush ();
  EXPECT_EQ (shown (), "\033[31mr\033[m");
}

TEST_F (PagerTest, BeginLine)
{
  capture_stream out (current_ui_kiv_stdout_ptr ());
  begin_line ();
  EXPECT_EQ (out.text (), "");
  m_pager->puts ("partial");
  begin_line ();
  EXPECT_EQ (out.text (), "\n");
}

TEST (PagerSizes, BatchGuardRestores)
{
  ensure_test_ui ();
  unsigned int h = page_height, w = chars_per_line;
  int b = batch_flag;
  page_height = 24;
  chars_per_line = 80;
  batch_flag = 0;
  {
    set_batch_flag_and_restore_page_info guard;
    EXPECT_EQ (page_height, UINT_MAX);
    EXPECT_EQ (chars_per_line, UINT_MAX);
    EXPECT_EQ (batch_flag, 1);
  }
  EXPECT_EQ (page_height, 24u);
  EXPECT_EQ (chars_per_line, 80u);
  EXPECT_EQ (batch_flag, 0);

  /* Zero and huge sizes are unlimited.  */
  set_screen_width_and_height (40000, 0);
  EXPECT_EQ (page_height, UINT_MAX);
  EXPECT_EQ (chars_per_line, UINT_MAX);

  page_height = h;
  chars_per_line = w;
  batch_flag = b;
}

} /* anonymous namespace */

namespace {

class PagerPromptTest : public PagerTest
{
protected:
  void SetUp () override
  {
    PagerTest::SetUp ();
    screen (80, 3);
    pagination_enabled = true;
  }
};

const char continue_prompt[]
  = "--Type <RET> for more, q to quit, c to continue without paging--";

TEST_F (PagerPromptTest, StopsAfterAScreenful)
{
  scoped_test_input input ("\n\n");
  capture_stream prompts (current_ui_kiv_stdout_ptr ());
  for (int i = 1; i <= 5; ++i)
    m_pager->puts (("line " + std::to_string (i) + "\n").c_str ());
  /* Two lines per page of three: prompts before lines 3 and 5.  */
  EXPECT_EQ (shown (), "line 1\nline 2\nline 3\nline 4\nline 5\n");
  EXPECT_EQ (prompts.text (),
	     std::string (continue_prompt) + continue_prompt);
}

TEST_F (PagerPromptTest, QuitAtPrompt)
{
  scoped_test_input input ("  q\n");
  capture_stream prompts (current_ui_kiv_stdout_ptr ());
  try
    {
      m_pager->puts ("a\nb\nc\nd\n");
      FAIL () << "no quit";
    }
  catch (const kiv_exception_quit &e)
    {
      EXPECT_STREQ (e.what (), "Quit");
    }
  EXPECT_EQ (shown (), "a\nb\n");
}

TEST_F (PagerPromptTest, ContinueWithoutPagingUntilReset)
{
  scoped_test_input input ("c\n\n");
  capture_stream prompts (current_ui_kiv_stdout_ptr ());
  for (int i = 0; i < 10; ++i)
    m_pager->puts ("x\n");
  EXPECT_EQ (prompts.text (), continue_prompt);

  /* The next command pages again.  */
  reinitialize_more_filter ();
  for (int i = 0; i < 3; ++i)
    m_pager->puts ("y\n");
  EXPECT_EQ (prompts.text (),
	     std::string (continue_prompt) + continue_prompt);
}

TEST_F (PagerPromptTest, HeightOnePromptsAfterEveryLine)
{
  screen (80, 1);
  scoped_test_input input ("\n\n\n");
  capture_stream prompts (current_ui_kiv_stdout_ptr ());
  m_pager->puts ("1\n2\n3\n");
  EXPECT_EQ (prompts.text (),
	     std::string (continue_prompt) + continue_prompt);
}

} /* anonymous namespace */
