/* Asking before quitting, and quitting.  */

#include <cstdlib>

#include "debugger/cli/cli-cmds.h"
#include "debugger/cli/event-top.h"
#include "debugger/cli/history.h"
#include "debugger/top/observable.h"
#include "debugger/cli/quit-flag.h"
#include "debugger/top/standins.h"
#include "debugger/top/top.h"
#include "debugger/top/ui.h"
#include "debugger/top/utils.h"
#include "kivsupport/cleanups.h"
#include "kivsupport/errors.h"

int
quit_confirm ()
{
  /* Without live programs there is nothing to lose by quitting.  */
  if (!have_live_inferiors ())
    return 1;
  return query ("%s", "A debugging session is active.\n\nQuit anyway? ");
}

/* Runs FN, printing an error it throws instead of passing it on: every
   step of the shut-down runs, whatever the others did.  */
template<typename F>
static void
shutdown_step (F fn)
{
  try
    {
      fn ();
    }
  catch (const kiv_exception &ex)
    {
      exception_print (kiv_stderr, ex);
    }
}

void
quit_force (int *exit_arg, int from_tty)
{
  check_quit_flag ();
  sync_quit_force_run = false;

  int exit_code = 0;
  if (exit_arg != nullptr)
    exit_code = *exit_arg;
  else if (return_child_result)
    exit_code = return_child_result_value;

  shutdown_step ([&] () { kiv::observers::kiv_exiting.notify (exit_code); });

  {
    scoped_restore_current_ui restore;
    current_ui = main_ui;
    shutdown_step ([] () { kiv_disable_readline (); });
  }

  /* There are no programs to detach from or kill, and no targets to pop,
     until run control exists.  */

  shutdown_step ([] ()
    {
      bool any_interactive = false;
      for (ui *u : all_uis ())
	if (u->input_interactive_p ())
	  any_interactive = true;
      if (write_history_p && !history_filename.empty () && any_interactive)
	kiv_safe_append_history ();
    });

  shutdown_step ([] () { do_final_cleanups (); });

  kiv_flush (kiv_stdout);
  kiv_flush (kiv_stderr);
  exit (exit_code);
}

void
quit_cover ()
{
  confirm = false;
  quit_command (nullptr, 0);
}
