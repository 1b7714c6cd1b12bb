/* The target stack: pushing and popping by stratum, delegation through
   three layers down to the dummy target, the dummy target's answers and
   the logging target's lines.  */

#include <gtest/gtest.h>

#include "debugger/kivarch/kivarch.h"
#include "debugger/target/target-connection.h"
#include "debugger/target/target.h"
#include "target-test-env.h"
#include "tests/support/session-test.h"

namespace {

/* A target of stratum S that answers thread_alive and files_info, and
   records what reached it.  */
template<strata S>
struct layer_target : public target_ops
{
  explicit layer_target (const char *name)
    : m_info { name, name, "" }
  {}

  strata stratum () const override { return S; }
  const target_info &info () const override { return m_info; }

  void files_info () override { files_info_calls++; }
  bool thread_alive (ptid_t ptid) override
  {
    thread_alive_calls++;
    return ptid.pid () == 7;
  }
  void close () override { closed++; }

  target_info m_info;
  int files_info_calls = 0;
  int thread_alive_calls = 0;
  int closed = 0;
};

/* A process layer that answers pid_to_str only.  */
struct process_layer : public fake_process_target
{
  std::string pid_to_str (ptid_t) override
  {
    pid_to_str_calls++;
    return "from the process layer";
  }

  int pid_to_str_calls = 0;
};

/* Pops every target when a test's local targets are about to go.  */
struct scoped_pop_all
{
  ~scoped_pop_all () { current_inferior ()->pop_all_targets (); }
};

class TargetStackTest : public ::testing::Test
{
protected:
  void SetUp () override { ensure_target_test_env (); }

  void TearDown () override
  {
    current_inferior ()->pop_all_targets ();
  }
};

TEST_F (TargetStackTest, NewInferiorHoldsOnlyTheDummy)
{
  inferior *inf = current_inferior ();
  EXPECT_EQ (inf->top_target (), get_dummy_target ());
  EXPECT_EQ (inf->top_target ()->stratum (), dummy_stratum);
  EXPECT_STREQ (target_shortname (), "None");
}

TEST_F (TargetStackTest, PushAndUnpushMoveTheTop)
{
  inferior *inf = current_inferior ();
  layer_target<file_stratum> exec ("exec");
  process_layer proc;
  layer_target<thread_stratum> thr ("thr");

  inf->push_target (&exec);
  inf->push_target (&proc);
  EXPECT_EQ (inf->top_target (), &proc);
  EXPECT_EQ (inf->find_target_beneath (&proc), &exec);

  EXPECT_TRUE (inf->unpush_target (&proc));
  EXPECT_EQ (inf->top_target (), &exec);
  EXPECT_FALSE (inf->unpush_target (&proc));
  EXPECT_EQ (inf->top_target (), &exec);

  EXPECT_TRUE (inf->unpush_target (&exec));
  EXPECT_EQ (inf->top_target (), get_dummy_target ());

  /* A thread layer right over the dummy.  */
  inf->push_target (&thr);
  EXPECT_EQ (inf->top_target (), &thr);
  EXPECT_EQ (inf->find_target_beneath (&thr), get_dummy_target ());
  inf->unpush_target (&thr);

  /* Each unpush dropped the stack's only reference.  */
  EXPECT_EQ (exec.closed, 1);
  EXPECT_EQ (proc.closed, 1);
  EXPECT_EQ (thr.closed, 1);
}

TEST_F (TargetStackTest, ReplacingAndRepushing)
{
  inferior *inf = current_inferior ();
  layer_target<file_stratum> a ("a");
  layer_target<file_stratum> b ("b");
  scoped_pop_all pop;

  inf->push_target (&a);
  /* Pushing the same target again neither duplicates nor closes it.  */
  inf->push_target (&a);
  EXPECT_EQ (a.closed, 0);
  EXPECT_EQ (a.refcount (), 1);

  /* A second target of the stratum replaces (and closes) the first.  */
  inf->push_target (&b);
  EXPECT_EQ (a.closed, 1);
  EXPECT_EQ (inf->top_target (), &b);
}

TEST_F (TargetStackTest, DelegationReachesTheRightStratum)
{
  inferior *inf = current_inferior ();
  layer_target<file_stratum> exec ("exec");
  process_layer proc;
  layer_target<thread_stratum> thr ("thr");
  inf->push_target (&exec);
  inf->push_target (&proc);
  inf->push_target (&thr);
  scoped_pop_all pop;

  /* The thread layer answers thread_alive itself.  */
  EXPECT_TRUE (target_thread_alive (ptid_t (7)));
  EXPECT_EQ (thr.thread_alive_calls, 1);
  EXPECT_EQ (exec.thread_alive_calls, 0);

  /* pid_to_str passes the thread layer and stops at the process
     layer.  */
  EXPECT_EQ (target_pid_to_str (ptid_t (3)), "from the process layer");
  EXPECT_EQ (proc.pid_to_str_calls, 1);

  /* files_info is answered by the top layer that has it.  */
  target_files_info ();
  EXPECT_EQ (thr.files_info_calls, 1);
  EXPECT_EQ (exec.files_info_calls, 0);

  /* Without the thread layer, files_info passes the process layer and
     reaches the file layer; thread_alive stops at the process layer.  */
  inf->unpush_target (&thr);
  target_files_info ();
  EXPECT_EQ (exec.files_info_calls, 1);
  EXPECT_TRUE (target_thread_alive (ptid_t (8)));
  EXPECT_EQ (exec.thread_alive_calls, 0);

  /* Without the process layer, the file layer answers both.  */
  inf->unpush_target (&proc);
  EXPECT_FALSE (target_thread_alive (ptid_t (8)));
  EXPECT_EQ (exec.thread_alive_calls, 1);

  /* Nothing implements the rest: the dummy answers.  */
  EXPECT_EQ (target_core_of_thread (ptid_t (1)), -1);
  EXPECT_EQ (target_can_do_single_step (), -1);
}

TEST_F (TargetStackTest, DummyTargetAnswers)
{
  target_ops *top = current_inferior ()->top_target ();

  EXPECT_EQ (error_of ([&] () { top->resume (ptid_t (1), 0, KIV_SIGNAL_0); }),
	     "You can't do that without a process to debug.");
  EXPECT_EQ (error_of ([&] () { top->async (true); }),
	     "You can't do that when your target is `None'");
  EXPECT_EQ (error_of ([&] () { top->rcmd ("x", nullptr); }),
	     "\"monitor\" command not supported by this target.");

  unsigned char buf[4];
  ULONGEST xfered = 1234;
  EXPECT_EQ (top->xfer_partial (TARGET_OBJECT_MEMORY, nullptr, buf, nullptr,
				0, 4, &xfered),
	     TARGET_XFER_E_IO);
  EXPECT_EQ (xfered, 1234u);

  EXPECT_FALSE (top->thread_alive (ptid_t (1)));
  EXPECT_EQ (top->pid_to_str (ptid_t (42)), "process 42");
  EXPECT_EQ (top->get_memory_xfer_limit (), ~(ULONGEST) 0);
  EXPECT_TRUE (top->filesystem_is_local ());

  target_waitstatus ws;
  ws.set_exited (3);
  EXPECT_EQ (top->wait (ptid_t (1), &ws, 0), minus_one_ptid);
  EXPECT_EQ (ws.kind (), TARGET_WAITKIND_IGNORE);

  /* [start, start + length) and nothing else.  */
  EXPECT_TRUE (top->watchpoint_addr_within_range (100, 100, 4));
  EXPECT_TRUE (top->watchpoint_addr_within_range (103, 100, 4));
  EXPECT_FALSE (top->watchpoint_addr_within_range (104, 100, 4));
  EXPECT_FALSE (top->watchpoint_addr_within_range (99, 100, 4));

  /* Up to one pointer's worth.  */
  int ptr_bytes = kivarch_ptr_bit (current_inferior ()->arch ()) / 8;
  EXPECT_EQ (top->region_ok_for_hw_watchpoint (0, ptr_bytes), 1);
  EXPECT_EQ (top->region_ok_for_hw_watchpoint (0, ptr_bytes + 1), 0);

  EXPECT_EQ (top->verify_memory (buf, 0, 0), 1);
  EXPECT_FALSE (top->supports_disable_randomization ());
}

TEST_F (TargetStackTest, NonDelegatedDefaults)
{
  layer_target<file_stratum> exec ("exec");
  fileio_error err = FILEIO_EIO;
  EXPECT_EQ (exec.fileio_open (nullptr, "f", 0, 0, 0, &err), -1);
  EXPECT_EQ (err, FILEIO_ENOSYS);
  EXPECT_FALSE (exec.fileio_readlink (nullptr, "f", &err).has_value ());
  EXPECT_FALSE (exec.has_memory ());
  EXPECT_FALSE (exec.can_run ());
}

TEST_F (TargetStackTest, RequireRunnable)
{
  EXPECT_EQ (error_of ([] () { target_require_runnable (); }),
	     "The \"None\" target does not support \"run\".  "
	     "Try \"help target\" or \"continue\".");
}

TEST_F (TargetStackTest, RunWithoutNativeTarget)
{
  EXPECT_EQ (error_of ([] () { find_run_target (); }),
	     "Don't know how to run.  Try \"help target\".");
  EXPECT_EQ (error_of ([] () { find_attach_target (); }),
	     "Don't know how to attach.  Try \"help target\".");
}

TEST_F (TargetStackTest, ConnectionsAreNumberedOnce)
{
  inferior *inf = current_inferior ();
  process_layer p1, p2;
  scoped_pop_all pop;

  inf->push_target (&p1);
  int n1 = p1.connection_num;
  EXPECT_GT (n1, 0);
  /* Re-pushing keeps the number.  */
  inf->push_target (&p1);
  EXPECT_EQ (p1.connection_num, n1);
  EXPECT_EQ (make_target_connection_string (&p1), "fake");

  /* Replacing closes the old connection; the new one gets the next
     number, never an old one.  */
  inf->push_target (&p2);
  EXPECT_EQ (p1.connection_num, 0);
  EXPECT_EQ (p2.connection_num, n1 + 1);

  std::string listing = run ("info connections");
  EXPECT_NE (listing.find ("Num  What  Description"), std::string::npos)
    << listing;
  EXPECT_NE (listing.find ("* " + std::to_string (n1 + 1)), std::string::npos)
    << listing;

  inf->unpush_target (&p2);
  EXPECT_EQ (run ("info connections"), "No connections.\n");
}

TEST_F (TargetStackTest, TargetStackListing)
{
  layer_target<file_stratum> exec ("exec");
  current_inferior ()->push_target (&exec);
  EXPECT_EQ (run ("maintenance print target-stack"),
	     "The current target stack is:\n"
	     "  - exec (exec)\n"
	     "  - None (None)\n");
  scoped_pop_all pop;

  /* The logging target stays out of the listing.  */
  run ("set debug target 1");
  std::string out = run ("maintenance print target-stack");
  run ("set debug target 0");
  EXPECT_NE (out.find ("The current target stack is:\n"
		       "  - exec (exec)\n"
		       "  - None (None)\n"), std::string::npos) << out;
}

class DebugTargetTest : public TargetStackTest
{
};

TEST_F (DebugTargetTest, LinesAroundEachCall)
{
  layer_target<file_stratum> exec ("exec");
  current_inferior ()->push_target (&exec);
  scoped_pop_all pop;

  run ("set debug target 1");
  run ("set debug target 1");
  /* One logging target, whatever the number of sets.  */
  EXPECT_EQ (current_inferior ()->top_target (), get_debug_target ());
  EXPECT_EQ (current_inferior ()->find_target_beneath (get_debug_target ()),
	     &exec);

  std::string log = output_of ([] () { target_thread_alive (ptid_t (7)); });
  EXPECT_NE (log.find ("[target] -> exec->thread_alive (...)\n"),
	     std::string::npos) << log;
  EXPECT_NE (log.find ("[target] <- exec->thread_alive (7) = true\n"),
	     std::string::npos) << log;

  /* The complaint names the target beneath the logging target.  */
  EXPECT_EQ (error_of ([] () { target_load ("x", 0); }),
	     "You can't do that when your target is `exec'");

  /* An error leaves an opening line without its closing line.  */
  log = output_of ([] ()
    {
      try
	{
	  target_load ("x", 0);
	}
      catch (const kiv_exception &)
	{
	}
    });
  EXPECT_NE (log.find ("-> exec->load (...)"), std::string::npos) << log;
  EXPECT_EQ (log.find ("<- exec->load"), std::string::npos) << log;

  run ("set debug target 0");
  EXPECT_EQ (current_inferior ()->top_target (), &exec);
  log = output_of ([] () { target_thread_alive (ptid_t (7)); });
  EXPECT_EQ (log, "");
}

TEST_F (DebugTargetTest, ValueFormats)
{
  run ("set debug target 1");

  std::string log = output_of ([] ()
    {
      unsigned char sigs[KIV_SIGNAL_TRAP + 1] = {};
      sigs[KIV_SIGNAL_INT] = 1;
      sigs[KIV_SIGNAL_TRAP] = 1;
      target_pass_signals (kiv::array_view<const unsigned char> (sigs));
      CORE_ADDR found = 0;
      current_inferior ()->top_target ()->stopped_data_address (&found);
      target_fetch_x86_xsave_layout ();
    });
  run ("set debug target 0");

  EXPECT_NE (log.find ("<- None->pass_signals ({ SIGINT SIGTRAP })"),
	     std::string::npos) << log;
  EXPECT_NE (log.find ("<- None->stopped_data_address "
		       "(0x0000000000000000) = false"),
	     std::string::npos) << log;
  EXPECT_NE (log.find ("<- None->fetch_x86_xsave_layout () = "
		       "{ sizeof_xsave=0 }"),
	     std::string::npos) << log;
}

} /* namespace */

namespace {

std::string opened_with;

void
test_target_open (const char *args, int)
{
  opened_with = args != nullptr ? args : "(null)";
}

const target_info test_target_info = {
  "testtarget", "A test target", "Connect to the test target."
};

TEST (TargetRegistrationTest, SubcommandsOfTarget)
{
  ensure_target_test_env ();
  static bool added;
  if (!added)
    {
      add_target (test_target_info, test_target_open);
      add_deprecated_target_alias (test_target_info, "oldtest");
      added = true;
    }

  run ("target testtarget some args");
  EXPECT_EQ (opened_with, "some args");

  std::string out = run ("target oldtest x");
  EXPECT_EQ (opened_with, "x");
  EXPECT_NE (out.find ("target testtarget"), std::string::npos) << out;

  std::string problem;
  {
    scoped_going_on_internal_problems going_on;
    try
      {
	add_target (test_target_info, test_target_open);
      }
    catch (const kiv_exception &)
      {
      }
    problem = going_on.text ();
  }
  EXPECT_NE (problem.find ("target already added (\"testtarget\")."),
	     std::string::npos) << problem;
}

TEST (TargetRegistrationTest, CheckXmlDescriptionsWithNothingRecorded)
{
  ensure_target_test_env ();
  EXPECT_EQ (run ("maintenance check xml-descriptions /tmp"),
	     "Tested 0 XML files, 0 failed\n");
  EXPECT_EQ (run ("maintenance check xml-descriptions"),
	     "ERROR: Missing dir name");
}

} /* namespace */
