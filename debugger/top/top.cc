/* Command execution, repetition, output capture and command input.  */

#include "debugger/top/top.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <readline/readline.h>
#include <unistd.h>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-script.h"
#include "debugger/cli/cli-setshow.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/interps.h"
#include "debugger/output/pager.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/output/ui-file.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/scoped-restore.h"

bool server_command;
std::string source_file_name;
int source_line_number;
bool kiv_readline_editing_allowed;

void (*deprecated_call_command_hook) (cmd_list_element *c, const char *cmd,
				      int from_tty);
char *(*deprecated_readline_hook) (const char *);

/* Repetition of the previous command on an empty line.  */
static std::string saved_command_line;
static std::string previous_saved_command_line;
static const char *repeat_arguments;
static const char *previous_repeat_arguments;
static int suppress_dont_repeat;

/* The nested reading of kiv_readline_wrapper.  */
static bool kiv_readline_wrapper_done;
static char *kiv_readline_wrapper_result;
static void (*saved_after_char_processing_hook) ();

void
check_frame_language_change ()
{
  /* Frames and languages are not part of this build yet: there is never
     a frame whose language could differ.  */
}

void
wait_sync_command_done ()
{
  ui *ui = current_ui;
  scoped_restore_current_ui restore;
  while (kiv_do_one_event () >= 0)
    if (ui->prompt_state != prompt_blocked)
      break;
}

void
maybe_wait_sync_command_done (int was_sync)
{
  if (!current_ui->async && !was_sync
      && current_ui->prompt_state == prompt_blocked)
    wait_sync_command_done ();
}

/* Looks up the command of LINE again after it ran; null when the line
   names no command any more (or has become ambiguous).  */
static cmd_list_element *
lookup_cmd_after_run (const std::string &line)
{
  const char *p = line.c_str ();
  try
    {
      return lookup_cmd (&p, cmdlist, "", nullptr, 1, 1);
    }
  catch (const kiv_exception_error &)
    {
      return nullptr;
    }
}

void
execute_command (const char *p, int from_tty)
{
  if (p == nullptr)
    return;

  std::string cmd_copy = p;
  const char *line = p;

  while (*p == ' ' || *p == '\t')
    p++;
  if (*p != '\0')
    {
      int was_sync = current_ui->prompt_state == prompt_blocked;

      print_command_trace ("%s", p);

      std::string default_args;
      cmd_list_element *c = lookup_cmd (&p, cmdlist, "", &default_args, 0, 1);
      auto save_repeat_args
	= make_scoped_restore (&repeat_arguments, (const char *) nullptr);
      const char *args_pointer = p;

      std::string arg_buf;
      const char *arg;
      if (!default_args.empty ())
	{
	  arg_buf = default_args;
	  if (*p != '\0')
	    {
	      arg_buf += " ";
	      arg_buf += p;
	    }
	  arg = arg_buf.c_str ();
	}
      else
	arg = *p == '\0' ? nullptr : p;

      /* Trailing blanks are dropped, except for set commands, whose
	 values may end in blanks on purpose, and for "complete", whose
	 argument is a line being typed.  */
      if (arg != nullptr && c->type != set_cmd && !is_complete_command (c))
	{
	  std::string trimmed = arg;
	  while (!trimmed.empty ()
		 && (trimmed.back () == ' ' || trimmed.back () == '\t'))
	    trimmed.pop_back ();
	  arg_buf = trimmed;
	  arg = arg_buf.c_str ();
	}

      /* The pre-hook may redefine the command it hooks, freeing C: the
	 command to run is then the one the line names afterwards.  */
      bool had_pre_hook = c->pre_hook != nullptr;
      execute_cmd_pre_hook (c);
      if (had_pre_hook)
	{
	  const char *again = cmd_copy.c_str ();
	  c = lookup_cmd (&again, cmdlist, "", nullptr, 0, 1);
	}

      if (c->is_deprecated && c->warn_deprecated)
	deprecated_cmd_warning (line, cmdlist);

      if (c->cmd_class == class_user_defined && c->user_body != nullptr)
	execute_user_command (c, arg);
      else if (c->cmd_class == class_user_defined && c->is_prefix ()
	       && !c->accepts_unknown)
	{
	  std::string prefixname = c->prefixname ();
	  prefixname.pop_back ();
	  kiv_printf ("\"%s\" must be followed by the name of a "
		      "subcommand.\n", prefixname.c_str ());
	  help_list (*c->subcommand_list, c->prefixname ().c_str (),
		     all_commands, kiv_stdout);
	}
      else if (c->type == set_cmd)
	do_set_command (arg, from_tty, c);
      else if (c->type == show_cmd)
	do_show_command (arg, from_tty, c);
      else if (c->is_help_topic ())
	error ("That is not a command, just a help topic.");
      else if (deprecated_call_command_hook != nullptr)
	deprecated_call_command_hook (c, arg, from_tty);
      else
	cmd_func (c, arg, from_tty);

      maybe_wait_sync_command_done (was_sync);

      /* C may be gone: a user-defined command can redefine itself, which
	 frees the entry it ran from.  The post-hook is that of whatever
	 the line names now.  */
      c = nullptr;
      if (cmd_list_element *after = lookup_cmd_after_run (cmd_copy))
	execute_cmd_post_hook (after);

      /* A command that wants a different argument for its repetition
	 (such as "show commands +") leaves it in the saved line.  */
      if (repeat_arguments != nullptr
	  && cmd_copy == saved_command_line)
	{
	  size_t args_offset = args_pointer - line;
	  kiv_assert (strlen (args_pointer) >= strlen (repeat_arguments));
	  saved_command_line.replace (args_offset, std::string::npos,
				      repeat_arguments);
	}
    }

  check_frame_language_change ();
}

void
execute_fn_to_stream (ui_file *stream, const std::function<void ()> &fn)
{
  set_batch_flag_and_restore_page_info save_page_info;

  auto save_async = make_scoped_restore (&current_ui->async,
						   false);
  ui_out_redirect_pop redirect (current_uiout, stream);

  auto save_stdout = make_scoped_restore (&kiv_stdout, stream);
  auto save_stderr = make_scoped_restore (&kiv_stderr, stream);
  auto save_stdlog = make_scoped_restore (&kiv_stdlog, stream);
  auto save_stdtarg = make_scoped_restore (&kiv_stdtarg, stream);

  fn ();
}

void
execute_fn_to_string (std::string &res, const std::function<void ()> &fn,
		      bool term_out)
{
  string_file str_file (term_out);
  try
    {
      execute_fn_to_stream (&str_file, fn);
    }
  catch (...)
    {
      /* What was printed before the error is still the output.  */
      res = str_file.release ();
      throw;
    }
  res = str_file.release ();
}

void
execute_command_to_ui_file (ui_file *file, const char *p, int from_tty)
{
  execute_fn_to_stream (file, [=] () { execute_command (p, from_tty); });
}

void
execute_command_to_string (std::string &res, const char *p, int from_tty,
			   bool term_out)
{
  execute_fn_to_string (res, [=] () { execute_command (p, from_tty); },
			term_out);
}

void
execute_command_to_string (const char *p, int from_tty, bool term_out)
{
  std::string dummy;
  execute_fn_to_string (dummy, [=] () { execute_command (p, from_tty); },
			term_out);
}

/* Repetition.  */

void
save_command_line (const char *cmd)
{
  previous_saved_command_line = std::move (saved_command_line);
  previous_repeat_arguments = repeat_arguments;
  saved_command_line = cmd;
  repeat_arguments = nullptr;
}

void
dont_repeat ()
{
  if (suppress_dont_repeat || server_command)
    return;

  /* Only a line typed at the terminal is repeated by an empty line, so
     only such a line is forgotten here.  */
  if (current_ui->instream == current_ui->stdin_stream)
    {
      saved_command_line.clear ();
      repeat_arguments = nullptr;
    }
}

scoped_prevent_dont_repeat::scoped_prevent_dont_repeat ()
  : m_saved (suppress_dont_repeat)
{
  suppress_dont_repeat = 1;
}

scoped_prevent_dont_repeat::~scoped_prevent_dont_repeat ()
{
  suppress_dont_repeat = m_saved;
}

scoped_prevent_dont_repeat
prevent_dont_repeat ()
{
  return scoped_prevent_dont_repeat ();
}

const char *
repeat_previous ()
{
  dont_repeat ();
  std::swap (saved_command_line, previous_saved_command_line);
  std::swap (repeat_arguments, previous_repeat_arguments);

  const char *prev = skip_spaces (saved_command_line.c_str ());
  if (*prev == '\0')
    error ("No previous command to relaunch");
  return prev;
}

void
set_repeat_arguments (const char *args)
{
  repeat_arguments = args;
}

const char *
get_saved_command_line ()
{
  return saved_command_line.c_str ();
}

/* Clears the line to repeat: the dont-repeat command.  */
void
clear_saved_command_line ()
{
  saved_command_line.clear ();
}

/* Reading commands.  */

void
unbuffer_stream (FILE *stream)
{
  setbuf (stream, nullptr);
}

void
read_command_file (FILE *stream)
{
  unbuffer_stream (stream);
  auto save_instream
    = make_scoped_restore (&current_ui->instream, stream);

  std::string buffer;
  while (current_ui->instream != nullptr && !feof (current_ui->instream))
    {
      const char *command = command_line_input (buffer, nullptr, nullptr);
      if (command == nullptr)
	break;
      command_handler (command);
    }
}

/* Reads one line from the current UI's input without line editing;
   null at end of input.  The caller owns the result.  */
static char *
kiv_readline_no_editing (const char *prompt)
{
  ui *ui = current_ui;
  FILE *stream = ui->instream != nullptr ? ui->instream : stdin;
  int fd = fileno (stream);

  if (prompt != nullptr)
    {
      kiv_printf ("%s", prompt);
      kiv_flush (kiv_stdout);
    }

  std::string line;
  while (true)
    {
      maybe_quit ();

      /* Wait for input in a way that an interrupt can end.  */
      fd_set readfds;
      FD_ZERO (&readfds);
      FD_SET (fd, &readfds);
      if (interruptible_select (fd + 1, &readfds, nullptr, nullptr,
				nullptr) == -1)
	{
	  if (errno == EINTR)
	    continue;
	  perror_with_name ("select");
	}

      int c = fgetc (stream);
      if (c == EOF)
	{
	  if (line.empty ())
	    return nullptr;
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
  return xstrdup (line.c_str ());
}

const char *
command_line_input (std::string &cmd_line_buffer, const char *prompt_arg,
		    const char *annotation_suffix)
{
  ui *ui = current_ui;
  int from_tty = ui->instream == ui->stdin_stream;
  const char *prompt = prompt_arg;
  std::string prompt_buf;

  if (annotation_suffix == nullptr)
    annotation_suffix = "";

  /* The buffer collects the parts of one continued line.  */
  cmd_line_buffer.clear ();

  if (from_tty && annotation_level > 1)
    {
      prompt_buf = prompt != nullptr ? prompt : "";
      prompt_buf += "\n\032\032";
      prompt_buf += annotation_suffix;
      prompt_buf += "\n";
      prompt = prompt_buf.c_str ();
    }

  /* Job control: Control-Z while reading reprints the prompt on
     continuation.  */
  struct restore_sigtstp
  {
    bool active;
    ~restore_sigtstp ()
    {
      if (active)
	signal (SIGTSTP, SIG_DFL);
    }
  } sigtstp_guard { job_control != 0 };
  if (job_control)
    signal (SIGTSTP, handle_sigtstp);

  while (true)
    {
      kiv_flush (kiv_stdout);
      kiv_flush (kiv_stderr);

      if (!source_file_name.empty ())
	++source_line_number;

      if (from_tty && annotation_level > 1)
	kiv_printf ("\n\032\032pre-%s\n", annotation_suffix);

      char *rl;
      if (from_tty && ui->input_interactive_p ()
	  && deprecated_readline_hook != nullptr)
	rl = deprecated_readline_hook (prompt);
      else if (from_tty && ui->input_interactive_p ()
	       && kiv_readline_editing_allowed)
	rl = kiv_readline_wrapper (prompt);
      else
	rl = kiv_readline_no_editing (prompt);

      const char *cmd = handle_line_of_input (cmd_line_buffer, rl, 0,
					      annotation_suffix);
      free (rl);
      if (cmd == KIV_END_OF_INPUT)
	return nullptr;
      if (cmd != nullptr)
	return cmd;

      /* A continued line: the rest comes without a prompt.  */
      prompt = nullptr;
    }
}

/* The input handler while kiv_readline_wrapper waits for a line.  */
static void
kiv_readline_wrapper_line (char *line)
{
  kiv_assert (!kiv_readline_wrapper_done);
  kiv_readline_wrapper_result = line;
  kiv_readline_wrapper_done = true;

  /* Whatever "operate-and-get-next" prepared is for the outer prompt.  */
  saved_after_char_processing_hook = after_char_processing_hook;
  after_char_processing_hook = nullptr;

  if (current_ui->command_editing)
    kiv_rl_callback_handler_remove ();
}

char *
kiv_readline_wrapper (const char *prompt)
{
  struct ui *ui = current_ui;

  struct cleanup
  {
    void (*handler_orig) (char *);
    int already_prompted_orig;
    struct ui *saved_ui;

    ~cleanup ()
    {
      if (saved_ui->command_editing)
	rl_already_prompted = already_prompted_orig;
      saved_ui->input_handler = handler_orig;
      kiv_readline_wrapper_result = nullptr;
      kiv_readline_wrapper_done = false;
      saved_ui->secondary_prompt_depth--;
      after_char_processing_hook = saved_after_char_processing_hook;
      saved_after_char_processing_hook = nullptr;
      current_ui = saved_ui;
    }
  } cleanup { ui->input_handler,
	      ui->command_editing ? rl_already_prompted : 0, ui };

  ui->input_handler = kiv_readline_wrapper_line;
  ui->secondary_prompt_depth++;

  display_kiv_prompt (prompt != nullptr ? prompt : "");
  if (ui->command_editing)
    rl_already_prompted = 1;

  if (after_char_processing_hook != nullptr)
    {
      after_char_processing_hook ();
      kiv_assert (after_char_processing_hook == nullptr);
    }

  while (kiv_do_one_event () >= 0)
    if (kiv_readline_wrapper_done)
      break;

  char *result = kiv_readline_wrapper_result;
  kiv_readline_wrapper_result = nullptr;
  return result;
}

bool
kiv_in_secondary_prompt_p (ui *ui)
{
  return ui->secondary_prompt_depth > 0;
}
