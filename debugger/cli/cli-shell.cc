/* The shell, make and pipe commands.  */

#include "debugger/cli/cli-shell.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "debugger/cli/cli-decode.h"
#include "debugger/cli/cli-option.h"
#include "debugger/cli/completer.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-utils.h"
#include "kivsupport/errors.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/host-services.h"
#include "kivsupport/pathstuff.h"
#include "libtorv/libtorv.h"
#include "libtorv/safe-ctype.h"

static shell_exit_record shell_exit;

const shell_exit_record &
last_shell_exit ()
{
  return shell_exit;
}

int
run_shell_command (const char *arg)
{
  /* The child writes to the terminal or to our standard output: what
     earlier commands printed goes out first.  */
  flush_streams ();

  /* Resolve everything the child needs before the fork: after vfork the
     child may only exec or _exit.  */
  const char *user_shell = get_shell ();
  const char *shell_name = lbasename (user_shell);

  int pid = vfork ();
  if (pid == -1)
    error ("Fork failed");

  if (pid == 0)
    {
      close_most_fds ();
      if (arg == nullptr)
	execl (user_shell, shell_name, (char *) nullptr);
      else
	execl (user_shell, shell_name, "-c", arg, (char *) nullptr);

      /* The child shares the parent's memory until it execs or exits,
	 so the message goes out with one write, not through stdio.  */
      char message[512];
      int len = snprintf (message, sizeof message, "Cannot execute %s: %s\n",
			  user_shell, strerror (errno));
      if (len > 0)
	{
	  if ((size_t) len >= sizeof message)
	    len = sizeof message - 1;
	  ssize_t ignored = write (2, message, len);
	  (void) ignored;
	}
      _exit (127);
    }

  int status = 0;
  while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
    ;
  return status;
}

void
record_shell_exit_status (int status)
{
  shell_exit = shell_exit_record ();
  if (WIFEXITED (status))
    {
      shell_exit.have_exitcode = true;
      shell_exit.exitcode = WEXITSTATUS (status);
    }
  else if (WIFSIGNALED (status))
    {
      shell_exit.have_exitsignal = true;
      shell_exit.exitsignal = WTERMSIG (status);
    }
  else
    warning ("unexpected shell command exit status %d", status);
}

static void
shell_escape (const char *arg, int from_tty)
{
  record_shell_exit_status (run_shell_command (arg));
}

static void
shell_command (const char *arg, int from_tty)
{
  shell_escape (arg, from_tty);
}

static void
make_command (const char *arg, int from_tty)
{
  if (arg == nullptr)
    shell_escape ("make", from_tty);
  else
    {
      std::string cmd = std::string ("make ") + arg;
      shell_escape (cmd.c_str (), from_tty);
    }
}

/* The options of pipe.  */

struct pipe_cmd_opts
{
  std::string delimiter;
};

static std::string *
pipe_delimiter_accessor (pipe_cmd_opts *opts)
{
  return &opts->delimiter;
}

static const kiv::option::option_def pipe_cmd_option_defs[] = {
  kiv::option::string_option_def<pipe_cmd_opts> {
    "d",
    pipe_delimiter_accessor,
    nullptr,
    "Indicates to use the specified delimiter string to separate\n"
    "COMMAND from SHELL_COMMAND, in alternative to |.  This is useful in\n"
    "case COMMAND contains a | character.",
  },
};

static void
pipe_command (const char *arg, int from_tty)
{
  pipe_cmd_opts opts;
  kiv::option::option_def_group grp = { pipe_cmd_option_defs, &opts };
  kiv::option::process_options (&arg,
				kiv::option::unknown_option_is_operand,
				grp);

  const char *delim = "|";
  if (!opts.delimiter.empty ())
    delim = opts.delimiter.c_str ();

  const char *command = arg;
  if (command == nullptr)
    error ("Missing COMMAND");

  arg = strstr (arg, delim);
  if (arg == nullptr)
    error ("Missing delimiter before SHELL_COMMAND");

  std::string kiv_cmd (command, arg - command);
  arg += strlen (delim);

  if (kiv_cmd.empty ())
    kiv_cmd = repeat_previous ();

  const char *shell_command = skip_spaces (arg);
  if (*shell_command == '\0')
    error ("Missing SHELL_COMMAND");

  flush_streams ();
  FILE *to_shell_command = popen (shell_command, "w");
  if (to_shell_command == nullptr)
    error ("Error launching \"%s\"", shell_command);

  /* A shell command that stops reading early ("| head -1") must not kill
     the debugger with SIGPIPE; the rest of the output is lost instead.
     The shell was started before this, with the usual disposition.  The
     stream is unbuffered so that such a loss shows at the write, not as
     a failure of pclose that would hide the shell's exit status.  */
  setvbuf (to_shell_command, nullptr, _IONBF, 0);
  struct sigaction ignore_pipe = {}, saved_pipe;
  ignore_pipe.sa_handler = SIG_IGN;
  sigemptyset (&ignore_pipe.sa_mask);
  sigaction (SIGPIPE, &ignore_pipe, &saved_pipe);

  try
    {
      stdio_file pipe_file (to_shell_command);
      execute_command_to_ui_file (&pipe_file, kiv_cmd.c_str (), from_tty);
    }
  catch (...)
    {
      pclose (to_shell_command);
      sigaction (SIGPIPE, &saved_pipe, nullptr);
      throw;
    }

  int exit_status = pclose (to_shell_command);
  int pclose_errno = errno;
  sigaction (SIGPIPE, &saved_pipe, nullptr);
  errno = pclose_errno;
  if (exit_status < 0)
    error ("shell command \"%s\" failed: %s", shell_command,
	   safe_strerror (errno));
  record_shell_exit_status (exit_status);
}

static void
pipe_command_completer (cmd_list_element *ignore,
			completion_tracker &tracker, const char *text,
			const char *word_ignored)
{
  pipe_cmd_opts opts;
  kiv::option::option_def_group grp = { pipe_cmd_option_defs, &opts };

  const char *org_text = text;
  if (kiv::option::complete_options
	(tracker, &text, kiv::option::unknown_option_is_operand, grp))
    return;

  /* Still inside an option ("-d" and its value).  */
  if (text > org_text && !ISSPACE (text[-1]))
    return;

  const char *delimiter = "|";
  if (!opts.delimiter.empty ())
    delimiter = opts.delimiter.c_str ();

  const char *delim = strstr (text, delimiter);
  if (delim == nullptr || delim == text)
    {
      complete_nested_command_line (tracker, text);
      return;
    }

  /* Past the delimiter is a shell command: nothing to offer.  */
}

void _initialize_cli_shell ();
void
_initialize_cli_shell ()
{
  cmd_list_element *c
    = add_com ("shell", class_support, shell_command,
	       "Execute the rest of the line as a shell command.\n"
	       "With no arguments, run an inferior shell.");
  set_cmd_completer (c, filename_completer);
  add_com_alias ("!", c, class_support, 0);

  c = add_com ("pipe", class_support, pipe_command,
	       "Send the output of a kiv command to a shell command.\n"
	       "Usage: | [COMMAND] | SHELL_COMMAND\n"
	       "Usage: | -d DELIM COMMAND DELIM SHELL_COMMAND\n"
	       "Usage: pipe [COMMAND] | SHELL_COMMAND\n"
	       "Usage: pipe -d DELIM COMMAND DELIM SHELL_COMMAND\n"
	       "\n"
	       "Executes COMMAND and sends its output to SHELL_COMMAND.\n"
	       "\n"
	       "The -d option indicates to use the string DELIM to separate "
	       "COMMAND\nfrom SHELL_COMMAND, in alternative to |.  This is "
	       "useful in\ncase COMMAND contains a | character.\n"
	       "\n"
	       "With no COMMAND, repeat the last executed command\n"
	       "and send its output to SHELL_COMMAND.");
  set_cmd_completer_handle_brkchars (c, pipe_command_completer);
  add_com_alias ("|", c, class_support, 0);

  c = add_com ("make", class_support, make_command,
	       "Run the ``make'' program using the rest of the line as "
	       "arguments.");
  set_cmd_completer (c, filename_completer);
}
