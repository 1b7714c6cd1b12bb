/* The named output styles and the switches that enable styling.  */

#ifndef DEBUGGER_CLI_CLI_STYLE_H
#define DEBUGGER_CLI_CLI_STYLE_H

#include "debugger/cli/command.h"
#include "debugger/top/observable.h"
#include "debugger/output/ui-style.h"

struct cmd_list_element;
class ui_file;

/* A named style: the colour and intensity words its settings point at.  */
class cli_style_option
{
public:
  cli_style_option (const char *name, ui_file_style::basic_color fg,
		    ui_file_style::intensity intensity
		      = ui_file_style::NORMAL);
  cli_style_option (const char *name, ui_file_style::intensity intensity);

  cli_style_option (const cli_style_option &) = delete;
  cli_style_option &operator= (const cli_style_option &) = delete;

  /* The terminal style these settings describe.  */
  ui_file_style style () const;

  const char *name () const { return m_name; }

  /* Registers "set/show NAME" with the foreground, background and (unless
     SKIP_INTENSITY) intensity settings of this style in SET_LIST and
     SHOW_LIST; returns the two prefix commands.  */
  set_show_commands add_setshow_commands (command_class theclass,
					  const char *prefix_doc,
					  cmd_list_element **set_list,
					  cmd_list_element **show_list,
					  bool skip_intensity);

  /* The set function of the style's settings (the style is the
     element's context).  */
  static void do_set_value (const char *args, int from_tty,
			    cmd_list_element *c);
  static void do_show_foreground (ui_file *file, int from_tty,
				  cmd_list_element *c, const char *value);
  static void do_show_background (ui_file *file, int from_tty,
				  cmd_list_element *c, const char *value);
  static void do_show_intensity (ui_file *file, int from_tty,
				 cmd_list_element *c, const char *value);

  /* Notified whenever one of the style's settings is set.  */
  kiv::observers::observable<> on_change;

  /* The words the settings point at; each is an element of
     cli_color_words or cli_intensity_words.  */
  const char *m_fg_color;
  const char *m_bg_color;
  const char *m_intensity_word;

  cmd_list_element *m_set_list = nullptr;
  cmd_list_element *m_show_list = nullptr;

private:
  const char *m_name;
};

/* "none", "black", ... "white", then null.  */
extern const char *const cli_color_words[];
/* "normal", "bold", "dim", then null.  */
extern const char *const cli_intensity_words[];

/* Styling of all terminal output, of source lines, of disassembly.  */
extern bool cli_styling;
extern bool source_styling;
extern bool disassembler_styling;

extern cli_style_option file_name_style;
extern cli_style_option function_name_style;
extern cli_style_option variable_name_style;
extern cli_style_option address_style;
extern cli_style_option highlight_style;
extern cli_style_option title_style;
extern cli_style_option tui_border_style;
extern cli_style_option tui_active_border_style;
extern cli_style_option metadata_style;
extern cli_style_option version_style;
extern cli_style_option disasm_mnemonic_style;
extern cli_style_option disasm_register_style;
extern cli_style_option disasm_immediate_style;
extern cli_style_option disasm_comment_style;

#endif /* DEBUGGER_CLI_CLI_STYLE_H */
