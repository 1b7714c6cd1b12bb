/* A thin wrapper over dynamic loading.  */

#ifndef KIVSUPPORT_KIV_DLFCN_H
#define KIVSUPPORT_KIV_DLFCN_H

#include <memory>

struct dlclose_deleter
{
  void operator() (void *handle) const;
};

typedef std::unique_ptr<void, dlclose_deleter> kiv_dlhandle_up;

/* Load FILENAME with immediate binding; raises "Could not load %s: %s".  */
extern kiv_dlhandle_up kiv_dlopen (const char *filename);

/* The address of SYMBOL in HANDLE, or null.  */
extern void *kiv_dlsym (const kiv_dlhandle_up &handle, const char *symbol);

/* Whether dynamic loading works on this host.  */
extern bool is_dl_available ();

#endif /* KIVSUPPORT_KIV_DLFCN_H */
