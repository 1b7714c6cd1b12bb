/* Displaced-stepping buffers: the scratch areas of one inferior in which
   instructions are stepped out of line, so that a breakpoint at the
   instruction's own address can stay inserted while other threads run.  */

#ifndef DEBUGGER_KIVARCH_DISPLACED_STEPPING_H
#define DEBUGGER_KIVARCH_DISPLACED_STEPPING_H

#include <vector>

#include "debugger/kivarch/kivarch.h"

struct thread_info;
struct target_waitstatus;

/* The "displaced" debug setting.  */
extern bool debug_displaced;

/* One scratch area.  */
struct displaced_step_buffer
{
  explicit displaced_step_buffer (CORE_ADDR addr_)
    : addr (addr_)
  {}

  const CORE_ADDR addr;

  /* Where the instruction stepped here came from; 0 while free.  */
  CORE_ADDR original_pc = 0;

  /* The thread using the buffer; null while free.  */
  thread_info *current_thread = nullptr;

  /* The buffer's contents before the step.  */
  std::vector<kiv_byte> saved_copy;

  /* What the architecture's copy step returned.  */
  displaced_step_copy_insn_closure_up copy_insn_closure;
};

/* The scratch areas of one inferior.  */
struct displaced_step_buffers
{
  /* One free buffer per address, in order; there must be some.  */
  explicit displaced_step_buffers (kiv::array_view<CORE_ADDR> buffer_addrs);

  /* Take a free buffer for THREAD, copy its instruction there and move
     its pc there (*DISPLACED_PC).  */
  displaced_step_prepare_status prepare (thread_info *thread,
					 CORE_ADDR &displaced_pc);

  /* End THREAD's step: restore the buffer and have ARCH fix the thread
     up.  */
  displaced_step_finish_status finish (kivarch *arch, thread_info *thread,
				       const target_waitstatus &status);

  /* The closure of the busy buffer at ADDR, or null.  */
  const displaced_step_copy_insn_closure *
    copy_insn_closure_by_addr (CORE_ADDR addr);

  /* Write the saved bytes of every busy buffer into the memory of
     process PTID (a fork child that inherited the stepping state).  */
  void restore_in_ptid (ptid_t ptid);

  /* Whether every usable buffer is busy: set by the last successful
     prepare, cleared by finish.  */
  bool unavailable = false;

private:
  std::vector<displaced_step_buffer> m_buffers;
};

#endif /* DEBUGGER_KIVARCH_DISPLACED_STEPPING_H */
