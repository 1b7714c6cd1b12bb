/* The main-thread queue, fed from real threads and drained by the loop.  */

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/cleanups.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/run-on-main-thread.h"
#include "tests/kivsupport-async/loop-fixture.h"

namespace {

void
ensure_queue_registered ()
{
  static bool done = false;
  if (!done)
    {
      is_main_thread ();
      _initialize_run_on_main_thread ();
      done = true;
    }
}

} // namespace

TEST (RunOnMainThreadTest, OnlyTheRecordedThreadIsMain)
{
  EXPECT_TRUE (is_main_thread ());
  bool on_other = true;
  std::thread t ([&on_other] () { on_other = is_main_thread (); });
  t.join ();
  EXPECT_FALSE (on_other);
  EXPECT_TRUE (is_main_thread ());
}

/* Work from several threads runs on the main thread, each thread's items
   in the order it queued them; a throwing item does not stop the rest.  */
TEST (RunOnMainThreadTest, QueuedWorkRunsOnTheMainThreadFromTheLoop)
{
  ensure_queue_registered ();

  const int n_threads = 4, per_thread = 50;
  std::vector<std::vector<int>> seen (n_threads);
  int ran = 0;
  bool all_on_main = true;

  std::vector<std::thread> threads;
  for (int t = 0; t < n_threads; t++)
    threads.emplace_back ([&, t] ()
      {
	for (int i = 0; i < per_thread; i++)
	  {
	    run_on_main_thread ([&, t, i] ()
	      {
		all_on_main &= is_main_thread ();
		seen[t].push_back (i);
		++ran;
		if (i % 7 == 0)
		  throw std::runtime_error ("ignored");
		if (i % 11 == 0)
		  throw_error (ERROR_GENERIC, "ignored too");
	      });
	  }
      });
  for (auto &th : threads)
    th.join ();

  EXPECT_TRUE (run_loop_until ([&] () { return ran == n_threads * per_thread; }));
  EXPECT_TRUE (all_on_main);
  for (int t = 0; t < n_threads; t++)
    {
      ASSERT_EQ (seen[t].size (), (size_t) per_thread);
      for (int i = 0; i < per_thread; i++)
	EXPECT_EQ (seen[t][i], i);
    }
}

/* An item that queues another: the new one waits for the next turn.  */
TEST (RunOnMainThreadTest, WorkQueuedWhileDrainingRunsOnTheNextTurn)
{
  ensure_queue_registered ();
  std::vector<int> order;
  run_on_main_thread ([&order] ()
    {
      order.push_back (1);
      run_on_main_thread ([&order] () { order.push_back (3); });
    });
  run_on_main_thread ([&order] () { order.push_back (2); });

  EXPECT_TRUE (run_loop_until ([&] () { return order.size () >= 2; }));
  EXPECT_EQ (order, (std::vector<int> { 1, 2 }));
  EXPECT_TRUE (run_loop_until ([&] () { return order.size () == 3; }));
  EXPECT_EQ (order.back (), 3);
}

TEST (RunOnMainThreadTest, FinalCleanupDestroysQueuedWorkUnrun)
{
  ensure_queue_registered ();
  auto token = std::make_shared<int> (0);
  std::weak_ptr<int> watch = token;
  bool ran = false;
  run_on_main_thread ([token, &ran] () { ran = true; });
  token.reset ();
  EXPECT_FALSE (watch.expired ());

  do_final_cleanups ();
  EXPECT_TRUE (watch.expired ());
  EXPECT_FALSE (ran);
}
