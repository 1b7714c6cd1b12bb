/* The process-wide pool of detached worker threads.  Tasks wait in one
   queue; each gets a future that carries its completion or exception.
   With no workers, a task runs on the thread that posts it.  */

#ifndef KIVSUPPORT_THREAD_POOL_H
#define KIVSUPPORT_THREAD_POOL_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

namespace kiv {

class thread_pool
{
public:
  /* The one pool, created empty and kept for the whole run.  */
  static thread_pool *const g_thread_pool;

  thread_pool (const thread_pool &) = delete;
  thread_pool &operator= (const thread_pool &) = delete;

  /* Grow or shrink the pool to N workers.  Shrinking does not wait:
     surplus workers end once they reach their stop requests, after the
     tasks queued before those.  Must be called before the first task is
     posted.  */
  void set_thread_count (size_t n);

  size_t thread_count ();

  /* Run FUNC on a worker, or at once on the caller when the pool has no
     workers.  */
  std::future<void> post_task (std::function<void ()> &&func);

private:
  thread_pool () = default;

  void thread_function ();
  void do_post_task (std::packaged_task<void ()> &&task);

  size_t m_thread_count = 0;

  /* An empty entry asks one worker to end.  */
  std::deque<std::optional<std::packaged_task<void ()>>> m_tasks;
  std::condition_variable m_tasks_cv;
  std::mutex m_tasks_mutex;
  bool m_sized_at_least_once = false;
};

} // namespace kiv

#endif /* KIVSUPPORT_THREAD_POOL_H */
