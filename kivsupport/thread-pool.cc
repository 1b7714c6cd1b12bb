/* The worker thread pool.  */

#include "kivsupport/thread-pool.h"

#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>

#include "kivsupport/errors.h"

namespace kiv {

/* Never destroyed: detached workers may still be waiting on its queue
   while the program exits.  */
thread_pool *const thread_pool::g_thread_pool = new thread_pool ();

namespace {

/* Signals meant for the main thread; workers never take them.  */
const int worker_blocked_signals[]
  = { SIGINT, SIGCHLD, SIGALRM, SIGWINCH, SIGTERM };

/* Large enough for the fatal-signal handler's own frames.  */
const size_t worker_altstack_size = 0x8800;

/* Blocks the signals of the main thread for its lifetime, so that threads
   started meanwhile inherit the blocked mask.  */
class scoped_block_main_thread_signals
{
public:
  scoped_block_main_thread_signals ()
  {
    sigset_t blocked;
    sigemptyset (&blocked);
    for (int sig : worker_blocked_signals)
      sigaddset (&blocked, sig);
    pthread_sigmask (SIG_BLOCK, &blocked, &m_old);
  }

  ~scoped_block_main_thread_signals ()
  {
    pthread_sigmask (SIG_SETMASK, &m_old, nullptr);
  }

private:
  sigset_t m_old;
};

/* Gives the calling thread an alternate signal stack of its own, so a
   fatal signal on a worker can still be reported.  */
class scoped_alternate_signal_stack
{
public:
  scoped_alternate_signal_stack ()
  {
    m_stack = xmalloc (worker_altstack_size);
    stack_t stack {};
    stack.ss_sp = m_stack;
    stack.ss_size = worker_altstack_size;
    stack.ss_flags = 0;
    m_installed = sigaltstack (&stack, &m_old) == 0;
  }

  ~scoped_alternate_signal_stack ()
  {
    if (m_installed)
      sigaltstack (&m_old, nullptr);
    rpl_free (m_stack);
  }

  scoped_alternate_signal_stack (const scoped_alternate_signal_stack &)
    = delete;
  scoped_alternate_signal_stack &
  operator= (const scoped_alternate_signal_stack &) = delete;

private:
  void *m_stack;
  stack_t m_old {};
  bool m_installed;
};

} // namespace

void
thread_pool::set_thread_count (size_t n)
{
  std::lock_guard<std::mutex> guard (m_tasks_mutex);
  m_sized_at_least_once = true;

  size_t new_count = n;
  if (n > m_thread_count)
    {
      scoped_block_main_thread_signals blocker;
      for (size_t i = m_thread_count; i < n; ++i)
	{
	  try
	    {
	      std::thread thread (&thread_pool::thread_function, this);
	      thread.detach ();
	    }
	  catch (const std::system_error &)
	    {
	      /* Make do with the workers that did start.  */
	      new_count = i;
	      break;
	    }
	}
    }
  else if (n < m_thread_count)
    {
      for (size_t i = n; i < m_thread_count; ++i)
	m_tasks.emplace_back ();
      m_tasks_cv.notify_all ();
    }

  m_thread_count = new_count;
}

size_t
thread_pool::thread_count ()
{
  std::lock_guard<std::mutex> guard (m_tasks_mutex);
  return m_thread_count;
}

std::future<void>
thread_pool::post_task (std::function<void ()> &&func)
{
  std::packaged_task<void ()> task (std::move (func));
  std::future<void> result = task.get_future ();
  do_post_task (std::move (task));
  return result;
}

void
thread_pool::do_post_task (std::packaged_task<void ()> &&task)
{
  bool run_here;
  {
    std::lock_guard<std::mutex> guard (m_tasks_mutex);
    kiv_assert (m_sized_at_least_once);
    run_here = m_thread_count == 0;
    if (!run_here)
      {
	m_tasks.emplace_back (std::move (task));
	m_tasks_cv.notify_one ();
      }
  }

  if (run_here)
    task ();
}

void
thread_pool::thread_function ()
{
  pthread_setname_np (pthread_self (), "kiv worker");
  scoped_alternate_signal_stack signal_stack;

  for (;;)
    {
      std::optional<std::packaged_task<void ()>> t;
      {
	std::unique_lock<std::mutex> guard (m_tasks_mutex);
	m_tasks_cv.wait (guard, [this] () { return !m_tasks.empty (); });
	t = std::move (m_tasks.front ());
	m_tasks.pop_front ();
      }

      if (!t.has_value ())
	break;

      (*t) ();
    }
}

} // namespace kiv
