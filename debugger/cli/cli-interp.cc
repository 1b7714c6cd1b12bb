/* The console interpreter.  */

#include "debugger/cli/cli-interp.h"

#include "debugger/cli/cli-out.h"
#include "debugger/cli/event-top.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-file.h"
#include "debugger/top/ui.h"
#include "kivsupport/errors.h"
#include "kivsupport/scoped-restore.h"

cli_interp_base::cli_interp_base (const char *name)
  : interp (name)
{
}

cli_interp_base::~cli_interp_base () = default;

void
cli_interp_base::pre_command_loop ()
{
  display_kiv_prompt (nullptr);
}

void
cli_interp_base::on_sync_execution_done ()
{
  display_kiv_prompt (nullptr);
}

void
cli_interp_base::on_command_error ()
{
  display_kiv_prompt (nullptr);
}

void
cli_interp_base::set_logging (ui_file *logfile, bool logging_redirect,
			      bool debug_redirect)
{
  if (logfile != nullptr)
    {
      kiv_assert (m_saved_output == nullptr);
      m_saved_output.reset (new saved_output_files ());
      m_saved_output->out = kiv_stdout;
      m_saved_output->err = kiv_stderr;
      m_saved_output->log = kiv_stdlog;
      m_saved_output->targ = kiv_stdtarg;
      m_saved_output->file_to_delete.reset (logfile);

      ui_file *new_stdout = logfile;
      ui_file *new_stderr = logfile;
      if (!logging_redirect)
	{
	  m_saved_output->stdout_holder.reset
	    (new tee_file (m_saved_output->out, logfile));
	  new_stdout = m_saved_output->stdout_holder.get ();
	  m_saved_output->stderr_holder.reset
	    (new tee_file (m_saved_output->err, logfile));
	  new_stderr = m_saved_output->stderr_holder.get ();
	}

      m_saved_output->stdlog_holder.reset
	(new timestamped_file (debug_redirect ? logfile : new_stderr));

      kiv_stdout = new_stdout;
      kiv_stdlog = m_saved_output->stdlog_holder.get ();
      kiv_stderr = new_stderr;
      kiv_stdtarg = new_stderr;
    }
  else if (m_saved_output != nullptr)
    {
      kiv_stdout = m_saved_output->out;
      kiv_stderr = m_saved_output->err;
      kiv_stdlog = m_saved_output->log;
      kiv_stdtarg = m_saved_output->targ;
      m_saved_output.reset ();
    }
}

cli_interp::cli_interp (const char *name)
  : cli_interp_base (name),
    m_cli_uiout (new cli_ui_out (kiv_stdout, source_listing_as_text))
{
}

cli_interp::~cli_interp () = default;

void
cli_interp::init (bool top_level)
{
}

void
cli_interp::resume ()
{
  ui *ui = current_ui;
  ui_file *stream = m_cli_uiout->set_stream (kiv_stdout);
  if (stream != nullptr && stream != kiv_stdout)
    {
      /* The builder was pointed elsewhere on purpose; leave it there.  */
      m_cli_uiout->set_stream (stream);
      stream = nullptr;
    }

  kiv_setup_readline (1);
  ui->input_handler = command_line_handler;

  if (stream != nullptr)
    m_cli_uiout->set_stream (kiv_stdout);
}

void
cli_interp::suspend ()
{
  kiv_disable_readline ();
}

void
cli_interp::exec (const char *command_str)
{
  ui_file *old_stream = m_cli_uiout->set_stream (kiv_stdout);
  struct restore_stream
  {
    cli_ui_out *uiout;
    ui_file *stream;
    ~restore_stream () { uiout->set_stream (stream); }
  } restore { m_cli_uiout.get (), old_stream };

  auto save_uiout
    = make_scoped_restore (&current_uiout, (ui_out *) m_cli_uiout.get ());
  execute_command (command_str, 1);
}

ui_out *
cli_interp::interp_ui_out ()
{
  return m_cli_uiout.get ();
}

static interp *
cli_interp_factory (const char *name)
{
  return new cli_interp (name);
}

void _initialize_cli_interp ();
void
_initialize_cli_interp ()
{
  interp_factory_register (INTERP_CONSOLE, cli_interp_factory);
}
