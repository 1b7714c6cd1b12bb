/* Interpreters: the factory registry, each user interface's interpreters,
   event notification and the interpreter-exec command.  */

#include "debugger/top/interps.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kivsupport/errors.h"
#include "libtorv/argv.h"
#include "debugger/cli/command.h"
#include "debugger/cli/completer.h"
#include "debugger/top/main.h"
#include "debugger/top/top.h"
#include "debugger/output/ui-out.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"

struct interp_factory
{
  const char *name;
  interp_factory_func func;
};

/* In registration order.  */
static std::vector<interp_factory> &
interpreter_factories ()
{
  static std::vector<interp_factory> factories;
  return factories;
}

void
interp_factory_register (const char *name, interp_factory_func func)
{
  for (const interp_factory &f : interpreter_factories ())
    if (strcmp (f.name, name) == 0)
      internal_error ("interpreter factory already registered: \"%s\"\n",
		      name);
  interpreter_factories ().push_back ({name, func});
}

void
interpreter_completer (cmd_list_element *, completion_tracker &tracker,
		       const char *text, const char *word)
{
  size_t len = strlen (text);
  for (const interp_factory &f : interpreter_factories ())
    if (strncmp (f.name, text, len) == 0)
      tracker.add_completion (make_completion_match_str (f.name, text, word));
}

static interp *
interp_lookup_existing (ui *ui, const char *name)
{
  for (interp *i : ui->interp_list)
    if (strcmp (i->name (), name) == 0)
      return i;
  return nullptr;
}

static void
interp_add (ui *ui, interp *interp)
{
  kiv_assert (interp_lookup_existing (ui, interp->name ()) == NULL);
  ui->interp_list.push_back (interp);
}

interp *
interp_lookup (ui *ui, const char *name)
{
  if (name == nullptr || name[0] == '\0')
    return nullptr;

  interp *existing = interp_lookup_existing (ui, name);
  if (existing != nullptr)
    return existing;

  for (const interp_factory &f : interpreter_factories ())
    if (strcmp (f.name, name) == 0)
      {
	interp *made = f.func (f.name);
	interp_add (ui, made);
	return made;
      }
  return nullptr;
}

void
clear_interpreter_hooks ()
{
  deprecated_query_hook = nullptr;
  deprecated_readline_hook = nullptr;
  deprecated_call_command_hook = nullptr;
}

void
interp_set (interp *interp, bool top_level)
{
  kiv_assert (!top_level || !current_ui->current_interpreter);
  kiv_assert (!top_level || !current_ui->top_level_interpreter);

  class interp *old = current_ui->current_interpreter;
  if (old != nullptr)
    {
      current_uiout->flush ();
      old->suspend ();
    }

  current_ui->current_interpreter = interp;
  if (top_level)
    current_ui->top_level_interpreter = interp;

  if (interpreter_p != interp->name ())
    interpreter_p = interp->name ();

  if (!interp->inited)
    {
      interp->init (top_level);
      interp->inited = true;
    }

  current_uiout = interp->interp_ui_out ();

  clear_interpreter_hooks ();

  interp->resume ();
}

void
set_top_level_interpreter (const char *name, bool for_new_ui)
{
  interp *interp = interp_lookup (current_ui, name);
  if (interp == nullptr)
    error ("Interpreter `%s' unrecognized", name);
  if (for_new_ui && !interp->supports_new_ui ())
    error ("interpreter '%s' cannot be used with a new UI", name);
  interp_set (interp, true);
}

interp *
top_level_interpreter ()
{
  return current_ui->top_level_interpreter;
}

interp *
current_interpreter ()
{
  return current_ui->current_interpreter;
}

interp *
command_interp ()
{
  if (current_ui->command_interpreter != nullptr)
    return current_ui->command_interpreter;
  return current_ui->current_interpreter;
}

void
interp_exec (interp *interp, const char *command_str)
{
  class interp *saved = current_ui->command_interpreter;
  current_ui->command_interpreter = interp;
  try
    {
      interp->exec (command_str);
    }
  catch (...)
    {
      current_ui->command_interpreter = saved;
      throw;
    }
  current_ui->command_interpreter = saved;
}

bool
current_interp_named_p (const char *interp_name)
{
  interp *interp = current_ui->current_interpreter;
  return interp != nullptr && strcmp (interp->name (), interp_name) == 0;
}

void
current_interp_set_logging (ui_file *logfile, bool logging_redirect,
			    bool debug_redirect)
{
  current_ui->current_interpreter->set_logging (logfile, logging_redirect,
						debug_redirect);
}

scoped_restore_interp::scoped_restore_interp (const char *name)
  : m_interp (current_ui->current_interpreter)
{
  interp *interp = interp_lookup (current_ui, name);
  if (interp != nullptr)
    current_ui->current_interpreter = interp;
}

scoped_restore_interp::~scoped_restore_interp ()
{
  if (m_interp != nullptr)
    {
      interp *interp = interp_lookup (current_ui, m_interp->name ());
      if (interp != nullptr)
	current_ui->current_interpreter = interp;
    }
  else
    current_ui->current_interpreter = nullptr;
}

std::vector<const char *>
interpreter_names_matching (const char *text)
{
  std::vector<const char *> names;
  size_t len = strlen (text);
  for (const interp_factory &f : interpreter_factories ())
    if (strncmp (f.name, text, len) == 0)
      names.push_back (f.name);
  return names;
}

/* Call METHOD with ARGS on the top-level interpreter of every user
   interface, each made current while it renders.  */
template<typename... Args>
static void
interps_notify (void (interp::*method) (Args...), Args... args)
{
  scoped_restore_current_ui restore;
  for (ui *u : all_uis ())
    {
      current_ui = u;
      interp *top = u->top_level_interpreter;
      if (top != nullptr)
	(top->*method) (args...);
    }
}

void
interps_notify_signal_received (int sig)
{
  interps_notify (&interp::on_signal_received, sig);
}

void
interps_notify_signal_exited (int sig)
{
  interps_notify (&interp::on_signal_exited, sig);
}

void
interps_notify_normal_stop (bpstat *bs, int print_frame)
{
  interps_notify (&interp::on_normal_stop, bs, print_frame);
}

void
interps_notify_exited (int status)
{
  interps_notify (&interp::on_exited, status);
}

void
interps_notify_no_history ()
{
  interps_notify (&interp::on_no_history);
}

void
interps_notify_user_selected_context_changed (user_selected_what selection)
{
  interps_notify (&interp::on_user_selected_context_changed, selection);
}

void
interps_notify_new_thread (thread_info *t)
{
  interps_notify (&interp::on_new_thread, t);
}

void
interps_notify_thread_exited (thread_info *t,
			      std::optional<uint64_t> exit_code, int silent)
{
  interps_notify (&interp::on_thread_exited, t, exit_code, silent);
}

void
interps_notify_inferior_added (inferior *inf)
{
  interps_notify (&interp::on_inferior_added, inf);
}

void
interps_notify_inferior_appeared (inferior *inf)
{
  interps_notify (&interp::on_inferior_appeared, inf);
}

void
interps_notify_inferior_disappeared (inferior *inf)
{
  interps_notify (&interp::on_inferior_disappeared, inf);
}

void
interps_notify_inferior_removed (inferior *inf)
{
  interps_notify (&interp::on_inferior_removed, inf);
}

void
interps_notify_record_changed (inferior *inf, int started,
			       const char *method, const char *format)
{
  interps_notify (&interp::on_record_changed, inf, started, method, format);
}

void
interps_notify_target_resumed (ptid_t ptid)
{
  interps_notify (&interp::on_target_resumed, ptid);
}

void
interps_notify_solib_loaded (const solib &so)
{
  interps_notify<const solib &> (&interp::on_solib_loaded, so);
}

void
interps_notify_solib_unloaded (const solib &so)
{
  interps_notify<const solib &> (&interp::on_solib_unloaded, so);
}

void
interps_notify_traceframe_changed (int tfnum, int tpnum)
{
  interps_notify (&interp::on_traceframe_changed, tfnum, tpnum);
}

void
interps_notify_tsv_created (const trace_state_variable *tsv)
{
  interps_notify (&interp::on_tsv_created, tsv);
}

void
interps_notify_tsv_deleted (const trace_state_variable *tsv)
{
  interps_notify (&interp::on_tsv_deleted, tsv);
}

void
interps_notify_tsv_modified (const trace_state_variable *tsv)
{
  interps_notify (&interp::on_tsv_modified, tsv);
}

void
interps_notify_breakpoint_created (breakpoint *b)
{
  interps_notify (&interp::on_breakpoint_created, b);
}

void
interps_notify_breakpoint_deleted (breakpoint *b)
{
  interps_notify (&interp::on_breakpoint_deleted, b);
}

void
interps_notify_breakpoint_modified (breakpoint *b)
{
  interps_notify (&interp::on_breakpoint_modified, b);
}

void
interps_notify_param_changed (const char *param, const char *value)
{
  interps_notify (&interp::on_param_changed, param, value);
}

void
interps_notify_memory_changed (inferior *inf, uint64_t addr, int64_t len,
			       const uint8_t *data)
{
  interps_notify (&interp::on_memory_changed, inf, addr, len, data);
}

/* interpreter-exec.  */

static void
interpreter_exec_cmd (const char *args, int)
{
  ui_file *saved_stdout = kiv_stdout;
  ui_file *saved_stderr = kiv_stderr;
  ui_file *saved_stdlog = kiv_stdlog;
  ui_file *saved_stdtarg = kiv_stdtarg;
  auto restore_streams = [&] ()
    {
      kiv_stdout = saved_stdout;
      kiv_stderr = saved_stderr;
      kiv_stdlog = saved_stdlog;
      kiv_stdtarg = saved_stdtarg;
    };

  try
    {
      if (args == nullptr)
	error ("Argument required (%s).", "interpreter-exec command");

      char **prules = buildargv (args);
      std::unique_ptr<char *, void (*) (char **)> owner
	(prules, [] (char **v) { freeargv (v); });
      int nrules = 0;
      while (prules != nullptr && prules[nrules] != nullptr)
	nrules++;
      if (nrules < 2)
	error ("Usage: interpreter-exec INTERPRETER COMMAND...");

      interp *old_interp = current_ui->current_interpreter;

      interp *interp_to_use = interp_lookup (current_ui, prules[0]);
      if (interp_to_use == nullptr)
	error ("Could not find interpreter \"%s\".", prules[0]);

      auto restore_interp = [old_interp] ()
	{
	  if (old_interp != nullptr)
	    interp_set (old_interp, false);
	};

      interp_set (interp_to_use, false);
      try
	{
	  for (int i = 1; i < nrules; i++)
	    interp_exec (interp_to_use, prules[i]);
	}
      catch (...)
	{
	  restore_interp ();
	  throw;
	}
      restore_interp ();
    }
  catch (...)
    {
      restore_streams ();
      throw;
    }
  restore_streams ();
}

void _initialize_interps ();
void
_initialize_interps ()
{
  cmd_list_element *c
    = add_cmd ("interpreter-exec", class_support, interpreter_exec_cmd,
	       "Execute a command in an interpreter.\n"
	       "Usage: interpreter-exec INTERPRETER COMMAND...\n"
	       "The first argument is the name of the interpreter to use.\n"
	       "The following arguments are the commands to execute.\n"
	       "A command can have arguments, separated by spaces.\n"
	       "These spaces must be escaped using \\ or the command\n"
	       "and its arguments must be enclosed in double quotes.",
	       &cmdlist);
  set_cmd_completer (c, interpreter_completer);
}
