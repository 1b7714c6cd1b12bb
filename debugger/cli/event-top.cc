/* Line input driven by the event loop: readline's callback interface or
   a plain reader, the prompt, and the handling of finished lines.  */

#include "debugger/cli/event-top.h"

#include <cstring>
#include <unistd.h>
#include <readline/history.h>
#include <readline/readline.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-script.h"
#include "debugger/cli/history.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"

void (*after_char_processing_hook) ();
bool history_expansion_p;

static bool callback_handler_installed;

/* The exception thrown by a line handler, carried across readline's
   frames (which cannot unwind) and thrown again on our side.  */
static kiv_exception kiv_rl_exception;

/* The line callback of readline.  */
static void
kiv_rl_callback_handler (char *rl)
{
  /* Carriage returns and newlines at the end are from pasted text.  */
  if (rl != nullptr)
    {
      size_t len = strlen (rl);
      while (len > 0 && (rl[len - 1] == '\r' || rl[len - 1] == '\n'))
	rl[--len] = '\0';
    }

  kiv_rl_exception = kiv_exception ();
  ui *ui = current_ui;
  try
    {
      /* The handler owns the line (malloc'd by readline).  */
      ui->input_handler (rl);
    }
  catch (kiv_exception &ex)
    {
      kiv_rl_exception = std::move (ex);
    }

  if (kiv_rl_exception.reason < 0)
    throw_exception_sjlj (kiv_rl_exception);
}

/* Runs readline for one character under a setjmp catcher; returns the
   exception a line handler threw, if any.  */
static kiv_exception
kiv_rl_callback_read_char_wrapper_sjlj ()
{
  jmp_buf *buf = exceptions_state_mc_init ();
  setjmp (*buf);
  while (exceptions_state_mc_action_iter ())
    while (exceptions_state_mc_action_iter_1 ())
      {
	rl_callback_read_char ();
	while (rl_pending_signal ())
	  rl_check_signals ();
	if (after_char_processing_hook != nullptr)
	  after_char_processing_hook ();
      }
  kiv_exception ex;
  exceptions_state_mc_catch (&ex, RETURN_MASK_ALL);
  return ex;
}

/* The input reader of a UI that edits lines.  */
static void
kiv_rl_callback_read_char_wrapper ()
{
  kiv_exception ex = kiv_rl_callback_read_char_wrapper_sjlj ();
  if (ex.reason < 0)
    throw_exception (std::move (ex));
}

/* The input reader of a UI that does not edit lines.  */
static void
kiv_readline_no_editing_callback ()
{
  ui *ui = current_ui;
  FILE *stream = ui->instream != nullptr ? ui->instream : ui->stdin_stream;
  kiv_assert (stream != nullptr);

  std::string line;
  while (true)
    {
      int c = fgetc (stream);
      if (c == EOF)
	{
	  if (line.empty ())
	    {
	      ui->input_handler (nullptr);
	      return;
	    }
	  break;
	}
      if (c == '\n')
	{
	  if (!line.empty () && line.back () == '\r')
	    line.pop_back ();
	  break;
	}
      line += (char) c;
    }

  ui->input_handler (xstrdup (line.c_str ()));
}

void
kiv_rl_callback_handler_install (const char *prompt)
{
  kiv_assert (current_ui == main_ui);
  kiv_assert (!callback_handler_installed);
  rl_callback_handler_install (prompt, kiv_rl_callback_handler);
  callback_handler_installed = true;
}

void
kiv_rl_callback_handler_remove ()
{
  kiv_assert (current_ui == main_ui);
  rl_callback_handler_remove ();
  callback_handler_installed = false;
}

void
kiv_rl_callback_handler_reinstall ()
{
  kiv_assert (current_ui == main_ui);
  if (!callback_handler_installed)
    kiv_rl_callback_handler_install (nullptr);
}

void
kiv_setup_readline (int editing)
{
  ui *ui = current_ui;

  if (ui->instream != nullptr && isatty (fileno (ui->instream)) && editing
      && ui == main_ui)
    {
      ui->command_editing = true;
      ui->input_ready_callback = kiv_rl_callback_read_char_wrapper;
      rl_instream = ui->instream;
    }
  else
    {
      ui->command_editing = false;
      ui->input_ready_callback = kiv_readline_no_editing_callback;
      /* Lines read ahead into a stdio buffer would be invisible to the
	 event loop, which waits on the descriptor.  */
      if (ui->instream != nullptr)
	setvbuf (ui->instream, nullptr, _IONBF, 0);
    }

  ui->register_file_handler ();
}

void
kiv_disable_readline ()
{
  ui *ui = current_ui;
  if (ui->command_editing)
    kiv_rl_callback_handler_remove ();
  ui->unregister_file_handler ();
}

void
change_line_handler (int editing)
{
  ui *ui = current_ui;

  /* Only the main UI edits lines, and only with interpreters that can.  */
  if (ui != main_ui)
    return;
  interp *top = top_level_interpreter ();
  interp *cmd = command_interp ();
  if (top == nullptr || !top->supports_command_editing ()
      || (cmd != nullptr && !cmd->supports_command_editing ()))
    return;

  if (editing)
    {
      kiv_assert (ui == main_ui);
      ui->input_ready_callback = kiv_rl_callback_read_char_wrapper;
    }
  else
    {
      if (ui->command_editing)
	kiv_rl_callback_handler_remove ();
      ui->input_ready_callback = kiv_readline_no_editing_callback;
    }
  ui->command_editing = editing != 0;
}

void
display_kiv_prompt (const char *new_prompt)
{
  ui *ui = current_ui;
  std::string actual_kiv_prompt;

  /* Whatever runs after a prompt was typed there: its trace starts
     again at the outermost level.  */
  reset_command_nest_depth ();

  if (new_prompt != nullptr)
    actual_kiv_prompt = new_prompt;
  else
    {
      switch (ui->prompt_state)
	{
	case prompt_blocked:
	  if (ui->command_editing)
	    kiv_rl_callback_handler_remove ();
	  return;
	case prompted:
	  internal_error ("double prompt");
	case prompt_needed:
	  break;
	}
      /* What the last command printed does not count against the
	 page of the next: the counters restart at every prompt.  */
      if (ui->instream == ui->stdin_stream)
	reinitialize_more_filter ();
      kiv::observers::before_prompt.notify (get_prompt ().c_str ());
      if (annotation_level >= 2)
	actual_kiv_prompt = "\n\032\032pre-prompt\n" + get_prompt ()
			    + "\n\032\032prompt\n";
      else
	actual_kiv_prompt = get_prompt ();
      ui->prompt_state = prompted;
    }

  if (ui->command_editing)
    {
      kiv_rl_callback_handler_remove ();
      kiv_rl_callback_handler_install (actual_kiv_prompt.c_str ());
    }
  else
    {
      kiv_printf ("%s", actual_kiv_prompt.c_str ());
      kiv_flush (kiv_stdout);
    }
}

void
async_enable_stdin ()
{
  ui *ui = current_ui;
  if (ui->prompt_state == prompt_blocked && !ui->prompt_held_blocked)
    {
      ui->register_file_handler ();
      ui->prompt_state = prompt_needed;
    }
}

void
async_disable_stdin ()
{
  ui *ui = current_ui;
  ui->prompt_state = prompt_blocked;
  ui->unregister_file_handler ();
}

const char *
handle_line_of_input (std::string &cmd_line_buffer, const char *rl,
		      int repeat, const char *annotation_suffix)
{
  ui *ui = current_ui;
  int from_tty = ui->instream == ui->stdin_stream;

  if (rl == nullptr)
    return KIV_END_OF_INPUT;

  size_t len = strlen (rl);
  if (len > 0 && rl[len - 1] == '\\')
    {
      /* The line goes on in the next one.  */
      cmd_line_buffer.append (rl, len - 1);
      return nullptr;
    }
  cmd_line_buffer += rl;

  if (from_tty && annotation_level > 1)
    kiv_printf ("\n\032\032post-%s\n", annotation_suffix);

  if (startswith (cmd_line_buffer.c_str (), "server "))
    {
      server_command = true;
      return cmd_line_buffer.c_str () + 7;
    }
  server_command = false;

  if (history_expansion_p && from_tty && ui->input_interactive_p ())
    {
      char *cmd_expansion;
      int ret = history_expand (const_cast<char *> (cmd_line_buffer.c_str ()),
				&cmd_expansion);
      std::string expanded = cmd_expansion;
      free (cmd_expansion);
      if (ret != 0)
	{
	  kiv_printf ("%s\n", expanded.c_str ());
	  if (ret < 0)
	    return cmd_line_buffer.c_str ();
	  cmd_line_buffer = expanded;
	}
    }

  if (repeat)
    {
      bool blank = true;
      for (char c : cmd_line_buffer)
	if (c != ' ' && c != '\t')
	  blank = false;
      if (blank)
	return get_saved_command_line ();
    }

  if (!cmd_line_buffer.empty () && from_tty && ui->input_interactive_p ())
    kiv_add_history (cmd_line_buffer.c_str ());

  if (repeat)
    {
      save_command_line (cmd_line_buffer.c_str ());
      return get_saved_command_line ();
    }
  return cmd_line_buffer.c_str ();
}

void
command_handler (const char *command)
{
  ui *ui = current_ui;

  if (ui->instream == ui->stdin_stream)
    reinitialize_more_filter ();

  const char *c = command;
  while (*c == ' ' || *c == '\t')
    c++;
  if (*c == '#')
    return;

  execute_command (command, ui->instream == ui->stdin_stream);
}

void
command_line_handler (char *rl)
{
  ui *ui = current_ui;
  std::unique_ptr<char, void (*) (void *)> line_owner (rl, free);

  const char *cmd = handle_line_of_input (ui->line_buffer, rl, 1, "prompt");
  if (cmd == nullptr)
    {
      display_kiv_prompt ("");
      return;
    }
  if (cmd == KIV_END_OF_INPUT)
    {
      /* End of input is the quit command.  */
      execute_command ("quit", 1);
      return;
    }

  ui->prompt_state = prompt_needed;
  try
    {
      command_handler (cmd);
    }
  catch (...)
    {
      ui->line_buffer.clear ();
      throw;
    }
  ui->line_buffer.clear ();

  if (ui->prompt_state != prompted)
    display_kiv_prompt (nullptr);
}

void
kiv_rl_deprep_term_function ()
{
  /* Control-D on an empty line at the command prompt: show the implied
     command.  At a nested prompt (the lines of a definition, the answer
     to a question) end of input is no quit command, and nothing is
     shown for it here.  */
  if (RL_ISSTATE (RL_STATE_EOF)
      && current_ui->input_handler == command_line_handler)
    {
      printf ("quit\n");
      int saved_eof_found = rl_eof_found;
      rl_eof_found = 0;
      rl_deprep_terminal ();
      rl_eof_found = saved_eof_found;
      return;
    }
  rl_deprep_terminal ();
}

/* Settings of line input and signal handling.  */

static void
show_backtrace_on_fatal_signal (ui_file *file, int from_tty,
				cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Backtrace on a fatal signal is %s.\n", value);
}

static const char debug_event_loop_off[] = "off";
static const char debug_event_loop_all_except_ui[] = "all-except-ui";
static const char debug_event_loop_all[] = "all";
static const char *const debug_event_loop_enum[] =
{
  debug_event_loop_off,
  debug_event_loop_all_except_ui,
  debug_event_loop_all,
  nullptr
};
static const char *debug_event_loop_value = debug_event_loop_off;

static void
set_debug_event_loop_command (const char *args, int from_tty,
			      cmd_list_element *c)
{
  if (debug_event_loop_value == debug_event_loop_off)
    debug_event_loop = 0;
  else if (debug_event_loop_value == debug_event_loop_all_except_ui)
    debug_event_loop = 1;
  else if (debug_event_loop_value == debug_event_loop_all)
    debug_event_loop = 2;
  else
    internal_error ("%s: Invalid debug event look kind value.", __func__);
}

static void
show_debug_event_loop_command (ui_file *file, int from_tty,
			       cmd_list_element *cmd, const char *value)
{
  kiv_printf (file, "Event loop debugging is %s.\n", value);
}

void _initialize_event_top ();
void
_initialize_event_top ()
{
  add_setshow_enum_cmd ("event-loop", class_maintenance,
			debug_event_loop_enum, &debug_event_loop_value,
			"Set event-loop debugging.",
			"Show event-loop debugging.",
			"Control whether to show event loop-related debug "
			"messages.",
			set_debug_event_loop_command,
			show_debug_event_loop_command,
			&setdebuglist, &showdebuglist);

  add_setshow_boolean_cmd ("backtrace-on-fatal-signal", class_maintenance,
			   &backtrace_on_fatal_signal,
			   "Set whether to produce a backtrace if KIV "
			   "receives a fatal signal.",
			   "Show whether KIV will produce a backtrace if it "
			   "receives a fatal signal.",
			   "Use \"on\" to enable, \"off\" to disable.\n"
			   "If enabled, KIV will produce a minimal backtrace "
			   "if it encounters a fatal\nsignal from within KIV "
			   "itself.  This is a mechanism to help diagnose\n"
			   "crashes within KIV, not a mechanism for debugging "
			   "inferiors.", nullptr,
			   show_backtrace_on_fatal_signal,
			   &maintenance_set_cmdlist,
			   &maintenance_show_cmdlist);
}
