/* The target_ entry points through which the rest of the debugger
   reaches the current inferior's top target, with the bookkeeping of
   resuming, waiting, detaching and mourning, the permissions, terminal
   ownership and the attach and detach announcements.  */

#include "debugger/target/target.h"

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/kivarch.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/progspace.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/objfiles/objfiles.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target-dcache.h"
#include "debugger/top/main.h"
#include "debugger/top/observable.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "debugger/cli/quit-flag.h"
#include "kivsupport/errors.h"

static target_ops *
top_target ()
{
  return current_inferior ()->top_target ();
}

static void
invalidate_current_dcache ()
{
  if (current_program_space != nullptr)
    target_dcache_invalidate (current_program_space->aspace ());
}

void
target_resume (ptid_t scope_ptid, int step, kiv_signal signal)
{
  process_stratum_target *curr_target
    = current_inferior ()->process_target ();
  kiv_assert (curr_target == nullptr || !curr_target->commit_resumed_state);
  kiv_assert (inferior_ptid != null_ptid);
  kiv_assert (inferior_ptid.matches (scope_ptid));

  invalidate_current_dcache ();

  top_target ()->resume (scope_ptid, step, signal);

  registers_changed_ptid (curr_target, scope_ptid);
  set_executing (curr_target, scope_ptid, true);

  /* Inline-frame state is cleared by run control's inline-frame
     support.  */

  if (target_can_async_p ())
    target_async (true);
}

void
target_continue_no_signal (ptid_t ptid)
{
  target_resume (ptid, 0, KIV_SIGNAL_0);
}

void
target_continue (ptid_t ptid, enum kiv_signal signal)
{
  target_resume (ptid, 0, signal);
}

ptid_t
target_wait (ptid_t ptid, target_waitstatus *status,
	     target_wait_flags options)
{
  target_ops *target = top_target ();
  process_stratum_target *proc_target
    = current_inferior ()->process_target ();

  kiv_assert (proc_target == nullptr || !proc_target->commit_resumed_state);

  if (!target_can_async_p (target))
    kiv_assert ((options & TARGET_WNOHANG) == 0);

  kiv::observers::target_pre_wait.notify (ptid);
  ptid_t event_ptid;
  try
    {
      event_ptid = target->wait (ptid, status, options);
    }
  catch (...)
    {
      kiv::observers::target_post_wait.notify (null_ptid);
      throw;
    }
  kiv::observers::target_post_wait.notify (event_ptid);
  return event_ptid;
}

void
target_commit_resumed ()
{
  kiv_assert (current_inferior ()->process_target ()->commit_resumed_state);
  top_target ()->commit_resumed ();
}

bool
target_can_async_p ()
{
  return target_can_async_p (top_target ());
}

bool
target_can_async_p (target_ops *target)
{
  if (!target_async_permitted)
    return false;
  return target->can_async_p ();
}

bool
target_is_async_p ()
{
  bool result = top_target ()->is_async_p ();
  kiv_assert (target_async_permitted || !result);
  return result;
}

/* Run control's event source follows the target's asynchronous mode;
   run control installs it.  */
void (*infrun_async_hook) (bool enable);

void
target_async (bool enable)
{
  kiv_assert (!enable || target_can_async_p ());
  if (infrun_async_hook != nullptr)
    infrun_async_hook (enable);
  top_target ()->async (enable);
}

/* Run control's non-stop setting.  */
bool non_stop;

bool
target_is_non_stop_p ()
{
  return ((non_stop
	   || target_non_stop_enabled == AUTO_BOOLEAN_TRUE
	   || (target_non_stop_enabled == AUTO_BOOLEAN_AUTO
	       && top_target ()->always_non_stop_p ()))
	  && target_can_async_p ());
}

bool
exists_non_stop_target ()
{
  if (target_is_non_stop_p ())
    return true;

  scoped_restore_current_thread restore_thread;

  for (inferior *inf : all_inferiors ())
    {
      switch_to_inferior_no_thread (inf);
      if (target_is_non_stop_p ())
	return true;
    }

  return false;
}

void
target_stop (ptid_t ptid)
{
  process_stratum_target *proc_target
    = current_inferior ()->process_target ();
  kiv_assert (proc_target == nullptr || !proc_target->commit_resumed_state);

  if (!may_stop)
    {
      warning (("May not interrupt or stop the target, ignoring attempt"));
      return;
    }

  top_target ()->stop (ptid);
}

void
target_interrupt ()
{
  if (!may_stop)
    {
      warning (("May not interrupt or stop the target, ignoring attempt"));
      return;
    }

  top_target ()->interrupt ();
}

void
target_pass_ctrlc ()
{
  for (inferior *inf : all_inferiors ())
    {
      target_ops *proc_target = inf->process_target ();
      if (proc_target == nullptr)
	continue;

      for (thread_info *thr : inf->non_exited_threads ())
	{
	  /* A thread the user sees running, or one that really runs.  */
	  if (thr->executing () || thr->state == THREAD_RUNNING)
	    {
	      /* Only the inferior changes: this may run deep inside target
		 code, so neither registers nor frames are touched.  */
	      inferior *saved = current_inferior ();
	      set_current_inferior (inf);
	      try
		{
		  top_target ()->pass_ctrlc ();
		}
	      catch (...)
		{
		  set_current_inferior (saved);
		  throw;
		}
	      set_current_inferior (saved);
	      return;
	    }
	}
    }
}

void
target_stop_and_wait (ptid_t ptid)
{
  bool saved_non_stop = non_stop;
  non_stop = true;
  try
    {
      target_stop (ptid);
      target_waitstatus status;
      target_wait (ptid, &status, 0);
    }
  catch (...)
    {
      non_stop = saved_non_stop;
      throw;
    }
  non_stop = saved_non_stop;
}

void
target_kill ()
{
  top_target ()->kill ();
}

void
target_load (const char *arg, int from_tty)
{
  invalidate_current_dcache ();
  top_target ()->load (arg, from_tty);
}

void
target_disconnect (const char *args, int from_tty)
{
  /* Breakpoints are removed from the target by the breakpoint subsystem
     before it goes.  */
  top_target ()->disconnect (args, from_tty);
}

void
target_detach (inferior *inf, int from_tty)
{
  int pid = inf->pid;

  kiv_assert (inf == current_inferior ());

  kiv::observers::inferior_pre_detach.notify (inf);

  /* The detach may unpush the process target.  */
  process_stratum_target *proc_target = inf->process_target ();
  counted_target_ref proc_target_ref (proc_target);

  top_target ()->detach (inf, from_tty);

  registers_changed_ptid (proc_target, ptid_t (pid));
}

void
target_mourn_inferior (ptid_t ptid)
{
  kiv_assert (ptid.pid () == inferior_ptid.pid ());
  top_target ()->mourn_inferior ();
}

/* Called at the end of the targets' mourning.  */
void (*deprecated_detach_hook) ();

void
generic_mourn_inferior ()
{
  inferior *inf = current_inferior ();

  switch_to_no_thread ();

  if (inf->pid != 0)
    exit_inferior (inf);

  registers_changed ();

  if (deprecated_detach_hook != nullptr)
    deprecated_detach_hook ();
}

void
target_follow_fork (inferior *child_inf, ptid_t child_ptid,
		    target_waitkind fork_kind, bool follow_child,
		    bool detach_fork)
{
  if (child_inf != nullptr)
    {
      kiv_assert (follow_child || !detach_fork);
      kiv_assert (child_inf->pid == child_ptid.pid ());
    }
  else
    kiv_assert (!follow_child && detach_fork);

  top_target ()->follow_fork (child_inf, child_ptid, fork_kind,
			      follow_child, detach_fork);
}

void
target_follow_exec (inferior *follow_inf, ptid_t ptid,
		    const char *execd_pathname)
{
  top_target ()->follow_exec (follow_inf, ptid, execd_pathname);
}

void
target_fetch_registers (regcache *regcache, int regno)
{
  top_target ()->fetch_registers (regcache, regno);
  if (target_debug_level > 0)
    debug_prefixed_printf ("target", "target_fetch_registers", "%s",
			   regcache->register_debug_string (regno).c_str ());
}

void
target_store_registers (regcache *regcache, int regno)
{
  if (!may_write_registers)
    error (("Writing to registers is not allowed (regno %d)"), regno);

  top_target ()->store_registers (regcache, regno);
  if (target_debug_level > 0)
    debug_prefixed_printf ("target", "target_store_registers", "%s",
			   regcache->register_debug_string (regno).c_str ());
}

int
target_insert_breakpoint (kivarch *arch, bp_target_info *bp_tgt)
{
  if (!may_insert_breakpoints)
    {
      warning (("May not insert breakpoints"));
      return 1;
    }
  return top_target ()->insert_breakpoint (arch, bp_tgt);
}

int
target_remove_breakpoint (kivarch *arch, bp_target_info *bp_tgt,
			  enum remove_bp_reason reason)
{
  /* The breakpoint stays in memory when the user forbids touching it.  */
  if (!may_insert_breakpoints)
    {
      warning (("May not remove breakpoints"));
      return 1;
    }
  return top_target ()->remove_breakpoint (arch, bp_tgt, reason);
}

const char *
target_thread_name (thread_info *info)
{
  kiv_assert (info->inf == current_inferior ());
  return top_target ()->thread_name (info);
}

std::string
target_pid_to_str (ptid_t ptid)
{
  return top_target ()->pid_to_str (ptid);
}

void
target_announce_attach (int from_tty, int pid)
{
  if (!from_tty)
    return;

  const char *exec_file = nullptr;
  if (current_program_space != nullptr)
    exec_file = current_program_space->exec_filename_str ();

  if (exec_file != nullptr)
    kiv_printf ("Attaching to program: %s, %s\n", exec_file,
		target_pid_to_str (ptid_t (pid)).c_str ());
  else
    kiv_printf ("Attaching to %s\n",
		target_pid_to_str (ptid_t (pid)).c_str ());
}

void
target_announce_detach (int from_tty)
{
  if (!from_tty)
    return;

  int pid = inferior_ptid.pid ();
  const char *exec_file = nullptr;
  if (current_program_space != nullptr)
    exec_file = current_program_space->exec_filename_str ();

  if (exec_file != nullptr)
    kiv_printf ("Detaching from program: %s, %s\n", exec_file,
		target_pid_to_str (ptid_t (pid)).c_str ());
  else
    kiv_printf ("Detaching from pid %s\n",
		target_pid_to_str (ptid_t (pid)).c_str ());
}

const target_desc *
target_read_description (target_ops *target)
{
  return target->read_description ();
}

int
target_can_use_hardware_watchpoint (bptype type, int cnt, int othertype)
{
  return top_target ()->can_use_hw_breakpoint (type, cnt, othertype);
}

bool
target_can_lock_scheduler ()
{
  return (top_target ()->get_thread_control_capabilities ()
	  & tc_schedlock) != 0;
}

/* Terminal ownership.  */

terminal_ownership target_terminal::m_terminal_state = owner_debugger;

/* Whether the current UI is the main one with its prompt blocked by a
   foreground command.  */

static bool
foreground_main_ui ()
{
  return (current_ui == main_ui
	  && current_ui->prompt_state == prompt_blocked);
}

void
target_terminal::init ()
{
  top_target ()->terminal_init ();
  m_terminal_state = owner_debugger;
}

static void
pass_pending_ctrlc ()
{
  /* A Ctrl-C typed before the resume is for the inferior.  */
  if (check_quit_flag ())
    target_pass_ctrlc ();
}

void
target_terminal::inferior ()
{
  if (!foreground_main_ui ())
    return;

  struct inferior *inf = current_inferior ();
  if (inf->terminal_state != owner_inferior)
    {
      top_target ()->terminal_inferior ();
      inf->terminal_state = owner_inferior;
    }

  m_terminal_state = owner_inferior;
  pass_pending_ctrlc ();
}

void
target_terminal::restore_inferior ()
{
  if (!foreground_main_ui ())
    return;

  {
    struct inferior *saved = current_inferior ();
    for (struct inferior *inf : all_inferiors ())
      if (inf->terminal_state == owner_debugger_output)
	{
	  set_current_inferior (inf);
	  top_target ()->terminal_inferior ();
	  inf->terminal_state = owner_inferior;
	}
    set_current_inferior (saved);
  }

  m_terminal_state = owner_inferior;
  pass_pending_ctrlc ();
}

static void
give_terminals_to_debugger (terminal_ownership desired_state)
{
  struct inferior *saved = current_inferior ();

  for (inferior *inf : all_inferiors ())
    if (inf->terminal_state == owner_inferior)
      {
	set_current_inferior (inf);
	top_target ()->terminal_save_inferior ();
      }

  for (inferior *inf : all_inferiors ())
    if (inf->terminal_state != owner_debugger
	&& inf->terminal_state != desired_state)
      {
	set_current_inferior (inf);
	if (desired_state == owner_debugger)
	  top_target ()->terminal_ours ();
	else
	  top_target ()->terminal_ours_for_output ();
	inf->terminal_state = desired_state;
      }

  set_current_inferior (saved);
}

void
target_terminal::ours ()
{
  if (current_ui != main_ui || m_terminal_state == owner_debugger)
    return;

  give_terminals_to_debugger (owner_debugger);
  m_terminal_state = owner_debugger;
}

void
target_terminal::ours_for_output ()
{
  if (current_ui != main_ui || m_terminal_state != owner_inferior)
    return;

  give_terminals_to_debugger (owner_debugger_output);
  m_terminal_state = owner_debugger_output;
}

void
target_terminal::info (const char *arg, int from_tty)
{
  top_target ()->terminal_info (arg, from_tty);
}

bool
target_supports_terminal_ours ()
{
  inferior *inf = current_inferior ();
  if (inf == nullptr)
    return false;
  return inf->top_target ()->supports_terminal_ours ();
}

/* Plain forwarders.  */

void
target_flash_erase (ULONGEST address, LONGEST length)
{
  top_target ()->flash_erase (address, length);
}

void
target_flash_done ()
{
  top_target ()->flash_done ();
}

void
target_update_thread_list ()
{
  top_target ()->update_thread_list ();
}

bool
target_thread_alive (ptid_t ptid)
{
  return top_target ()->thread_alive (ptid);
}

const char *
target_extra_thread_info (thread_info *tp)
{
  return top_target ()->extra_thread_info (tp);
}

int
target_core_of_thread (ptid_t ptid)
{
  return top_target ()->core_of_thread (ptid);
}

thread_info *
target_thread_handle_to_thread_info (const unsigned char *thread_handle,
				     int handle_len, inferior *inf)
{
  return top_target ()->thread_handle_to_thread_info (thread_handle,
						       handle_len, inf);
}

kiv::array_view<const unsigned char>
target_thread_info_to_thread_handle (thread_info *tip)
{
  return top_target ()->thread_info_to_thread_handle (tip);
}

void
target_rcmd (const char *command, ui_file *outbuf)
{
  top_target ()->rcmd (command, outbuf);
}

bool
target_filesystem_is_local ()
{
  return top_target ()->filesystem_is_local ();
}

bool
target_supports_disable_randomization ()
{
  return top_target ()->supports_disable_randomization ();
}

bool
target_supports_multi_process ()
{
  return top_target ()->supports_multi_process ();
}

void
target_pass_signals (kiv::array_view<const unsigned char> pass_signals)
{
  top_target ()->pass_signals (pass_signals);
}

void
target_program_signals (kiv::array_view<const unsigned char> program_signals)
{
  top_target ()->program_signals (program_signals);
}

void
target_files_info ()
{
  top_target ()->files_info ();
}

void
target_post_attach (int pid)
{
  top_target ()->post_attach (pid);
}

bool
target_attach_no_wait ()
{
  return top_target ()->attach_no_wait ();
}

void
target_prepare_to_store (regcache *regcache)
{
  top_target ()->prepare_to_store (regcache);
}

enum exec_direction_kind
target_execution_direction ()
{
  return top_target ()->execution_direction ();
}

const char *
target_pid_to_exec_file (int pid)
{
  return top_target ()->pid_to_exec_file (pid);
}

kivarch *
target_thread_architecture (ptid_t ptid)
{
  return top_target ()->thread_architecture (ptid);
}

void
target_thread_events (int enable)
{
  top_target ()->thread_events (enable);
}

bool
target_supports_set_thread_options (kiv_thread_options options)
{
  return top_target ()->supports_set_thread_options (options);
}

bool
target_has_pending_events ()
{
  return top_target ()->has_pending_events ();
}

bool
target_can_execute_reverse ()
{
  return top_target ()->can_execute_reverse ();
}

bool
target_stopped_by_watchpoint ()
{
  return top_target ()->stopped_by_watchpoint ();
}

bool
target_stopped_by_sw_breakpoint ()
{
  return top_target ()->stopped_by_sw_breakpoint ();
}

bool
target_supports_stopped_by_sw_breakpoint ()
{
  return top_target ()->supports_stopped_by_sw_breakpoint ();
}

bool
target_stopped_by_hw_breakpoint ()
{
  return top_target ()->stopped_by_hw_breakpoint ();
}

bool
target_supports_stopped_by_hw_breakpoint ()
{
  return top_target ()->supports_stopped_by_hw_breakpoint ();
}

bool
target_have_steppable_watchpoint ()
{
  return top_target ()->have_steppable_watchpoint ();
}

int
target_can_do_single_step ()
{
  return top_target ()->can_do_single_step ();
}

int
target_region_ok_for_hw_watchpoint (CORE_ADDR addr, int len)
{
  return top_target ()->region_ok_for_hw_watchpoint (addr, len);
}

int
target_insert_watchpoint (CORE_ADDR addr, int len, target_hw_bp_type type,
			  expression *cond)
{
  return top_target ()->insert_watchpoint (addr, len, type, cond);
}

int
target_remove_watchpoint (CORE_ADDR addr, int len, target_hw_bp_type type,
			  expression *cond)
{
  return top_target ()->remove_watchpoint (addr, len, type, cond);
}

int
target_insert_hw_breakpoint (kivarch *arch, bp_target_info *bp_tgt)
{
  return top_target ()->insert_hw_breakpoint (arch, bp_tgt);
}

int
target_remove_hw_breakpoint (kivarch *arch, bp_target_info *bp_tgt)
{
  return top_target ()->remove_hw_breakpoint (arch, bp_tgt);
}

int
target_insert_fork_catchpoint (int pid)
{
  return top_target ()->insert_fork_catchpoint (pid);
}

int
target_remove_fork_catchpoint (int pid)
{
  return top_target ()->remove_fork_catchpoint (pid);
}

int
target_insert_vfork_catchpoint (int pid)
{
  return top_target ()->insert_vfork_catchpoint (pid);
}

int
target_remove_vfork_catchpoint (int pid)
{
  return top_target ()->remove_vfork_catchpoint (pid);
}

int
target_insert_exec_catchpoint (int pid)
{
  return top_target ()->insert_exec_catchpoint (pid);
}

int
target_remove_exec_catchpoint (int pid)
{
  return top_target ()->remove_exec_catchpoint (pid);
}

int
target_set_syscall_catchpoint (int pid, bool needed, int any_count,
			       kiv::array_view<const int> syscall_counts)
{
  return top_target ()->set_syscall_catchpoint (pid, needed, any_count,
						syscall_counts);
}

void
target_log_command (const char *p)
{
  top_target ()->log_command (p);
}

int
target_find_memory_regions (find_memory_region_ftype func, void *data)
{
  return top_target ()->find_memory_regions (func, data);
}

kiv::unique_xmalloc_ptr<char>
target_make_corefile_notes (mirt *abfd, int *size_p)
{
  return top_target ()->make_corefile_notes (abfd, size_p);
}

bool
target_supports_dumpcore ()
{
  return top_target ()->supports_dumpcore ();
}

void
target_dumpcore (const char *filename)
{
  top_target ()->dumpcore (filename);
}

x86_xsave_layout
target_fetch_x86_xsave_layout ()
{
  return top_target ()->fetch_x86_xsave_layout ();
}

bool
target_supports_memory_tagging ()
{
  return top_target ()->supports_memory_tagging ();
}

void
target_prepare_to_generate_core ()
{
  top_target ()->prepare_to_generate_core ();
}

void
target_done_generating_core ()
{
  top_target ()->done_generating_core ();
}

ptid_t
target_get_ada_task_ptid (long lwp, ULONGEST tid)
{
  return top_target ()->get_ada_task_ptid (lwp, tid);
}

/* Thread-local storage.  */

CORE_ADDR
target_translate_tls_address (objfile *objfile, CORE_ADDR offset)
{
  target_ops *target = top_target ();
  kivarch *arch = current_inferior ()->arch ();

  /* Errors name the objfile that holds the code, not its separate debug
     file.  */
  if (objfile->separate_debug_objfile_backlink != nullptr)
    objfile = objfile->separate_debug_objfile_backlink;

  if (!kivarch_fetch_tls_load_module_address_p (arch))
    error ("Cannot find thread-local variables on this target");

  ptid_t ptid = inferior_ptid;

  try
    {
      CORE_ADDR lm_addr
	= kivarch_fetch_tls_load_module_address (arch, objfile);

      if (kivarch_get_thread_local_address_p (arch))
	return kivarch_get_thread_local_address (arch, ptid, lm_addr, offset);
      return target->get_thread_local_address (ptid, lm_addr, offset);
    }
  catch (const kiv_exception &ex)
    {
      if (ex.error != ERROR_TLS)
	throw;

      bool shared = (objfile->flags & OBJF_SHARED) != 0;
      if (shared)
	error ("Cannot find thread-local storage for %s, "
	       "shared library %s:\n%s",
	       target_pid_to_str (ptid).c_str (), objfile_name (objfile),
	       ex.what ());
      else
	error ("Cannot find thread-local storage for %s, "
	       "executable file %s:\n%s",
	       target_pid_to_str (ptid).c_str (), objfile_name (objfile),
	       ex.what ());
    }
}
