/* The signal mask and dispositions the debugger inherited, saved at
   start-up and put back in each child before it executes the program to
   debug, so that the debugger's own handlers do not leak into it.  */

#ifndef KIVSUPPORT_SIGNALS_STATE_SAVE_RESTORE_H
#define KIVSUPPORT_SIGNALS_STATE_SAVE_RESTORE_H

/* Record the current state.  Unless QUIET, warn on the standard error
   stream about handlers installed before the program started.  Call
   before installing any handler.  */
extern void save_original_signals_state (bool quiet);

/* Reinstate the recorded dispositions and mask.  */
extern void restore_original_signals_state ();

#endif /* KIVSUPPORT_SIGNALS_STATE_SAVE_RESTORE_H */
