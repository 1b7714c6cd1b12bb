/* Displaced-stepping buffers over a fake process with memory.  */

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "debugger/infrun/inferior.h"
#include "debugger/kivarch/displaced-stepping.h"
#include "debugger/kivarch/linux-tdep.h"
#include "debugger/kivarch/process-stratum-target.h"
#include "debugger/kivarch/regcache.h"
#include "debugger/target/kivthread.h"
#include "debugger/target/waitstatus.h"
#include "tests/debugger/kivarch/fake-process.h"
#include "tests/debugger/kivarch/kivarch-test-env.h"
#include "tests/debugger/kivarch/test-arch/test-arch.h"
#include "tests/support/session-test.h"

namespace
{

/* What the copy and fix-up steps of the test architecture saw.  */
struct step_log
{
  CORE_ADDR from = 0, to = 0;
  bool declined = false;
  int fixups = 0;
  bool completed = false;
} steps;

struct test_closure : displaced_step_copy_insn_closure
{
  int id = 42;
};

displaced_step_copy_insn_closure_up
test_copy_insn (struct kivarch *, CORE_ADDR from, CORE_ADDR to,
		struct regcache *)
{
  steps.from = from;
  steps.to = to;
  if (steps.declined)
    return nullptr;
  /* The copied instruction: one byte.  */
  kiv_byte insn = 0xc3;
  target_write_memory (to, &insn, 1);
  return displaced_step_copy_insn_closure_up (new test_closure);
}

void
test_fixup (struct kivarch *, displaced_step_copy_insn_closure *closure,
	    CORE_ADDR from, CORE_ADDR to, struct regcache *, bool completed)
{
  steps.fixups++;
  steps.completed = completed;
}

class DisplacedSteppingTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_kivarch_test_env ();
    /* A vector of its own, since the test gives it stepping methods.  */
    arch = kivarch_test_arch ("riscv:rv64", KIV_OSABI_SDE);
    set_kivarch_max_insn_length (arch, 16);
    set_kivarch_displaced_step_buffer_length (arch, 16);
    set_kivarch_displaced_step_copy_insn (arch, test_copy_insn);
    set_kivarch_displaced_step_fixup (arch, test_fixup);
    steps = step_log ();

    saved_inferior = current_inferior ();
    target = new fake_process_target;
    target->memory_base = 0x1000;
    target->memory = bytes (4096, 0x90);
    target->arch = arch;
    inf = add_inferior_silent (5151);
    inf->pspace = current_program_space;
    inf->aspace = address_space_ref_ptr (current_program_space->aspace ());
    inf->set_arch (arch);
    inf->push_target (target);
    thread_a = add_thread_silent (target, ptid_t (5151, 5151, 0));
    thread_b = add_thread_silent (target, ptid_t (5151, 5152, 0));
    target->registers[TEST_PC_REGNUM] = le64 (0x1800);
    switch_to_thread (thread_a);
  }

  void TearDown () override
  {
    registers_changed ();
    switch_to_inferior_no_thread (saved_inferior);
    exit_inferior (inf);
    inf->pop_all_targets ();
    delete_inferior (inf);
  }

  /* PREPARE for THREAD, and mark it as stepping the way run control
     does.  */
  displaced_step_prepare_status prepare (displaced_step_buffers &bufs,
					 thread_info *thread,
					 CORE_ADDR &where)
  {
    registers_changed ();
    displaced_step_prepare_status status = bufs.prepare (thread, where);
    if (status == DISPLACED_STEP_PREPARE_STATUS_OK)
      thread->displaced_step_state.arch = arch;
    return status;
  }

  kiv_byte memory_at (CORE_ADDR addr)
  {
    return target->memory[addr - target->memory_base];
  }

  kivarch *arch;
  fake_process_target *target;
  inferior *inf;
  inferior *saved_inferior;
  thread_info *thread_a, *thread_b;
};

TEST_F (DisplacedSteppingTest, PrepareAndFinish)
{
  std::vector<CORE_ADDR> addrs = { 0x1100, 0x1200 };
  displaced_step_buffers bufs (addrs);

  CORE_ADDR where = 0;
  EXPECT_EQ (prepare (bufs, thread_a, where),
	     DISPLACED_STEP_PREPARE_STATUS_OK);
  EXPECT_EQ (where, 0x1100u);
  EXPECT_EQ (steps.from, 0x1800u);
  EXPECT_EQ (steps.to, 0x1100u);
  EXPECT_EQ (memory_at (0x1100), 0xc3);
  /* The thread's pc moved to the buffer.  */
  EXPECT_EQ (target->registers[TEST_PC_REGNUM], le64 (0x1100));
  EXPECT_FALSE (bufs.unavailable);

  const displaced_step_copy_insn_closure *closure
    = bufs.copy_insn_closure_by_addr (0x1100);
  ASSERT_NE (closure, nullptr);
  EXPECT_EQ (static_cast<const test_closure *> (closure)->id, 42);
  EXPECT_EQ (bufs.copy_insn_closure_by_addr (0x1200), nullptr);

  /* The second thread takes the last free buffer.  */
  EXPECT_EQ (prepare (bufs, thread_b, where),
	     DISPLACED_STEP_PREPARE_STATUS_OK);
  EXPECT_EQ (where, 0x1200u);
  EXPECT_TRUE (bufs.unavailable);

  /* A trap: the instruction ran; the buffer's bytes come back.  */
  target_waitstatus trapped;
  trapped.set_stopped (KIV_SIGNAL_TRAP);
  EXPECT_EQ (bufs.finish (arch, thread_a, trapped),
	     DISPLACED_STEP_FINISH_STATUS_OK);
  thread_a->displaced_step_state.reset ();
  EXPECT_EQ (memory_at (0x1100), 0x90);
  EXPECT_EQ (steps.fixups, 1);
  EXPECT_TRUE (steps.completed);
  EXPECT_FALSE (bufs.unavailable);
  EXPECT_EQ (bufs.copy_insn_closure_by_addr (0x1100), nullptr);

  /* Another signal stopped it first: not executed.  */
  target_waitstatus segv;
  segv.set_stopped (KIV_SIGNAL_SEGV);
  EXPECT_EQ (bufs.finish (arch, thread_b, segv),
	     DISPLACED_STEP_FINISH_STATUS_NOT_EXECUTED);
  thread_b->displaced_step_state.reset ();
  EXPECT_EQ (memory_at (0x1200), 0x90);
  EXPECT_FALSE (steps.completed);
}

TEST_F (DisplacedSteppingTest, BusyAndDeclined)
{
  std::vector<CORE_ADDR> addrs = { 0x1100 };
  displaced_step_buffers bufs (addrs);
  CORE_ADDR where;

  /* The architecture declines: the buffer stays free.  */
  steps.declined = true;
  EXPECT_EQ (prepare (bufs, thread_a, where),
	     DISPLACED_STEP_PREPARE_STATUS_CANT);
  steps.declined = false;

  EXPECT_EQ (prepare (bufs, thread_a, where),
	     DISPLACED_STEP_PREPARE_STATUS_OK);
  /* All buffers busy: try later.  */
  EXPECT_EQ (prepare (bufs, thread_b, where),
	     DISPLACED_STEP_PREPARE_STATUS_UNAVAILABLE);

  /* The thread exited during the step: bytes back, no fix-up.  */
  target_waitstatus exited;
  exited.set_thread_exited (0);
  EXPECT_EQ (bufs.finish (arch, thread_a, exited),
	     DISPLACED_STEP_FINISH_STATUS_OK);
  thread_a->displaced_step_state.reset ();
  EXPECT_EQ (steps.fixups, 0);
  EXPECT_EQ (memory_at (0x1100), 0x90);
}

TEST_F (DisplacedSteppingTest, UnreadableScratchSpace)
{
  std::vector<CORE_ADDR> addrs = { 0x9000 };
  displaced_step_buffers bufs (addrs);
  CORE_ADDR where;
  std::string message = error_of ([&] { prepare (bufs, thread_a, where); });
  EXPECT_EQ (message.rfind ("Error accessing memory address 0x9000 (", 0),
	     0u);
  EXPECT_NE (message.find (") for displaced-stepping scratch space."),
	     std::string::npos);
}

TEST_F (DisplacedSteppingTest, RestoreInForkChild)
{
  std::vector<CORE_ADDR> addrs = { 0x1100 };
  displaced_step_buffers bufs (addrs);
  CORE_ADDR where;
  ASSERT_EQ (prepare (bufs, thread_a, where),
	     DISPLACED_STEP_PREPARE_STATUS_OK);
  EXPECT_EQ (memory_at (0x1100), 0xc3);
  /* The child shares this fake memory: the saved bytes go back.  */
  bufs.restore_in_ptid (ptid_t (5151));
  EXPECT_EQ (memory_at (0x1100), 0x90);
  /* The buffer is still the thread's.  */
  EXPECT_NE (bufs.copy_insn_closure_by_addr (0x1100), nullptr);
  thread_a->displaced_step_state.reset ();
}

TEST_F (DisplacedSteppingTest, NoBuffersIsAnError)
{
  EXPECT_EQ (internal_error_message ([] {
	       std::vector<CORE_ADDR> none;
	       displaced_step_buffers bufs (none);
	     }),
	     "displaced_step_buffers: Assertion `buffer_addrs.size () > 0' "
	     "failed.");
}

TEST_F (DisplacedSteppingTest, LinuxClosureLookupCreatesNothing)
{
  EXPECT_EQ (linux_displaced_step_copy_insn_closure_by_addr (inf, 0x1100),
	     nullptr);
  linux_displaced_step_restore_all_in_ptid (inf, ptid_t (5151));
  EXPECT_EQ (internal_error_message ([&] {
	       target_waitstatus trapped;
	       trapped.set_stopped (KIV_SIGNAL_TRAP);
	       linux_displaced_step_finish (arch, thread_a, trapped);
	     }),
	     "linux_displaced_step_finish: Assertion `per_inferior != "
	     "nullptr' failed.");
}

} /* namespace */
