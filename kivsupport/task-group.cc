/* Task groups.  */

#include "kivsupport/task-group.h"

#include <vector>

#include "kivsupport/errors.h"
#include "kivsupport/thread-pool.h"

namespace kiv {

class task_group::impl : public std::enable_shared_from_this<task_group::impl>
{
public:
  explicit impl (std::function<void ()> &&done)
    : m_done (std::move (done))
  {}

  impl (const impl &) = delete;
  impl &operator= (const impl &) = delete;

  /* The last reference to go was held by the last task to finish.  */
  ~impl ()
  {
    if (m_started)
      m_done ();
  }

  void start ()
  {
    std::shared_ptr<impl> self = shared_from_this ();
    m_started = true;
    for (size_t i = 0; i < m_tasks.size (); ++i)
      thread_pool::g_thread_pool->post_task ([self, i] ()
	{
	  self->m_tasks[i] ();
	});
  }

  bool m_started = false;
  std::vector<std::function<void ()>> m_tasks;
  std::function<void ()> m_done;
};

task_group::task_group (std::function<void ()> &&done)
  : m_task (new impl (std::move (done)))
{
}

void
task_group::add_task (std::function<void ()> &&task)
{
  kiv_assert (m_task != nullptr);
  m_task->m_tasks.push_back (std::move (task));
}

void
task_group::start ()
{
  kiv_assert (m_task != nullptr);
  m_task->start ();
  m_task.reset ();
}

} // namespace kiv
