/* The current thread: switching it, saving and restoring the whole
   selection, guarding register access, the printed forms of thread IDs,
   and refreshing the thread list from the target.  */

#include "debugger/target/kivthread.h"

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/target/target.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

thread_info *
inferior_thread ()
{
  kiv_assert (current_thread_ != nullptr);
  return current_thread_;
}

bool
is_current_thread (const thread_info *thr)
{
  return thr == current_thread_;
}

void
switch_to_thread_no_regs (thread_info *thread)
{
  kiv_assert (thread != nullptr);
  threads_debug_printf ("thread = %s", thread->ptid.to_string ().c_str ());

  inferior *inf = thread->inf;

  if (inf->pspace != nullptr)
    set_current_program_space (inf->pspace);
  set_current_inferior (inf);

  current_thread_ = thread;
  inferior_ptid = current_thread_->ptid;
}

void
switch_to_no_thread ()
{
  if (current_thread_ == nullptr)
    return;

  threads_debug_printf ("thread = NONE");

  current_thread_ = nullptr;
  inferior_ptid = null_ptid;

  /* The frame cache is emptied by the frame subsystem when it is
     there.  */
}

void
switch_to_thread (thread_info *thr)
{
  kiv_assert (thr != NULL);

  if (is_current_thread (thr))
    return;

  switch_to_thread_no_regs (thr);
}

void
switch_to_thread (process_stratum_target *proc_target, ptid_t ptid)
{
  thread_info *thr = proc_target->find_thread (ptid);
  kiv_assert (thr != NULL);
  switch_to_thread (thr);
}

bool
switch_to_thread_if_alive (thread_info *thr)
{
  scoped_restore_current_thread restore_thread;

  /* Ask the thread's own stack.  */
  switch_to_inferior_no_thread (thr->inf);

  if (thr->state != THREAD_EXITED)
    {
      kiv_assert (thr->inf == current_inferior ());
      if (target_thread_alive (thr->ptid))
	{
	  switch_to_thread (thr);
	  restore_thread.dont_restore ();
	  return true;
	}
    }

  return false;
}

scoped_restore_current_thread::scoped_restore_current_thread ()
{
  m_inf.reset (current_inferior ());

  if (inferior_ptid != null_ptid)
    {
      m_thread.reset (inferior_thread ());
      m_was_stopped = m_thread->state == THREAD_STOPPED;
      /* The selected frame is saved by the frame subsystem.  */
    }
}

scoped_restore_current_thread::scoped_restore_current_thread
  (scoped_restore_current_thread &&rhs)
  : m_dont_restore (rhs.m_dont_restore),
    m_thread (std::move (rhs.m_thread)),
    m_inf (std::move (rhs.m_inf)),
    m_was_stopped (rhs.m_was_stopped)
{
  /* The moved-from object must not restore as well.  */
  rhs.m_dont_restore = true;
}

void
scoped_restore_current_thread::restore ()
{
  /* A thread of a process that went away meanwhile is not
     reselected.  */
  if (m_thread != nullptr && m_inf->pid != 0)
    switch_to_thread (m_thread.get ());
  else
    switch_to_inferior_no_thread (m_inf.get ());
}

scoped_restore_current_thread::~scoped_restore_current_thread ()
{
  if (!m_dont_restore && m_inf != nullptr)
    restore ();
}

void
validate_registers_access ()
{
  if (inferior_ptid == null_ptid)
    error (("No thread selected."));

  thread_info *tp = inferior_thread ();

  if (tp->state == THREAD_EXITED)
    error (("The current thread has terminated"));

  /* A thread the user sees running but that is stopped internally
     passes.  */
  if (tp->executing ())
    error (("Selected thread is running."));
}

bool
can_access_registers_thread (thread_info *thread)
{
  if (thread == nullptr)
    return false;
  if (thread->state == THREAD_EXITED)
    return false;
  if (thread->executing ())
    return false;
  return true;
}

bool
pc_in_thread_step_range (CORE_ADDR pc, thread_info *thread)
{
  return (pc >= thread->control.step_range_low
	  && pc < thread->control.step_range_high);
}

bool
show_inferior_qualified_tids ()
{
  if (inferior_list.empty ())
    return false;
  return inferior_list.front ().num != 1 || inferior_list.size () > 1;
}

bool
show_thread_that_caused_stop ()
{
  return last_thread_num > 1;
}

const char *
print_thread_id (thread_info *thr)
{
  kiv_assert (thr != nullptr);

  char *s = get_print_cell ();
  if (show_inferior_qualified_tids ())
    xsnprintf (s, PRINT_CELL_SIZE, "%d.%d", thr->inf->num,
	       thr->inferior_thread_num);
  else
    xsnprintf (s, PRINT_CELL_SIZE, "%d", thr->inferior_thread_num);
  return s;
}

const char *
print_full_thread_id (thread_info *thr)
{
  kiv_assert (thr != nullptr);

  char *s = get_print_cell ();
  xsnprintf (s, PRINT_CELL_SIZE, "%d.%d", thr->inf->num,
	     thr->inferior_thread_num);
  return s;
}

void
thread_select (const char *tidstr, thread_info *tp)
{
  if (!switch_to_thread_if_alive (tp))
    error (("Thread ID %s has terminated."), tidstr);

  delete_exited_threads ();
}

void
update_thread_list ()
{
  target_update_thread_list ();

  process_stratum_target *targ = current_inferior ()->process_target ();
  if (targ == nullptr)
    return;

  targ->any_thread_executing = false;
  for (inferior *inf : all_non_exited_inferiors (targ))
    {
      if (!target_has_execution (inf))
	continue;

      /* A process-exit event must still be pending.  */
      if (inf->thread_list.empty ())
	{
	  targ->any_thread_executing = true;
	  return;
	}

      for (thread_info *thr : inf->non_exited_threads ())
	if (thr->executing ())
	  {
	    targ->any_thread_executing = true;
	    return;
	  }
    }
}

const char *
thread_name (thread_info *thread)
{
  const char *name = thread->name ();
  if (name != nullptr)
    return name;

  scoped_restore_current_thread restore_thread;
  if (thread->inf != current_inferior ())
    switch_to_inferior_no_thread (thread->inf);

  return target_thread_name (thread);
}
