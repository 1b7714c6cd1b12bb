/* The event loop.  */

#include "kivsupport/event-loop.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/select.h>
#include <vector>

#include "kivsupport/async-event.h"
#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "kivsupport/host-services.h"

int debug_event_loop = 0;

namespace {

struct fd_handler
{
  int fd;
  int mask;
  handler_func *proc;
  void *client_data;
  std::string name;
  bool is_ui;
  int error;
  fd_handler *next;
};

struct notifier
{
  /* Newest registration first.  */
  fd_handler *first_file_handler = nullptr;

  /* Select mode: where the next search for a ready handler starts.  */
  fd_handler *next_file_handler = nullptr;

  /* Poll mode: one entry per descriptor, in registration order.  */
  std::vector<pollfd> poll_fds;
  int next_poll_fds_index = 0;

  /* Select mode: registered interests and the result of each wait.  */
  fd_set check_masks[3];
  fd_set ready_masks[3];

  /* Poll mode: entries in use; select mode: highest descriptor + 1.  */
  int num_fds = 0;

  bool use_poll = true;

  notifier ()
  {
    for (int i = 0; i < 3; i++)
      {
	FD_ZERO (&check_masks[i]);
	FD_ZERO (&ready_masks[i]);
      }
  }
};

notifier kiv_notifier;

struct loop_timer
{
  int64_t when;
  int id;
  timer_handler_func *proc;
  void *client_data;
  loop_timer *next;
};

loop_timer *first_timer = nullptr;
int timer_counter = 0;

/* 0 timers, 1 file descriptors, 2 asynchronous event handlers.  */
int event_source_head = 0;

const int select_conditions[3] = { MASK_READABLE, MASK_WRITABLE,
				   MASK_EXCEPTION };

int64_t
now_ns ()
{
  using namespace std::chrono;
  return duration_cast<nanoseconds> (steady_clock::now ().time_since_epoch ())
    .count ();
}

/* Nanoseconds until the first timer (never negative), or -1 when the
   queue is empty.  */
int64_t
time_to_first_timer ()
{
  if (first_timer == nullptr)
    return -1;
  int64_t remaining = first_timer->when - now_ns ();
  return remaining < 0 ? 0 : remaining;
}

fd_handler *
find_file_handler (int fd)
{
  for (fd_handler *h = kiv_notifier.first_file_handler; h != nullptr;
       h = h->next)
    if (h->fd == fd)
      return h;
  return nullptr;
}

void
check_select_fd (int fd)
{
  if (fd < 0 || fd >= FD_SETSIZE)
    error ("Descriptor %d cannot be watched: select handles descriptors "
	   "below %d only", fd, FD_SETSIZE);
}

void
enter_select_masks (int fd, int mask)
{
  for (int i = 0; i < 3; i++)
    {
      if (mask & select_conditions[i])
	FD_SET (fd, &kiv_notifier.check_masks[i]);
      else
	FD_CLR (fd, &kiv_notifier.check_masks[i]);
    }
  if (kiv_notifier.num_fds <= fd)
    kiv_notifier.num_fds = fd + 1;
}

/* A descriptor that poll cannot watch was registered: from now on the
   loop waits with select.  The handlers registered so far are carried
   over into the select masks, so they keep being served.  */
void
switch_to_select ()
{
  kiv_notifier.use_poll = false;
  kiv_notifier.poll_fds.clear ();
  kiv_notifier.next_poll_fds_index = 0;
  kiv_notifier.num_fds = 0;
  for (fd_handler *h = kiv_notifier.first_file_handler; h != nullptr;
       h = h->next)
    {
      h->mask = MASK_READABLE | MASK_EXCEPTION;
      if (h->fd >= 0 && h->fd < FD_SETSIZE)
	enter_select_masks (h->fd, h->mask);
      else
	warning ("Descriptor %d is no longer watched: select handles "
		 "descriptors below %d only", h->fd, FD_SETSIZE);
    }
}

void
handle_file_event (fd_handler *file_ptr, int ready_mask)
{
  int error_flag = 0;

  if (kiv_notifier.use_poll)
    {
      int interest = file_ptr->mask | POLLERR | POLLHUP | POLLNVAL;
      if (ready_mask & (POLLERR | POLLNVAL))
	{
	  if (ready_mask & POLLERR)
	    warning ("Error detected on fd %d", file_ptr->fd);
	  if (ready_mask & POLLNVAL)
	    warning ("Invalid or non-`poll'able fd %d", file_ptr->fd);
	  error_flag = 1;
	}
      if ((interest & ready_mask) == 0)
	return;
    }
  else
    {
      if (ready_mask & MASK_EXCEPTION)
	{
	  warning ("Exception condition detected on fd %d", file_ptr->fd);
	  error_flag = 1;
	}
      if ((file_ptr->mask & ready_mask) == 0)
	return;
    }

  file_ptr->error = error_flag;

  if (debug_event_loop == 2 || (debug_event_loop == 1 && !file_ptr->is_ui))
    debug_prefixed_printf ("event-loop", "handle_file_event",
			   "invoking fd file handler `%s`",
			   file_ptr->name.c_str ());

  file_ptr->proc (error_flag, file_ptr->client_data);
}

fd_handler *
get_next_file_handler_to_handle_and_advance (int *ready_mask)
{
  fd_handler *curr_next = kiv_notifier.next_file_handler;
  if (curr_next == nullptr)
    curr_next = kiv_notifier.first_file_handler;
  kiv_assert (curr_next != NULL);

  fd_handler *start = curr_next;
  fd_handler *curr = curr_next;
  do
    {
      fd_handler *succ = curr->next;
      if (succ == nullptr)
	succ = kiv_notifier.first_file_handler;
      kiv_notifier.next_file_handler = succ;

      int mask = 0;
      if (curr->fd >= 0 && curr->fd < FD_SETSIZE)
	for (int i = 0; i < 3; i++)
	  if (FD_ISSET (curr->fd, &kiv_notifier.ready_masks[i]))
	    mask |= select_conditions[i];
      if (mask != 0)
	{
	  *ready_mask = mask;
	  return curr;
	}
      curr = succ;
    }
  while (curr != start);

  return nullptr;
}

/* Wait for descriptors (at most until the first timer when BLOCK, not
   at all otherwise) and dispatch exactly one ready handler.  */
int
kiv_wait_for_event (bool block)
{
  flush_streams ();

  if (kiv_notifier.num_fds == 0)
    return -1;

  int64_t timeout_ns = block ? time_to_first_timer () : 0;
  int num_found;

  if (kiv_notifier.use_poll)
    {
      int timeout_ms;
      if (timeout_ns < 0)
	timeout_ms = -1;
      else
	{
	  /* Seconds and microseconds first, as select would see them, then
	     whole milliseconds.  */
	  int64_t secs = timeout_ns / 1000000000;
	  int64_t usecs = (timeout_ns % 1000000000) / 1000;
	  int64_t ms = secs * 1000 + usecs / 1000;
	  timeout_ms = ms > INT32_MAX ? INT32_MAX : (int) ms;
	}
      num_found = poll (kiv_notifier.poll_fds.data (),
			(nfds_t) kiv_notifier.num_fds, timeout_ms);
      if (num_found < 0)
	{
	  if (errno == EINTR)
	    return 0;
	  perror_with_name ("poll", 0);
	}
    }
  else
    {
      struct timeval tv, *tvp = nullptr;
      if (timeout_ns >= 0)
	{
	  tv.tv_sec = timeout_ns / 1000000000;
	  tv.tv_usec = (timeout_ns % 1000000000) / 1000;
	  tvp = &tv;
	}
      for (int i = 0; i < 3; i++)
	kiv_notifier.ready_masks[i] = kiv_notifier.check_masks[i];
      num_found = kiv_select (kiv_notifier.num_fds,
			      &kiv_notifier.ready_masks[0],
			      &kiv_notifier.ready_masks[1],
			      &kiv_notifier.ready_masks[2], tvp);
      if (num_found < 0)
	{
	  int saved = errno;
	  for (int i = 0; i < 3; i++)
	    FD_ZERO (&kiv_notifier.ready_masks[i]);
	  if (saved == EINTR)
	    return 0;
	  perror_with_name ("select", saved);
	}
    }

  if (num_found == 0)
    return 0;

  if (kiv_notifier.use_poll)
    {
      int num_fds = kiv_notifier.num_fds;
      int i = kiv_notifier.next_poll_fds_index;
      if (i >= num_fds)
	i = 0;
      int tried = 0;
      while (kiv_notifier.poll_fds[i].revents == 0)
	{
	  if (++tried == num_fds)
	    return 0;
	  i = (i + 1) % num_fds;
	}
      kiv_assert (i < kiv_notifier.num_fds);
      kiv_notifier.next_poll_fds_index = i + 1;

      fd_handler *file_ptr = find_file_handler (kiv_notifier.poll_fds[i].fd);
      kiv_assert (file_ptr != NULL);
      handle_file_event (file_ptr, kiv_notifier.poll_fds[i].revents);
    }
  else
    {
      int mask = 0;
      fd_handler *file_ptr
	= get_next_file_handler_to_handle_and_advance (&mask);
      if (file_ptr == nullptr)
	return 0;
      handle_file_event (file_ptr, mask);
    }
  return 1;
}

/* Serve the timer queue: run the first timer when it is overdue.  */
int
poll_timers ()
{
  if (first_timer != nullptr && first_timer->when < now_ns ())
    {
      loop_timer *t = first_timer;
      first_timer = t->next;
      timer_handler_func *proc = t->proc;
      void *client_data = t->client_data;
      delete t;
      proc (client_data);
      return 1;
    }
  return 0;
}

void
mark_fired (void *client_data)
{
  *static_cast<bool *> (client_data) = true;
}

} // namespace

int
kiv_do_one_event (int block)
{
  if (invoke_async_signal_handlers ())
    return 1;

  for (int tries = 0; tries < 3; tries++)
    {
      int res;
      switch (event_source_head)
	{
	case 0:
	  res = poll_timers ();
	  break;
	case 1:
	  res = kiv_wait_for_event (false) > 0;
	  break;
	case 2:
	  res = check_async_event_handlers ();
	  break;
	default:
	  internal_error_loc (__FILE__, __LINE__,
			      "unexpected event_source_head %d",
			      event_source_head);
	}

      /* A nested loop inside the source may have moved the head: advance
	 from wherever it is now.  */
      event_source_head = (event_source_head + 1) % 3;
      if (res > 0)
	return 1;
    }

  if (block == 0)
    return 0;

  bool fired = false;
  int timer_id = -1;
  if (block > 0)
    timer_id = create_timer (block, mark_fired, &fired);

  int res;
  try
    {
      res = kiv_wait_for_event (true);
    }
  catch (...)
    {
      if (timer_id > 0 && !fired)
	delete_timer (timer_id);
      throw;
    }
  if (timer_id > 0 && !fired)
    delete_timer (timer_id);
  return res;
}

void
add_file_handler (int fd, handler_func *proc, void *client_data,
		  std::string &&name, bool is_ui)
{
  if (kiv_notifier.use_poll)
    {
      pollfd probe = { fd, POLLIN, 0 };
      if (poll (&probe, 1, 0) == 1 && (probe.revents & POLLNVAL) != 0)
	switch_to_select ();
    }

  int mask = kiv_notifier.use_poll ? POLLIN : MASK_READABLE | MASK_EXCEPTION;

  fd_handler *file_ptr = find_file_handler (fd);
  if (file_ptr != nullptr)
    {
      file_ptr->proc = proc;
      file_ptr->client_data = client_data;
      file_ptr->mask = mask;
      file_ptr->name = std::move (name);
      file_ptr->is_ui = is_ui;
      return;
    }

  if (!kiv_notifier.use_poll)
    check_select_fd (fd);

  file_ptr = new fd_handler { fd, mask, proc, client_data, std::move (name),
			      is_ui, 0, kiv_notifier.first_file_handler };
  kiv_notifier.first_file_handler = file_ptr;

  if (kiv_notifier.use_poll)
    {
      kiv_notifier.poll_fds.push_back (pollfd { fd, (short) mask, 0 });
      kiv_notifier.num_fds++;
    }
  else
    enter_select_masks (fd, mask);
}

void
delete_file_handler (int fd)
{
  fd_handler *file_ptr = find_file_handler (fd);
  if (file_ptr == nullptr)
    return;

  if (kiv_notifier.use_poll)
    {
      auto &v = kiv_notifier.poll_fds;
      for (size_t i = 0; i < v.size ();)
	if (v[i].fd == fd)
	  v.erase (v.begin () + i);
	else
	  i++;
      kiv_notifier.num_fds = (int) v.size ();
    }
  else if (fd >= 0 && fd < FD_SETSIZE)
    {
      for (int i = 0; i < 3; i++)
	if (file_ptr->mask & select_conditions[i])
	  FD_CLR (fd, &kiv_notifier.check_masks[i]);
      if (fd + 1 == kiv_notifier.num_fds)
	{
	  int n = fd;
	  while (n > 0)
	    {
	      int cand = n - 1;
	      if (FD_ISSET (cand, &kiv_notifier.check_masks[0])
		  || FD_ISSET (cand, &kiv_notifier.check_masks[1])
		  || FD_ISSET (cand, &kiv_notifier.check_masks[2]))
		break;
	      n--;
	    }
	  kiv_notifier.num_fds = n;
	}
    }

  file_ptr->mask = 0;

  if (kiv_notifier.next_file_handler == file_ptr)
    {
      if (file_ptr->next != nullptr)
	kiv_notifier.next_file_handler = file_ptr->next;
      else if (kiv_notifier.first_file_handler != file_ptr)
	kiv_notifier.next_file_handler = kiv_notifier.first_file_handler;
      else
	kiv_notifier.next_file_handler = nullptr;
    }

  if (kiv_notifier.first_file_handler == file_ptr)
    kiv_notifier.first_file_handler = file_ptr->next;
  else
    {
      fd_handler *prev = kiv_notifier.first_file_handler;
      while (prev->next != file_ptr)
	prev = prev->next;
      prev->next = file_ptr->next;
    }
  delete file_ptr;
}

int
create_timer (int ms, timer_handler_func *proc, void *client_data)
{
  loop_timer *t = new loop_timer { now_ns () + (int64_t) ms * 1000000,
				   ++timer_counter, proc, client_data,
				   nullptr };
  loop_timer **link = &first_timer;
  while (*link != nullptr && (*link)->when <= t->when)
    link = &(*link)->next;
  t->next = *link;
  *link = t;
  return t->id;
}

void
delete_timer (int id)
{
  for (loop_timer **link = &first_timer; *link != nullptr;
       link = &(*link)->next)
    if ((*link)->id == id)
      {
	loop_timer *t = *link;
	*link = t->next;
	delete t;
	return;
      }
}
