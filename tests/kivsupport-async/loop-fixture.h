/* Helpers shared by the event-loop tests: real pipes, and a bounded way
   of turning the loop until something has happened.  */

#ifndef TESTS_KIVSUPPORT_ASYNC_LOOP_FIXTURE_H
#define TESTS_KIVSUPPORT_ASYNC_LOOP_FIXTURE_H

#include <chrono>
#include <functional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kivsupport/event-loop.h"

/* A pipe whose ends are closed with the object.  */
struct test_pipe
{
  int fds[2] = { -1, -1 };

  test_pipe ()
  {
    EXPECT_EQ (pipe (fds), 0);
  }

  ~test_pipe ()
  {
    close_read ();
    close_write ();
  }

  int read_fd () const { return fds[0]; }
  int write_fd () const { return fds[1]; }

  void fill ()
  {
    EXPECT_EQ (write (fds[1], "x", 1), 1);
  }

  void close_read ()
  {
    if (fds[0] >= 0)
      close (fds[0]);
    fds[0] = -1;
  }

  void close_write ()
  {
    if (fds[1] >= 0)
      close (fds[1]);
    fds[1] = -1;
  }
};

/* Unregisters a descriptor from the loop when the test leaves.  */
struct scoped_file_handler
{
  int fd;

  scoped_file_handler (int fd_, handler_func *proc, void *data,
		       const char *name)
    : fd (fd_)
  {
    add_file_handler (fd, proc, data, name);
  }

  ~scoped_file_handler ()
  {
    delete_file_handler (fd);
  }
};

/* Serve whatever earlier work left ready (a wake-up descriptor still set,
   say), so that a test starts with a quiet loop.  */
inline void
settle_loop ()
{
  for (int i = 0; i < 100 && kiv_do_one_event (0) != 0; i++)
    ;
}

/* Turn the loop, each call waiting at most a second, until DONE holds;
   false when ten seconds pass first.  */
inline bool
run_loop_until (const std::function<bool ()> &done)
{
  auto deadline = std::chrono::steady_clock::now () + std::chrono::seconds (10);
  while (!done ())
    {
      if (std::chrono::steady_clock::now () > deadline)
	return false;
      kiv_do_one_event (1000);
    }
  return true;
}

#endif /* TESTS_KIVSUPPORT_ASYNC_LOOP_FIXTURE_H */
