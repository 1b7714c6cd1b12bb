/* Threads: one thread_info record per thread of every inferior, with its
   numbers, user-visible state, run-control flags, stepping state and
   pending stop information; the operations that create, find, iterate,
   retire and select threads.  */

#ifndef DEBUGGER_TARGET_KIVTHREAD_H
#define DEBUGGER_TARGET_KIVTHREAD_H

#include <memory>
#include <optional>
#include <vector>

#include "debugger/target/intrusive-list.h"
#include "debugger/top/observable.h"
#include "debugger/target/waitstatus.h"
#include "kivsupport/array-view.h"
#include "kivsupport/print-utils.h"
#include "kivsupport/ptid.h"
#include "kivsupport/refcounted-object.h"
#include "kivsupport/unique-xmalloc-ptr.h"

struct inferior;
struct breakpoint;
struct symbol;
struct symtab;
struct bpstat;
struct value;
struct kivarch;
struct address_space;
class process_stratum_target;
class ui_out;

enum thread_state
{
  THREAD_STOPPED,
  THREAD_RUNNING,
  THREAD_EXITED,
};

extern const char *thread_state_string (enum thread_state state);

enum call_step_mode
{
  CALL_STEP_INTO,
  CALL_STEP_OVER,
  CALL_STEP_OVER_NO_DEBUG,
};

/* The state of the execution command that last resumed a thread.  */
struct thread_step_control
{
  breakpoint *step_resume_breakpoint = nullptr;
  breakpoint *exception_resume_breakpoint = nullptr;
  breakpoint *single_step_breakpoints = nullptr;
  CORE_ADDR step_range_low = 0;
  CORE_ADDR step_range_high = 0;
  symbol *step_origin_function = nullptr;
  int may_range_step = 0;
  int trap_expected = 0;
  int finish_in_progress = 0;
  int inferior_call_running = 0;
  call_step_mode call_stepping = CALL_STEP_INTO;
  int stepping_done = 0;
  bpstat *stop_bpstat_chain = nullptr;
  int is_stepping_command = 0;
  bool evaluating_condition = false;
};

/* Why a thread last stopped.  */
enum target_stop_reason
{
  TARGET_STOPPED_BY_NO_REASON,
  TARGET_STOPPED_BY_SW_BREAKPOINT,
  TARGET_STOPPED_BY_HW_BREAKPOINT,
  TARGET_STOPPED_BY_WATCHPOINT,
  TARGET_STOPPED_BY_SINGLE_STEP,
};

/* A thread's stop information, saved and restored around inferior
   calls.  */
struct thread_suspend_state
{
  kiv_signal stop_signal = KIV_SIGNAL_0;
  target_stop_reason stop_reason = TARGET_STOPPED_BY_NO_REASON;
  target_waitstatus waitstatus;
  int pending_status_valid = 0;
  std::optional<CORE_ADDR> stop_pc;
};

/* A target's own per-thread data.  */
struct private_thread_info
{
  virtual ~private_thread_info () = 0;
};

typedef std::unique_ptr<private_thread_info> private_thread_info_up;

/* The architecture with which a displaced step was prepared.  */
struct thread_displaced_step_info
{
  bool in_progress () const { return arch != nullptr; }
  void reset () { arch = nullptr; }

  kivarch *arch = nullptr;
};

struct thread_info : public kiv::intrusive_list_node<thread_info>,
		     public refcounted_object
{
  thread_info (inferior *inf, ptid_t ptid);
  ~thread_info ();

  /* Not referenced by any scope and not the current thread.  */
  bool deletable () const;

  ptid_t ptid;
  int global_num;
  int inferior_thread_num;
  inferior *inf;
  enum thread_state state = THREAD_STOPPED;
  thread_step_control control;
  int step_start_line = 0;
  symtab *step_start_symtab = nullptr;
  CORE_ADDR prev_pc = 0;
  int stepped_onto_breakpoint = 0;
  int step_over_breakpoint_pending = 0;
  int step_over_watchpoint_pending = 0;
  int step_after_step_resume_breakpoint = 0;
  target_waitstatus pending_follow;
  int stop_requested = 0;
  private_thread_info_up priv;
  bool stack_temporaries_enabled = false;
  std::vector<value *> stack_temporaries;
  kiv::intrusive_list_node<thread_info> step_over_list_node;
  kiv::intrusive_list_node<thread_info>
    resumed_with_pending_wait_status_node;
  thread_displaced_step_info displaced_step_state;

  bool resumed () const { return m_resumed; }
  void set_resumed (bool resumed);

  bool executing () const { return m_executing; }
  void set_executing (bool executing);

  void set_running (bool running);

  bool has_pending_waitstatus () const
  { return m_suspend.pending_status_valid != 0; }
  const target_waitstatus &pending_waitstatus () const;
  void set_pending_waitstatus (const target_waitstatus &ws);
  void clear_pending_waitstatus ();

  CORE_ADDR stop_pc () const;
  void set_stop_pc (CORE_ADDR pc) { m_suspend.stop_pc = pc; }
  void clear_stop_pc () { m_suspend.stop_pc.reset (); }
  bool stop_pc_p () const { return m_suspend.stop_pc.has_value (); }

  kiv_signal stop_signal () const { return m_suspend.stop_signal; }
  void set_stop_signal (kiv_signal sig) { m_suspend.stop_signal = sig; }

  target_stop_reason stop_reason () const { return m_suspend.stop_reason; }
  void set_stop_reason (target_stop_reason reason)
  { m_suspend.stop_reason = reason; }

  const thread_suspend_state &suspend () const { return m_suspend; }
  void restore_suspend_from (const thread_suspend_state &suspend)
  { m_suspend = suspend; }

  const char *name () const { return m_name.get (); }
  void set_name (kiv::unique_xmalloc_ptr<char> name)
  { m_name = std::move (name); }

  kiv_thread_options thread_options () const { return m_thread_options; }
  void set_thread_options (kiv_thread_options options);

private:
  bool m_resumed = false;
  bool m_executing = false;
  thread_suspend_state m_suspend;
  kiv::unique_xmalloc_ptr<char> m_name;
  kiv_thread_options m_thread_options;
};

/* Counted references to threads: they keep the record allocated.  */
typedef kiv::ref_ptr<thread_info, refcounted_object_ref_policy>
  thread_info_ref;

/* The lists the run-control engine keeps threads on.  */
typedef kiv::intrusive_member_node<thread_info,
				   &thread_info::step_over_list_node>
  thread_step_over_list_node;
typedef kiv::intrusive_list<thread_info, thread_step_over_list_node>
  thread_step_over_list;
typedef kiv::intrusive_member_node<
  thread_info, &thread_info::resumed_with_pending_wait_status_node>
  thread_info_resumed_with_pending_wait_status_node;
typedef kiv::intrusive_list<thread_info,
			    thread_info_resumed_with_pending_wait_status_node>
  thread_info_resumed_with_pending_wait_status_list;

/* Settings.  */
extern bool print_thread_events;
extern bool debug_threads;

#define threads_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (debug_threads, "threads", fmt, ##__VA_ARGS__)

/* The current thread, and the last global number handed out.  */
extern thread_info *current_thread_;
extern ptid_t inferior_ptid;
extern int last_thread_num;

extern thread_step_over_list global_thread_step_over_list;

/* Creation and retirement.  */
extern thread_info *add_thread_silent (process_stratum_target *targ,
				       ptid_t ptid);
extern thread_info *add_thread_with_info (process_stratum_target *targ,
					  ptid_t ptid,
					  private_thread_info_up priv);
extern thread_info *add_thread (process_stratum_target *targ, ptid_t ptid);
extern void delete_thread (thread_info *thread);
extern void delete_thread_silent (thread_info *thread);
extern void delete_thread_with_exit_code (thread_info *tp,
					  ULONGEST exit_code,
					  bool silent = false);
extern void set_thread_exited (thread_info *tp,
			       std::optional<ULONGEST> exit_code = {},
			       bool silent = false);
extern void delete_exited_threads ();
extern void prune_threads ();
extern void init_thread_list ();
extern void thread_change_ptid (process_stratum_target *targ,
				ptid_t old_ptid, ptid_t new_ptid);

/* Lookups.  */
extern thread_info *find_thread_global_id (int global_id);
extern bool valid_global_thread_id (int global_id);
extern thread_info *find_thread_by_handle
  (kiv::array_view<const unsigned char> handle, inferior *inf);
extern bool in_thread_list (process_stratum_target *targ, ptid_t ptid);
extern thread_info *first_thread_of_inferior (inferior *inf);
extern thread_info *any_thread_of_inferior (inferior *inf);
extern thread_info *any_live_thread_of_inferior (inferior *inf);
extern bool any_thread_p ();
extern int thread_count (process_stratum_target *proc_target);
extern bool threads_are_executing (process_stratum_target *targ);
extern thread_info *iterate_over_threads (int (*callback) (thread_info *,
							   void *),
					  void *data);

/* Iteration, over every thread or over the threads that a target and a
   ptid filter select (see thread-iter.cc).  */
extern std::vector<thread_info *> all_threads ();
extern std::vector<thread_info *> all_non_exited_threads
  (process_stratum_target *proc_target = nullptr,
   ptid_t filter_ptid = minus_one_ptid);
extern std::vector<thread_info *> all_matching_threads
  (process_stratum_target *proc_target, ptid_t filter_ptid);

/* Flags.  */
extern void set_executing (process_stratum_target *targ, ptid_t ptid,
			   bool executing);
extern void set_resumed (process_stratum_target *targ, ptid_t ptid,
			 bool resumed);
extern void set_running (process_stratum_target *targ, ptid_t ptid,
			 bool running);
extern void finish_thread_state (process_stratum_target *targ, ptid_t ptid);
extern void set_stop_requested (process_stratum_target *targ, ptid_t ptid,
				bool stop);
extern void notify_target_resumed (ptid_t ptid);

/* Breakpoints owned by a thread.  */
extern void delete_step_resume_breakpoint (thread_info *);
extern void delete_exception_resume_breakpoint (thread_info *);
extern void delete_single_step_breakpoints (thread_info *tp);
extern bool thread_has_single_step_breakpoints_set (thread_info *tp);

/* Stack temporaries.  */
class enable_thread_stack_temporaries
{
public:
  explicit enable_thread_stack_temporaries (thread_info *thr);
  ~enable_thread_stack_temporaries ();
  enable_thread_stack_temporaries
    (const enable_thread_stack_temporaries &) = delete;

private:
  thread_info_ref m_thr;
};

extern bool thread_stack_temporaries_enabled_p (thread_info *tp);
extern void push_thread_stack_temporary (thread_info *tp, value *v);
extern bool value_in_thread_stack_temporaries (value *, thread_info *thr);
extern value *get_last_thread_stack_temporary (thread_info *tp);

/* The global step-over queue.  */
extern bool thread_is_in_step_over_chain (thread_info *tp);
extern int thread_step_over_chain_length (const thread_step_over_list &l);
extern void global_thread_step_over_chain_enqueue (thread_info *tp);
extern void global_thread_step_over_chain_enqueue_chain
  (thread_step_over_list &&list);
extern void global_thread_step_over_chain_remove (thread_info *tp);

/* Selection (thread-select.cc).  */
extern thread_info *inferior_thread ();
extern bool is_current_thread (const thread_info *thr);
extern void switch_to_thread_no_regs (thread_info *thread);
extern void switch_to_thread (thread_info *thr);
extern void switch_to_thread (process_stratum_target *proc_target,
			      ptid_t ptid);
extern void switch_to_no_thread ();
extern bool switch_to_thread_if_alive (thread_info *thr);
extern void validate_registers_access ();
extern bool can_access_registers_thread (thread_info *thread);
extern bool pc_in_thread_step_range (CORE_ADDR pc, thread_info *thread);
extern bool show_inferior_qualified_tids ();
extern bool show_thread_that_caused_stop ();
extern const char *print_thread_id (thread_info *thr);
extern const char *print_full_thread_id (thread_info *thr);
extern void thread_select (const char *tidstr, thread_info *thr);
extern void update_thread_list ();
extern const char *thread_name (thread_info *thread);

/* Saves the current inferior, thread, selected frame and language and
   restores them at scope end.  */
class scoped_restore_current_thread
{
public:
  scoped_restore_current_thread ();
  ~scoped_restore_current_thread ();
  scoped_restore_current_thread (scoped_restore_current_thread &&rhs);
  scoped_restore_current_thread
    (const scoped_restore_current_thread &) = delete;
  scoped_restore_current_thread &operator=
    (const scoped_restore_current_thread &) = delete;

  /* Keep the selection in force at scope end.  */
  void dont_restore () { m_dont_restore = true; }

  void restore ();

private:
  bool m_dont_restore = false;
  thread_info_ref m_thread;
  kiv::ref_ptr<inferior, refcounted_object_ref_policy> m_inf;
  bool m_was_stopped = false;
};

/* Prints the selected frame of the current thread in thread listings
   and selection reports; installed by the frame subsystem.  */
extern void (*print_thread_stack_frame_hook) (ui_out *uiout,
					      bool for_thread_list);

/* Commands (thread-cmds.cc).  */
struct qcs_flags;
extern void thread_command (const char *tidstr, int from_tty);
/* Print the new selection: the thread, the frame, or both.  */
extern void print_selected_thread_frame (ui_out *uiout,
					 user_selected_what selection);
extern void print_thread_info (ui_out *uiout, const char *requested_threads,
			       int pid);
extern std::string thread_target_id_text (thread_info *tp);

#endif /* DEBUGGER_TARGET_KIVTHREAD_H */
