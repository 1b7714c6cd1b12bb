/* Waiting for child processes, and reading from descriptors that give
   less than asked.  */

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "kivsupport/errors.h"
#include "debugger/top/utils.h"

int
myread (int desc, char *addr, int len)
{
  int orglen = len;
  while (len > 0)
    {
      int val = read (desc, addr, len);
      if (val < 0)
	return val;
      if (val == 0)
	return orglen - len;
      len -= val;
      addr += val;
    }
  return orglen;
}

static void
sigalrm_handler (int)
{
}

int
wait_to_die_with_timeout (int pid, int *status, int timeout)
{
  kiv_assert (pid > 0);
  kiv_assert (timeout >= 0);

  int waitpid_result;
  if (timeout == 0)
    waitpid_result = waitpid (pid, status, WNOHANG);
  else
    {
      struct sigaction sa, old_sa;
      sa.sa_handler = sigalrm_handler;
      sigemptyset (&sa.sa_mask);
      sa.sa_flags = 0;
      sigaction (SIGALRM, &sa, &old_sa);

      alarm (timeout);
      waitpid_result = waitpid (pid, status, 0);
      alarm (0);

      sigaction (SIGALRM, &old_sa, nullptr);
    }

  return waitpid_result == pid ? pid : -1;
}
