/* The inferior records, the inferior list and the current inferior.  */

#include "debugger/infrun/inferior.h"

#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/target/target-connection.h"
#include "debugger/top/interps.h"
#include "debugger/top/observable.h"
#include "debugger/top/utils.h"
#include "kivsupport/errors.h"

kiv::intrusive_list<inferior> inferior_list;

static kiv::ref_ptr<inferior, refcounted_object_ref_policy> current_inferior_;

static int last_inferior_num;

bool print_inferior_events = true;

private_inferior::~private_inferior () = default;

inferior::inferior (int pid_)
  : num (++last_inferior_num), pid (pid_)
{
  m_target_stack.push (get_dummy_target ());
}

inferior::~inferior ()
{
  kiv_assert (m_target_stack.top ()->stratum () == dummy_stratum);

  /* Threads still listed are only unlinked: their last holder frees
     them.  */
  thread_list.clear ();
  ptid_thread_map.clear ();
}

process_stratum_target *
inferior::process_target () const
{
  target_ops *t = m_target_stack.at (process_stratum);
  return t != nullptr ? as_process_stratum_target (t) : nullptr;
}

bool
inferior::unpush_target (target_ops *t)
{
  if (t->stratum () == process_stratum)
    {
      process_stratum_target *proc_target = as_process_stratum_target (t);
      for (thread_info *thread : non_exited_threads ())
	proc_target->maybe_remove_resumed_with_pending_wait_status (thread);
    }
  return m_target_stack.unpush (t);
}

void
inferior::unpush_target_and_assert (target_ops *t)
{
  kiv_assert (current_inferior () == this);
  if (!unpush_target (t))
    internal_error ("pop_all_targets couldn't find target %s\n",
		    t->shortname ());
}

void
inferior::pop_all_targets_above (enum strata stratum)
{
  scoped_restore_current_thread restore_thread;
  scoped_restore_current_program_space restore_pspace;
  switch_to_inferior_no_thread (this);

  while (top_target ()->stratum () > stratum)
    unpush_target_and_assert (top_target ());
}

void
inferior::pop_all_targets_at_and_above (enum strata stratum)
{
  scoped_restore_current_thread restore_thread;
  scoped_restore_current_program_space restore_pspace;
  switch_to_inferior_no_thread (this);

  while (top_target ()->stratum () >= stratum)
    unpush_target_and_assert (top_target ());
}

void
inferior::pop_all_targets ()
{
  pop_all_targets_above (dummy_stratum);
}

thread_info *
inferior::find_thread (ptid_t ptid)
{
  auto it = ptid_thread_map.find (ptid);
  return it != ptid_thread_map.end () ? it->second : nullptr;
}

std::vector<thread_info *>
inferior::non_exited_threads ()
{
  std::vector<thread_info *> result;
  for (thread_info &tp : thread_list)
    if (tp.state != THREAD_EXITED)
      result.push_back (&tp);
  return result;
}

void
inferior::clear_thread_list ()
{
  while (!thread_list.empty ())
    {
      thread_info *tp = &thread_list.front ();
      thread_list.erase (*tp);
      threads_debug_printf ("deleting thread %s",
			    tp->ptid.to_string ().c_str ());
      set_thread_exited (tp, {}, true);
      if (tp->deletable ())
	delete tp;
    }
  ptid_thread_map.clear ();
}

/* The list and the current inferior.  */

inferior *
current_inferior ()
{
  return current_inferior_.get ();
}

void
set_current_inferior (inferior *inf)
{
  kiv_assert (inf != NULL);
  current_inferior_.reset (inf);
}

void
switch_to_inferior_no_thread (inferior *inf)
{
  set_current_inferior (inf);
  switch_to_no_thread ();
  if (inf->pspace != nullptr)
    set_current_program_space (inf->pspace);
}

inferior *
add_inferior_silent (int pid)
{
  inferior *inf = new inferior (pid);
  inferior_list.push_back (*inf);

  interps_notify_inferior_added (inf);
  kiv::observers::inferior_added.notify (inf);

  if (pid != 0)
    inferior_appeared (inf, pid);

  return inf;
}

inferior *
add_inferior (int pid)
{
  inferior *inf = add_inferior_silent (pid);

  if (print_inferior_events)
    {
      if (pid != 0)
	kiv_printf (("[New inferior %d (%s)]\n"), inf->num,
		    target_pid_to_str (ptid_t (pid)).c_str ());
      else
	kiv_printf (("[New inferior %d]\n"), inf->num);
    }

  return inf;
}

void
inferior_appeared (inferior *inf, int pid)
{
  delete_exited_threads ();
  if (!any_thread_p ())
    init_thread_list ();

  inf->pid = pid;
  inf->has_exit_code = false;
  inf->exit_code = 0;

  interps_notify_inferior_appeared (inf);
  kiv::observers::inferior_appeared.notify (inf);
}

void
exit_inferior (inferior *inf)
{
  inf->clear_thread_list ();

  interps_notify_inferior_disappeared (inf);
  kiv::observers::inferior_exit.notify (inf);

  inf->pid = 0;
  inf->pid_is_fake = false;
  inf->priv.reset ();

  registers_changed ();
}

void
detach_inferior (inferior *inf)
{
  int pid = inf->pid;

  exit_inferior (inf);

  if (print_inferior_events)
    kiv_printf (("[Inferior %d (%s) detached]\n"), inf->num,
		target_pid_to_str (ptid_t (pid)).c_str ());
}

void
delete_inferior (inferior *inf)
{
  inf->clear_thread_list ();

  inferior_list.erase (*inf);

  interps_notify_inferior_removed (inf);
  kiv::observers::inferior_removed.notify (inf);

  inf->pop_all_targets ();

  delete inf;
}

inferior *
find_inferior_id (int num)
{
  for (inferior &inf : inferior_list)
    if (inf.num == num)
      return &inf;
  return nullptr;
}

inferior *
find_inferior_pid (process_stratum_target *targ, int pid)
{
  kiv_assert (pid != 0);

  for (inferior &inf : inferior_list)
    if (inf.pid == pid
	&& (targ == nullptr || inf.process_target () == targ))
      return &inf;
  return nullptr;
}

inferior *
find_inferior_ptid (process_stratum_target *targ, ptid_t ptid)
{
  return find_inferior_pid (targ, ptid.pid ());
}

bool
have_inferiors ()
{
  for (inferior &inf : inferior_list)
    if (inf.pid != 0)
      return true;
  return false;
}

int
number_of_inferiors ()
{
  return (int) inferior_list.size ();
}

std::string
inferior_pid_to_str (int pid)
{
  if (pid != 0)
    return target_pid_to_str (ptid_t (pid));
  return ("<null>");
}

std::vector<inferior *>
all_inferiors (process_stratum_target *proc_target)
{
  std::vector<inferior *> result;
  for (inferior &inf : inferior_list)
    if (proc_target == nullptr || inf.process_target () == proc_target)
      result.push_back (&inf);
  return result;
}

std::vector<inferior *>
all_non_exited_inferiors (process_stratum_target *proc_target)
{
  std::vector<inferior *> result;
  for (inferior *inf : all_inferiors (proc_target))
    if (inf->pid != 0)
      result.push_back (inf);
  return result;
}

void
initialize_inferiors ()
{
  if (find_inferior_id (1) != nullptr)
    return;

  inferior *inf = add_inferior_silent (0);
  set_current_inferior (inf);
  if (current_program_space != nullptr)
    {
      inf->pspace = current_program_space;
      inf->aspace = address_space_ref_ptr (current_program_space->aspace ());
    }
}
