/* Printing helpers.  */

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "debugger/top/main.h"
#include "debugger/output/pager.h"
#include "debugger/top/utils.h"
#include "tests/support/session-test.h"

namespace {

TEST (Printing, StyledOutput)
{
  scoped_env term ("TERM", "xterm");
  string_file f (true);
  ui_file_style blue (ui_file_style::BLUE, ui_file_style::NONE);
  fputs_styled ("a", blue, &f);
  fprintf_styled (&f, blue, "%d", 5);
  kiv_printf (&f, "|%s|", "p");
  kiv_putc ('!', &f);
  EXPECT_EQ (f.string (), "\033[34ma\033[m\033[34m5\033[m|p|!");
}

TEST (Printing, NSpaces)
{
  EXPECT_STREQ (n_spaces (0), "");
  const char *three = n_spaces (3);
  EXPECT_STREQ (three, "   ");
  EXPECT_EQ (strlen (n_spaces (100)), 100u);
  EXPECT_EQ (strlen (n_spaces (7)), 7u);

  string_file f;
  print_spaces (4, &f);
  EXPECT_EQ (f.string (), "    ");
}

TEST (Printing, PutsTabularUnlimited)
{
  ensure_test_ui ();
  capture_stream out (current_ui_kiv_stdout_ptr ());
  unsigned int saved = chars_per_line;
  chars_per_line = UINT_MAX;
  char text[] = "item";
  puts_tabular (text, 10, 0);
  chars_per_line = saved;
  EXPECT_EQ (out.text (), "item\n");
}

TEST (Printing, PutsTabularColumns)
{
  ensure_test_ui ();
  unsigned int saved_width = chars_per_line, saved_height = page_height;
  int saved_batch = batch_flag;
  chars_per_line = 30;
  page_height = UINT_MAX;
  batch_flag = 0;
  ensure_screen_initialized ();
  reinitialize_more_filter ();

  /* Count columns through the pager, read the text from a string
     stream behind it.  */
  string_file *screen = new string_file ();
  pager_file pager (screen);
  capture_stream restore (current_ui_kiv_stdout_ptr ());
  kiv_stdout = &pager;

  char a[] = "aa", b[] = "bbb", c[] = "c", d[] = "dd";
  puts_tabular (a, 8, 0);
  puts_tabular (b, 8, 0);
  puts_tabular (c, 8, 1);
  /* A fourth column would not fit in 30 characters.  */
  puts_tabular (d, 8, 0);
  pager.flush ();
  std::string shown = screen->string ();
  kiv_stdout = &restore.file ();

  chars_per_line = saved_width;
  page_height = saved_height;
  batch_flag = saved_batch;

  EXPECT_EQ (shown, "aa      bbb            c\ndd");
}

} /* anonymous namespace */
