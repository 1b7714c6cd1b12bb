/* Text styles to escape sequences and back.  */

#include <gtest/gtest.h>

#include "debugger/output/ui-style.h"

namespace {

using color = ui_file_style::color;

ui_file_style
make_style (color fg, color bg, ui_file_style::intensity i, bool reverse)
{
  ui_file_style s (fg, bg, i);
  s.set_reverse (reverse);
  return s;
}

TEST (UiStyle, ToAnsi)
{
  struct
  {
    ui_file_style style;
    const char *expected;
  } cases[] = {
    { ui_file_style (), "\033[m" },
    { ui_file_style (ui_file_style::NONE, ui_file_style::BLUE), "\033[44m" },
    { make_style (ui_file_style::NONE, ui_file_style::NONE,
		  ui_file_style::NORMAL, true), "\033[7m" },
    { ui_file_style (ui_file_style::NONE, ui_file_style::NONE,
		     ui_file_style::BOLD), "\033[1m" },
    { ui_file_style (ui_file_style::RED, ui_file_style::NONE,
		     ui_file_style::BOLD), "\033[31;1m" },
    { ui_file_style (color (200), ui_file_style::NONE), "\033[38;5;200m" },
    { ui_file_style (color (9), color (1, 2, 3)), "\033[91;48;2;1;2;3m" },
    { make_style (ui_file_style::GREEN, color (12), ui_file_style::DIM,
		  true), "\033[32;104;2;7m" },
  };

  for (const auto &c : cases)
    EXPECT_EQ (c.style.to_ansi (), c.expected);
}

TEST (UiStyle, BrightCodesRoundTrip)
{
  for (int code = 90; code <= 107; ++code)
    {
      if (code > 97 && code < 100)
	continue;
      std::string seq = "\033[" + std::to_string (code) + "m";
      ui_file_style s;
      size_t n_read = 0;
      ASSERT_TRUE (s.parse (seq.c_str (), &n_read)) << code;
      EXPECT_EQ (n_read, seq.size ());
      EXPECT_EQ (s.to_ansi (), seq);
    }
}

TEST (UiStyle, ParseChangesOnlyNamedParts)
{
  ui_file_style s (ui_file_style::RED, ui_file_style::GREEN,
		   ui_file_style::BOLD);
  size_t n_read;
  ASSERT_TRUE (s.parse ("\033[39m", &n_read));
  EXPECT_TRUE (s.get_foreground ().is_none ());
  EXPECT_EQ (s.get_background (), color (ui_file_style::GREEN));
  EXPECT_EQ (s.get_intensity (), ui_file_style::BOLD);

  ASSERT_TRUE (s.parse ("\033[7;22;49m", &n_read));
  EXPECT_TRUE (s.is_reverse ());
  EXPECT_EQ (s.get_intensity (), ui_file_style::NORMAL);
  EXPECT_TRUE (s.get_background ().is_none ());

  ASSERT_TRUE (s.parse ("\033[38;2;10;20;30;27m", &n_read));
  EXPECT_EQ (s.get_foreground (), color (10, 20, 30));
  EXPECT_FALSE (s.is_reverse ());
}

TEST (UiStyle, ParseFailures)
{
  /* An out-of-range palette colour: the bold before it stays.  */
  ui_file_style s;
  size_t n_read = 99;
  EXPECT_FALSE (s.parse ("\033[1;38;5;300m", &n_read));
  EXPECT_EQ (n_read, 13u);
  EXPECT_EQ (s.get_intensity (), ui_file_style::BOLD);

  /* A control sequence that is not a style.  */
  ui_file_style t;
  EXPECT_FALSE (t.parse ("\033[2J", &n_read));
  EXPECT_EQ (n_read, 4u);

  /* Ordinary text, a lone escape byte, an unterminated sequence.  */
  for (const char *text : { "hello", "\033x", "\033[12;3" })
    {
      n_read = 99;
      EXPECT_FALSE (t.parse (text, &n_read)) << text;
      EXPECT_EQ (n_read, 0u) << text;
    }

  /* Missing pieces of an extended colour.  */
  for (const char *text : { "\033[38m", "\033[38;5m", "\033[48;2;1;2m",
			    "\033[38;9;1m", "\033[38;2;1;2;256m" })
    EXPECT_FALSE (ui_file_style ().parse (text, &n_read)) << text + 1;
}

TEST (UiStyle, ParseResetsAndSkipsOddBytes)
{
  ui_file_style s (ui_file_style::RED, ui_file_style::NONE,
		   ui_file_style::BOLD);
  size_t n_read;
  ASSERT_TRUE (s.parse ("\033[m", &n_read));
  EXPECT_EQ (n_read, 3u);
  EXPECT_TRUE (s.is_default ());

  ASSERT_TRUE (s.parse ("\033[?1;31m", &n_read));
  EXPECT_EQ (s.get_intensity (), ui_file_style::BOLD);
  EXPECT_EQ (s.get_foreground (), color (ui_file_style::RED));

  /* Unknown codes are ignored; 0 resets in the middle of a list.  */
  ASSERT_TRUE (s.parse ("\033[5;0;44m", &n_read));
  EXPECT_EQ (s, ui_file_style (ui_file_style::NONE, ui_file_style::BLUE));
}

TEST (UiStyle, GetRgb)
{
  struct
  {
    color c;
    uint8_t r, g, b;
  } cases[] = {
    { color (16), 0, 0, 0 },
    { color (231), 255, 255, 255 },
    { color (232), 8, 8, 8 },
    { color (255), 238, 238, 238 },
    { color (12), 92, 92, 255 },
    { color (17), 0, 0, 95 },
    { color (16 + 36 + 12 + 2), 95, 135, 135 },
    { color (4, 5, 6), 4, 5, 6 },
  };
  for (const auto &c : cases)
    {
      uint8_t rgb[3];
      c.c.get_rgb (rgb);
      EXPECT_EQ (rgb[0], c.r);
      EXPECT_EQ (rgb[1], c.g);
      EXPECT_EQ (rgb[2], c.b);
    }
}

TEST (UiStyle, SkipAnsiEscape)
{
  int n_read = -1;
  EXPECT_TRUE (skip_ansi_escape ("\033[1;31mword", &n_read));
  EXPECT_EQ (n_read, 7);

  n_read = -1;
  EXPECT_FALSE (skip_ansi_escape ("\033[2J", &n_read));
  EXPECT_FALSE (skip_ansi_escape ("plain", &n_read));
  EXPECT_EQ (n_read, -1);
}

TEST (UiStyle, ColorEquality)
{
  EXPECT_EQ (color (3), color (ui_file_style::YELLOW));
  EXPECT_NE (color (1), color (255, 0, 0));
  EXPECT_NE (color (1, 2, 3), color (1, 2, 4));
  EXPECT_NE (ui_file_style (), make_style (ui_file_style::NONE,
					   ui_file_style::NONE,
					   ui_file_style::NORMAL, true));
}

} /* anonymous namespace */
