/* The quit flag.  Interrupts only set it; long computations test it at
   safe points.  */

#include "debugger/cli/quit-flag.h"

#include <atomic>

#include "debugger/cli/event-top.h"

/* Set from signal handlers, so lock-free.  */
static std::atomic<bool> quit_flag;

void
set_quit_flag ()
{
  quit_flag = true;
  quit_serial_event_set ();
}

bool
check_quit_flag ()
{
  bool was_set = quit_flag.exchange (false);
  if (was_set)
    quit_serial_event_clear ();
  return was_set;
}
