/* The entry point of zorkiv, the kernel-dump debugger.  */

#include <cstdlib>
#include <cstring>
#include <vector>

#include "debugger/top/main.h"
#include "debugger/top/zorkiv-args.h"
#include "kivsupport/errors.h"
#include "kivsupport/run-on-main-thread.h"

int
main (int argc, char **argv)
{
  zorkiv_host host;
  host.crash_dir_env = getenv ("ZORKIV_CRASH_DIR");
  /* The booted kernel; FreeBSD's loader installs it here.  */
  host.boot_file = "/boot/kernel/kernel";

  zorkiv_request request = zorkiv_build_request (argc, argv, host);
  if (request.exit_status != 0)
    return request.exit_status;

  /* The strings live until the process ends.  */
  std::vector<char *> new_argv;
  for (const std::string &arg : request.argv)
    new_argv.push_back (strdup (arg.c_str ()));
  new_argv.push_back (nullptr);

  kiv_assert (is_main_thread ());

  captured_main_args args { (int) request.argv.size (), new_argv.data (),
			    "console" };
  return kiv_main (&args);
}
