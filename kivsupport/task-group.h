/* A set of tasks run on the worker pool, with a completion function
   called once every task has finished and been released.  */

#ifndef KIVSUPPORT_TASK_GROUP_H
#define KIVSUPPORT_TASK_GROUP_H

#include <functional>
#include <memory>

namespace kiv {

class task_group
{
public:
  /* DONE runs once after all tasks, on the worker that finished last (or
     on the caller of start when nothing ran on a worker).  A group that
     is never started never calls it.  */
  explicit task_group (std::function<void ()> &&done);

  task_group (const task_group &) = delete;
  task_group &operator= (const task_group &) = delete;

  /* Add a task; only before start.  Exceptions a task throws are
     discarded, so a task catches what it wants reported.  */
  void add_task (std::function<void ()> &&task);

  /* Post every task to the pool and let go of the group.  */
  void start ();

private:
  class impl;
  std::shared_ptr<impl> m_task;
};

} // namespace kiv

#endif /* KIVSUPPORT_TASK_GROUP_H */
