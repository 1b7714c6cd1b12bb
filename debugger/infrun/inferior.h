/* Inferiors: the debugger's slot for one debugged process, whether or not
   a process exists in it, with its number, process id, target stack,
   threads and program space; the inferior list and the current inferior.

   This is the part of the inferior record that the target layer and the
   thread list stand on; run control adds the rest (starting, arguments,
   environment, continuations, commands).  */

#ifndef DEBUGGER_INFRUN_INFERIOR_H
#define DEBUGGER_INFRUN_INFERIOR_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "debugger/kivarch/progspace.h"
#include "debugger/target/intrusive-list.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target-descriptions.h"
#include "debugger/target/target.h"
#include "kivsupport/ptid.h"
#include "kivsupport/refcounted-object.h"
#include "kivsupport/registry.h"

struct kivarch;

/* A process target's own per-inferior data.  */
struct private_inferior
{
  virtual ~private_inferior () = 0;
};

struct inferior : public refcounted_object,
		  public kiv::intrusive_list_node<inferior>
{
  explicit inferior (int pid);
  ~inferior ();

  inferior (const inferior &) = delete;
  inferior &operator= (const inferior &) = delete;

  /* Nothing references the inferior.  */
  bool deletable () const { return refcount () == 0; }

  void push_target (target_ops *t) { m_target_stack.push (t); }
  bool unpush_target (target_ops *t);
  /* Unpush T, which must be pushed; this inferior must be current.  */
  void unpush_target_and_assert (target_ops *t);
  void pop_all_targets ();
  void pop_all_targets_above (enum strata stratum);
  void pop_all_targets_at_and_above (enum strata stratum);

  target_ops *top_target () const { return m_target_stack.top (); }
  target_ops *target_at (strata stratum) const
  { return m_target_stack.at (stratum); }
  bool target_is_pushed (const target_ops *t) const
  { return m_target_stack.is_pushed (t); }
  process_stratum_target *process_target () const;
  target_ops *find_target_beneath (const target_ops *t) const
  { return m_target_stack.find_beneath (t); }

  bool has_execution () { return target_has_execution (this); }

  /* The thread of exactly PTID, or null.  */
  thread_info *find_thread (ptid_t ptid);

  /* Retire every thread (freeing those that nothing references).  */
  void clear_thread_list ();

  /* The threads that have not exited, in creation order.  */
  std::vector<thread_info *> non_exited_threads ();

  kivarch *arch () const { return m_arch; }
  void set_arch (kivarch *arch) { m_arch = arch; }

  kiv::intrusive_list<thread_info> thread_list;
  std::unordered_map<ptid_t, thread_info *> ptid_thread_map;
  int num;
  int pid;
  bool pid_is_fake = false;
  /* The number given to the last thread of this inferior.  */
  int last_thread_num = 0;
  bool removable = false;
  address_space_ref_ptr aspace;
  program_space *pspace = nullptr;
  terminal_ownership terminal_state = owner_debugger;
  bool was_attached = false;
  bool has_exit_code = false;
  int64_t exit_code = 0;
  std::unique_ptr<private_inferior> priv;
  target_description_state tdesc_info;
  registry<inferior> registry_fields;

private:
  target_stack m_target_stack;
  kivarch *m_arch = nullptr;
};

extern kiv::intrusive_list<inferior> inferior_list;

extern inferior *current_inferior ();
extern void set_current_inferior (inferior *inf);
extern void switch_to_inferior_no_thread (inferior *inf);

extern inferior *add_inferior_silent (int pid);
extern inferior *add_inferior (int pid);
extern void inferior_appeared (inferior *inf, int pid);
extern void exit_inferior (inferior *inf);
extern void detach_inferior (inferior *inf);
extern void delete_inferior (inferior *inf);

extern inferior *find_inferior_id (int num);
extern inferior *find_inferior_pid (process_stratum_target *targ, int pid);
extern inferior *find_inferior_ptid (process_stratum_target *targ,
				     ptid_t ptid);
extern bool have_inferiors ();
extern int number_of_inferiors ();
extern std::string inferior_pid_to_str (int pid);

/* Every inferior, optionally only those bound to PROC_TARGET.  */
extern std::vector<inferior *> all_inferiors
  (process_stratum_target *proc_target = nullptr);
/* Those with a process.  */
extern std::vector<inferior *> all_non_exited_inferiors
  (process_stratum_target *proc_target = nullptr);

/* Create inferior 1 and make it current.  Called once at start-up; does
   nothing when inferior 1 exists.  */
extern void initialize_inferiors ();

extern bool print_inferior_events;

#endif /* DEBUGGER_INFRUN_INFERIOR_H */
