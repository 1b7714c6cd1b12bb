/* Interpreters: the ways of talking to the debugger (console, text user
   interface, machine interface...), each rendering events in its own
   form.  */

#ifndef DEBUGGER_TOP_INTERPS_H
#define DEBUGGER_TOP_INTERPS_H

#include <cstdint>
#include <optional>
#include <vector>

#include "kivsupport/ptid.h"
#include "debugger/top/observable.h"

struct ui;
class ui_out;
class ui_file;
struct bpstat;
struct thread_info;
struct inferior;
struct solib;
struct trace_state_variable;
struct breakpoint;
struct cmd_list_element;

class interp
{
public:
  explicit interp (const char *name)
    : m_name (name)
  {
  }
  virtual ~interp () = default;

  interp (const interp &) = delete;
  interp &operator= (const interp &) = delete;

  virtual void init (bool) {}

  /* Take over the user interface (input handling, output).  */
  virtual void resume () = 0;
  /* Give it up.  */
  virtual void suspend () = 0;

  /* Run one command written in this interpreter's language.  */
  virtual void exec (const char *command_str) = 0;

  virtual ui_out *interp_ui_out () = 0;

  /* Start (LOGFILE given, ownership passed) or stop (null) logging.  */
  virtual void set_logging (ui_file *logfile, bool logging_redirect,
			    bool debug_redirect) = 0;

  /* Called once before the interface starts reading commands.  */
  virtual void pre_command_loop () {}

  virtual bool supports_command_editing () { return false; }
  virtual bool supports_new_ui () { return true; }

  const char *name () const { return m_name; }

  /* The event renderers.  Signals are host-independent signal numbers;
     stop statuses, threads and the rest are passed through untouched.  */
  virtual void on_signal_received (int) {}
  virtual void on_signal_exited (int) {}
  virtual void on_normal_stop (bpstat *, int) {}
  virtual void on_exited (int) {}
  virtual void on_no_history () {}
  virtual void on_sync_execution_done () {}
  virtual void on_command_error () {}
  virtual void on_user_selected_context_changed (user_selected_what) {}
  virtual void on_new_thread (thread_info *) {}
  virtual void on_thread_exited (thread_info *,
				 std::optional<uint64_t>,
				 int) {}
  virtual void on_inferior_added (inferior *) {}
  virtual void on_inferior_appeared (inferior *) {}
  virtual void on_inferior_disappeared (inferior *) {}
  virtual void on_inferior_removed (inferior *) {}
  virtual void on_record_changed (inferior *, int,
				  const char *, const char *) {}
  virtual void on_target_resumed (ptid_t) {}
  virtual void on_solib_loaded (const solib &) {}
  virtual void on_solib_unloaded (const solib &) {}
  virtual void on_about_to_proceed () {}
  virtual void on_traceframe_changed (int, int) {}
  virtual void on_tsv_created (const trace_state_variable *) {}
  virtual void on_tsv_deleted (const trace_state_variable *) {}
  virtual void on_tsv_modified (const trace_state_variable *) {}
  virtual void on_breakpoint_created (breakpoint *) {}
  virtual void on_breakpoint_deleted (breakpoint *) {}
  virtual void on_breakpoint_modified (breakpoint *) {}
  virtual void on_param_changed (const char *, const char *) {}
  virtual void on_memory_changed (inferior *, uint64_t,
				  int64_t, const uint8_t *) {}

private:
  /* The factory's registered name; not owned.  */
  const char *m_name;

public:
  /* Whether init has run.  */
  bool inited = false;
};

/* Makes a new interpreter of the registered NAME.  */
typedef interp *(*interp_factory_func) (const char *name);

extern void interp_factory_register (const char *name,
				     interp_factory_func func);

class completion_tracker;

/* Completes TEXT against the names of the registered interpreters.  */
extern void interpreter_completer (cmd_list_element *ignore,
				   completion_tracker &tracker,
				   const char *text, const char *word);

/* The interpreter NAME of user interface UI, made from its factory the
   first time.  Null for an unknown, null or empty name.  */
extern interp *interp_lookup (ui *ui, const char *name);

/* Make NAME the top-level interpreter of the current user interface.  */
extern void set_top_level_interpreter (const char *name, bool for_new_ui);

extern void interp_set (interp *interp, bool top_level);

/* Run COMMAND_STR in INTERP as the current interface's command
   interpreter.  */
extern void interp_exec (interp *interp, const char *command_str);

extern interp *top_level_interpreter ();
extern interp *current_interpreter ();

/* The interpreter that issued the running command.  */
extern interp *command_interp ();

extern bool current_interp_named_p (const char *name);

/* Pass LOGFILE (ownership) or null to the current interpreter.  */
extern void current_interp_set_logging (ui_file *logfile,
					bool logging_redirect,
					bool debug_redirect);

extern void clear_interpreter_hooks ();

/* The names of the registered factories that begin with TEXT, in
   registration order.  */
extern std::vector<const char *> interpreter_names_matching (const char *text);

/* Make the named interpreter current for the life of the object, without
   init, resume or a change of builder.  */
class scoped_restore_interp
{
public:
  explicit scoped_restore_interp (const char *name);
  ~scoped_restore_interp ();

  scoped_restore_interp (const scoped_restore_interp &) = delete;
  scoped_restore_interp &operator= (const scoped_restore_interp &) = delete;

private:
  interp *m_interp;
};

/* Tell the top-level interpreter of every user interface about an
   event, each with its own interface made current.  */
extern void interps_notify_signal_received (int sig);
extern void interps_notify_signal_exited (int sig);
extern void interps_notify_normal_stop (bpstat *bs, int print_frame);
extern void interps_notify_exited (int status);
extern void interps_notify_no_history ();
extern void interps_notify_user_selected_context_changed
  (user_selected_what selection);
extern void interps_notify_new_thread (thread_info *t);
extern void interps_notify_thread_exited (thread_info *t,
					  std::optional<uint64_t> exit_code,
					  int silent);
extern void interps_notify_inferior_added (inferior *inf);
extern void interps_notify_inferior_appeared (inferior *inf);
extern void interps_notify_inferior_disappeared (inferior *inf);
extern void interps_notify_inferior_removed (inferior *inf);
extern void interps_notify_record_changed (inferior *inf, int started,
					   const char *method,
					   const char *format);
extern void interps_notify_target_resumed (ptid_t ptid);
extern void interps_notify_solib_loaded (const solib &so);
extern void interps_notify_solib_unloaded (const solib &so);
extern void interps_notify_traceframe_changed (int tfnum, int tpnum);
extern void interps_notify_tsv_created (const trace_state_variable *tsv);
extern void interps_notify_tsv_deleted (const trace_state_variable *tsv);
extern void interps_notify_tsv_modified (const trace_state_variable *tsv);
extern void interps_notify_breakpoint_created (breakpoint *b);
extern void interps_notify_breakpoint_deleted (breakpoint *b);
extern void interps_notify_breakpoint_modified (breakpoint *b);
extern void interps_notify_param_changed (const char *param,
					  const char *value);
extern void interps_notify_memory_changed (inferior *inf, uint64_t addr,
					   int64_t len, const uint8_t *data);

/* Names of the registered interpreters.  */
#define INTERP_CONSOLE "console"
#define INTERP_MI2 "mi2"
#define INTERP_MI3 "mi3"
#define INTERP_MI4 "mi4"
#define INTERP_MI "mi"
#define INTERP_TUI "tui"
#define INTERP_DAP "dap"

#endif /* DEBUGGER_TOP_INTERPS_H */
