/* The serial event: a self-pipe for waking the event loop.  */

#include "kivsupport/serial-event.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "kivsupport/errors.h"

struct serial_event
{
  int read_fd;
  int write_fd;
};

serial_event *
make_serial_event ()
{
  int fds[2];
  if (pipe2 (fds, O_CLOEXEC | O_NONBLOCK) != 0)
    perror_with_name ("pipe", 0);
  return new serial_event { fds[0], fds[1] };
}

void
delete_serial_event (serial_event *event)
{
  if (event == nullptr)
    return;
  close (event->read_fd);
  close (event->write_fd);
  delete event;
}

int
serial_event_fd (const serial_event *event)
{
  return event->read_fd;
}

void
serial_event_set (serial_event *event)
{
  /* Keep the caller's errno: this runs inside signal handlers.  A full
     pipe (EAGAIN) already means "set", so it is not an error.  */
  int saved_errno = errno;
  char c = '+';
  ssize_t r;
  do
    r = write (event->write_fd, &c, 1);
  while (r < 0 && errno == EINTR);
  errno = saved_errno;
}

void
serial_event_clear (serial_event *event)
{
  char buf[64];
  for (;;)
    {
      ssize_t r = read (event->read_fd, buf, sizeof buf);
      if (r > 0)
	continue;
      if (r < 0 && errno == EINTR)
	continue;
      break;
    }
}
