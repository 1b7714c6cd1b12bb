/* Functions that run once at shut-down.  */

#include "kivsupport/cleanups.h"

#include <vector>

/* Heap-allocated and never freed by a static destructor, so that a
   clean-up registered or run during process exit still finds the list.  */
static std::vector<std::function<void ()>> &
final_cleanups ()
{
  static auto *cleanups = new std::vector<std::function<void ()>>;
  return *cleanups;
}

void
add_final_cleanup (std::function<void ()> &&func)
{
  final_cleanups ().emplace_back (std::move (func));
}

void
do_final_cleanups ()
{
  std::vector<std::function<void ()>> &cleanups = final_cleanups ();

  /* By index: a clean-up may register another, which then runs too.  */
  for (size_t i = 0; i < cleanups.size (); i++)
    cleanups[i] ();

  cleanups.clear ();
}
