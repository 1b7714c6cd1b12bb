/* Deferred work run by the event loop: asynchronous signal handlers,
   marked from POSIX signal handlers and run before any other source, and
   asynchronous event handlers, marked on the main thread and served as
   one of the loop's rotating sources.  */

#ifndef KIVSUPPORT_ASYNC_EVENT_H
#define KIVSUPPORT_ASYNC_EVENT_H

typedef void async_handler_func (void *client_data);

struct async_signal_handler;
struct async_event_handler;

/* Create the wake-up event of signal handlers and register it with the
   event loop.  Runs once at start-up; later calls do nothing.  */
extern void initialize_async_signal_handlers ();

/* NAME is kept, not copied: it must outlive the handler.  */
extern async_signal_handler *
create_async_signal_handler (async_handler_func *proc, void *client_data,
			     const char *name);

/* Mark HANDLER and wake the event loop.  Async-signal-safe.  */
extern void mark_async_signal_handler (async_signal_handler *handler);
extern void clear_async_signal_handler (async_signal_handler *handler);
extern int async_signal_handler_is_marked (async_signal_handler *handler);

/* Run every marked signal handler; 1 when any ran, else 0.  */
extern int invoke_async_signal_handlers ();

/* Unlink and free *HANDLER_PTR and set it to null.  */
extern void delete_async_signal_handler (async_signal_handler **handler_ptr);

extern async_event_handler *
create_async_event_handler (async_handler_func *proc, void *client_data,
			    const char *name);

/* Mark HANDLER.  The loop is not woken: a blocked wait only notices it
   once something else wakes the loop.  */
extern void mark_async_event_handler (async_event_handler *handler);
extern void clear_async_event_handler (async_event_handler *handler);
extern bool async_event_handler_marked (async_event_handler *handler);

/* Call the first marked event handler (which clears its own mark when
   done); 1 when one ran, else 0.  */
extern int check_async_event_handlers ();

extern void delete_async_event_handler (async_event_handler **handler_ptr);

#endif /* KIVSUPPORT_ASYNC_EVENT_H */
