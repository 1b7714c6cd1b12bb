/* Asynchronous signal and event handlers.  */

#include "kivsupport/async-event.h"

#include <cstring>
#include <new>

#include "kivsupport/common-debug.h"
#include "kivsupport/errors.h"
#include "kivsupport/event-loop.h"
#include "kivsupport/host-services.h"
#include "kivsupport/serial-event.h"

/* Both kinds share one layout.  */
struct async_handler_base
{
  /* Written from signal handlers.  */
  volatile int ready;
  async_handler_base *next;
  async_handler_func *proc;
  void *client_data;
  const char *name;
};

struct async_signal_handler : async_handler_base
{
};

struct async_event_handler : async_handler_base
{
};

namespace {

template<typename T>
struct handler_list
{
  T *first = nullptr;
  T *last = nullptr;

  T *append (async_handler_func *proc, void *client_data, const char *name)
  {
    T *h = new (xmalloc (sizeof (T))) T ();
    h->ready = 0;
    h->next = nullptr;
    h->proc = proc;
    h->client_data = client_data;
    h->name = name;
    if (first == nullptr)
      first = h;
    else
      last->next = h;
    last = h;
    return h;
  }

  void remove (T **handler_ptr, const char *function)
  {
    T *h = *handler_ptr;
    if (first == h)
      {
	first = static_cast<T *> (h->next);
	if (first == nullptr)
	  last = nullptr;
      }
    else
      {
	T *prev_ptr = first;
	while (prev_ptr != nullptr && prev_ptr->next != h)
	  prev_ptr = static_cast<T *> (prev_ptr->next);
	if (prev_ptr == nullptr)
	  kiv_assert_fail ("prev_ptr", __FILE__, __LINE__, function);
	prev_ptr->next = h->next;
	if (last == h)
	  last = prev_ptr;
      }
    rpl_free (h);
    *handler_ptr = nullptr;
  }
};

handler_list<async_signal_handler> signal_handlers;
handler_list<async_event_handler> event_handlers;

/* Wakes a blocked wait when a signal handler is marked.  */
serial_event *async_signal_handlers_serial_event;

void
async_signals_wakeup (int, void *)
{
  /* Nothing to do: kiv_do_one_event runs the marked handlers itself
     before any other source.  */
}

} // namespace

void
initialize_async_signal_handlers ()
{
  if (async_signal_handlers_serial_event != nullptr)
    return;
  async_signal_handlers_serial_event = make_serial_event ();
  add_file_handler (serial_event_fd (async_signal_handlers_serial_event),
		    async_signals_wakeup, nullptr, "async-signals", false);
}

async_signal_handler *
create_async_signal_handler (async_handler_func *proc, void *client_data,
			     const char *name)
{
  return signal_handlers.append (proc, client_data, name);
}

void
mark_async_signal_handler (async_signal_handler *handler)
{
  if (debug_event_loop != 0)
    {
      /* No formatting and no allocation: this runs in signal handlers.  */
      static const char head[]
	= "[event-loop] mark_async_signal_handler: marking "
	  "async signal handler `";
      kiv_stdlog_write_async_safe (head, sizeof head - 1);
      kiv_stdlog_write_async_safe (handler->name, strlen (handler->name));
      kiv_stdlog_write_async_safe ("`\n", 2);
    }
  handler->ready = 1;
  if (async_signal_handlers_serial_event != nullptr)
    serial_event_set (async_signal_handlers_serial_event);
}

void
clear_async_signal_handler (async_signal_handler *handler)
{
  if (debug_event_loop != 0)
    debug_prefixed_printf ("event-loop", "clear_async_signal_handler",
			   "clearing async signal handler `%s`",
			   handler->name);
  handler->ready = 0;
}

int
async_signal_handler_is_marked (async_signal_handler *handler)
{
  return handler->ready;
}

int
invoke_async_signal_handlers ()
{
  int any_ready = 0;

  if (async_signal_handlers_serial_event != nullptr)
    serial_event_clear (async_signal_handlers_serial_event);

  for (;;)
    {
      async_signal_handler *h = signal_handlers.first;
      while (h != nullptr && h->ready == 0)
	h = static_cast<async_signal_handler *> (h->next);
      if (h == nullptr)
	break;

      h->ready = 0;
      kiv_make_main_ui_current ();
      if (debug_event_loop != 0)
	debug_prefixed_printf ("event-loop", "invoke_async_signal_handlers",
			       "invoking async signal handler `%s`",
			       h->name);
      any_ready = 1;
      h->proc (h->client_data);
    }

  return any_ready;
}

void
delete_async_signal_handler (async_signal_handler **handler_ptr)
{
  signal_handlers.remove (handler_ptr, "delete_async_signal_handler");
}

async_event_handler *
create_async_event_handler (async_handler_func *proc, void *client_data,
			    const char *name)
{
  return event_handlers.append (proc, client_data, name);
}

void
mark_async_event_handler (async_event_handler *handler)
{
  if (debug_event_loop != 0)
    debug_prefixed_printf ("event-loop", "mark_async_event_handler",
			   "marking async event handler `%s` "
			   "(previous state was %d)",
			   handler->name, handler->ready);
  handler->ready = 1;
}

void
clear_async_event_handler (async_event_handler *handler)
{
  if (debug_event_loop != 0)
    debug_prefixed_printf ("event-loop", "clear_async_event_handler",
			   "clearing async event handler `%s`",
			   handler->name);
  handler->ready = 0;
}

bool
async_event_handler_marked (async_event_handler *handler)
{
  return handler->ready != 0;
}

int
check_async_event_handlers ()
{
  for (async_handler_base *h = event_handlers.first; h != nullptr;
       h = h->next)
    if (h->ready)
      {
	if (debug_event_loop != 0)
	  debug_prefixed_printf ("event-loop", "check_async_event_handlers",
				 "invoking async event handler `%s`",
				 h->name);
	h->proc (h->client_data);
	return 1;
      }
  return 0;
}

void
delete_async_event_handler (async_event_handler **handler_ptr)
{
  event_handlers.remove (handler_ptr, "delete_async_event_handler");
}
