/* The process-stratum target base.  */

#include "debugger/kivarch/process-stratum-target.h"

#include <algorithm>
#include <cstdlib>

#include "debugger/infrun/inferior.h"
#include "kivsupport/common-debug.h"

/* The run-control debug setting, under which these lines are printed.  */
#if __has_include ("debugger/infrun/infrun.h")
#include "debugger/infrun/infrun.h"
#else
static const bool debug_infrun = false;
#endif

#define infrun_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (debug_infrun, "infrun", fmt, ##__VA_ARGS__)

process_stratum_target::~process_stratum_target ()
{
  /* Leave no thread linked to a list that is going away.  */
  while (!m_resumed_with_pending_wait_status.empty ())
    m_resumed_with_pending_wait_status.erase
      (m_resumed_with_pending_wait_status.begin ());
}

bool
process_stratum_target::has_all_memory ()
{
  /* Only while a thread is selected.  */
  return inferior_ptid != null_ptid;
}

bool
process_stratum_target::has_memory ()
{
  return inferior_ptid != null_ptid;
}

bool
process_stratum_target::has_stack ()
{
  return inferior_ptid != null_ptid;
}

bool
process_stratum_target::has_registers ()
{
  return inferior_ptid != null_ptid;
}

bool
process_stratum_target::has_execution (inferior *inf)
{
  return inf->pid != 0;
}

kivarch *
process_stratum_target::thread_architecture (ptid_t ptid)
{
  inferior *inf = find_inferior_ptid (this, ptid);
  kiv_assert (inf != NULL);
  return inf->arch ();
}

void
process_stratum_target::follow_exec (inferior *follow_inf, ptid_t ptid,
				     const char *execd_pathname)
{
  inferior *orig_inf = current_inferior ();

  if (orig_inf != follow_inf)
    {
      /* The followed inferior shares this connection.  */
      process_stratum_target *proc_target = orig_inf->process_target ();
      follow_inf->push_target (proc_target);
      thread_info *t = add_thread (follow_inf->process_target (), ptid);

      switch_to_thread (t);
    }
}

void
process_stratum_target::follow_fork (inferior *child_inf, ptid_t child_ptid,
				     target_waitkind fork_kind,
				     bool follow_child, bool detach_fork)
{
  if (child_inf != nullptr)
    {
      child_inf->push_target (this);
      add_thread_silent (this, child_ptid);
    }
}

void
process_stratum_target::maybe_add_resumed_with_pending_wait_status
  (thread_info *thread)
{
  kiv_assert (!thread->resumed_with_pending_wait_status_node.is_linked ());

  if (thread->resumed () && thread->has_pending_waitstatus ())
    {
      infrun_debug_printf ("adding to resumed threads with event list: %s",
			   thread->ptid.to_string ().c_str ());
      m_resumed_with_pending_wait_status.push_back (*thread);
    }
}

void
process_stratum_target::maybe_remove_resumed_with_pending_wait_status
  (thread_info *thread)
{
  if (thread->resumed () && thread->has_pending_waitstatus ())
    {
      infrun_debug_printf ("removing from resumed threads with event list: %s",
			   thread->ptid.to_string ().c_str ());
      kiv_assert (thread->resumed_with_pending_wait_status_node.is_linked ());
      m_resumed_with_pending_wait_status.erase (*thread);
    }
  else
    kiv_assert (!thread->resumed_with_pending_wait_status_node.is_linked ());
}

thread_info *
process_stratum_target::random_resumed_with_pending_wait_status
  (inferior *inf, ptid_t filter_ptid)
{
  auto matches = [inf, filter_ptid] (const thread_info &thread)
    {
      return thread.inf == inf && thread.ptid.matches (filter_ptid);
    };

  const auto &l = m_resumed_with_pending_wait_status;
  unsigned int count = 0;
  for (const thread_info &thread : l)
    count += matches (thread);

  if (count == 0)
    return nullptr;

  /* A uniform choice among them, so that no thread starves.  */
  int selector = (int) ((count * (double) rand ()) / (RAND_MAX + 1.0));

  if (count > 1)
    infrun_debug_printf ("Found %u events, selecting #%d", count, selector);

  auto it = std::find_if (l.begin (), l.end (),
			  [&selector, &matches] (const thread_info &thread)
    {
      if (!matches (thread))
	return false;

      return selector-- == 0;
    });

  kiv_assert (it != l.end ());

  return &*it;
}

thread_info *
process_stratum_target::find_thread (ptid_t ptid)
{
  inferior *inf = find_inferior_ptid (this, ptid);
  if (inf == NULL)
    return NULL;
  return inf->find_thread (ptid);
}

std::set<process_stratum_target *>
all_non_exited_process_targets ()
{
  /* A target shared by several inferiors is listed once.  */
  std::set<process_stratum_target *> targets;
  for (inferior *inf : all_non_exited_inferiors ())
    targets.insert (inf->process_target ());

  return targets;
}

void
switch_to_target_no_thread (process_stratum_target *target)
{
  for (inferior *inf : all_inferiors (target))
    {
      switch_to_inferior_no_thread (inf);
      break;
    }
}
