/* User interfaces.  */

#include "debugger/top/ui.h"

#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/filestuff.h"
#include "kivsupport/host-services.h"
#include "debugger/cli/command.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/interps.h"
#include "debugger/top/main.h"
#include "debugger/output/pager.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/utils.h"
#include "libtorv/argv.h"

ui *ui_list;
ui *main_ui;
ui *current_ui;
ui_file *kiv_stdtarg;
int call_stdin_event_handler_again_p;

/* Numbers are never reused, so that a secondary interface keeps its
   name in messages even after others came and went.  */
static int highest_ui_num;

ui::ui (FILE *instream_, FILE *outstream_, FILE *errstream_)
  : num (++highest_ui_num),
    stdin_stream (instream_),
    instream (instream_),
    outstream (outstream_),
    errstream (errstream_),
    input_fd (fileno (instream_)),
    input_interactive (::isatty (fileno (instream_)))
{
  m_own_stdout = new pager_file (new stdio_file (outstream_));
  m_own_stdin = new stdio_file (instream_);
  m_own_stderr = new stderr_file (errstream_);
  m_own_stdlog = new timestamped_file (m_own_stderr);

  m_kiv_stdout = m_own_stdout;
  m_kiv_stdin = m_own_stdin;
  m_kiv_stderr = m_own_stderr;
  m_kiv_stdlog = m_own_stdlog;

  unbuffer_stream (instream_);

  if (ui_list == nullptr)
    ui_list = this;
  else
    {
      ui *last = ui_list;
      while (last->next != nullptr)
	last = last->next;
      last->next = this;
    }
}

ui::~ui ()
{
  struct ui *prev = nullptr;
  struct ui *ui;
  for (ui = ui_list; ui != nullptr; prev = ui, ui = ui->next)
    if (ui == this)
      break;
  kiv_assert (ui != NULL);

  if (prev != nullptr)
    prev->next = next;
  else
    ui_list = next;

  delete m_own_stdlog;
  delete m_own_stdin;
  delete m_own_stdout;
  delete m_own_stderr;
}

bool
ui::input_interactive_p () const
{
  if (batch_flag)
    return false;
  switch (interactive_mode)
    {
    case AUTO_BOOLEAN_TRUE:
      return true;
    case AUTO_BOOLEAN_FALSE:
      return false;
    default:
      return input_interactive;
    }
}

void
ui::register_file_handler ()
{
  if (input_fd != -1)
    add_file_handler (input_fd, stdin_event_handler, this,
		      "ui-" + std::to_string (num), true);
}

void
ui::unregister_file_handler ()
{
  if (input_fd != -1)
    delete_file_handler (input_fd);
}

void
stdin_event_handler (int error, void *client_data)
{
  ui *u = static_cast<ui *> (client_data);

  if (error)
    {
      current_ui = main_ui;
      u->unregister_file_handler ();
      if (u == main_ui)
	{
	  main_ui->m_kiv_stderr->puts ("error detected on stdin\n");
	  quit_force (nullptr, 0);
	}
      else
	{
	  /* Secondary interfaces are made by new-ui on a stream of their
	     own, which goes with them.  */
	  FILE *stream = u->stdin_stream;
	  delete u;
	  fclose (stream);
	}
      return;
    }

  current_ui = u;

  /* An interrupt that arrived while waiting is acted on before reading.  */
  quit_handler ();

  /* An interface whose reader is not installed yet has nothing to read
     with; its input waits.  */
  if (u->input_ready_callback == nullptr)
    return;

  do
    {
      call_stdin_event_handler_again_p = 0;
      u->input_ready_callback ();
    }
  while (call_stdin_event_handler_again_p != 0);
}

ui_file **
current_ui_kiv_stdout_ptr ()
{
  return &current_ui->m_kiv_stdout;
}

ui_file **
current_ui_kiv_stdin_ptr ()
{
  return &current_ui->m_kiv_stdin;
}

ui_file **
current_ui_kiv_stderr_ptr ()
{
  return &current_ui->m_kiv_stderr;
}

ui_file **
current_ui_kiv_stdlog_ptr ()
{
  return &current_ui->m_kiv_stdlog;
}

ui_out **
current_ui_current_uiout_ptr ()
{
  return &current_ui->m_current_uiout;
}

/* What the support library needs of the user interfaces.  */

void
kiv_stderr_write_async_safe (const char *buf, size_t len)
{
  if (current_ui != nullptr)
    kiv_stderr->write_async_safe (buf, len);
  else
    (void) ::write (2, buf, len);
}

int
kiv_stderr_fd ()
{
  return current_ui != nullptr ? kiv_stderr->fd () : 2;
}

void
kiv_stdlog_write_async_safe (const char *buf, size_t len)
{
  if (current_ui != nullptr)
    kiv_stdlog->write_async_safe (buf, len);
  else
    (void) ::write (2, buf, len);
}

int
kiv_stdlog_fd ()
{
  return current_ui != nullptr ? kiv_stdlog->fd () : 2;
}

bool
kiv_have_current_ui ()
{
  return current_ui != nullptr;
}

void
kiv_make_main_ui_current ()
{
  current_ui = main_ui;
}

/* "new-ui INTERPRETER TTY".  */
static void
new_ui_command (const char *args, int)
{
  dont_repeat ();

  char **argv = args != nullptr ? buildargv (args) : nullptr;
  std::unique_ptr<char *, void (*) (char **)> argv_owner
    (argv, [] (char **v) { freeargv (v); });
  if (argv == nullptr || argv[0] == nullptr || argv[1] == nullptr)
    error ("Usage: new-ui INTERPRETER TTY");

  const char *interpreter_name = argv[0];
  const char *tty_name = argv[1];

  {
    scoped_restore_current_ui restore_ui;

    scoped_fd fd = kiv_open_cloexec (tty_name, O_RDWR | O_NOCTTY, 0);
    if (fd.get () < 0)
      perror_with_name ("opening terminal failed");

    FILE *stream = fdopen (fd.get (), "w+");
    if (stream == nullptr)
      perror_with_name ("opening terminal failed");
    (void) fd.release ();

    ui *new_ui = nullptr;
    try
      {
	new_ui = new ui (stream, stream, stream);
	new_ui->async = true;
	current_ui = new_ui;
	set_top_level_interpreter (interpreter_name, true);
	top_level_interpreter ()->pre_command_loop ();
      }
    catch (...)
      {
	if (new_ui != nullptr)
	  {
	    current_ui = main_ui;
	    new_ui->unregister_file_handler ();
	    for (interp *i : new_ui->interp_list)
	      delete i;
	    delete new_ui;
	  }
	fclose (stream);
	throw;
      }
  }

  kiv_printf ("New UI allocated\n");
}

void _initialize_ui ();
void
_initialize_ui ()
{
  cmd_list_element *c
    = add_cmd ("new-ui", class_support, new_ui_command,
	       "Create a new UI.\n"
	       "Usage: new-ui INTERPRETER TTY\n"
	       "The first argument is the name of the interpreter to run.\n"
	       "The second argument is the terminal the UI runs on.",
	       &cmdlist);
  set_cmd_completer (c, interpreter_completer);
}
