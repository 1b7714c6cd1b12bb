/* The event pipe.  */

#include "kivsupport/event-pipe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "kivsupport/filestuff.h"

event_pipe::~event_pipe ()
{
  if (is_open ())
    close_pipe ();
}

bool
event_pipe::open_pipe ()
{
  if (is_open ())
    return false;

  if (kiv_pipe_cloexec (m_fds) == -1)
    {
      m_fds[0] = m_fds[1] = -1;
      return false;
    }

  if (fcntl (m_fds[0], F_SETFL, O_NONBLOCK) == -1
      || fcntl (m_fds[1], F_SETFL, O_NONBLOCK) == -1)
    {
      close_pipe ();
      return false;
    }

  return true;
}

void
event_pipe::close_pipe ()
{
  if (m_fds[0] != -1)
    close (m_fds[0]);
  if (m_fds[1] != -1)
    close (m_fds[1]);
  m_fds[0] = m_fds[1] = -1;
}

void
event_pipe::flush ()
{
  int saved_errno = errno;
  char c;
  for (;;)
    {
      ssize_t r = read (m_fds[0], &c, 1);
      if (r == 1 || (r < 0 && errno == EINTR))
	continue;
      break;
    }
  errno = saved_errno;
}

void
event_pipe::mark ()
{
  int saved_errno = errno;
  flush ();
  ssize_t r;
  do
    r = write (m_fds[1], "+", 1);
  while (r < 0 && errno == EINTR);
  errno = saved_errno;
}
