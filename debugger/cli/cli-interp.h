/* The console interpreter.  */

#ifndef DEBUGGER_CLI_CLI_INTERP_H
#define DEBUGGER_CLI_CLI_INTERP_H

#include <memory>

#include "debugger/top/interps.h"

class cli_ui_out;
class tee_file;
class timestamped_file;

/* What the console shares with the text user interface: event printing,
   the prompt, and logging.  */
class cli_interp_base : public interp
{
public:
  explicit cli_interp_base (const char *name);
  ~cli_interp_base () override;

  void set_logging (ui_file *logfile, bool logging_redirect,
		    bool debug_redirect) override;
  void pre_command_loop () override;
  bool supports_command_editing () override { return true; }
  void on_sync_execution_done () override;
  void on_command_error () override;

private:
  /* The streams replaced while logging, and the streams made for it.  */
  struct saved_output_files
  {
    ui_file *out;
    ui_file *err;
    ui_file *log;
    ui_file *targ;
    std::unique_ptr<ui_file> file_to_delete;
    std::unique_ptr<ui_file> stdout_holder;
    std::unique_ptr<ui_file> stderr_holder;
    std::unique_ptr<ui_file> stdlog_holder;
  };

  std::unique_ptr<saved_output_files> m_saved_output;
};

/* The console: the base plus its own structured-output builder.  */
class cli_interp final : public cli_interp_base
{
public:
  explicit cli_interp (const char *name);
  ~cli_interp () override;

  void init (bool top_level) override;
  void resume () override;
  void suspend () override;
  void exec (const char *command_str) override;
  ui_out *interp_ui_out () override;

private:
  std::unique_ptr<cli_ui_out> m_cli_uiout;
};

#endif /* DEBUGGER_CLI_CLI_INTERP_H */
