/* The entry point of kiv, the general debugger.  */

#include <cstring>
#include <libgen.h>
#include <string>

#include "debugger/top/main.h"
#include "kivsupport/errors.h"
#include "kivsupport/run-on-main-thread.h"

int
main (int argc, char **argv)
{
  kiv_assert (is_main_thread ());

  /* basename may modify its argument.  */
  std::string arg0 = argv[0];
  const char *base = basename (&arg0[0]);

  const char *interp;
  if (strncmp (base, "oculon", 6) == 0)
    interp = "oculon";
  else if (strncmp (base, "kivtui", 6) == 0)
    interp = "tui";
  else
    interp = "console";

  captured_main_args args { argc, argv, interp };
  return kiv_main (&args);
}
