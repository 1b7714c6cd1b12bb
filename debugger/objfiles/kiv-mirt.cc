/* The debugger's use of the object-file library.  */

#include "debugger/objfiles/kiv-mirt.h"

#include <mutex>

#include "kivsupport/errors.h"
#include "mirt/error.h"

/* One lock for all calls into the library, which keeps global state;
   recursive because the library calls back into the debugger.  */
static std::recursive_mutex mirt_lock;

static bool
lock_mirt (void *)
{
  mirt_lock.lock ();
  return true;
}

static bool
unlock_mirt (void *)
{
  mirt_lock.unlock ();
  return true;
}

void
kiv_mirt_init ()
{
  if (mirt_init () != MIRT_INIT_MAGIC)
    error ("fatal error: libmirt ABI mismatch");

  if (!mirt_thread_init (lock_mirt, unlock_mirt, nullptr))
    internal_error ("could not initialise the object-file library's "
		    "locking");
}
