/* The worker pool and task groups, with real threads.  */

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <future>
#include <mutex>
#include <pthread.h>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/common-exceptions.h"
#include "kivsupport/task-group.h"
#include "kivsupport/thread-pool.h"
#include "tests/support/host.h"

using kiv::thread_pool;

namespace {

const auto bound = std::chrono::seconds (10);

/* Waits until COUNT parties have arrived, or the bound passes.  */
class rendezvous
{
public:
  explicit rendezvous (int count) : m_left (count) {}

  bool arrive_and_wait ()
  {
    std::unique_lock<std::mutex> lock (m_mutex);
    if (--m_left == 0)
      m_cv.notify_all ();
    return m_cv.wait_for (lock, bound, [this] () { return m_left <= 0; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  int m_left;
};

/* The threads of this process named "kiv worker".  */
int
count_named_workers ()
{
  int n = 0;
  DIR *d = opendir ("/proc/self/task");
  if (d == nullptr)
    return -1;
  while (dirent *e = readdir (d))
    {
      if (e->d_name[0] == '.')
	continue;
      std::ifstream comm (std::string ("/proc/self/task/") + e->d_name
			  + "/comm");
      std::string name;
      std::getline (comm, name);
      if (name == "kiv worker")
	n++;
    }
  closedir (d);
  return n;
}

bool
wait_for_worker_count (int want)
{
  auto deadline = std::chrono::steady_clock::now () + bound;
  while (count_named_workers () != want)
    {
      if (std::chrono::steady_clock::now () > deadline)
	return false;
      std::this_thread::yield ();
    }
  return true;
}

} // namespace

/* Four tasks that can only finish together prove four workers run them
   at once; each sees its worker's name, signal mask and signal stack.  */
TEST (ThreadPoolTest, WorkersRunTasksInParallelWithTheirOwnSetup)
{
  thread_pool *pool = thread_pool::g_thread_pool;
  pool->set_thread_count (4);
  EXPECT_EQ (pool->thread_count (), 4u);

  rendezvous all (4);
  std::mutex m;
  std::set<std::thread::id> ids;
  std::vector<std::string> names;
  int blocked_ok = 0, altstack_ok = 0, met = 0;

  std::vector<std::future<void>> futures;
  for (int i = 0; i < 4; i++)
    futures.push_back (pool->post_task ([&] ()
      {
	bool together = all.arrive_and_wait ();
	char name[32] = "";
	pthread_getname_np (pthread_self (), name, sizeof name);
	sigset_t mask;
	pthread_sigmask (SIG_SETMASK, nullptr, &mask);
	bool blocked = true;
	for (int sig : { SIGINT, SIGCHLD, SIGALRM, SIGWINCH, SIGTERM })
	  blocked &= sigismember (&mask, sig) == 1;
	blocked &= sigismember (&mask, SIGSEGV) == 0;
	stack_t ss;
	sigaltstack (nullptr, &ss);
	std::lock_guard<std::mutex> lock (m);
	ids.insert (std::this_thread::get_id ());
	names.push_back (name);
	met += together;
	blocked_ok += blocked;
	altstack_ok += (ss.ss_flags & SS_DISABLE) == 0 && ss.ss_size == 0x8800;
      }));
  for (auto &f : futures)
    ASSERT_EQ (f.wait_for (bound), std::future_status::ready);

  EXPECT_EQ (met, 4);
  EXPECT_EQ (ids.size (), 4u);
  EXPECT_EQ (ids.count (std::this_thread::get_id ()), 0u);
  for (const auto &n : names)
    EXPECT_EQ (n, "kiv worker");
  EXPECT_EQ (blocked_ok, 4);
  EXPECT_EQ (altstack_ok, 4);

  /* The caller's own mask is as it was.  */
  sigset_t mine;
  pthread_sigmask (SIG_SETMASK, nullptr, &mine);
  EXPECT_EQ (sigismember (&mine, SIGINT), 0);
}

TEST (ThreadPoolTest, ExceptionsTravelInTheFuture)
{
  thread_pool *pool = thread_pool::g_thread_pool;
  pool->set_thread_count (2);
  auto f = pool->post_task ([] () { throw std::runtime_error ("boom"); });
  ASSERT_EQ (f.wait_for (bound), std::future_status::ready);
  EXPECT_THROW (f.get (), std::runtime_error);

  pool->set_thread_count (0);
  auto g = pool->post_task ([] () { throw_error (ERROR_GENERIC, "inline"); });
  EXPECT_THROW (g.get (), kiv_exception_error);
}

TEST (ThreadPoolTest, WithoutWorkersTasksRunOnTheCaller)
{
  thread_pool *pool = thread_pool::g_thread_pool;
  pool->set_thread_count (0);
  EXPECT_EQ (pool->thread_count (), 0u);
  std::thread::id ran_on;
  auto f = pool->post_task ([&ran_on] ()
    {
      ran_on = std::this_thread::get_id ();
    });
  EXPECT_EQ (f.wait_for (std::chrono::seconds (0)),
	     std::future_status::ready);
  EXPECT_EQ (ran_on, std::this_thread::get_id ());
}

/* Shrinking queues stop requests behind the tasks already queued: those
   tasks still run, and the surplus workers end.  */
TEST (ThreadPoolTest, ShrinkingEndsSurplusWorkersAfterQueuedTasks)
{
  thread_pool *pool = thread_pool::g_thread_pool;
  pool->set_thread_count (0);
  ASSERT_TRUE (wait_for_worker_count (0));

  pool->set_thread_count (4);
  ASSERT_TRUE (wait_for_worker_count (4));

  /* Hold every worker so the next tasks stay queued before the stop
     requests.  */
  std::mutex gate;
  gate.lock ();
  rendezvous held (5);
  std::vector<std::future<void>> futures;
  for (int i = 0; i < 4; i++)
    futures.push_back (pool->post_task ([&] ()
      {
	held.arrive_and_wait ();
	std::lock_guard<std::mutex> lock (gate);
      }));
  ASSERT_TRUE (held.arrive_and_wait ());

  std::atomic<int> later { 0 };
  for (int i = 0; i < 8; i++)
    futures.push_back (pool->post_task ([&later] () { ++later; }));

  pool->set_thread_count (1);
  EXPECT_EQ (pool->thread_count (), 1u);
  pool->set_thread_count (1);	/* The same count again changes nothing.  */
  EXPECT_EQ (pool->thread_count (), 1u);
  gate.unlock ();

  for (auto &f : futures)
    ASSERT_EQ (f.wait_for (bound), std::future_status::ready);
  EXPECT_EQ (later.load (), 8);
  EXPECT_TRUE (wait_for_worker_count (1)) << count_named_workers ();

  /* The survivor still serves.  */
  auto f = pool->post_task ([] () {});
  EXPECT_EQ (f.wait_for (bound), std::future_status::ready);
}

/* Run in a fresh process, where the pool was never sized.  */
[[noreturn]] static void
post_before_sizing ()
{
  try
    {
      thread_pool::g_thread_pool->post_task ([] () {});
    }
  catch (const kiv_exception_quit &)
    {
      _exit (0);
    }
  _exit (1);
}

TEST (ThreadPoolDeathTest, PostingBeforeSizingIsAnInternalError)
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
  EXPECT_EXIT (post_before_sizing (), testing::ExitedWithCode (0),
	       "do_post_task: Assertion `m_sized_at_least_once' failed");
}

TEST (TaskGroupTest, EmptyGroupCompletesDuringStartOnTheCaller)
{
  thread_pool::g_thread_pool->set_thread_count (2);
  int done = 0;
  std::thread::id done_on;
  kiv::task_group g ([&] ()
    {
      ++done;
      done_on = std::this_thread::get_id ();
    });
  EXPECT_EQ (done, 0);
  g.start ();
  EXPECT_EQ (done, 1);
  EXPECT_EQ (done_on, std::this_thread::get_id ());
}

TEST (TaskGroupTest, UnstartedGroupNeverCompletes)
{
  int done = 0;
  {
    kiv::task_group g ([&done] () { ++done; });
    g.add_task ([] () {});
  }
  EXPECT_EQ (done, 0);
}

/* The completion runs once, after every task returned, on the worker
   that let go last.  */
TEST (TaskGroupTest, CompletionRunsOnceAfterAllTasks)
{
  thread_pool::g_thread_pool->set_thread_count (4);

  std::mutex m;
  std::condition_variable cv;
  std::atomic<int> finished { 0 };
  int done = 0, finished_at_done = -1;
  std::thread::id caller = std::this_thread::get_id (), done_on;

  /* Held until start has returned, so the last task to let go is
     surely a worker.  */
  std::promise<void> gate;
  std::shared_future<void> gate_open = gate.get_future ().share ();

  {
    kiv::task_group g ([&] ()
      {
	std::lock_guard<std::mutex> lock (m);
	++done;
	finished_at_done = finished.load ();
	done_on = std::this_thread::get_id ();
	cv.notify_all ();
      });
    for (int i = 0; i < 16; i++)
      g.add_task ([&finished, gate_open, i] ()
	{
	  if (i == 0)
	    gate_open.wait_for (bound);
	  if (i % 5 == 1)
	    throw std::runtime_error ("a task's failure is its own");
	  ++finished;
	});
    g.start ();
    EXPECT_THROW (g.start (), kiv_exception_quit);
    EXPECT_EQ (test_host_last_internal_message (),
	       "start: Assertion `m_task != nullptr' failed.");
    EXPECT_THROW (g.add_task ([] () {}), kiv_exception_quit);
    EXPECT_EQ (test_host_last_internal_message (),
	       "add_task: Assertion `m_task != nullptr' failed.");
  }
  EXPECT_EQ (done, 0);
  gate.set_value ();

  std::unique_lock<std::mutex> lock (m);
  ASSERT_TRUE (cv.wait_for (lock, bound, [&done] () { return done > 0; }));
  EXPECT_EQ (done, 1);
  EXPECT_EQ (finished_at_done, 13);
  EXPECT_NE (done_on, caller);
}
