/* The main-thread queue.  */

#include "kivsupport/run-on-main-thread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "kivsupport/cleanups.h"
#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/serial-event.h"

namespace {

std::mutex runnable_mutex;
std::vector<std::function<void ()>> runnables;

/* Set whenever the queue is not empty; its descriptor wakes the loop.  */
serial_event *runnable_event;

std::thread::id main_thread_id;
bool main_thread_id_initialized = false;

void
run_events (int, void *)
{
  std::vector<std::function<void ()>> local;

  {
    std::lock_guard<std::mutex> lock (runnable_mutex);
    serial_event_clear (runnable_event);
    std::swap (local, runnables);
  }

  for (auto &item : local)
    {
      try
	{
	  item ();
	}
      catch (...)
	{
	  /* Nobody is there to hear about it: whoever queued the work has
	     moved on.  */
	}
    }
}

} // namespace

void
run_on_main_thread (std::function<void ()> &&func)
{
  std::lock_guard<std::mutex> lock (runnable_mutex);
  runnables.push_back (std::move (func));
  if (runnable_event != nullptr)
    serial_event_set (runnable_event);
}

bool
is_main_thread ()
{
  if (!main_thread_id_initialized)
    {
      main_thread_id = std::this_thread::get_id ();
      main_thread_id_initialized = true;
    }
  return std::this_thread::get_id () == main_thread_id;
}

void
_initialize_run_on_main_thread ()
{
  kiv_assert (main_thread_id_initialized);
  kiv_assert (is_main_thread ());

  {
    std::lock_guard<std::mutex> lock (runnable_mutex);
    if (runnable_event != nullptr)
      return;
    runnable_event = make_serial_event ();
    /* Work queued before the loop knew about the queue still runs.  */
    if (!runnables.empty ())
      serial_event_set (runnable_event);
  }
  add_file_handler (serial_event_fd (runnable_event), run_events, nullptr,
		    "run-on-main-thread", false);

  add_final_cleanup ([] ()
    {
      std::lock_guard<std::mutex> lock (runnable_mutex);
      runnables.clear ();
    });
}
