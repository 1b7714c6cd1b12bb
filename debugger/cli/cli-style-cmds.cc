/* The "set style" and "show style" command trees, through which the
   user changes the colours and intensities of the named styles and
   switches styling on and off.  */

#include "debugger/cli/cli-style.h"

#include "debugger/cli/cli-decode.h"
#include "debugger/top/observable.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"

static cmd_list_element *style_disassembler_set_list;
static cmd_list_element *style_disassembler_show_list;

void
cli_style_option::do_set_value (const char *args, int from_tty,
				cmd_list_element *c)
{
  cli_style_option *cso = static_cast<cli_style_option *> (c->context ());
  cso->on_change.notify ();
}

/* "The "NAME" style WHAT is: VALUE".  */
static void
do_show (const char *what, ui_file *file, cmd_list_element *cmd,
	 const char *value)
{
  cli_style_option *cso = static_cast<cli_style_option *> (cmd->context ());
  kiv_puts ("The ", file);
  fprintf_styled (file, cso->style (), "\"%s\" style", cso->name ());
  kiv_printf (file, " %s is: %s\n", what, value);
}

void
cli_style_option::do_show_foreground (ui_file *file, int from_tty,
				      cmd_list_element *cmd,
				      const char *value)
{
  do_show ("foreground color", file, cmd, value);
}

void
cli_style_option::do_show_background (ui_file *file, int from_tty,
				      cmd_list_element *cmd,
				      const char *value)
{
  do_show ("background color", file, cmd, value);
}

void
cli_style_option::do_show_intensity (ui_file *file, int from_tty,
				     cmd_list_element *cmd, const char *value)
{
  do_show ("display intensity", file, cmd, value);
}

set_show_commands
cli_style_option::add_setshow_commands (command_class theclass,
					const char *prefix_doc,
					cmd_list_element **set_list,
					cmd_list_element **show_list,
					bool skip_intensity)
{
  set_show_commands prefix_cmds
    = add_setshow_prefix_cmd (m_name, theclass, prefix_doc, prefix_doc,
			      &m_set_list, &m_show_list, set_list,
			      show_list);

  set_show_commands commands;

  commands = add_setshow_enum_cmd
    ("foreground", theclass, cli_color_words, &m_fg_color,
     "Set the foreground color for this property.",
     "Show the foreground color for this property.",
     nullptr, do_set_value, do_show_foreground, &m_set_list, &m_show_list);
  commands.set->set_context (this);
  commands.show->set_context (this);

  commands = add_setshow_enum_cmd
    ("background", theclass, cli_color_words, &m_bg_color,
     "Set the background color for this property.",
     "Show the background color for this property.",
     nullptr, do_set_value, do_show_background, &m_set_list, &m_show_list);
  commands.set->set_context (this);
  commands.show->set_context (this);

  if (!skip_intensity)
    {
      commands = add_setshow_enum_cmd
	("intensity", theclass, cli_intensity_words, &m_intensity_word,
	 "Set the display intensity for this property.",
	 "Show the display intensity for this property.",
	 nullptr, do_set_value, do_show_intensity, &m_set_list,
	 &m_show_list);
      commands.set->set_context (this);
      commands.show->set_context (this);
    }

  return prefix_cmds;
}

/* The set function of the three switches.  Source lines are cached
   already coloured (or not); the cache arrives with source files and
   will be emptied here.  */
static void
set_style_enabled (const char *args, int from_tty, cmd_list_element *c)
{
  kiv::observers::styling_changed.notify ();
}

static void
show_style_enabled (ui_file *file, int from_tty, cmd_list_element *c,
		    const char *value)
{
  if (cli_styling)
    kiv_printf (file, "CLI output styling is enabled.\n");
  else
    kiv_printf (file, "CLI output styling is disabled.\n");
}

static void
show_style_sources (ui_file *file, int from_tty, cmd_list_element *c,
		    const char *value)
{
  if (source_styling)
    kiv_printf (file, "Source code styling is enabled.\n");
  else
    kiv_printf (file, "Source code styling is disabled.\n");
}

static void
show_style_disassembler (ui_file *file, int from_tty, cmd_list_element *c,
			 const char *value)
{
  if (disassembler_styling)
    kiv_printf (file, "Disassembler output styling is enabled.\n");
  else
    kiv_printf (file, "Disassembler output styling is disabled.\n");
}

#define DISASSEMBLER_STYLE_REMARKS					\
  "\n\nThis style will only be used for targets that support libzandle "	\
  "based\ndisassembler styling.  When Python Pygments based styling is "	\
  "used\nthen this style has no effect."

void _initialize_cli_style ();
void
_initialize_cli_style ()
{
  add_setshow_prefix_cmd ("style", no_class,
			  "Style-specific settings.\n"
			  "Configure various style-related variables, such as "
			  "colors",
			  "Style-specific settings.\n"
			  "Configure various style-related variables, such as "
			  "colors",
			  &setstylelist, &showstylelist, &setlist, &showlist);

  add_setshow_boolean_cmd ("enabled", no_class, &cli_styling,
			   "Set whether CLI styling is enabled.",
			   "Show whether CLI is enabled.",
			   "If enabled, output to the terminal is styled.",
			   set_style_enabled, show_style_enabled,
			   &setstylelist, &showstylelist);

  add_setshow_boolean_cmd ("sources", no_class, &source_styling,
			   "Set whether source code styling is enabled.",
			   "Show whether source code styling is enabled.",
			   "If enabled, source code is styled.\n"
			   "Note that source styling only works if styling in "
			   "general is enabled,\nsee \"show style enabled\".",
			   set_style_enabled, show_style_sources,
			   &setstylelist, &showstylelist);

  add_setshow_prefix_cmd ("disassembler", no_class,
			  "Style-specific settings for the disassembler.\n"
			  "Configure various disassembler style-related "
			  "variables.",
			  "Style-specific settings for the disassembler.\n"
			  "Configure various disassembler style-related "
			  "variables.",
			  &style_disassembler_set_list,
			  &style_disassembler_show_list,
			  &setstylelist, &showstylelist);

  add_setshow_boolean_cmd ("enabled", no_class, &disassembler_styling,
			   "Set whether disassembler output styling is "
			   "enabled.",
			   "Show whether disassembler output styling is "
			   "enabled.",
			   "If enabled, disassembler output is styled.  "
			   "Disassembler highlighting\nrequires the Python "
			   "Pygments library, if this library is not "
			   "available\nthen disassembler highlighting will "
			   "not be possible.",
			   set_style_enabled, show_style_disassembler,
			   &style_disassembler_set_list,
			   &style_disassembler_show_list);

  file_name_style.add_setshow_commands
    (no_class, "Filename display styling.\n"
     "Configure filename colors and display intensity.",
     &setstylelist, &showstylelist, false);

  set_show_commands function_prefix_cmds
    = function_name_style.add_setshow_commands
	(no_class, "Function name display styling.\n"
	 "Configure function name colors and display intensity",
	 &setstylelist, &showstylelist, false);

  variable_name_style.add_setshow_commands
    (no_class, "Variable name display styling.\n"
     "Configure variable name colors and display intensity",
     &setstylelist, &showstylelist, false);

  set_show_commands address_prefix_cmds
    = address_style.add_setshow_commands
	(no_class, "Address display styling.\n"
	 "Configure address colors and display intensity",
	 &setstylelist, &showstylelist, false);

  title_style.add_setshow_commands
    (no_class, "Title display styling.\n"
     "Configure title colors and display intensity\n"
     "Some commands (such as \"apropos -v REGEXP\") use the title style to "
     "improve\nreadability.",
     &setstylelist, &showstylelist, false);

  highlight_style.add_setshow_commands
    (no_class, "Highlight display styling.\n"
     "Configure highlight colors and display intensity\n"
     "Some commands use the highlight style to draw the attention to a "
     "part\nof their output.",
     &setstylelist, &showstylelist, false);

  metadata_style.add_setshow_commands
    (no_class, "Metadata display styling.\n"
     "Configure metadata colors and display intensity\n"
     "The \"metadata\" style is used when KIV displays information about\n"
     "your data, for example \"<unavailable>\"",
     &setstylelist, &showstylelist, false);

  tui_border_style.add_setshow_commands
    (no_class, "TUI border display styling.\n"
     "Configure TUI border colors\n"
     "The \"tui-border\" style is used when KIV displays the border of a\n"
     "TUI window that does not have the focus.",
     &setstylelist, &showstylelist, true);

  tui_active_border_style.add_setshow_commands
    (no_class, "TUI active border display styling.\n"
     "Configure TUI active border colors\n"
     "The \"tui-active-border\" style is used when KIV displays the border "
     "of a\nTUI window that does have the focus.",
     &setstylelist, &showstylelist, true);

  version_style.add_setshow_commands
    (no_class, "Version string display styling.\n"
     "Configure colors used to display the KIV version string.",
     &setstylelist, &showstylelist, false);

  disasm_mnemonic_style.add_setshow_commands
    (no_class, "Disassembler mnemonic display styling.\n"
     "Configure the colors and display intensity for instruction mnemonics\n"
     "in the disassembler output.  The \"mnemonic\" style is used when "
     "displaying\nthe instruction mnemonic as well as any assembler "
     "directives, e.g.\n\".byte\", \".word\", etc."
     DISASSEMBLER_STYLE_REMARKS,
     &style_disassembler_set_list, &style_disassembler_show_list, false);

  disasm_register_style.add_setshow_commands
    (no_class, "Disassembler register display styling.\n"
     "Configure the colors and display intensity for registers in the\n"
     "disassembler output."
     DISASSEMBLER_STYLE_REMARKS,
     &style_disassembler_set_list, &style_disassembler_show_list, false);

  disasm_immediate_style.add_setshow_commands
    (no_class, "Disassembler immediate display styling.\n"
     "Configure the colors and display intensity for immediates in the\n"
     "disassembler output.  The \"immediate\" style is used when displaying\n"
     "numbers that are not addresses: constants and offsets from an "
     "address."
     DISASSEMBLER_STYLE_REMARKS,
     &style_disassembler_set_list, &style_disassembler_show_list, false);

  disasm_comment_style.add_setshow_commands
    (no_class, "Disassembler comment display styling.\n"
     "Configure the colors and display intensity for comments in the\n"
     "disassembler output.  The \"comment\" style is used for the comment "
     "character\nand the rest of the line; it overrides the other styles."
     DISASSEMBLER_STYLE_REMARKS,
     &style_disassembler_set_list, &style_disassembler_show_list, false);

  /* Disassembly shares the address and function styles with the rest of
     the output, under the names a disassembler user would look for.  */
  add_alias_cmd ("address", address_prefix_cmds.set, no_class, 0,
		 &style_disassembler_set_list);
  add_alias_cmd ("address", address_prefix_cmds.show, no_class, 0,
		 &style_disassembler_show_list);
  add_alias_cmd ("symbol", function_prefix_cmds.set, no_class, 0,
		 &style_disassembler_set_list);
  add_alias_cmd ("symbol", function_prefix_cmds.show, no_class, 0,
		 &style_disassembler_show_list);
}
