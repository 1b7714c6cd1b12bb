/* The signal state inherited at start-up.  */

#include "kivsupport/signals-state-save-restore.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "kivsupport/errors.h"

namespace
{

/* The classic signals; real-time signals are left alone.  */
constexpr int last_saved_signal = 31;

sigset_t original_signal_mask;
struct sigaction original_actions[last_saved_signal + 1];

}

void
save_original_signals_state (bool quiet)
{
  if (sigprocmask (SIG_BLOCK, nullptr, &original_signal_mask) == -1)
    perror_with_name ("sigprocmask");

  bool found_preinstalled = false;

  for (int i = 1; i <= last_saved_signal; i++)
    {
      struct sigaction *oldact = &original_actions[i];

      if (sigaction (i, nullptr, oldact) < 0)
	{
	  if (errno == EINVAL)
	    continue;
	  perror_with_name ("sigaction");
	}

      bool custom = ((oldact->sa_flags & SA_SIGINFO) != 0
		     || (oldact->sa_handler != SIG_DFL
			 && oldact->sa_handler != SIG_IGN));
      if (custom && !quiet)
	{
	  fprintf (stderr, "warning: Found custom handler for signal %d "
		   "(%s) preinstalled.\n", i, strsignal (i));
	  found_preinstalled = true;
	}
    }

  if (found_preinstalled)
    fprintf (stderr,
	     "Some signal dispositions inherited from the environment "
	     "(SIG_DFL/SIG_IGN)\n"
	     "won't be propagated to spawned programs.\n");
}

void
restore_original_signals_state ()
{
  for (int i = 1; i <= last_saved_signal; i++)
    if (sigaction (i, &original_actions[i], nullptr) < 0)
      {
	if (errno == EINVAL)
	  continue;
	perror_with_name ("sigaction");
      }

  if (sigprocmask (SIG_SETMASK, &original_signal_mask, nullptr) == -1)
    perror_with_name ("sigprocmask");
}
