/* The named output styles and the switches that enable styling.  */

#include "debugger/cli/cli-style.h"

#include "kivsupport/errors.h"

bool cli_styling = true;
bool source_styling = true;
bool disassembler_styling = true;

const char *const cli_color_words[] = {
  "none", "black", "red", "green", "yellow", "blue", "magenta", "cyan",
  "white", nullptr
};

const char *const cli_intensity_words[] = {
  "normal", "bold", "dim", nullptr
};

/* The number of the basic colour that the word at COLOR (an element of
   cli_color_words) stands for.  */
static int
color_number (const char *color)
{
  for (int i = 0; cli_color_words[i] != nullptr; ++i)
    if (color == cli_color_words[i])
      return i - 1;
  internal_error ("%s: color not found", "color_number");
}

cli_style_option::cli_style_option (const char *name,
				    ui_file_style::basic_color fg,
				    ui_file_style::intensity intensity)
  : on_change (name),
    m_fg_color (cli_color_words[fg + 1]),
    m_bg_color (cli_color_words[0]),
    m_intensity_word (cli_intensity_words[intensity]),
    m_name (name)
{
}

cli_style_option::cli_style_option (const char *name,
				    ui_file_style::intensity intensity)
  : cli_style_option (name, ui_file_style::NONE, intensity)
{
}

ui_file_style
cli_style_option::style () const
{
  int intensity = ui_file_style::NORMAL;
  for (int i = 0; cli_intensity_words[i] != nullptr; ++i)
    if (m_intensity_word == cli_intensity_words[i])
      intensity = i;
  return ui_file_style (color_number (m_fg_color), color_number (m_bg_color),
			(ui_file_style::intensity) intensity);
}

cli_style_option file_name_style ("filename", ui_file_style::GREEN);
cli_style_option function_name_style ("function", ui_file_style::YELLOW);
cli_style_option variable_name_style ("variable", ui_file_style::CYAN);
cli_style_option address_style ("address", ui_file_style::BLUE);
cli_style_option highlight_style ("highlight", ui_file_style::RED);
cli_style_option title_style ("title", ui_file_style::BOLD);
cli_style_option tui_border_style ("tui-border", ui_file_style::CYAN);
cli_style_option tui_active_border_style ("tui-active-border",
					  ui_file_style::CYAN);
cli_style_option metadata_style ("metadata", ui_file_style::DIM);
cli_style_option version_style ("version", ui_file_style::MAGENTA,
				ui_file_style::BOLD);
cli_style_option disasm_mnemonic_style ("mnemonic", ui_file_style::GREEN);
cli_style_option disasm_register_style ("register", ui_file_style::RED);
cli_style_option disasm_immediate_style ("immediate", ui_file_style::BLUE);
cli_style_option disasm_comment_style ("comment", ui_file_style::WHITE,
				       ui_file_style::DIM);
