/* Displaced-stepping buffers.  */

#include "debugger/kivarch/displaced-stepping.h"

#include <cstring>

#include "debugger/cli/command.h"
#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/target.h"
#include "debugger/target/waitstatus.h"
#include "debugger/top/utils.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/scoped-restore.h"

#if __has_include ("debugger/breakpoint/breakpoint.h")
#include "debugger/breakpoint/breakpoint.h"
#define KIVARCH_HAVE_BREAKPOINTS 1
#endif

bool debug_displaced = false;

#define displaced_debug_printf(fmt, ...) \
  debug_prefixed_printf_cond (debug_displaced, "displaced", fmt, \
			      ##__VA_ARGS__)

displaced_step_buffers::displaced_step_buffers
  (kiv::array_view<CORE_ADDR> buffer_addrs)
{
  kiv_assert (buffer_addrs.size () > 0);

  m_buffers.reserve (buffer_addrs.size ());

  for (CORE_ADDR buffer_addr : buffer_addrs)
    m_buffers.emplace_back (buffer_addr);
}

/* Whether a breakpoint location is inserted in [ADDR, ADDR + LEN) of
   ASPACE.  */
static bool
breakpoint_in_scratch_space (const address_space *aspace, CORE_ADDR addr,
			     ULONGEST len)
{
#ifdef KIVARCH_HAVE_BREAKPOINTS
  return breakpoint_in_range_p (aspace, addr, len);
#else
  return false;
#endif
}

/* Write the LEN bytes at MYADDR to the inferior at MEMADDR, or throw the
   memory error.  */
static void
write_scratch_memory (CORE_ADDR memaddr, const kiv_byte *myaddr, ssize_t len)
{
  if (target_write_memory (memaddr, myaddr, len) != 0)
    throw_error (ERROR_MEMORY, "Cannot access memory at address %s",
		 core_addr_to_string_nz (memaddr));
}

displaced_step_prepare_status
displaced_step_buffers::prepare (thread_info *thread,
				 CORE_ADDR &displaced_pc)
{
  kiv_assert (!thread->displaced_step_state.in_progress ());

  for (const displaced_step_buffer &buf : m_buffers)
    kiv_assert (buf.current_thread != thread);

  regcache *regcache = get_thread_regcache (thread);
  const address_space *aspace = thread->inf->aspace.get ();
  kivarch *arch = regcache->arch ();
  ULONGEST len = kivarch_displaced_step_buffer_length (arch);

  /* The first free buffer without a breakpoint in it.  A busy buffer
     means "try again later"; no usable buffer at all means "cannot".  */
  displaced_step_prepare_status fail_status
    = DISPLACED_STEP_PREPARE_STATUS_CANT;
  displaced_step_buffer *buffer = nullptr;

  for (displaced_step_buffer &candidate : m_buffers)
    {
      if (breakpoint_in_scratch_space (aspace, candidate.addr, len))
	{
	  displaced_debug_printf ("breakpoint set in displaced stepping "
				  "buffer at %s, can't use.",
				  core_addr_to_string_nz (candidate.addr));
	  continue;
	}

      if (candidate.current_thread == nullptr)
	{
	  buffer = &candidate;
	  break;
	}

      fail_status = DISPLACED_STEP_PREPARE_STATUS_UNAVAILABLE;
    }

  if (buffer == nullptr)
    return fail_status;

  displaced_debug_printf ("selected buffer at %s",
			  core_addr_to_string_nz (buffer->addr));

  buffer->original_pc = regcache_read_pc (regcache);
  displaced_pc = buffer->addr;

  /* Keep what the buffer held, to put it back afterwards.  */
  buffer->saved_copy.resize (len);

  int status = target_read_memory (buffer->addr, buffer->saved_copy.data (),
				   len);
  if (status != 0)
    throw_error (ERROR_MEMORY,
		 "Error accessing memory address %s (%s) for "
		 "displaced-stepping scratch space.",
		 core_addr_to_string_nz (buffer->addr),
		 safe_strerror (status));

  displaced_debug_printf ("saved %s: %s",
			  core_addr_to_string_nz (buffer->addr),
			  bytes_to_string (buffer->saved_copy).c_str ());

  displaced_step_copy_insn_closure_up copy_insn_closure
    = kivarch_displaced_step_copy_insn (arch, buffer->original_pc,
					buffer->addr, regcache);

  /* The architecture declined this instruction.  */
  if (copy_insn_closure == nullptr)
    return DISPLACED_STEP_PREPARE_STATUS_CANT;

  buffer->current_thread = thread;
  buffer->copy_insn_closure = std::move (copy_insn_closure);

  try
    {
      regcache_write_pc (regcache, buffer->addr);
    }
  catch (...)
    {
      /* The step never started: the buffer is free again.  */
      buffer->current_thread = nullptr;
      buffer->copy_insn_closure.reset ();
      throw;
    }

  /* Tell run control whether another thread could start a step now.  */
  unavailable = true;
  for (const displaced_step_buffer &candidate : m_buffers)
    if (candidate.current_thread == nullptr)
      {
	unavailable = false;
	break;
      }

  return DISPLACED_STEP_PREPARE_STATUS_OK;
}

displaced_step_finish_status
displaced_step_buffers::finish (kivarch *arch, thread_info *thread,
				const target_waitstatus &status)
{
  kiv_assert (thread->displaced_step_state.in_progress ());

  displaced_step_buffer *buffer = nullptr;
  for (displaced_step_buffer &candidate : m_buffers)
    if (candidate.current_thread == thread)
      {
	buffer = &candidate;
	break;
      }
  kiv_assert (buffer != nullptr);

  /* The closure goes in every case, also when an error propagates.  */
  displaced_step_copy_insn_closure_up copy_insn_closure
    = std::move (buffer->copy_insn_closure);
  kiv_assert (copy_insn_closure != nullptr);

  buffer->current_thread = nullptr;
  unavailable = false;

  ULONGEST len = kivarch_displaced_step_buffer_length (arch);

  /* Put back the bytes the step replaced, in the thread's process.  */
  {
    [[maybe_unused]] scoped_restore restore_ptid
      = make_scoped_restore (&inferior_ptid, thread->ptid);
    write_scratch_memory (buffer->addr, buffer->saved_copy.data (), len);
  }

  displaced_debug_printf ("restored %s %s",
			  thread->ptid.to_string ().c_str (),
			  core_addr_to_string_nz (buffer->addr));

  if (status.kind () == TARGET_WAITKIND_THREAD_EXITED)
    return DISPLACED_STEP_FINISH_STATUS_OK;

  /* A signal other than the step's trap stopped the thread before the
     instruction ran; so does a watchpoint that triggers before the
     access.  */
  bool instruction_executed_p = true;
  if (status.kind () == TARGET_WAITKIND_STOPPED
      && status.sig () != KIV_SIGNAL_TRAP)
    instruction_executed_p = false;
  else if (target_stopped_by_watchpoint ()
	   && (kivarch_have_nonsteppable_watchpoint (arch)
	       || target_have_steppable_watchpoint ()))
    instruction_executed_p = false;

  regcache *rc = get_thread_regcache (thread);
  kivarch_displaced_step_fixup (arch, copy_insn_closure.get (),
				buffer->original_pc, buffer->addr, rc,
				instruction_executed_p);

  return (instruction_executed_p
	  ? DISPLACED_STEP_FINISH_STATUS_OK
	  : DISPLACED_STEP_FINISH_STATUS_NOT_EXECUTED);
}

const displaced_step_copy_insn_closure *
displaced_step_buffers::copy_insn_closure_by_addr (CORE_ADDR addr)
{
  for (const displaced_step_buffer &buffer : m_buffers)
    {
      if (buffer.current_thread != nullptr && buffer.addr == addr)
	{
	  kiv_assert (buffer.copy_insn_closure.get () != nullptr);
	  return buffer.copy_insn_closure.get ();
	}
    }

  return nullptr;
}

void
displaced_step_buffers::restore_in_ptid (ptid_t ptid)
{
  for (const displaced_step_buffer &buffer : m_buffers)
    {
      if (buffer.current_thread == nullptr)
	continue;

      regcache *regcache = get_thread_regcache (buffer.current_thread);
      kivarch *arch = regcache->arch ();
      ULONGEST len = kivarch_displaced_step_buffer_length (arch);

      [[maybe_unused]] scoped_restore restore_ptid
	= make_scoped_restore (&inferior_ptid, ptid);
      write_scratch_memory (buffer.addr, buffer.saved_copy.data (), len);

      displaced_debug_printf ("restored in ptid %s %s",
			      ptid.to_string ().c_str (),
			      core_addr_to_string_nz (buffer.addr));
    }
}

static void
show_debug_displaced (struct ui_file *file, int from_tty,
		      struct cmd_list_element *c, const char *value)
{
  kiv_printf (file, "Displace stepping debugging is %s.\n", value);
}

void _initialize_displaced_stepping ();
void
_initialize_displaced_stepping ()
{
  add_setshow_boolean_cmd ("displaced", class_maintenance,
			   &debug_displaced,
			   "Set displaced stepping debugging.",
			   "Show displaced stepping debugging.",
			   "When non-zero, displaced stepping specific "
			   "debugging is enabled.",
			   NULL, show_debug_displaced,
			   &setdebuglist, &showdebuglist);
}
