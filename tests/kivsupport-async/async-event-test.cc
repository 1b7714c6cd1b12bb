/* Asynchronous signal and event handlers, the event pipe and the serial
   event, with real descriptors.  */

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/async-event.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/event-pipe.h"
#include "kivsupport/serial-event.h"
#include "tests/kivsupport-async/loop-fixture.h"

namespace {

typedef std::vector<std::string> event_log;

struct logged
{
  event_log *log;
  std::string name;
  /* Handlers to mark while running, to show re-marking mid-walk.  */
  async_signal_handler *remark = nullptr;
  async_event_handler *self = nullptr;
  bool clear_self = false;
};

void
log_proc (void *data)
{
  auto *l = static_cast<logged *> (data);
  l->log->push_back (l->name);
  if (l->remark != nullptr)
    {
      mark_async_signal_handler (l->remark);
      l->remark = nullptr;
    }
  if (l->self != nullptr && l->clear_self)
    clear_async_event_handler (l->self);
}

bool
readable (int fd)
{
  pollfd p = { fd, POLLIN, 0 };
  return poll (&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

size_t
bytes_in (int fd)
{
  size_t n = 0;
  char c;
  while (read (fd, &c, 1) == 1)
    n++;
  return n;
}

} // namespace

TEST (AsyncSignalHandlerTest, MarkedHandlersRunInCreationOrderInOneCall)
{
  initialize_async_signal_handlers ();
  event_log log;
  logged a { &log, "a" }, b { &log, "b" }, c { &log, "c" };
  async_signal_handler *ha = create_async_signal_handler (log_proc, &a, "a");
  async_signal_handler *hb = create_async_signal_handler (log_proc, &b, "b");
  async_signal_handler *hc = create_async_signal_handler (log_proc, &c, "c");

  EXPECT_EQ (invoke_async_signal_handlers (), 0);

  /* Marked in reverse order; b marks a again while the walk is under
     way, and a runs a second time in the same call.  */
  b.remark = ha;
  mark_async_signal_handler (hc);
  mark_async_signal_handler (hb);
  mark_async_signal_handler (ha);
  EXPECT_EQ (async_signal_handler_is_marked (hb), 1);
  EXPECT_EQ (invoke_async_signal_handlers (), 1);
  EXPECT_EQ (log, (event_log { "a", "b", "a", "c" }));
  EXPECT_EQ (invoke_async_signal_handlers (), 0);

  mark_async_signal_handler (hb);
  clear_async_signal_handler (hb);
  EXPECT_EQ (async_signal_handler_is_marked (hb), 0);
  EXPECT_EQ (invoke_async_signal_handlers (), 0);

  delete_async_signal_handler (&hb);
  delete_async_signal_handler (&hc);
  delete_async_signal_handler (&ha);
  EXPECT_EQ (ha, nullptr);
}

/* Deleting the tail must move the tail back, or a later handler would be
   appended to freed memory and never run.  */
TEST (AsyncSignalHandlerTest, DeletingTheTailKeepsTheListWhole)
{
  event_log log;
  logged a { &log, "a" }, b { &log, "b" }, c { &log, "c" };
  async_signal_handler *ha = create_async_signal_handler (log_proc, &a, "a");
  async_signal_handler *hb = create_async_signal_handler (log_proc, &b, "b");
  delete_async_signal_handler (&hb);
  async_signal_handler *hc = create_async_signal_handler (log_proc, &c, "c");
  mark_async_signal_handler (hc);
  mark_async_signal_handler (ha);
  EXPECT_EQ (invoke_async_signal_handlers (), 1);
  EXPECT_EQ (log, (event_log { "a", "c" }));

  /* Emptying the list and starting again.  */
  delete_async_signal_handler (&ha);
  delete_async_signal_handler (&hc);
  async_signal_handler *hb2 = create_async_signal_handler (log_proc, &b, "b");
  mark_async_signal_handler (hb2);
  EXPECT_EQ (invoke_async_signal_handlers (), 1);
  EXPECT_EQ (log, (event_log { "a", "c", "b" }));
  delete_async_signal_handler (&hb2);
}

TEST (AsyncEventHandlerTest, HandlerRunsUntilItClearsItsMark)
{
  event_log log;
  logged sticky { &log, "sticky" }, once { &log, "once" };
  async_event_handler *hs
    = create_async_event_handler (log_proc, &sticky, "sticky");
  async_event_handler *ho
    = create_async_event_handler (log_proc, &once, "once");
  once.self = ho;
  once.clear_self = true;

  EXPECT_EQ (check_async_event_handlers (), 0);
  mark_async_event_handler (ho);
  EXPECT_TRUE (async_event_handler_marked (ho));
  EXPECT_EQ (check_async_event_handlers (), 1);
  EXPECT_EQ (check_async_event_handlers (), 0);

  /* One handler per call, the first marked in creation order; one that
     leaves its mark is served again.  */
  mark_async_event_handler (ho);
  mark_async_event_handler (hs);
  EXPECT_EQ (check_async_event_handlers (), 1);
  EXPECT_EQ (check_async_event_handlers (), 1);
  EXPECT_EQ (log, (event_log { "once", "sticky", "sticky" }));
  EXPECT_TRUE (async_event_handler_marked (hs));
  clear_async_event_handler (hs);
  EXPECT_FALSE (async_event_handler_marked (hs));

  /* Served by the loop as one of its sources.  */
  settle_loop ();
  mark_async_event_handler (ho);
  EXPECT_EQ (kiv_do_one_event (0), 1);
  EXPECT_EQ (log.back (), "once");
  EXPECT_EQ (kiv_do_one_event (0), 0);

  delete_async_event_handler (&hs);
  delete_async_event_handler (&ho);
  EXPECT_EQ (hs, nullptr);
}

TEST (EventPipeTest, MarkLeavesExactlyOneByte)
{
  event_pipe ep;
  EXPECT_FALSE (ep.is_open ());
  EXPECT_EQ (ep.event_fd (), -1);
  ASSERT_TRUE (ep.open_pipe ());
  int fd = ep.event_fd ();

  /* A second open keeps the descriptors.  */
  EXPECT_FALSE (ep.open_pipe ());
  EXPECT_EQ (ep.event_fd (), fd);

  EXPECT_NE (fcntl (fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE (fcntl (fd, F_GETFL) & O_NONBLOCK, 0);

  EXPECT_FALSE (readable (fd));
  ep.mark ();
  ep.mark ();
  ep.mark ();
  EXPECT_TRUE (readable (fd));
  EXPECT_EQ (bytes_in (fd), 1u);

  ep.mark ();
  ep.flush ();
  EXPECT_FALSE (readable (fd));

  ep.close_pipe ();
  EXPECT_FALSE (ep.is_open ());
  EXPECT_EQ (fcntl (fd, F_GETFD), -1);
  EXPECT_TRUE (ep.open_pipe ());
}

TEST (EventPipeTest, WakesTheLoopFromASignalHandlerStyleMark)
{
  event_pipe ep;
  ASSERT_TRUE (ep.open_pipe ());
  int calls = 0;
  add_file_handler (ep.event_fd (),
		    [] (int, void *data)
		    {
		      ++*static_cast<int *> (data);
		    },
		    &calls, "event-pipe");
  ep.mark ();
  EXPECT_EQ (kiv_do_one_event (10000), 1);
  EXPECT_EQ (calls, 1);
  delete_file_handler (ep.event_fd ());
}

TEST (SerialEventTest, SetUntilClearedThenQuiet)
{
  serial_event *ev = make_serial_event ();
  int fd = serial_event_fd (ev);
  EXPECT_NE (fcntl (fd, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE (fcntl (fd, F_GETFL) & O_NONBLOCK, 0);

  EXPECT_FALSE (readable (fd));
  serial_event_clear (ev);	/* Clearing an unset event does not block.  */
  for (int i = 0; i < 100; i++)
    serial_event_set (ev);
  EXPECT_TRUE (readable (fd));
  serial_event_clear (ev);
  EXPECT_FALSE (readable (fd));
  delete_serial_event (ev);
}

/* Debug output: the signal-safe marking line, and the loop's own lines,
   which leave user-interface descriptors out at level 1.  */
TEST (EventLoopDebugTest, LinesNameTheHandlers)
{
  settle_loop ();
  event_log log;
  logged a { &log, "a" };
  async_signal_handler *h = create_async_signal_handler (log_proc, &a,
							 "sig-name");
  int ui_pipe[2], other_pipe[2];
  ASSERT_EQ (pipe (ui_pipe), 0);
  ASSERT_EQ (pipe (other_pipe), 0);
  ASSERT_EQ (write (ui_pipe[1], "x", 1), 1);
  ASSERT_EQ (write (other_pipe[1], "x", 1), 1);
  auto quiet = [] (int, void *) {};
  add_file_handler (ui_pipe[0], quiet, nullptr, "ui-input", true);
  add_file_handler (other_pipe[0], quiet, nullptr, "target-events", false);

  debug_event_loop = 1;
  testing::internal::CaptureStderr ();
  mark_async_signal_handler (h);
  invoke_async_signal_handlers ();
  for (int i = 0; i < 4; i++)
    kiv_do_one_event (0);
  std::string out = testing::internal::GetCapturedStderr ();
  debug_event_loop = 0;

  EXPECT_NE (out.find ("[event-loop] mark_async_signal_handler: marking "
		       "async signal handler `sig-name`\n"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("[event-loop] invoke_async_signal_handlers: invoking "
		       "async signal handler `sig-name`\n"),
	     std::string::npos) << out;
  EXPECT_NE (out.find ("[event-loop] handle_file_event: invoking fd file "
		       "handler `target-events`\n"),
	     std::string::npos) << out;
  EXPECT_EQ (out.find ("ui-input"), std::string::npos) << out;

  delete_file_handler (ui_pipe[0]);
  delete_file_handler (other_pipe[0]);
  for (int fd : { ui_pipe[0], ui_pipe[1], other_pipe[0], other_pipe[1] })
    close (fd);
  delete_async_signal_handler (&h);
}
