/* Dynamic loading.  */

#include "kivsupport/kiv-dlfcn.h"

#include <dlfcn.h>

#include "kivsupport/errors.h"

void
dlclose_deleter::operator() (void *handle) const
{
  dlclose (handle);
}

kiv_dlhandle_up
kiv_dlopen (const char *filename)
{
  void *result = dlopen (filename, RTLD_NOW);
  if (result == nullptr)
    {
      const char *msg = dlerror ();
      error ("Could not load %s: %s", filename,
	     msg != nullptr ? msg : "unknown error");
    }

  return kiv_dlhandle_up (result);
}

void *
kiv_dlsym (const kiv_dlhandle_up &handle, const char *symbol)
{
  return dlsym (handle.get (), symbol);
}

bool
is_dl_available ()
{
  return true;
}
