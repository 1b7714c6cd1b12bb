/* Handing work from any thread to the main thread, which runs it from
   the event loop.  */

#ifndef KIVSUPPORT_RUN_ON_MAIN_THREAD_H
#define KIVSUPPORT_RUN_ON_MAIN_THREAD_H

#include <functional>

/* Queue FUNC to run on the main thread at the event loop's next turn.
   Any thread may call this.  Exceptions FUNC throws are discarded.  */
extern void run_on_main_thread (std::function<void ()> &&func);

/* Whether the caller is the main thread.  The first call ever records
   its caller as the main thread, so the program's entry calls it first.  */
extern bool is_main_thread ();

/* Start-up step: registers the queue's wake-up descriptor with the event
   loop.  Must run on the main thread.  */
extern void _initialize_run_on_main_thread ();

#endif /* KIVSUPPORT_RUN_ON_MAIN_THREAD_H */
