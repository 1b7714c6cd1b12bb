/* The kernel-dump front end's options, and the argument vector it hands
   to the main routine.  */

#ifndef DEBUGGER_TOP_ZORKIV_ARGS_H
#define DEBUGGER_TOP_ZORKIV_ARGS_H

#include <string>
#include <vector>

/* What zorkiv's command line asks for.  */
struct zorkiv_request
{
  /* The argument vector for kiv_main, without the final null pointer.  */
  std::vector<std::string> argv;
  /* 0 to go on; otherwise the process ends with this status.  */
  int exit_status = 0;
};

/* Where to look for things the host decides: the crash directory
   (ZORKIV_CRASH_DIR, or null) and the booted kernel.  */
struct zorkiv_host
{
  const char *crash_dir_env;
  std::string boot_file;
};

/* Reads zorkiv's options and operands and builds the new argument
   vector.  Complaints go to standard error with the program's name.  */
extern zorkiv_request zorkiv_build_request (int argc, char **argv,
					    const zorkiv_host &host);

/* Read by the kernel-dump target: 0 means show the unread part of the
   kernel message buffer when a dump opens.  */
extern int zorkiv_quiet;

#endif /* DEBUGGER_TOP_ZORKIV_ARGS_H */
