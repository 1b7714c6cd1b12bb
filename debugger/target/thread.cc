/* Thread records: creation, retirement, lookup, the run-state flags with
   their announcements, the global step-over queue and the stack
   temporaries.  */

#include "debugger/target/kivthread.h"

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/target/target.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "mirt/mirt.h"

bool print_thread_events = true;
bool debug_threads = false;

thread_info *current_thread_;
ptid_t inferior_ptid;
int last_thread_num;

thread_step_over_list global_thread_step_over_list;

/* Whether run control's debug lines are on.  Run control owns the
   setting; until it exists the step-over queue writes no lines.  */
static bool
infrun_debug_p ()
{
  return false;
}

const char *
thread_state_string (enum thread_state state)
{
  switch (state)
    {
    case THREAD_STOPPED:
      return "STOPPED";
    case THREAD_RUNNING:
      return "RUNNING";
    case THREAD_EXITED:
      return "EXITED";
    }
  kiv_assert_not_reached ("unknown thread state");
}

private_thread_info::~private_thread_info () = default;

thread_info::thread_info (inferior *inf_, ptid_t ptid_)
  : ptid (ptid_), inf (inf_)
{
  kiv_assert (inf_ != NULL);

  this->global_num = ++last_thread_num;
  this->inferior_thread_num = ++inf_->last_thread_num;

  /* Nothing to follow yet.  */
  this->pending_follow.set_spurious ();
}

thread_info::~thread_info ()
{
  threads_debug_printf ("thread %s", this->ptid.to_string ().c_str ());
}

bool
thread_info::deletable () const
{
  return refcount () == 0 && !is_current_thread (this);
}

void
thread_info::set_executing (bool executing)
{
  m_executing = executing;
  if (executing)
    this->clear_stop_pc ();
}

void
thread_info::set_resumed (bool resumed)
{
  if (resumed == m_resumed)
    return;

  process_stratum_target *proc_target = this->inf->process_target ();

  /* Leave the pending-event list before the flag changes, join it
     after.  */
  if (!resumed && proc_target != nullptr)
    proc_target->maybe_remove_resumed_with_pending_wait_status (this);

  m_resumed = resumed;

  if (resumed && proc_target != nullptr)
    proc_target->maybe_add_resumed_with_pending_wait_status (this);
}

const target_waitstatus &
thread_info::pending_waitstatus () const
{
  kiv_assert (this->has_pending_waitstatus ());
  return m_suspend.waitstatus;
}

void
thread_info::set_pending_waitstatus (const target_waitstatus &ws)
{
  kiv_assert (!this->has_pending_waitstatus ());

  m_suspend.waitstatus = ws;
  m_suspend.pending_status_valid = 1;

  process_stratum_target *proc_target = this->inf->process_target ();
  if (proc_target != nullptr)
    proc_target->maybe_add_resumed_with_pending_wait_status (this);
}

void
thread_info::clear_pending_waitstatus ()
{
  kiv_assert (this->has_pending_waitstatus ());

  process_stratum_target *proc_target = this->inf->process_target ();
  if (proc_target != nullptr)
    proc_target->maybe_remove_resumed_with_pending_wait_status (this);

  m_suspend.pending_status_valid = 0;
}

CORE_ADDR
thread_info::stop_pc () const
{
  kiv_assert (m_suspend.stop_pc.has_value ());
  return *m_suspend.stop_pc;
}

void
thread_info::set_thread_options (kiv_thread_options options)
{
  kiv_assert (this->state != THREAD_EXITED);
  kiv_assert (!this->executing ());

  if (m_thread_options == options)
    return;

  m_thread_options = options;

  if (infrun_debug_p ())
    debug_prefixed_printf ("infrun", "set_thread_options",
			   "[options for %s are now %s]",
			   this->ptid.to_string ().c_str (),
			   to_string (options).c_str ());
}

/* Breakpoints owned by a thread.  The breakpoint subsystem deletes
   them; without it the fields stay empty.  */

void
delete_step_resume_breakpoint (thread_info *tp)
{
  if (tp != nullptr)
    tp->control.step_resume_breakpoint = nullptr;
}

void
delete_exception_resume_breakpoint (thread_info *tp)
{
  if (tp != nullptr)
    tp->control.exception_resume_breakpoint = nullptr;
}

void
delete_single_step_breakpoints (thread_info *tp)
{
  if (tp != nullptr)
    tp->control.single_step_breakpoints = nullptr;
}

bool
thread_has_single_step_breakpoints_set (thread_info *tp)
{
  return tp->control.single_step_breakpoints != nullptr;
}

/* The global step-over queue.  */

bool
thread_is_in_step_over_chain (thread_info *tp)
{
  return tp->step_over_list_node.is_linked ();
}

int
thread_step_over_chain_length (const thread_step_over_list &l)
{
  return (int) l.size ();
}

void
global_thread_step_over_chain_enqueue (thread_info *tp)
{
  if (infrun_debug_p ())
    debug_prefixed_printf ("infrun", "global_thread_step_over_chain_enqueue",
			   "enqueueing thread %s in global step over chain",
			   tp->ptid.to_string ().c_str ());

  kiv_assert (!thread_is_in_step_over_chain (tp));
  global_thread_step_over_list.push_back (*tp);
}

void
global_thread_step_over_chain_enqueue_chain (thread_step_over_list &&list)
{
  global_thread_step_over_list.splice (std::move (list));
}

void
global_thread_step_over_chain_remove (thread_info *tp)
{
  if (infrun_debug_p ())
    debug_prefixed_printf ("infrun", "global_thread_step_over_chain_remove",
			   "removing thread %s from global step over chain",
			   tp->ptid.to_string ().c_str ());

  kiv_assert (thread_is_in_step_over_chain (tp));
  global_thread_step_over_list.erase (*tp);
}

/* Creation and retirement.  */

void
set_thread_exited (thread_info *tp, std::optional<ULONGEST> exit_code,
		   bool silent)
{
  /* An exited thread may still be queued for a step-over.  */
  if (thread_is_in_step_over_chain (tp))
    global_thread_step_over_chain_remove (tp);

  if (tp->state == THREAD_EXITED)
    return;

  process_stratum_target *proc_target = tp->inf->process_target ();
  if (proc_target != nullptr)
    proc_target->maybe_remove_resumed_with_pending_wait_status (tp);

  if (!silent && print_thread_events)
    {
      if (exit_code.has_value ())
	kiv_printf (("[%s exited with code %s]\n"),
		    target_pid_to_str (tp->ptid).c_str (),
		    pulongest (*exit_code));
      else
	kiv_printf (("[%s exited]\n"),
		    target_pid_to_str (tp->ptid).c_str ());
    }

  interps_notify_thread_exited (tp, exit_code, silent);
  kiv::observers::thread_exit.notify (tp, exit_code, silent);

  tp->state = THREAD_EXITED;

  /* The momentary breakpoints and the command's state belong to the
     breakpoint subsystem and run control; here the thread only lets go
     of them.  */
  tp->control.step_resume_breakpoint = nullptr;
  tp->control.exception_resume_breakpoint = nullptr;
  tp->control.single_step_breakpoints = nullptr;
  tp->control.stop_bpstat_chain = nullptr;

  size_t nr_deleted = tp->inf->ptid_thread_map.erase (tp->ptid);
  kiv_assert (nr_deleted == 1);
}

static void
delete_thread_1 (thread_info *thr, std::optional<ULONGEST> exit_code,
		 bool silent)
{
  kiv_assert (thr != nullptr);

  threads_debug_printf ("deleting thread %s, exit_code = %s, silent = %d",
			thr->ptid.to_string ().c_str (),
			(exit_code.has_value ()
			 ? pulongest (*exit_code) : "<none>"),
			silent);

  set_thread_exited (thr, exit_code, silent);

  if (!thr->deletable ())
    {
      /* Some scope still refers to it, or it is the current thread.  */
      return;
    }

  thr->inf->thread_list.erase (*thr);

  kiv::observers::thread_deleted.notify (thr);

  delete thr;
}

void
delete_thread_with_exit_code (thread_info *thread, ULONGEST exit_code,
			      bool silent)
{
  delete_thread_1 (thread, exit_code, silent);
}

void
delete_thread (thread_info *thread)
{
  delete_thread_1 (thread, {}, false);
}

void
delete_thread_silent (thread_info *thread)
{
  delete_thread_1 (thread, {}, true);
}

thread_info *
add_thread_silent (process_stratum_target *targ, ptid_t ptid)
{
  kiv_assert (targ != nullptr);

  inferior *inf = find_inferior_ptid (targ, ptid);

  threads_debug_printf ("add thread to inferior %d, ptid %s, target %s",
			inf->num, ptid.to_string ().c_str (),
			targ->shortname ());

  /* The target reused the ptid of a thread that has not been retired
     yet.  */
  if (thread_info *tp = inf->find_thread (ptid))
    delete_thread (tp);

  thread_info *tp = new thread_info (inf, ptid);
  if (debug_threads)
    debug_prefixed_printf ("threads", "new_thread",
			   "creating a new thread object, inferior %d, "
			   "ptid %s",
			   inf->num, ptid.to_string ().c_str ());
  inf->thread_list.push_back (*tp);

  kiv_assert (inf->ptid_thread_map.find (ptid)
	      == inf->ptid_thread_map.end ());
  inf->ptid_thread_map[ptid] = tp;

  interps_notify_new_thread (tp);
  kiv::observers::new_thread.notify (tp);

  return tp;
}

thread_info *
add_thread_with_info (process_stratum_target *targ, ptid_t ptid,
		      private_thread_info_up priv)
{
  thread_info *result = add_thread_silent (targ, ptid);

  result->priv = std::move (priv);

  if (print_thread_events)
    kiv_printf (("[New %s]\n"), target_pid_to_str (ptid).c_str ());

  return result;
}

thread_info *
add_thread (process_stratum_target *targ, ptid_t ptid)
{
  return add_thread_with_info (targ, ptid, nullptr);
}

void
delete_exited_threads ()
{
  for (thread_info *tp : all_threads ())
    if (tp->state == THREAD_EXITED)
      delete_thread (tp);
}

void
prune_threads ()
{
  scoped_restore_current_thread restore_thread;

  for (thread_info *tp : all_threads ())
    {
      switch_to_inferior_no_thread (tp->inf);
      if (tp->state == THREAD_EXITED)
	{
	  delete_thread (tp);
	  continue;
	}
      kiv_assert (tp->inf == current_inferior ());
      if (!target_thread_alive (tp->ptid))
	delete_thread (tp);
    }
}

void
init_thread_list ()
{
  last_thread_num = 0;

  for (inferior *inf : all_inferiors ())
    inf->clear_thread_list ();
}

void
thread_change_ptid (process_stratum_target *targ, ptid_t old_ptid,
		    ptid_t new_ptid)
{
  inferior *inf = find_inferior_ptid (targ, old_ptid);
  inf->pid = new_ptid.pid ();

  thread_info *tp = inf->find_thread (old_ptid);
  kiv_assert (tp != nullptr);

  size_t num_erased = inf->ptid_thread_map.erase (old_ptid);
  kiv_assert (num_erased == 1);

  tp->ptid = new_ptid;
  inf->ptid_thread_map[new_ptid] = tp;

  kiv::observers::thread_ptid_changed.notify (targ, old_ptid, new_ptid);
}

/* Lookups.  */

thread_info *
find_thread_global_id (int global_id)
{
  for (thread_info *tp : all_threads ())
    if (tp->global_num == global_id)
      return tp;
  return nullptr;
}

bool
valid_global_thread_id (int global_id)
{
  return find_thread_global_id (global_id) != nullptr;
}

thread_info *
find_thread_by_handle (kiv::array_view<const unsigned char> handle,
		       inferior *inf)
{
  return target_thread_handle_to_thread_info (handle.data (),
					      handle.size (), inf);
}

bool
in_thread_list (process_stratum_target *targ, ptid_t ptid)
{
  return targ->find_thread (ptid) != nullptr;
}

thread_info *
first_thread_of_inferior (inferior *inf)
{
  if (inf->thread_list.empty ())
    return nullptr;
  return &inf->thread_list.front ();
}

thread_info *
any_thread_of_inferior (inferior *inf)
{
  kiv_assert (inf->pid != 0);

  if (inf == current_inferior () && inferior_ptid != null_ptid)
    return inferior_thread ();

  for (thread_info *tp : inf->non_exited_threads ())
    return tp;

  return nullptr;
}

thread_info *
any_live_thread_of_inferior (inferior *inf)
{
  thread_info *curr_tp = nullptr;
  thread_info *tp_executing = nullptr;

  kiv_assert (inf != NULL && inf->pid != 0);

  if (inf == current_inferior () && inferior_ptid != null_ptid)
    {
      curr_tp = inferior_thread ();
      if (curr_tp->state == THREAD_EXITED)
	curr_tp = nullptr;
      else if (!curr_tp->executing ())
	return curr_tp;
    }

  for (thread_info *tp : inf->non_exited_threads ())
    {
      if (!tp->executing ())
	return tp;
      tp_executing = tp;
    }

  if (curr_tp != nullptr)
    return curr_tp;

  return tp_executing;
}

bool
any_thread_p ()
{
  for (inferior *inf : all_inferiors ())
    if (!inf->thread_list.empty ())
      return true;
  return false;
}

int
thread_count (process_stratum_target *proc_target)
{
  int count = 0;
  for (inferior *inf : all_inferiors (proc_target))
    count += (int) inf->thread_list.size ();
  return count;
}

bool
threads_are_executing (process_stratum_target *targ)
{
  return targ->any_thread_executing;
}

thread_info *
iterate_over_threads (int (*callback) (thread_info *, void *), void *data)
{
  for (thread_info *tp : all_threads ())
    if ((*callback) (tp, data))
      return tp;
  return nullptr;
}

/* Iteration.  The lists are taken before the caller's loop runs, so the
   loop may retire the thread it is given.  */

std::vector<thread_info *>
all_threads ()
{
  std::vector<thread_info *> result;
  for (inferior &inf : inferior_list)
    for (thread_info &tp : inf.thread_list)
      result.push_back (&tp);
  return result;
}

std::vector<thread_info *>
all_matching_threads (process_stratum_target *proc_target,
		      ptid_t filter_ptid)
{
  std::vector<thread_info *> result;

  if (filter_ptid == minus_one_ptid)
    {
      for (inferior *inf : all_inferiors (proc_target))
	for (thread_info &tp : inf->thread_list)
	  result.push_back (&tp);
    }
  else
    {
      kiv_assert (proc_target != nullptr);
      if (filter_ptid.is_pid ())
	{
	  inferior *inf = find_inferior_pid (proc_target, filter_ptid.pid ());
	  if (inf != nullptr)
	    for (thread_info &tp : inf->thread_list)
	      result.push_back (&tp);
	}
      else if (thread_info *tp = proc_target->find_thread (filter_ptid))
	result.push_back (tp);
    }
  return result;
}

std::vector<thread_info *>
all_non_exited_threads (process_stratum_target *proc_target,
			ptid_t filter_ptid)
{
  std::vector<thread_info *> result;
  for (thread_info *tp : all_matching_threads (proc_target, filter_ptid))
    if (tp->state != THREAD_EXITED)
      result.push_back (tp);
  return result;
}

/* Flags.  */

void
set_executing (process_stratum_target *targ, ptid_t ptid, bool executing)
{
  for (thread_info *tp : all_non_exited_threads (targ, ptid))
    tp->set_executing (executing);

  /* Only a stop of everything clears the target's flag: one stopped
     thread says nothing about the others.  */
  if (executing)
    targ->any_thread_executing = true;
  else if (ptid == minus_one_ptid)
    targ->any_thread_executing = false;
}

void
set_resumed (process_stratum_target *targ, ptid_t ptid, bool resumed)
{
  for (thread_info *tp : all_non_exited_threads (targ, ptid))
    tp->set_resumed (resumed);
}

void
notify_target_resumed (ptid_t ptid)
{
  interps_notify_target_resumed (ptid);
  kiv::observers::target_resumed.notify (ptid);

  /* Files may change while the inferior runs.  */
  mirt_cache_close_all ();
}

static bool
set_running_thread (thread_info *tp, bool running)
{
  bool started = false;

  if (running && tp->state == THREAD_STOPPED)
    started = true;
  tp->state = running ? THREAD_RUNNING : THREAD_STOPPED;

  threads_debug_printf ("thread: %s, running? %d%s",
			tp->ptid.to_string ().c_str (), running,
			started ? " (started)" : "");

  if (!running && thread_is_in_step_over_chain (tp))
    global_thread_step_over_chain_remove (tp);

  return started;
}

void
thread_info::set_running (bool running)
{
  if (set_running_thread (this, running))
    notify_target_resumed (this->ptid);
}

void
set_running (process_stratum_target *targ, ptid_t ptid, bool running)
{
  bool any_started = false;

  for (thread_info *tp : all_non_exited_threads (targ, ptid))
    if (set_running_thread (tp, running))
      any_started = true;

  if (any_started)
    notify_target_resumed (ptid);
}

void
finish_thread_state (process_stratum_target *targ, ptid_t ptid)
{
  bool any_started = false;

  for (thread_info *tp : all_non_exited_threads (targ, ptid))
    if (set_running_thread (tp, tp->executing ()))
      any_started = true;

  if (any_started)
    notify_target_resumed (ptid);
}

void
set_stop_requested (process_stratum_target *targ, ptid_t ptid, bool stop)
{
  for (thread_info *tp : all_non_exited_threads (targ, ptid))
    tp->stop_requested = stop;

  if (stop)
    kiv::observers::thread_stop_requested.notify (ptid);
}

/* Stack temporaries.  */

enable_thread_stack_temporaries::enable_thread_stack_temporaries
  (thread_info *thr)
  : m_thr (thr)
{
  kiv_assert (thr != nullptr);
  thr->stack_temporaries_enabled = true;
  thr->stack_temporaries.clear ();
}

enable_thread_stack_temporaries::~enable_thread_stack_temporaries ()
{
  m_thr->stack_temporaries_enabled = false;
  m_thr->stack_temporaries.clear ();
}

bool
thread_stack_temporaries_enabled_p (thread_info *tp)
{
  if (tp == nullptr)
    return false;
  return tp->stack_temporaries_enabled;
}

void
push_thread_stack_temporary (thread_info *tp, value *v)
{
  kiv_assert (tp != NULL && tp->stack_temporaries_enabled);
  tp->stack_temporaries.push_back (v);
}

bool
value_in_thread_stack_temporaries (value *val, thread_info *tp)
{
  kiv_assert (tp != NULL && tp->stack_temporaries_enabled);
  for (value *v : tp->stack_temporaries)
    if (v == val)
      return true;
  return false;
}

value *
get_last_thread_stack_temporary (thread_info *tp)
{
  kiv_assert (tp != NULL);
  if (!tp->stack_temporaries.empty ())
    return tp->stack_temporaries.back ();
  return nullptr;
}
