/* Functions that run once when the debugger shuts down.  */

#ifndef KIVSUPPORT_CLEANUPS_H
#define KIVSUPPORT_CLEANUPS_H

#include <functional>

/* Register FUNC to run at shut-down, after those registered before it.  */
extern void add_final_cleanup (std::function<void ()> &&func);

/* Run every registered function, first registered first, then forget
   them all.  An exception from one of them propagates and leaves the list
   as it was.  */
extern void do_final_cleanups ();

#endif /* KIVSUPPORT_CLEANUPS_H */
