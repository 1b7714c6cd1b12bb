/* The event loop over real pipes, timers and handlers.  */

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "kivsupport/async-event.h"
#include "kivsupport/common-exceptions.h"
#include "kivsupport/event-loop.h"
#include "tests/kivsupport-async/loop-fixture.h"

namespace {

typedef std::vector<std::string> event_log;

struct logged_source
{
  event_log *log;
  std::string name;
  int last_error = -1;
};

void
log_fd (int error, void *data)
{
  auto *src = static_cast<logged_source *> (data);
  src->last_error = error;
  src->log->push_back (src->name);
}

void
log_timer (void *data)
{
  auto *src = static_cast<logged_source *> (data);
  src->log->push_back (src->name);
}

async_signal_handler *usr1_handler;

void
on_sigusr1 (int)
{
  mark_async_signal_handler (usr1_handler);
}

/* Whether LOG (from index FROM) walks the cycle timer -> fd -> event.  */
bool
follows_rotation (const event_log &log, size_t from)
{
  static const std::string cycle[] = { "timer", "fd", "event" };
  for (size_t i = from; i + 1 < log.size (); i++)
    {
      int k = 0;
      while (k < 3 && cycle[k] != log[i])
	k++;
      if (k == 3 || log[i + 1] != cycle[(k + 1) % 3])
	return false;
    }
  return true;
}

void
run_in_fresh_process ()
{
  GTEST_FLAG_SET (death_test_style, "threadsafe");
}

} // namespace

/* Every kind of source is ready at once: the marked signal handler runs
   first and alone, then timers, descriptors and event handlers take
   turns, one source per call.  */
TEST (EventLoopTest, SignalHandlerFirstThenSourcesInRotation)
{
  settle_loop ();
  initialize_async_signal_handlers ();

  event_log log;
  logged_source sig { &log, "signal" }, fd { &log, "fd" },
    timer { &log, "timer" }, event { &log, "event" };

  test_pipe p;
  p.fill ();
  scoped_file_handler fh (p.read_fd (), log_fd, &fd, "always-readable");

  /* Overdue timers, more than the turns of the timer source.  */
  std::vector<int> timer_ids;
  for (int i = 0; i < 3; i++)
    timer_ids.push_back (create_timer (-1, log_timer, &timer));

  async_event_handler *eh
    = create_async_event_handler (log_timer, &event, "sticky");
  mark_async_event_handler (eh);

  usr1_handler = create_async_signal_handler (log_timer, &sig, "usr1");
  struct sigaction sa {}, old_sa;
  sa.sa_handler = on_sigusr1;
  sigemptyset (&sa.sa_mask);
  ASSERT_EQ (sigaction (SIGUSR1, &sa, &old_sa), 0);
  raise (SIGUSR1);
  EXPECT_EQ (async_signal_handler_is_marked (usr1_handler), 1);

  for (int i = 0; i < 7; i++)
    EXPECT_EQ (kiv_do_one_event (0), 1);

  ASSERT_EQ (log.size (), 7u);
  EXPECT_EQ (log[0], "signal");
  EXPECT_TRUE (follows_rotation (log, 1)) << testing::PrintToString (log);
  EXPECT_EQ (std::count (log.begin (), log.end (), "timer"), 2);
  EXPECT_EQ (async_signal_handler_is_marked (usr1_handler), 0);

  sigaction (SIGUSR1, &old_sa, nullptr);
  delete_async_signal_handler (&usr1_handler);
  EXPECT_EQ (usr1_handler, nullptr);
  delete_async_event_handler (&eh);
  for (int id : timer_ids)
    delete_timer (id);
}

/* A signal from another thread while the loop waits wakes the wait;
   the handler runs before anything else.  */
TEST (EventLoopTest, SignalWakesABlockedWait)
{
  initialize_async_signal_handlers ();
  settle_loop ();

  event_log log;
  logged_source sig { &log, "signal" }, quiet { &log, "quiet" };
  test_pipe p;
  scoped_file_handler fh (p.read_fd (), log_fd, &quiet, "quiet");
  usr1_handler = create_async_signal_handler (log_timer, &sig, "usr1");
  struct sigaction sa {}, old_sa;
  sa.sa_handler = on_sigusr1;
  sigemptyset (&sa.sa_mask);
  ASSERT_EQ (sigaction (SIGUSR1, &sa, &old_sa), 0);

  pthread_t main_thread = pthread_self ();
  auto start = std::chrono::steady_clock::now ();
  std::thread signaller ([main_thread] ()
    {
      pthread_kill (main_thread, SIGUSR1);
    });
  kiv_do_one_event (20000);
  signaller.join ();
  auto waited = std::chrono::steady_clock::now () - start;
  if (log.empty ())
    {
      /* The signal only interrupted the wait: the next turn runs it.  */
      EXPECT_EQ (kiv_do_one_event (0), 1);
    }

  EXPECT_LT (waited, std::chrono::seconds (10));
  EXPECT_EQ (log, (event_log { "signal" }));

  sigaction (SIGUSR1, &old_sa, nullptr);
  delete_async_signal_handler (&usr1_handler);
}

TEST (EventLoopTest, TimersFireInExpiryThenCreationOrderOnePerCall)
{
  settle_loop ();
  event_log log;
  logged_source a { &log, "a" }, b { &log, "b" }, c { &log, "c" },
    d { &log, "d" }, late { &log, "late" };

  int ida = create_timer (-1, log_timer, &a);
  int idb = create_timer (-1, log_timer, &b);
  int idd = create_timer (-1, log_timer, &d);
  int idc = create_timer (-20, log_timer, &c);
  int idlate = create_timer (60 * 60 * 1000, log_timer, &late);
  EXPECT_LT (ida, idb);
  EXPECT_LT (idb, idd);
  EXPECT_LT (idd, idc);

  delete_timer (idd);
  delete_timer (idd);		/* Unknown by now: ignored.  */

  EXPECT_EQ (kiv_do_one_event (0), 1);
  EXPECT_EQ (log, (event_log { "c" }));
  EXPECT_EQ (kiv_do_one_event (0), 1);
  EXPECT_EQ (kiv_do_one_event (0), 1);
  EXPECT_EQ (log, (event_log { "c", "a", "b" }));

  /* The timer an hour away is not due.  */
  EXPECT_EQ (kiv_do_one_event (0), 0);
  delete_timer (idlate);
  EXPECT_EQ (log.size (), 3u);
}

TEST (EventLoopTest, BoundedBlockingWaitTimesOutAndLeavesNoTimer)
{
  settle_loop ();
  event_log log;
  logged_source quiet { &log, "quiet" };
  test_pipe p;
  scoped_file_handler fh (p.read_fd (), log_fd, &quiet, "quiet");

  EXPECT_EQ (kiv_do_one_event (0), 0);

  auto start = std::chrono::steady_clock::now ();
  EXPECT_EQ (kiv_do_one_event (30), 0);
  auto waited = std::chrono::steady_clock::now () - start;
  EXPECT_GE (waited, std::chrono::milliseconds (25));
  EXPECT_LT (waited, std::chrono::seconds (5));

  /* The timer that bounded the wait is gone: nothing is due now.  */
  EXPECT_EQ (kiv_do_one_event (0), 0);
  EXPECT_TRUE (log.empty ());
}

TEST (EventLoopTest, BlockingWaitReturnsWhenAnotherThreadWrites)
{
  settle_loop ();
  event_log log;
  logged_source src { &log, "woken" };
  test_pipe p;
  scoped_file_handler fh (p.read_fd (), log_fd, &src, "woken");

  std::thread writer ([&p] () { p.fill (); });
  EXPECT_EQ (kiv_do_one_event (10000), 1);
  writer.join ();
  EXPECT_EQ (log, (event_log { "woken" }));
  EXPECT_EQ (src.last_error, 0);
}

TEST (EventLoopTest, TwoReadyDescriptorsAlternate)
{
  settle_loop ();
  event_log log;
  logged_source a { &log, "a" }, b { &log, "b" };
  test_pipe pa, pb;
  pa.fill ();
  pb.fill ();
  scoped_file_handler ha (pa.read_fd (), log_fd, &a, "a");
  scoped_file_handler hb (pb.read_fd (), log_fd, &b, "b");

  for (int i = 0; i < 6; i++)
    EXPECT_EQ (kiv_do_one_event (0), 1);
  ASSERT_EQ (log.size (), 6u);
  for (size_t i = 1; i < log.size (); i++)
    EXPECT_NE (log[i], log[i - 1]) << testing::PrintToString (log);
}

TEST (EventLoopTest, RegisteringAgainReplacesTheHandler)
{
  settle_loop ();
  event_log log;
  logged_source first { &log, "first" }, second { &log, "second" };
  test_pipe p;
  p.fill ();
  add_file_handler (p.read_fd (), log_fd, &first, "first");
  add_file_handler (p.read_fd (), log_fd, &second, "second");

  EXPECT_EQ (kiv_do_one_event (0), 1);
  EXPECT_EQ (log, (event_log { "second" }));

  /* One registration only: one deletion leaves nothing to serve.  */
  delete_file_handler (p.read_fd ());
  EXPECT_EQ (kiv_do_one_event (0), 0);
  delete_file_handler (p.read_fd ());	/* Unknown now: ignored.  */
}

TEST (EventLoopTest, HangUpIsNotAnErrorButAnInvalidDescriptorIs)
{
  settle_loop ();
  event_log log;
  logged_source hup { &log, "hup" }, nval { &log, "nval" };

  test_pipe p;
  p.close_write ();
  {
    scoped_file_handler fh (p.read_fd (), log_fd, &hup, "hup");
    EXPECT_EQ (kiv_do_one_event (0), 1);
    EXPECT_EQ (hup.last_error, 0);
  }

  /* Capturing opens descriptors: it must not reuse the closed one.  */
  testing::internal::CaptureStderr ();
  test_pipe q;
  int fd = dup (q.read_fd ());
  ASSERT_GE (fd, 0);
  add_file_handler (fd, log_fd, &nval, "nval");
  close (fd);
  EXPECT_EQ (kiv_do_one_event (0), 1);
  std::string err = testing::internal::GetCapturedStderr ();
  delete_file_handler (fd);
  EXPECT_EQ (nval.last_error, 1);
  EXPECT_NE (err.find ("Invalid or non-`poll'able fd " + std::to_string (fd)),
	     std::string::npos) << err;
  EXPECT_EQ (log, (event_log { "hup", "nval" }));

  /* The write end of a pipe nobody reads reports an error.  */
  logged_source perr { &log, "err" };
  test_pipe r;
  r.close_read ();
  testing::internal::CaptureStderr ();
  {
    scoped_file_handler fh (r.write_fd (), log_fd, &perr, "err");
    EXPECT_EQ (kiv_do_one_event (0), 1);
  }
  err = testing::internal::GetCapturedStderr ();
  EXPECT_EQ (perr.last_error, 1);
  EXPECT_NE (err.find ("Error detected on fd "
		       + std::to_string (r.write_fd ())),
	     std::string::npos) << err;
}

/* Run in a fresh process: with no descriptor registered a blocking call
   gives up at once, even with a timer pending.  */
[[noreturn]] static void
blocking_with_no_descriptor ()
{
  event_log log;
  logged_source t { &log, "t" };
  int id = create_timer (60 * 1000, log_timer, &t);
  int blocked = kiv_do_one_event (-1);
  int bounded = kiv_do_one_event (50);
  delete_timer (id);
  create_timer (-1, log_timer, &t);
  int nonblocking = kiv_do_one_event (0);
  _exit (blocked == -1 && bounded == -1 && nonblocking == 1
	 && log.size () == 1 ? 0 : 1);
}

TEST (EventLoopDeathTest, BlockingWithNoDescriptorReturnsAtOnce)
{
  run_in_fresh_process ();
  EXPECT_EXIT (blocking_with_no_descriptor (), testing::ExitedWithCode (0),
	       "");
}

/* Run in a fresh process: a descriptor that poll calls invalid moves the
   loop to select for good; the descriptors registered before keep being
   served.  */
[[noreturn]] static void
switch_to_select_mode ()
{
  event_log log;
  logged_source a { &log, "a" }, b { &log, "b" }, bad { &log, "bad" };
  test_pipe pa, pb;
  pa.fill ();
  pb.fill ();
  add_file_handler (pa.read_fd (), log_fd, &a, "a");

  int closed = dup (pa.read_fd ());
  close (closed);
  add_file_handler (closed, log_fd, &bad, "bad");
  delete_file_handler (closed);

  add_file_handler (pb.read_fd (), log_fd, &b, "b");
  bool ok = true;
  for (int i = 0; i < 4; i++)
    ok &= kiv_do_one_event (0) == 1;
  ok &= log.size () == 4;
  for (size_t i = 1; ok && i < log.size (); i++)
    ok &= log[i] != log[i - 1];
  if (!ok)
    fprintf (stderr, "rotation: %s\n", testing::PrintToString (log).c_str ());

  /* Deleting a handler, wherever the next search starts, keeps the
     other one served.  */
  delete_file_handler (pa.read_fd ());
  ok &= kiv_do_one_event (0) == 1 && log.back () == "b";
  ok &= kiv_do_one_event (0) == 1 && log.back () == "b";

  /* select's sets hold descriptors below FD_SETSIZE only.  */
  struct rlimit rl;
  if (getrlimit (RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur > 1500)
    {
      int high = dup2 (pb.read_fd (), 1500);
      try
	{
	  add_file_handler (high, log_fd, &bad, "high");
	  ok = false;
	}
      catch (const kiv_exception_error &)
	{
	}
      close (high);
    }
  delete_file_handler (pb.read_fd ());
  ok &= kiv_do_one_event (0) == 0;

  /* Urgent data on a TCP connection is an exception condition: the
     handler runs with the error flag after the warning.  */
  int listener = socket (AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  int client = socket (AF_INET, SOCK_STREAM, 0);
  if (bind (listener, (sockaddr *) &addr, sizeof addr) == 0
      && listen (listener, 1) == 0
      && getsockname (listener, (sockaddr *) &addr, &len) == 0
      && connect (client, (sockaddr *) &addr, sizeof addr) == 0)
    {
      int server = accept (listener, nullptr, nullptr);
      logged_source urgent { &log, "urgent" };
      add_file_handler (server, log_fd, &urgent, "urgent");
      ok &= send (client, "!", 1, MSG_OOB) == 1;
      bool served = false;
      for (int i = 0; i < 100 && !served; i++)
	served = kiv_do_one_event (100) == 1;
      ok &= served && urgent.last_error == 1;
      if (urgent.last_error != 1)
	fprintf (stderr, "urgent error flag %d\n", urgent.last_error);
      delete_file_handler (server);
      close (server);
    }
  else
    fprintf (stderr, "no loopback TCP; urgent data not tried\n");
  close (client);
  close (listener);
  _exit (ok ? 0 : 1);
}

TEST (EventLoopDeathTest, InvalidDescriptorSwitchesToSelect)
{
  run_in_fresh_process ();
  EXPECT_EXIT (switch_to_select_mode (), testing::ExitedWithCode (0),
	       "Exception condition detected on fd");
}
