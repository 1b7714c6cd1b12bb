/* The vesp extension language is not part of this build; its commands
   exist so that scripts get a clear error, and so that a vesp block in a
   script is read and skipped as a whole before it fails.  */

#include <cstring>

#include "debugger/cli/cli-decode.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"

static cmd_list_element *set_vesp_list;
static cmd_list_element *show_vesp_list;
static cmd_list_element *info_vesp_list;

static const char vesp_excp_none[] = "none";
static const char vesp_excp_full[] = "full";
static const char vesp_excp_message[] = "message";
static const char *const vesp_excp_enums[] =
{
  vesp_excp_none,
  vesp_excp_full,
  vesp_excp_message,
  nullptr
};
static const char *vesp_excp_mode = vesp_excp_message;

[[noreturn]] static void
vesp_not_supported ()
{
  error ("Vesp scripting is not supported in this copy of KIV.");
}

static void
vesp_repl_command (const char *arg, int from_tty)
{
  if (arg != nullptr && *arg != '\0')
    error ("vesp-repl currently does not take any arguments.");
  vesp_not_supported ();
}

/* Reads the lines of a block up to its "end", so that none of them
   runs.  The body is Vesp code, kept as typed like any extension
   language's: its lines open no blocks of the command language, and
   the first line that is "end" alone closes it.  */
static void
skip_command_block ()
{
  /* Only a user at the terminal is prompted for the lines.  */
  const char *prompt = (current_ui->instream == current_ui->stdin_stream
			&& current_ui->input_interactive_p ()) ? ">" : nullptr;
  std::string buffer;
  for (;;)
    {
      const char *line = command_line_input (buffer, prompt, "commands");
      if (line == nullptr)
	break;
      line = skip_spaces (line);
      size_t len = strlen (line);
      while (len > 0 && (line[len - 1] == ' ' || line[len - 1] == '\t'))
	len--;
      if (len == 3 && strncmp (line, "end", 3) == 0)
	break;
    }
}

static void
vesp_command (const char *arg, int from_tty)
{
  if (arg != nullptr && *arg != '\0')
    vesp_not_supported ();
  skip_command_block ();
  error ("Scripting in the \"%s\" language is not supported in this copy "
	 "of KIV.", "Vesp");
}

void _initialize_vesp ();
void
_initialize_vesp ()
{
  cmd_list_element *repl
    = add_com ("vesp-repl", class_obscure, vesp_repl_command,
	       "Start a Vesp interactive prompt.\n\n"
	       "Vesp scripting is not supported in this copy of KIV.\n"
	       "This command is only a placeholder.");
  add_com_alias ("vr", repl, class_obscure, 1);

  cmd_list_element *vesp
    = add_com ("vesp", class_obscure, vesp_command,
	       "Evaluate a Vesp expression.\n\n"
	       "Vesp scripting is not supported in this copy of KIV.\n"
	       "This command is only a placeholder.");
  add_com_alias ("ve", vesp, class_obscure, 1);

  set_show_commands prefixes
    = add_setshow_prefix_cmd ("vesp", class_obscure,
			      "Prefix command for Vesp preference settings.",
			      "Prefix command for Vesp preference settings.",
			      &set_vesp_list, &show_vesp_list,
			      &setlist, &showlist);
  add_alias_cmd ("ve", prefixes.set, class_obscure, 1, &setlist);
  add_alias_cmd ("ve", prefixes.show, class_obscure, 1, &showlist);

  cmd_list_element *info
    = add_basic_prefix_cmd ("vesp", class_obscure,
			    "Prefix command for Vesp info displays.",
			    &info_vesp_list, 0, &infolist);
  add_info_alias ("ve", info, 1);

  add_setshow_enum_cmd ("print-stack", no_class, vesp_excp_enums,
			&vesp_excp_mode,
			"Set mode for Vesp exception printing on error.",
			"Show the mode of Vesp exception printing on error.",
			"none  == no stack or message will be printed.\n"
			"full == a message and a stack will be printed.\n"
			"message == an error message without a stack will be "
			"printed.", nullptr, nullptr,
			&set_vesp_list, &show_vesp_list);
}
