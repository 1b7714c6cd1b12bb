/* Threads: records and numbering, retiring, selection scopes, thread ID
   parsing and the thread commands.  */

#include <gtest/gtest.h>

#include "debugger/target/kivthread.h"
#include "debugger/top/observable.h"
#include "debugger/values/value.h"
#include "debugger/target/tid-parse.h"
#include "target-test-env.h"
#include "tests/support/session-test.h"

namespace {

class ThreadTest : public ::testing::Test
{
protected:
  void SetUp () override
  {
    ensure_target_test_env ();
    print_thread_events = false;
    t1 = start_fake_process (&target);
    t2 = add_thread (&target, ptid_t (42, 43, 0));
    t3 = add_thread (&target, ptid_t (42, 44, 0));
    t4 = add_thread (&target, ptid_t (42, 45, 0));
    print_thread_events = true;
  }

  void TearDown () override
  {
    stop_fake_process (&target);
  }

  fake_process_target target;
  thread_info *t1, *t2, *t3, *t4;
};

TEST_F (ThreadTest, Numbering)
{
  EXPECT_EQ (t1->inferior_thread_num, 1);
  EXPECT_EQ (t4->inferior_thread_num, 4);
  EXPECT_EQ (t4->global_num, t1->global_num + 3);
  EXPECT_EQ (find_thread_global_id (t3->global_num), t3);
  EXPECT_EQ (current_inferior ()->find_thread (ptid_t (42, 44, 0)), t3);
  EXPECT_EQ (target.find_thread (ptid_t (42, 45, 0)), t4);
  EXPECT_STREQ (print_thread_id (t3), "3");
  EXPECT_STREQ (print_full_thread_id (t3), "1.3");
  EXPECT_TRUE (show_thread_that_caused_stop ());
}

TEST_F (ThreadTest, ReusedPtidRetiresTheOldThread)
{
  std::string out = output_of ([&] ()
    {
      thread_info *again = add_thread (&target, ptid_t (42, 44, 0));
      EXPECT_EQ (again->inferior_thread_num, 5);
    });
  EXPECT_EQ (out, "[Fake 42.44 exited]\n[New Fake 42.44]\n");
}

TEST_F (ThreadTest, CurrentThreadStaysUntilDeletable)
{
  switch_to_thread (t2);
  delete_thread (t2);
  /* Still listed, exited, out of the ptid map.  */
  EXPECT_EQ (t2->state, THREAD_EXITED);
  EXPECT_EQ (current_inferior ()->find_thread (ptid_t (42, 43, 0)), nullptr);
  EXPECT_EQ (current_inferior ()->thread_list.size (), 4u);

  EXPECT_EQ (error_of ([] () { validate_registers_access (); }),
	     "The current thread has terminated");

  switch_to_no_thread ();
  EXPECT_EQ (error_of ([] () { validate_registers_access (); }),
	     "No thread selected.");
  delete_exited_threads ();
  EXPECT_EQ (current_inferior ()->thread_list.size (), 3u);
}

TEST_F (ThreadTest, ScopeRestoresSelection)
{
  switch_to_thread (t2);
  {
    scoped_restore_current_thread restore;
    switch_to_thread (t4);
    EXPECT_EQ (inferior_thread (), t4);
  }
  EXPECT_EQ (inferior_thread (), t2);

  {
    scoped_restore_current_thread restore;
    switch_to_thread (t3);
    restore.dont_restore ();
  }
  EXPECT_EQ (inferior_thread (), t3);

  /* A scope keeps its thread's record alive.  */
  {
    scoped_restore_current_thread restore;
    switch_to_thread (t1);
    delete_thread (t3);
    EXPECT_EQ (t3->state, THREAD_EXITED);
  }
  EXPECT_EQ (inferior_thread (), t3);
}

TEST_F (ThreadTest, SetRunningNotifiesOnce)
{
  int notified = 0;
  kiv::observers::token tok;
  kiv::observers::target_resumed.attach ([&] (ptid_t) { notified++; }, tok,
					 "test");
  set_running (&target, minus_one_ptid, true);
  EXPECT_EQ (notified, 1);
  set_running (&target, minus_one_ptid, true);
  EXPECT_EQ (notified, 1);
  EXPECT_EQ (t3->state, THREAD_RUNNING);
  set_running (&target, minus_one_ptid, false);
  kiv::observers::target_resumed.detach (tok);

  set_executing (&target, ptid_t (42, 43, 0), true);
  EXPECT_TRUE (target.any_thread_executing);
  set_executing (&target, ptid_t (42, 43, 0), false);
  EXPECT_TRUE (target.any_thread_executing);
  set_executing (&target, minus_one_ptid, false);
  EXPECT_FALSE (target.any_thread_executing);
}

TEST_F (ThreadTest, ParseSingleIds)
{
  EXPECT_EQ (parse_thread_id ("3", nullptr), t3);
  EXPECT_EQ (parse_thread_id ("1.2", nullptr), t2);

  const char *end;
  EXPECT_EQ (parse_thread_id ("2 if x.y == 1", &end), t2);
  EXPECT_STREQ (end, "if x.y == 1");

  EXPECT_EQ (error_of ([] () { parse_thread_id ("0", nullptr); }),
	     "Invalid thread ID: 0");
  EXPECT_EQ (error_of ([] () { parse_thread_id ("1.0", nullptr); }),
	     "Invalid thread ID: 1.0");
  EXPECT_EQ (error_of ([] () { parse_thread_id ("-1", nullptr); }),
	     "negative value: -1");
  EXPECT_EQ (error_of ([] () { parse_thread_id ("9", nullptr); }),
	     "Unknown thread 9.");
  EXPECT_EQ (error_of ([] () { parse_thread_id ("1.9", nullptr); }),
	     "Unknown thread 1.9.");
  EXPECT_EQ (error_of ([] () { parse_thread_id ("7.1", nullptr); }),
	     "No inferior number '7'");
}

TEST_F (ThreadTest, ConvenienceVariables)
{
  kivarch *arch = current_inferior ()->arch ();
  auto var = [&] (const char *name)
    {
      return value_as_long (value_of_internalvar
			      (arch, lookup_only_internalvar (name)));
    };

  switch_to_thread (t3);
  EXPECT_EQ (var ("_thread"), 3);
  EXPECT_EQ (var ("_gthread"), t3->global_num);
  EXPECT_EQ (var ("_inferior_thread_count"), 4);

  switch_to_no_thread ();
  EXPECT_EQ (var ("_thread"), 0);
  EXPECT_EQ (var ("_gthread"), 0);
  EXPECT_EQ (var ("_inferior_thread_count"), 0);
}

struct tid_case
{
  const char *list;
  std::vector<std::pair<int, int>> tids;
};

TEST (TidRangeParserTest, Elements)
{
  ensure_target_test_env ();

  const tid_case cases[] = {
    { "1.2", { {1, 2} } },
    { "2.1-3", { {2, 1}, {2, 2}, {2, 3} } },
    { "4 1.2-3 5", { {1, 4}, {1, 2}, {1, 3}, {1, 5} } },
  };

  for (const tid_case &c : cases)
    {
      std::vector<std::pair<int, int>> got;
      tid_range_parser parser (c.list, 1);
      while (!parser.finished ())
	{
	  int inf, thr;
	  ASSERT_TRUE (parser.get_tid (&inf, &thr)) << c.list;
	  got.emplace_back (inf, thr);
	}
      EXPECT_EQ (got, c.tids) << c.list;
    }

  /* A range is one element for get_tid_range.  */
  tid_range_parser parser ("1.2-4", 1);
  int inf, start, end;
  ASSERT_TRUE (parser.get_tid_range (&inf, &start, &end));
  EXPECT_EQ (inf, 1);
  EXPECT_EQ (start, 2);
  EXPECT_EQ (end, 4);
  EXPECT_TRUE (parser.finished ());

  /* A star range.  */
  tid_range_parser star ("2.*", 1);
  ASSERT_TRUE (star.get_tid (&inf, &start));
  EXPECT_TRUE (star.in_star_range ());
  EXPECT_EQ (start, 1);

  EXPECT_EQ (error_of ([] ()
    {
      tid_range_parser p ("4-2", 1);
      int i, t;
      p.get_tid (&i, &t);
    }),
	     "inverted range");
}

TEST (TidIsInListTest, Lists)
{
  ensure_target_test_env ();
  EXPECT_EQ (tid_is_in_list (nullptr, 1, 5, 5), 1);
  EXPECT_EQ (tid_is_in_list ("2.1 3", 1, 2, 1), 1);
  EXPECT_EQ (tid_is_in_list ("2.1 3", 1, 1, 3), 1);
  EXPECT_EQ (tid_is_in_list ("2.1 3", 1, 1, 1), 0);
  EXPECT_EQ (error_of ([] () { tid_is_in_list ("x1", 1, 1, 1); }),
	     "Invalid thread ID: x1");
}

TEST_F (ThreadTest, InfoThreads)
{
  switch_to_thread (t2);
  std::string out = run ("info threads");
  EXPECT_NE (out.find ("  Id   Target Id         Frame"), std::string::npos)
    << out;
  EXPECT_NE (out.find ("* 2    Fake 42.43"), std::string::npos) << out;
  EXPECT_NE (out.find ("  4    Fake 42.45"), std::string::npos) << out;

  EXPECT_EQ (run ("info threads 9"), "No threads match '9'.\n");

  out = run ("info threads -gid 3");
  EXPECT_NE (out.find ("GId"), std::string::npos) << out;
  EXPECT_NE (out.find ("Fake 42.44"), std::string::npos) << out;
  EXPECT_EQ (out.find ("Fake 42.43"), std::string::npos) << out;

  /* The selected thread exited.  */
  delete_thread (t2);
  out = run ("info threads");
  EXPECT_EQ (out.find ("Fake 42.43"), std::string::npos) << out;
  EXPECT_NE (out.find ("\nThe current thread <Thread ID 2> has terminated."
		       "  See `help thread'.\n"),
	     std::string::npos) << out;
}

TEST_F (ThreadTest, ThreadCommandAndName)
{
  switch_to_thread (t1);
  EXPECT_EQ (run ("thread"), "[Current thread is 1 (Fake 42.42)]\n");

  run ("thread 3");
  EXPECT_EQ (inferior_thread (), t3);

  EXPECT_EQ (run ("thread 9"), "ERROR: Unknown thread 9.");

  run ("thread name worker");
  EXPECT_STREQ (t3->name (), "worker");
  EXPECT_NE (run ("info threads 3").find ("Fake 42.44 \"worker\""),
	     std::string::npos);
  EXPECT_EQ (run ("thread find work"), "Thread 3 has name 'worker'\n");
  run ("thread name");
  EXPECT_EQ (t3->name (), nullptr);
  EXPECT_EQ (run ("thread find ^nomatch$"), "No threads match '^nomatch$'\n");
}

TEST_F (ThreadTest, ThreadApply)
{
  switch_to_thread (t1);

  /* Descending by default, ascending on request.  */
  std::string out = run ("thread apply all echo x\\n");
  EXPECT_EQ (out,
	     "\nThread 4 (Fake 42.45):\nx\n"
	     "\nThread 3 (Fake 42.44):\nx\n"
	     "\nThread 2 (Fake 42.43):\nx\n"
	     "\nThread 1 (Fake 42.42):\nx\n");
  out = run ("thread apply all -ascending -q echo y\\n");
  EXPECT_EQ (out, "y\ny\ny\ny\n");
  EXPECT_EQ (inferior_thread (), t1);

  out = run ("thread apply 2-3 echo z\\n");
  EXPECT_EQ (out, "\nThread 2 (Fake 42.43):\nz\n\nThread 3 (Fake 42.44):\nz\n");

  EXPECT_EQ (run ("thread apply 1 -c -s echo"),
	     "ERROR: thread apply: -c and -s are mutually exclusive");
  EXPECT_EQ (run ("thread apply 1"),
	     "ERROR: Please specify a command following the thread ID list");
  EXPECT_EQ (run ("thread apply foo bar"), "ERROR: Invalid thread ID: foo bar");

  delete_thread (t3);
  out = run ("thread apply 2-4 echo w\\n");
  EXPECT_NE (out.find ("warning: Unknown thread 3"), std::string::npos) << out;
}

} /* namespace */
