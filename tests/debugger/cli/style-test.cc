/* The set style and show style commands.  */

#include <gtest/gtest.h>

#include <string>

#include "cli-test-env.h"
#include "debugger/cli/cli-style.h"
#include "debugger/top/observable.h"

namespace {

TEST (StyleTest, ShowAndSetColoursAndIntensity)
{
  EXPECT_EQ (run ("show style filename foreground"),
	     "The \"filename\" style foreground color is: green\n");

  EXPECT_EQ (run ("set style title intensity normal"), "");
  EXPECT_EQ (title_style.style ().get_intensity (), ui_file_style::NORMAL);
  EXPECT_EQ (run ("show style title intensity"),
	     "The \"title\" style display intensity is: normal\n");
  run ("set style title intensity bold");

  /* Disassembly shares the address style under its own name.  */
  EXPECT_EQ (run ("set style disassembler address foreground red"), "");
  EXPECT_STREQ (address_style.m_fg_color, "red");
  EXPECT_EQ (run ("set style disassembler symbol background white"), "");
  EXPECT_STREQ (function_name_style.m_bg_color, "white");
  run ("set style address foreground blue");
  run ("set style function background none");

  std::string refused = run ("set style filename foreground purple");
  EXPECT_EQ (refused, "ERROR: Undefined item: \"purple\".");
  EXPECT_STREQ (file_name_style.m_fg_color, "green");

  /* The border styles have no intensity.  */
  EXPECT_EQ (run ("set style tui-border intensity dim").rfind ("ERROR: ", 0),
	     0u);
}

TEST (StyleTest, ChangesNotify)
{
  int style_changes = 0;
  int styling_changes = 0;
  kiv::observers::token tok;
  highlight_style.on_change.attach ([&] () { style_changes++; }, tok,
				    "style-test");
  kiv::observers::styling_changed.attach ([&] () { styling_changes++; }, tok,
					  "style-test");

  run ("set style highlight foreground red");
  EXPECT_EQ (style_changes, 1);

  /* Setting a switch to its current value still notifies.  */
  run ("set style sources on");
  run ("set style sources on");
  EXPECT_EQ (styling_changes, 2);
  EXPECT_EQ (run ("show style sources"), "Source code styling is enabled.\n");

  highlight_style.on_change.detach (tok);
  kiv::observers::styling_changed.detach (tok);
}

} /* anonymous namespace */
