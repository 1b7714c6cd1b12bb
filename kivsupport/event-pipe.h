/* A self-pipe that a signal handler marks to make a descriptor of the
   event loop readable.  Created closed; opened by its owner while it runs
   asynchronously.  */

#ifndef KIVSUPPORT_EVENT_PIPE_H
#define KIVSUPPORT_EVENT_PIPE_H

class event_pipe
{
public:
  event_pipe () = default;
  ~event_pipe ();

  event_pipe (const event_pipe &) = delete;
  event_pipe &operator= (const event_pipe &) = delete;

  /* Create the pipe, close-on-exec and non-blocking at both ends.  False
     when it is already open or cannot be created.  */
  bool open_pipe ();

  /* Close both ends.  */
  void close_pipe ();

  /* Empty the pipe.  */
  void flush ();

  /* Leave exactly one byte in the pipe.  Async-signal-safe.  */
  void mark ();

  /* The read end, to register with the event loop.  */
  int event_fd () const { return m_fds[0]; }

  bool is_open () const { return m_fds[0] != -1; }

private:
  int m_fds[2] = { -1, -1 };
};

#endif /* KIVSUPPORT_EVENT_PIPE_H */
