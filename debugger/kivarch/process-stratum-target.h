/* The base of every target of the process stratum (native processes, the
   remote target, core files, kernel dumps, trace files): such a target
   owns threads and memory, and keeps the list of its resumed threads
   that already have an event to report.  */

#ifndef DEBUGGER_KIVARCH_PROCESS_STRATUM_TARGET_H
#define DEBUGGER_KIVARCH_PROCESS_STRATUM_TARGET_H

#include <set>

#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"

class process_stratum_target : public target_ops
{
public:
  ~process_stratum_target () override = 0;

  strata stratum () const final override { return process_stratum; }

  /* Text describing the open connection, shown after the target's short
     name in the connection listing; null by default.  */
  virtual const char *connection_string () { return nullptr; }

  void follow_exec (inferior *follow_inf, ptid_t ptid,
		    const char *execd_pathname) override;
  void follow_fork (inferior *child_inf, ptid_t child_ptid,
		    target_waitkind fork_kind, bool follow_child,
		    bool detach_fork) override;

  bool has_all_memory () override;
  bool has_memory () override;
  bool has_stack () override;
  bool has_registers () override;
  bool has_execution (inferior *inf) override;

  bool can_async_p () override { return false; }
  bool supports_non_stop () override { return false; }
  bool supports_disable_randomization () override { return false; }

  kivarch *thread_architecture (ptid_t ptid) override;

  /* Put THREAD on the list of resumed threads with a pending event when
     it is both.  */
  void maybe_add_resumed_with_pending_wait_status (thread_info *thread);

  /* Take THREAD off that list when it is on it.  */
  void maybe_remove_resumed_with_pending_wait_status (thread_info *thread);

  /* Whether the list holds any thread.  */
  bool has_resumed_with_pending_wait_status () const
  {
    return !m_resumed_with_pending_wait_status.empty ();
  }

  /* A thread of INF matching FILTER_PTID from that list, chosen at
     random so that no thread starves; null when none.  */
  thread_info *random_resumed_with_pending_wait_status
    (inferior *inf, ptid_t filter_ptid);

  /* The thread PTID of this target, or null.  */
  thread_info *find_thread (ptid_t ptid);

  /* Some thread is, or may be, executing.  */
  bool any_thread_executing = false;

  /* The number the connection listing shows.  */
  int connection_num = 0;

  /* Resumptions may be committed now.  */
  bool commit_resumed_state = false;

private:
  thread_info_resumed_with_pending_wait_status_list
    m_resumed_with_pending_wait_status;
};

/* PROC_TARGET as a process target (null for a target of another
   stratum).  */
static inline process_stratum_target *
as_process_stratum_target (target_ops *target)
{
  kiv_assert (target->stratum () == process_stratum);
  return static_cast<process_stratum_target *> (target);
}

/* The process targets of all inferiors with a process, each once.  */
extern std::set<process_stratum_target *> all_non_exited_process_targets ();

/* Switch, with no thread selected, to the first inferior whose process
   target is TARGET (null: the first inferior).  */
extern void switch_to_target_no_thread (process_stratum_target *target);

#endif /* DEBUGGER_KIVARCH_PROCESS_STRATUM_TARGET_H */
