/* The generated table of every source file's initialisation function.  */

#ifndef DEBUGGER_TOP_INIT_H
#define DEBUGGER_TOP_INIT_H

/* Calls every _initialize_* function of the debugger once, in table
   order, or backwards when KIV_REVERSE_INIT_FUNCTIONS is set.  */
extern void initialize_all_files ();

#endif /* DEBUGGER_TOP_INIT_H */
